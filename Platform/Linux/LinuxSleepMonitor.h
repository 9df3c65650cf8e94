#pragma once

#include "Clock.h"
#include "SleepMonitor.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace Platform {

// logind's PrepareForSleep on the system bus: true before the computer
// sleeps, false once it has woken. Only the logind service is listened to.
//
// While awake it holds a delay lock on sleep, so that logind waits for what
// `aboutToSleep` sets off (the sound pausing) before the computer sleeps: the
// lock is let go a moment after the signal, and taken again at wake. logind
// waits at most its own InhibitDelayMaxSec.
class LinuxSleepMonitor : public SleepMonitor
{
    Q_OBJECT
public:
    // How long after `aboutToSleep` the lock is let go.
    static constexpr std::chrono::milliseconds kGrace{200};

    // `systemBus` is the system's unless a test gives its own.
    explicit LinuxSleepMonitor(Clock &clock, QDBusConnection systemBus = QDBusConnection::systemBus(),
                               QObject *parent = nullptr);

    // Whether the system bus could be watched.
    bool isWatching() const { return m_watching; }
    // Whether the delay lock is held.
    bool holdsSleep() const { return m_lock.has_value(); }

Q_SIGNALS:
    void holdsSleepChanged();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    QCoro::Task<> takeLock();
    void releaseLock();

    QDBusConnection m_bus;
    ClockTimer *m_release;
    bool m_watching = false;
    bool m_sleeping = false;
    bool m_asking = false;
    std::optional<QDBusUnixFileDescriptor> m_lock;
};

} // namespace Platform
