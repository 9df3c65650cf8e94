/*
 * Merges three sources into one asleep state: the two screen saver services on the session bus and
 * the power of the X11 monitors. Each source updates its own flag, and the state is their logical
 * or. asleepChanged is emitted only when that combined value flips, not whenever a source changes.
 */
#include "LinuxDisplaySleep.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace Platform {

namespace {
const QString kFreedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kFreedesktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kGnome = QStringLiteral("org.gnome.ScreenSaver");
const QString kGnomePath = QStringLiteral("/org/gnome/ScreenSaver");
constexpr int kAskTimeoutMs = 5000;
} // namespace

LinuxDisplaySleep::LinuxDisplaySleep(QDBusConnection sessionBus, std::unique_ptr<X11MonitorPower> monitors,
                                     QObject *parent)
    : DisplaySleep(parent)
    , m_bus(std::move(sessionBus))
    , m_monitors(std::move(monitors))
{
    if (m_monitors) {
        connect(m_monitors.get(), &X11MonitorPower::offChanged, this, [this] {
            // Compared before and after, since a screen saver may already hold the state: monitors
            // going off during an active screen saver change nothing for listeners.
            const bool before = asleep();
            m_monitorsOff = m_monitors->off();
            if (asleep() != before)
                Q_EMIT asleepChanged();
        });
        // Asked after the connection is made, so the answer cannot come before there is a
        // listener.
        m_monitors->ask();
    }
    // Without a session bus the monitors' power remains the one source.
    if (!m_bus.isConnected())
        return;
    // Naming the service makes the bus deliver only what the screen saver itself sends.
    m_bus.connect(kFreedesktop, kFreedesktopPath, kFreedesktop, QStringLiteral("ActiveChanged"), this,
                  SLOT(freedesktopChanged(bool)));
    m_bus.connect(kGnome, kGnomePath, kGnome, QStringLiteral("ActiveChanged"), this, SLOT(gnomeChanged(bool)));
    // Subscribed first, asked second: a change between the two steps still arrives as a signal.
    ask(kFreedesktop, kFreedesktopPath);
    ask(kGnome, kGnomePath);
}

LinuxDisplaySleep::~LinuxDisplaySleep() = default;

void LinuxDisplaySleep::check()
{
    if (m_monitors)
        m_monitors->ask();
}

bool LinuxDisplaySleep::asleep() const
{
    if (m_monitorsOff)
        return true;
    // A service not heard from has no entry and so counts as awake.
    for (const bool active : m_active) {
        if (active)
            return true;
    }
    return false;
}

void LinuxDisplaySleep::freedesktopChanged(bool active)
{
    set(kFreedesktop, active);
}

void LinuxDisplaySleep::gnomeChanged(bool active)
{
    set(kGnome, active);
}

void LinuxDisplaySleep::set(const QString &service, bool active)
{
    const bool before = asleep();
    // The entry also marks the service as heard from, which makes `ask` drop an answer that
    // arrives later.
    m_active.insert(service, active);
    if (asleep() != before)
        Q_EMIT asleepChanged();
}

void LinuxDisplaySleep::ask(const QString &service, const QString &path)
{
    auto call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetActive"));
    // The watcher is our child, so it goes away with us if the answer has not come by then.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAskTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, service](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // An error, such as a service that does not exist or the timeout, leaves the service
        // without an entry.
        const QDBusPendingReply<bool> reply = *w;
        // a signal that came first is newer than this answer
        if (reply.isValid() && !m_active.contains(service))
            set(service, reply.value());
    });
}

} // namespace Platform
