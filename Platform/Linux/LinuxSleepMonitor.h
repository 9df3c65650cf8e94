#pragma once

#include "SleepMonitor.h"

#include <QDBusConnection>

namespace Platform {

// logind's PrepareForSleep on the system bus: true before the computer
// sleeps, false once it has woken. Only the logind service is listened to.
class LinuxSleepMonitor : public SleepMonitor
{
    Q_OBJECT
public:
    // `systemBus` is the system's unless a test gives its own.
    explicit LinuxSleepMonitor(QDBusConnection systemBus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    // Whether the system bus could be watched.
    bool isWatching() const { return m_watching; }

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    QDBusConnection m_bus;
    bool m_watching = false;
};

} // namespace Platform
