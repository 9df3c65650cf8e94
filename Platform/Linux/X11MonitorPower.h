#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace Platform {

// Whether the X server has powered the monitors down (DPMS). The server
// sends no notice of it, so it is asked: on a connection of its own, and
// without waiting for the answer, which comes through the event loop.
// A server without DPMS keeps the monitors on.
class X11MonitorPower : public QObject
{
    Q_OBJECT
public:
    // `display` as in $DISPLAY; empty for $DISPLAY itself.
    explicit X11MonitorPower(const QByteArray &display, QObject *parent = nullptr);
    ~X11MonitorPower() override;

    bool off() const { return m_off; }
    // Asks the server again; `offChanged` follows when the answer differs.
    void ask();

    // What DPMS's answer means: monitors in standby, suspend or off while
    // DPMS is enabled.
    static bool monitorsOff(bool enabled, quint16 powerLevel);

Q_SIGNALS:
    void offChanged();

private:
    void read();
    void sendInfo();

    xcb_connection_t *m_c = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    std::optional<unsigned> m_extensionQuery;
    std::optional<quint8> m_major; // DPMS's opcode, once known to be there
    bool m_absent = false;
    bool m_askWhenKnown = false;
    std::optional<unsigned> m_infoQuery;
    bool m_off = false;
};

} // namespace Platform
