/*
 * Holds one libpulse context on the glib main loop and turns its callbacks into two queued
 * signals. Once the context is ready, it subscribes to changes, lists the sinks into an
 * index-to-name map and asks for the default sink; later events go through the same handlers. The
 * watched sink is lost when it is removed, when another default is reported or when the connection
 * ends. A failed context stays in place until refresh replaces it, as nothing here retries by
 * itself.
 */
#include "PulseSinkWatch.h"

#include <pulse/context.h>
#include <pulse/glib-mainloop.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

namespace Platform {

PulseSinkWatch::PulseSinkWatch(QObject *parent)
    : QObject(parent)
    , m_loop(pa_glib_mainloop_new(nullptr))
{
    // This may fail at once, before anyone can have connected to the signals; settle therefore
    // only queues its signal.
    connectToServer();
}

PulseSinkWatch::~PulseSinkWatch()
{
    // The context runs on the loop's API, so it has to go before the loop is freed.
    disconnectFromServer();
    pa_glib_mainloop_free(m_loop);
}

void PulseSinkWatch::watch(const QByteArray &sink)
{
    // Only stores the name: it is compared at the next default-sink answer or removal event.
    m_sink = sink;
}

void PulseSinkWatch::refresh()
{
    if (!m_context || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
        disconnectFromServer();
        connectToServer();
    } else if (pa_context_get_state(m_context) == PA_CONTEXT_READY) {
        // Reopens the latch in settle, so that the coming answer is announced again.
        m_settled = false;
        askDefaultSink();
    }
    // while it connects, it settles once connected
}

void PulseSinkWatch::disconnectFromServer()
{
    if (!m_context)
        return;
    // The callbacks go first: disconnecting moves the context to its terminated state, which would
    // otherwise call stateChanged and report the sink as lost.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
    // The indexes mean something only within this connection.
    m_sinks.clear();
}

void PulseSinkWatch::connectToServer()
{
    m_settled = false;
    m_default.clear();
    m_context = pa_context_new(pa_glib_mainloop_get_api(m_loop), "Morivane");
    if (!m_context) {
        settle();
        return;
    }
    // Set before connecting, because the connect call can itself change the state.
    pa_context_set_state_callback(
        m_context, [](pa_context *, void *self) { static_cast<PulseSinkWatch *>(self)->stateChanged(); }, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context *, pa_subscription_event_type_t type, uint32_t index, void *self) {
            static_cast<PulseSinkWatch *>(self)->event(type, index);
        },
        this);
    // a missing server is no error here: the stream itself reports that
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        settle();
}

void PulseSinkWatch::settle()
{
    // Announces once per connection or refresh, however many answers follow; a default sink
    // changed later by the server emits nothing here.
    if (m_settled)
        return;
    m_settled = true;
    QMetaObject::invokeMethod(this, &PulseSinkWatch::settled, Qt::QueuedConnection);
}

void PulseSinkWatch::stateChanged()
{
    switch (pa_context_get_state(m_context)) {
    case PA_CONTEXT_READY: {
        // Subscribing comes before listing, so a sink that appears in between is not missed.
        // Dropping our reference to an operation does not cancel it.
        pa_operation_unref(pa_context_subscribe(
            m_context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr, nullptr));
        pa_operation_unref(pa_context_get_sink_info_list(
            m_context,
            [](pa_context *, const pa_sink_info *info, int eol, void *self) {
                // The callback runs once per sink and a last time with eol set and no info; an
                // error also ends it that way.
                if (!eol && info)
                    static_cast<PulseSinkWatch *>(self)->sinkSeen(info->index, info->name);
            },
            this));
        askDefaultSink();
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        m_sinks.clear();
        m_default.clear();
        // Both signals are queued, so listeners get settled before sinkLost here, and find the
        // default sink already empty.
        settle();
        lose();
        break;
    default:
        break;
    }
}

void PulseSinkWatch::event(int facilityAndType, quint32 index)
{
    // One integer packs what changed and how; the two masks take it apart.
    const int facility = facilityAndType & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int type = facilityAndType & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        askDefaultSink();
    } else if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
        if (type == PA_SUBSCRIPTION_EVENT_NEW) {
            pa_operation_unref(pa_context_get_sink_info_by_index(
                m_context, index,
                [](pa_context *, const pa_sink_info *info, int eol, void *self) {
                    if (!eol && info)
                        static_cast<PulseSinkWatch *>(self)->sinkSeen(info->index, info->name);
                },
                this));
        } else if (type == PA_SUBSCRIPTION_EVENT_REMOVE) {
            // A removed sink can no longer be asked for its name, so the name comes from the map.
            // An index never seen gives an empty name, which matches nothing.
            const QByteArray name = m_sinks.take(index);
            if (!name.isEmpty() && name == m_sink)
                lose();
        }
    }
}

void PulseSinkWatch::askDefaultSink()
{
    pa_operation_unref(pa_context_get_server_info(
        m_context,
        [](pa_context *, const pa_server_info *info, void *self) {
            auto *watch = static_cast<PulseSinkWatch *>(self);
            watch->defaultSinkIs(info && info->default_sink_name ? QByteArray(info->default_sink_name) : QByteArray());
            watch->settle();
        },
        this));
}

void PulseSinkWatch::defaultSinkIs(const QByteArray &name)
{
    m_default = name;
    // An empty name, from a failed answer or a server without a default, also differs from the
    // watched sink and loses it.
    if (!m_sink.isEmpty() && name != m_sink)
        lose();
}

void PulseSinkWatch::sinkSeen(quint32 index, const QByteArray &name)
{
    m_sinks.insert(index, name);
}

void PulseSinkWatch::lose()
{
    if (m_sink.isEmpty())
        return;
    // Emptying m_sink at once makes a loss count once: if the default changes and the old sink is
    // then removed, the second call returns early. The lambda carries the name because the member
    // no longer has it.
    QMetaObject::invokeMethod(this, [this, sink = std::exchange(m_sink, {})] { Q_EMIT sinkLost(sink); },
                              Qt::QueuedConnection);
}

} // namespace Platform
