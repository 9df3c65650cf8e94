/*
 * Supplies real time behind the Clock interface: the system's local date and time, and timers that
 * each wrap a QTimer and pass its timeout on as their own.
 */
#include "SystemClock.h"

#include <QTimer>

namespace Platform {

namespace {

class SystemTimer : public ClockTimer
{
    Q_OBJECT
public:
    SystemTimer(Kind kind, QObject *parent)
        : ClockTimer(parent)
        , m_timer(this)
    {
        m_timer.setSingleShot(kind == Kind::SingleShot);
        // Qt lets a coarse timer fire up to 5 % early or late, 3 s for a one-minute interval.
        m_timer.setTimerType(kind == Kind::SingleShot ? Qt::PreciseTimer : Qt::CoarseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

ClockTimer *SystemClock::createTimer(ClockTimer::Kind kind, QObject *parent)
{
    return new SystemTimer(kind, parent);
}

} // namespace Platform

#include "SystemClock.moc"
