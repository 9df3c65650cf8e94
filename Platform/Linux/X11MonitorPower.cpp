/*
 * Learns the monitors' power state without ever blocking on the server. The constructor asks for
 * the DPMS extension's opcode, ask sends the info request once that opcode is known, and read, run
 * by the socket notifier or by ask, polls for both answers. Each pending request is remembered by
 * its sequence number, and m_absent ends all further asking.
 */
#include "X11MonitorPower.h"

#include <QSocketNotifier>

#include <xcb/dpms.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <cstring>

namespace Platform {

X11MonitorPower::X11MonitorPower(const QByteArray &display, QObject *parent)
    : QObject(parent)
{
    m_c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(m_c)) {
        xcb_disconnect(m_c);
        // Cleared after disconnecting, so that the destructor does not do it again.
        m_c = nullptr;
        m_absent = true;
        return;
    }
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11MonitorPower::read);
    // the extension's opcode, asked by hand: xcb's own look-up waits for it
    const char name[] = "DPMS";
    m_extensionQuery = xcb_query_extension(m_c, uint16_t(std::strlen(name)), name).sequence;
    xcb_flush(m_c);
}

X11MonitorPower::~X11MonitorPower()
{
    delete m_notifier;
    if (m_c)
        xcb_disconnect(m_c);
}

bool X11MonitorPower::monitorsOff(bool enabled, quint16 powerLevel)
{
    // With DPMS enabled, standby (1) gives true; with it disabled, no level does.
    return enabled && powerLevel != XCB_DPMS_DPMS_MODE_ON;
}

void X11MonitorPower::ask()
{
    // an answer xcb read along with other traffic wakes no notifier
    if (m_c)
        read();
    if (m_absent)
        return;
    // Requests made before the opcode is known merge into one, which read sends.
    if (!m_major) {
        m_askWhenKnown = true;
        return;
    }
    // At most one info request is under way; a further call relies on its answer.
    if (!m_infoQuery)
        sendInfo();
}

void X11MonitorPower::sendInfo()
{
    xcb_dpms_info_request_t request{};
    request.major_opcode = *m_major;
    request.minor_opcode = XCB_DPMS_INFO;
    // Counted in units of four bytes: this four-byte request has length 1.
    request.length = sizeof request / 4;
    // xcb needs two free vectors before the request's own
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_protocol_request_t protocol{};
    protocol.count = 2;
    protocol.opcode = *m_major;
    // Raw, so xcb sends the opcodes as filled in above instead of looking up the extension.
    // Checked, so an error comes back through the reply poll and not as an event.
    const unsigned sequence = xcb_send_request(m_c, XCB_REQUEST_CHECKED | XCB_REQUEST_RAW, parts + 2, &protocol);
    if (sequence == 0)
        return;
    m_infoQuery = sequence;
    xcb_flush(m_c);
}

void X11MonitorPower::read()
{
    if (m_absent)
        return;
    if (xcb_connection_has_error(m_c)) {
        // the server went away: nothing more will be known
        m_notifier->setEnabled(false);
        m_absent = true;
        return;
    }
    // Polling for events also reads the socket, which queues the replies polled for below. The
    // events themselves are of no use here.
    while (auto *event = xcb_poll_for_event(m_c))
        std::free(event);
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    // The poll gives 0 while the answer is outstanding; on an error it succeeds with a null reply,
    // which counts as no extension.
    if (m_extensionQuery && xcb_poll_for_reply(m_c, *m_extensionQuery, &reply, &error)) {
        m_extensionQuery.reset();
        const auto *extension = static_cast<const xcb_query_extension_reply_t *>(reply);
        if (extension && extension->present)
            m_major = extension->major_opcode;
        else
            m_absent = true;
        std::free(reply);
        std::free(error);
        reply = nullptr;
        error = nullptr;
        if (m_major && m_askWhenKnown)
            sendInfo();
    }
    if (m_infoQuery && xcb_poll_for_reply(m_c, *m_infoQuery, &reply, &error)) {
        m_infoQuery.reset();
        const auto *info = static_cast<const xcb_dpms_info_reply_t *>(reply);
        // An error instead of a reply counts as monitors on.
        const bool off = info && monitorsOff(info->state, info->power_level);
        std::free(reply);
        std::free(error);
        if (off != m_off) {
            m_off = off;
            Q_EMIT offChanged();
        }
    }
}

} // namespace Platform
