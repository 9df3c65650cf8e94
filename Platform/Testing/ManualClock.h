#pragma once

#include "Clock.h"

#include <QList>
#include <QPointer>

#include <algorithm>

namespace Platform::Testing {

class ManualClock;

// A timer of a `ManualClock`: it fires only when the test moves the clock.
class ManualTimer : public ClockTimer
{
    Q_OBJECT
public:
    ManualTimer(ManualClock &clock, Kind kind, QObject *parent);
    ~ManualTimer() override;

    void start(std::chrono::milliseconds interval) override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    Kind kind() const { return m_kind; }
    std::chrono::milliseconds interval() const { return m_interval; }
    QDateTime deadline() const { return m_deadline; }

private:
    friend class ManualClock;
    void fire();

    ManualClock *m_clock;
    Kind m_kind;
    bool m_active = false;
    std::chrono::milliseconds m_interval{0};
    QDateTime m_deadline;
};

// A clock that stands still until the test moves it. Moving it fires every
// timer that falls due on the way, in deadline order, with the clock set to
// each deadline while its timer fires.
class ManualClock : public Clock
{
public:
    explicit ManualClock(QDateTime start)
        : m_now(std::move(start))
    {
    }
    ~ManualClock() override
    {
        for (const auto &timer : m_timers)
            if (timer)
                timer->m_clock = nullptr;
    }

    QDateTime now() const override { return m_now; }
    ClockTimer *createTimer(ClockTimer::Kind kind, QObject *parent) override
    {
        return new ManualTimer(*this, kind, parent);
    }

    void advance(std::chrono::milliseconds by) { advanceTo(m_now.addMSecs(by.count())); }

    void advanceTo(const QDateTime &target)
    {
        while (auto *timer = nextDue(target)) {
            m_now = timer->deadline();
            timer->fire();
        }
        if (target > m_now)
            m_now = target;
    }

    // Sets the wall clock as a user or a time service does, backwards too:
    // no timer fires on the way.
    void setNow(QDateTime now) { m_now = std::move(now); }

    // The active timers, soonest first.
    QList<ManualTimer *> activeTimers() const
    {
        QList<ManualTimer *> active;
        for (const auto &timer : m_timers)
            if (timer && timer->isActive())
                active.append(timer);
        std::stable_sort(active.begin(), active.end(),
                         [](ManualTimer *a, ManualTimer *b) { return a->deadline() < b->deadline(); });
        return active;
    }

private:
    friend class ManualTimer;

    ManualTimer *nextDue(const QDateTime &limit) const
    {
        const auto active = activeTimers();
        if (active.isEmpty() || active.first()->deadline() > limit)
            return nullptr;
        return active.first();
    }

    QDateTime m_now;
    QList<QPointer<ManualTimer>> m_timers;
};

inline ManualTimer::ManualTimer(ManualClock &clock, Kind kind, QObject *parent)
    : ClockTimer(parent)
    , m_clock(&clock)
    , m_kind(kind)
{
    m_clock->m_timers.append(this);
}

inline ManualTimer::~ManualTimer()
{
    if (m_clock)
        m_clock->m_timers.removeAll(this);
}

inline void ManualTimer::start(std::chrono::milliseconds interval)
{
    m_interval = std::max(interval, std::chrono::milliseconds(0));
    if (!m_clock)
        return;
    m_deadline = m_clock->now().addMSecs(m_interval.count());
    m_active = true;
}

inline void ManualTimer::fire()
{
    if (m_kind == Kind::SingleShot)
        m_active = false;
    else
        m_deadline = m_deadline.addMSecs(std::max<qint64>(m_interval.count(), 1));
    Q_EMIT timeout();
}

} // namespace Platform::Testing
