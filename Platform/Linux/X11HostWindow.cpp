/*
 * Follows one foreign window over a private xcb connection. The constructor subscribes to the
 * window's structure events and then takes a first snapshot of its size and map state. A socket
 * notifier then runs readEvents, which updates that snapshot and signals only real changes. If a
 * step of the construction fails, the object stays invalid, has no notifier and sends no signals.
 */
#include "X11HostWindow.h"

#include "XcbReply.h"

#include <QSocketNotifier>

namespace Platform {

std::optional<quint32> X11HostWindow::parseId(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // "0x1A" loses its prefix and is read as hexadecimal, giving 26; without the prefix "1A" is
    // read as decimal and fails.
    const quint32 id = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? trimmed.mid(2).toUInt(&ok, 16)
                                                                                    : trimmed.toUInt(&ok, 10);
    // Zero is X11's "no window", so it is refused like text that does not parse or does not fit 32
    // bits.
    if (!ok || id == 0)
        return std::nullopt;
    return id;
}

X11HostWindow::X11HostWindow(quint32 window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    m_c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so m_c is kept here and the destructor
    // disconnects it.
    if (xcb_connection_has_error(m_c))
        return;
    const uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // Selected before the geometry is read, so that a change in between still arrives as an event.
    // The checked form brings back the error for a window that does not exist.
    const auto selected = xcb_change_window_attributes_checked(m_c, window, XCB_CW_EVENT_MASK, mask);
    XcbReply<xcb_generic_error_t> error(xcb_request_check(m_c, selected));
    if (error)
        return;
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr));
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr));
    if (!geometry || !attributes)
        return;
    m_size = QSize(geometry->width, geometry->height);
    m_mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    m_valid = true;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11HostWindow::readEvents);
}

X11HostWindow::~X11HostWindow()
{
    // The notifier goes first, as it watches a descriptor that xcb_disconnect closes.
    delete m_notifier;
    if (m_c)
        xcb_disconnect(m_c);
}

void X11HostWindow::readEvents()
{
    bool ended = false;
    // One activation may stand for several events, so the queue is emptied.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(m_c)}) {
        // The top bit only marks events sent by another client.
        switch (event->response_type & ~0x80) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event.get());
            if (configure->window != m_window)
                break;
            const QSize size(configure->width, configure->height);
            // Moves and restacking send this event too, hence the comparison.
            if (size != m_size) {
                m_size = size;
                Q_EMIT resized(size);
            }
            break;
        }
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t *>(event.get())->window == m_window && !m_mapped) {
                m_mapped = true;
                Q_EMIT mappedChanged(true);
            }
            break;
        case XCB_UNMAP_NOTIFY:
            if (reinterpret_cast<const xcb_unmap_notify_event_t *>(event.get())->window == m_window && m_mapped) {
                m_mapped = false;
                Q_EMIT mappedChanged(false);
            }
            break;
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t *>(event.get())->window == m_window)
                ended = true;
            break;
        default:
            break;
        }
    }
    if (xcb_connection_has_error(m_c))
        ended = true;
    // m_valid lets gone out only once. The notifier is switched off because a broken socket stays
    // readable and would keep firing.
    if (ended && m_valid) {
        m_valid = false;
        m_notifier->setEnabled(false);
        Q_EMIT gone();
    }
}

} // namespace Platform
