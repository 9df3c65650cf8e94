#include "App/PowerMonitor.h"

#include "Platform/Facility.h"
#include "Platform/PowerSource.h"

namespace PowerMonitor {

namespace {

constexpr qint64 kFreshForMs = 15'000;

struct Cache
{
    PowerMonitor::Clock clock;
    std::optional<QDateTime> lastQuery; // none: the distant past
    State cached;
    const Platform::PowerSource *source = nullptr;
};

Cache &cache()
{
    static Cache c;
    return c;
}

QDateTime now()
{
    auto &c = cache();
    return c.clock ? c.clock() : QDateTime::currentDateTimeUtc();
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
    const auto time = now();
    if (!force && c.lastQuery && c.source == &source) {
        const auto elapsed = c.lastQuery->msecsTo(time);
        // a clock set back would otherwise keep the old answer for as long
        if (elapsed >= 0 && elapsed < kFreshForMs)
            return c.cached;
    }
    c.lastQuery = time;
    c.source = &source;
    c.cached = query(source);
    return c.cached;
}

void setClock(Clock clock)
{
    auto &c = cache();
    c.clock = std::move(clock);
    c.lastQuery.reset();
}

} // namespace PowerMonitor
