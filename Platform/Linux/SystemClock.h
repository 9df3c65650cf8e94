#pragma once

#include "Clock.h"

namespace Platform {

// The wall clock and QTimer. Single-shot timers are precise, so that a
// deadline is never met early; repeating ones are coarse.
class SystemClock : public Clock
{
public:
    QDateTime now() const override;
    ClockTimer *createTimer(ClockTimer::Kind kind, QObject *parent) override;
};

} // namespace Platform
