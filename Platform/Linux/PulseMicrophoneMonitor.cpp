/*
 * Tells whether another program is recording from a microphone, by watching the PulseAudio server.
 * Once the context is ready it subscribes to changes, and each event leads to a fresh listing of
 * sources, clients and recording streams. When all three lists have ended, listed() joins them and
 * publishes the result through setInUse(). A lost or absent server goes through dropConnection(),
 * which resets both published states, and m_retry then connects again. libpulse calls back through
 * static functions or lambdas that get the monitor as their user pointer.
 */
#include "Platform/Linux/PulseMicrophoneMonitor.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/glib-mainloop.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

namespace {
Q_LOGGING_CATEGORY(lcMicrophones, "com.corvalisstudio.Morivane.son")

constexpr auto kRetry = std::chrono::seconds(5);

// The id is a text property that a client may lack; a missing or non-numeric one gives nothing.
std::optional<qint64> processIdOf(const pa_proplist *properties)
{
    const char *text = properties ? pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID) : nullptr;
    if (!text)
        return std::nullopt;
    bool ok = false;
    const auto id = QByteArray(text).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

namespace Platform {

// The null argument selects GLib's default main context, so libpulse's callbacks arrive only while
// an event loop runs that context.
PulseMicrophoneMonitor::PulseMicrophoneMonitor(Clock &clock, QObject *parent)
    : MicrophoneMonitor(parent)
    , m_clock(clock)
    , m_retry(clock.createTimer(ClockTimer::Kind::SingleShot, this))
    , m_mainloop(pa_glib_mainloop_new(nullptr))
{
    connect(m_retry, &ClockTimer::timeout, this, &PulseMicrophoneMonitor::connectToServer);
    connectToServer();
}

PulseMicrophoneMonitor::~PulseMicrophoneMonitor()
{
    // The context uses the main loop's API, so it has to go before the loop is freed.
    dropConnection();
    pa_glib_mainloop_free(m_mainloop);
}

void PulseMicrophoneMonitor::connectToServer()
{
    dropConnection();
    m_context = pa_context_new(pa_glib_mainloop_get_api(m_mainloop), "Morivane");
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, &PulseMicrophoneMonitor::stateChanged, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context *context, pa_subscription_event_type_t event, uint32_t index, void *self) {
            eventReceived(context, int(event), index, self);
        },
        this);
    // PA_CONTEXT_NOAUTOSPAWN keeps a mere watcher from starting a sound server. A failure reported
    // at once is retried from here, later ones from stateChanged().
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropConnection();
        m_retry->start(kRetry);
    }
}

void PulseMicrophoneMonitor::stateChanged(pa_context *context, void *self)
{
    auto *monitor = static_cast<PulseMicrophoneMonitor *>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (!monitor->m_watching)
            qCInfo(lcMicrophones, "micros suivis sur le serveur de son %s", pa_context_get_server(context));
        monitor->m_loggedAbsence = false;
        // The mask names the three kinds of object that listAgain() lists. Subscribing before
        // listing means a change made in between still brings an event.
        monitor->track(pa_context_subscribe(
            context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT | PA_SUBSCRIPTION_MASK_CLIENT),
            nullptr, nullptr));
        monitor->setWatching(true);
        monitor->listAgain();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Not from inside libpulse's own call: the context goes on the next turn.
        QMetaObject::invokeMethod(
            monitor,
            [monitor, context] {
                // By the time this runs the context may have been dropped or replaced, for example
                // by the failure path of connectToServer(). It is compared before it is used.
                if (monitor->m_context != context)
                    return;
                // The absence is logged once, not at each 5-second retry; reaching the ready state
                // clears the flag. The error has to be read before dropConnection() releases the
                // context.
                if (!monitor->m_loggedAbsence)
                    qCInfo(lcMicrophones, "micros non suivis : pas de serveur de son (%s)", pa_strerror(pa_context_errno(context)));
                monitor->m_loggedAbsence = true;
                monitor->dropConnection();
                monitor->m_retry->start(kRetry);
            },
            Qt::QueuedConnection);
        break;
    default:
        break;
    }
}

// The event's kind and index are not looked at: any change leads to a full listing.
void PulseMicrophoneMonitor::eventReceived(pa_context *, int, quint32, void *self)
{
    static_cast<PulseMicrophoneMonitor *>(self)->listAgain();
}

