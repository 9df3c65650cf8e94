/*
 * Derives a repeating progress from the time elapsed since an anchor, not from a count of ticks,
 * so late ticks do not slow the motion. A change of clock or of running goes through restart,
 * which resets progress and takes a new anchor.
 */
#include "UI/Design/ClockCycle.h"

#include "Platform/Clock.h"
#include "UI/Design/InterfaceClock.h"

#include <cmath>

void ClockCycle::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    restart();
}

void ClockCycle::setPeriod(int ms)
{
    // At least 1, since tick divides by the period.
    ms = std::max(ms, 1);
    if (m_period == ms)
        return;
    // The anchor stays: 1500 ms into the cycle, progress is 0.5 for a period of 1000 and 0.75 for
    // 2000 from the next tick.
    m_period = ms;
    Q_EMIT periodChanged();
}

void ClockCycle::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
    restart();
}

void ClockCycle::restart()
{
    delete m_timer;
    setProgress(0);
    if (!m_running || !m_clock)
        return;
    auto &clock = m_clock->clock();
    m_anchor = clock.now();
    m_timer = clock.createTimer(Platform::ClockTimer::Kind::Repeating, this);
    connect(m_timer, &Platform::ClockTimer::timeout, this, &ClockCycle::tick);
    m_timer->start(std::chrono::milliseconds(frameMs));
}

void ClockCycle::tick()
{
    if (!m_clock)
        return;
    const auto now = m_clock->clock().now();
    auto elapsed = m_anchor.msecsTo(now);
    if (elapsed < 0) {
        // the wall clock was set back: go on from here
        m_anchor = now;
        elapsed = 0;
    }
    // With a period of 1000, 2250 ms gives 0.25; the remainder keeps progress below 1.
    setProgress(double(elapsed % m_period) / m_period);
}

void ClockCycle::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}
