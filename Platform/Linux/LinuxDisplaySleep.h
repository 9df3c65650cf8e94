#pragma once

#include "DisplaySleep.h"

#include <QDBusConnection>
#include <QHash>

namespace Platform {

// The displays are asleep while the desktop's screen saver is active, as it
// says on the session bus ("ActiveChanged" of org.freedesktop.ScreenSaver,
// or of org.gnome.ScreenSaver on GNOME). Only those services are listened
// to; their state is asked once at start without waiting for the answer.
class LinuxDisplaySleep : public DisplaySleep
{
    Q_OBJECT
public:
    explicit LinuxDisplaySleep(QDBusConnection sessionBus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    bool asleep() const override;

private Q_SLOTS:
    void freedesktopChanged(bool active);
    void gnomeChanged(bool active);

private:
    void set(const QString &service, bool active);
    void ask(const QString &service, const QString &path);

    QDBusConnection m_bus;
    QHash<QString, bool> m_active;
};

} // namespace Platform
