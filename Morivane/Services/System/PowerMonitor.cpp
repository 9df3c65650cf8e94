#include "Services/System/PowerMonitor.h"

#include "Platform/Clock.h"
#include "Platform/Facility.h"
#include "Platform/PowerSource.h"

namespace PowerMonitor {

namespace {

constexpr qint64 kFreshForMs = 15'000;

struct Cache
{
    std::optional<QDateTime> lastQuery; // none: the distant past
    State cached;
    const Platform::PowerSource *source = nullptr;
    const Platform::Clock *clock = nullptr;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

State query(Platform::PowerSource &source)
{
    const auto reading = source.read();
    State state;
    state.onBattery = reading.onBattery;
    if (reading.sources.isEmpty()) {
        // no battery (a desktop on mains), or none that can be read
        state.charging = !state.onBattery;
        return state;
    }
    const auto &first = reading.sources.constFirst();
    state.charging = first.onMains.value_or(false) || first.isCharging.value_or(false);
    state.capacity = first.currentCapacity;
    return state;
}

State query()
{
    return query(Platform::facility<Platform::PowerSource>());
}

State sample(bool force)
{
    auto &c = cache();
    auto &source = Platform::facility<Platform::PowerSource>();
    const auto &clock = Platform::Clock::current();
    const auto time = clock.now();
    if (!force && c.lastQuery && c.source == &source && c.clock == &clock) {
        const auto elapsed = c.lastQuery->msecsTo(time);
        // a clock set back would otherwise keep the old answer for as long
        if (elapsed >= 0 && elapsed < kFreshForMs)
            return c.cached;
    }
    c.lastQuery = time;
    c.source = &source;
    c.clock = &clock;
    c.cached = query(source);
    return c.cached;
}

} // namespace PowerMonitor
