#pragma once

#include "DisplaySleep.h"
#include "X11MonitorPower.h"

#include <QDBusConnection>
#include <QHash>

#include <memory>

namespace Platform {

// The displays are asleep while the desktop's screen saver is active, as it
// says on the session bus ("ActiveChanged" of org.freedesktop.ScreenSaver,
// or of org.gnome.ScreenSaver on GNOME), or while the X server has powered
// the monitors down. Only those services are listened to; their state is
// asked once at start without waiting for the answer. The monitors' power
// is asked at each `check`.
class LinuxDisplaySleep : public DisplaySleep
{
    Q_OBJECT
public:
    // `monitors` may be none (no X server).
    LinuxDisplaySleep(QDBusConnection sessionBus, std::unique_ptr<X11MonitorPower> monitors,
                      QObject *parent = nullptr);
    ~LinuxDisplaySleep() override;

    bool asleep() const override;
    void check() override;

private Q_SLOTS:
    void freedesktopChanged(bool active);
    void gnomeChanged(bool active);

private:
    void set(const QString &service, bool active);
    void ask(const QString &service, const QString &path);

    QDBusConnection m_bus;
    QHash<QString, bool> m_active;
    std::unique_ptr<X11MonitorPower> m_monitors;
    bool m_monitorsOff = false;
};

} // namespace Platform
