/*
 * Builds the real clock once, on first request, and lets an installed clock take precedence over
 * it.
 */
#include "Clock.h"

#include "Facility.h"
#include "Linux/SystemClock.h"

namespace Platform {

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

Clock &Clock::current()
{
    if (auto *installed = Facility<Clock>::find())
        return *installed;
    return system();
}

} // namespace Platform
