/*
 * Turns logind's sleep signal into aboutToSleep and woke, and keeps the delay lock as an open file
 * descriptor. The constructor subscribes first and then asks for the lock; each later signal
 * either starts the grace timer that ends in releaseLock, or stops it and asks again. The request
 * is asynchronous, so m_sleeping, m_asking and the timer decide together what a late reply may
 * still do.
 */
#include "LinuxSleepMonitor.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QLoggingCategory>
#include <QPointer>

#include <QCoro/QCoroDBusPendingCall>

namespace {
Q_LOGGING_CATEGORY(lcSleep, "com.corvalisstudio.Morivane.veille")

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int kCallTimeoutMs = 5000;
}

namespace Platform {

LinuxSleepMonitor::LinuxSleepMonitor(Clock &clock, QDBusConnection systemBus, QObject *parent)
    : SleepMonitor(parent)
    , m_bus(std::move(systemBus))
    , m_release(clock.createTimer(ClockTimer::Kind::SingleShot, this))
{
    connect(m_release, &ClockTimer::timeout, this, &LinuxSleepMonitor::releaseLock);
    // Naming the service makes the bus deliver only what logind itself sends.
    m_watching = m_bus.isConnected()
                 && m_bus.connect(kLogind, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                                  SLOT(prepareForSleep(bool)));
    if (!m_watching) {
        qCInfo(lcSleep, "veille du système non suivie : bus système indisponible");
        return;
    }
    takeLock();
}

void LinuxSleepMonitor::prepareForSleep(bool sleeping)
{
    m_sleeping = sleeping;
    if (sleeping) {
        Q_EMIT aboutToSleep();
        m_release->start(kGrace);
    } else {
        // Stopped before takeLock: a wake 100 ms into the 200 ms grace keeps the lock it still
        // has, which a late timeout would otherwise close.
        m_release->stop();
        Q_EMIT woke();
        takeLock();
    }
}

QCoro::Task<> LinuxSleepMonitor::takeLock()
{
    // One lock and one request at a time: a wake during the grace finds m_lock set, a wake during
    // a pending call finds m_asking set.
    if (m_lock || m_asking)
        co_return;
    m_asking = true;
    QPointer<LinuxSleepMonitor> self(this);
    auto message = QDBusMessage::createMethodCall(kLogind, kPath, kManager, QStringLiteral("Inhibit"));
    message << QStringLiteral("sleep") << QStringLiteral("Morivane") << tr("Mettre le son en pause avant la veille")
            << QStringLiteral("delay");
    const QDBusPendingCall call = m_bus.asyncCall(message, kCallTimeoutMs);
    const QDBusMessage reply = co_await call;
    // The object may be gone after the wait, so no member is touched before this test.
    if (!self)
        co_return;
    m_asking = false;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcSleep, "pas de délai avant la veille : %s", qUtf8Printable(reply.errorMessage()));
        co_return;
    }
    const auto lock = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    // Asleep-bound already and past the grace: holding it now would only delay the sleep.
    if (!lock.isValid() || (m_sleeping && !m_release->isActive()))
        co_return;
    m_lock = lock;
    Q_EMIT holdsSleepChanged();
}

void LinuxSleepMonitor::releaseLock()
{
    if (!m_lock)
        return;
    m_lock.reset(); // closing our descriptor lets logind go on
    Q_EMIT holdsSleepChanged();
}

} // namespace Platform
