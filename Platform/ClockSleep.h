#pragma once

#include "Clock.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace Platform {

// Resumes the awaiting coroutine once `interval` has passed on `clock`, from
// the event loop. Destroying the task ends the wait with its timer.
inline QCoro::Task<> sleepFor(Clock &clock, std::chrono::milliseconds interval)
{
    const std::unique_ptr<ClockTimer> timer(clock.createTimer(ClockTimer::Kind::SingleShot, nullptr));
    timer->start(interval);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

} // namespace Platform