// Returns to the state before connecting, and may be called with no context at all. Operations are
// cancelled first so that their list callbacks no longer come and count down m_pendingLists. The
// context's callbacks are removed before disconnecting, as the disconnection itself would
// otherwise report a terminated state.
void PulseMicrophoneMonitor::dropConnection()
{
    for (auto *operation : std::as_const(m_operations)) {
        if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_operation_cancel(operation);
        pa_operation_unref(operation);
    }
    m_operations.clear();
    m_pendingLists = 0;
    m_listAgain = false;
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    setWatching(false);
    setInUse(false);
}

// Takes over the caller's reference to the operation. A null one, from a request that failed, is
// not stored.
void PulseMicrophoneMonitor::track(pa_operation *operation)
{
    // finished operations are let go here rather than from their callbacks
    for (auto it = m_operations.begin(); it != m_operations.end();) {
        if (pa_operation_get_state(*it) != PA_OPERATION_RUNNING) {
            pa_operation_unref(*it);
            it = m_operations.erase(it);
        } else {
            ++it;
        }
    }
    if (operation)
        m_operations.append(operation);
}

void PulseMicrophoneMonitor::listAgain()
{
    if (!m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return;
    // A change during a listing is listed once more when it ends.
    if (m_pendingLists > 0) {
        // One flag is enough: ten events during a listing lead to a single further listing.
        m_listAgain = true;
        return;
    }
    m_microphones.clear();
    m_clientProcesses.clear();
    m_streams.clear();
    // Each list ends with one call where eol is not zero, on an error too, and that call counts
    // this down through listed().
    m_pendingLists = 3;

    track(pa_context_get_source_info_list(
        m_context,
        [](pa_context *, const pa_source_info *info, int eol, void *self) {
            auto *monitor = static_cast<PulseMicrophoneMonitor *>(self);
            if (eol)
                return monitor->listed();
            // A source that is the monitor of an output carries what is being played, not a
            // microphone.
            if (info->monitor_of_sink == PA_INVALID_INDEX)
                monitor->m_microphones.insert(info->index);
        },
        this));
    track(pa_context_get_client_info_list(
        m_context,
        [](pa_context *, const pa_client_info *info, int eol, void *self) {
            auto *monitor = static_cast<PulseMicrophoneMonitor *>(self);
            if (eol)
                return monitor->listed();
            if (const auto id = processIdOf(info->proplist))
                monitor->m_clientProcesses.insert(info->index, *id);
        },
        this));
    track(pa_context_get_source_output_info_list(
        m_context,
        [](pa_context *, const pa_source_output_info *info, int eol, void *self) {
            auto *monitor = static_cast<PulseMicrophoneMonitor *>(self);
            if (eol)
                return monitor->listed();
            RecordingStream stream;
            stream.source = info->source;
            stream.corked = info->corked != 0;
            // "peaks" is the resampling used by level meters, which only measure the volume.
            stream.peakDetect = info->resample_method && qstricmp(info->resample_method, "peaks") == 0;
            stream.hasClient = info->client != PA_INVALID_INDEX;
            stream.processId = processIdOf(info->proplist);
            // The client's index is kept beside the stream because its process is looked up only
            // when all the lists are in.
            monitor->m_streams.append({stream, info->client});
        },
        this));
}

// Acts on the third call only, as the count goes 3, 2, 1, 0. A stream's own process id comes first
// and its client's is the fallback: a stream without one, from client 7 listed with process 4210,
// gets 4210.
void PulseMicrophoneMonitor::listed()
{
    if (--m_pendingLists > 0)
        return;
    QList<RecordingStream> streams;
    for (auto [stream, client] : std::as_const(m_streams)) {
        if (!stream.processId && m_clientProcesses.contains(client))
            stream.processId = m_clientProcesses.value(client);
        streams.append(stream);
    }
    setInUse(RecordingStreams::anyFromMicrophone(streams, m_microphones, QCoreApplication::applicationPid()));
    // The result is published before listing again, so a steady run of events cannot hold it back.
    if (m_listAgain) {
        m_listAgain = false;
        listAgain();
    }
}

void PulseMicrophoneMonitor::setInUse(bool inUse)
{
    // Repeated listings with the same outcome stop here and neither log nor emit.
    if (m_inUse == inUse)
        return;
    m_inUse = inUse;
    qCInfo(lcMicrophones, inUse ? "un autre programme enregistre un micro" : "plus aucun micro enregistré par un autre programme");
    Q_EMIT inUseChanged();
}

void PulseMicrophoneMonitor::setWatching(bool watching)
{
    if (m_watching == watching)
        return;
    m_watching = watching;
    Q_EMIT watchingChanged();
}

} // namespace Platform
