#pragma once

#include <QDateTime>
#include <QHashFunctions>

#include <optional>

namespace Platform {
class PowerSource;
}

// The machine's power supply as the video layer and the audio guards see it,
// read from the installed power source at most every 15 s, measured by the
// installed clock, unless forced. Functions of the type with no instance to
// hand collaborators to: they use the installed `Platform::PowerSource` and
// `Platform::Clock::current()`. Main thread only.
namespace PowerMonitor {

struct State
{
    bool onBattery = false;   // the machine runs on its battery right now
    bool charging = false;    // the source reports mains power or charging
    std::optional<int> capacity; // the source's charge in percent, as reported

    friend bool operator==(const State &, const State &) = default;
};

inline size_t qHash(const State &state, size_t seed = 0)
{
    return qHashMulti(seed, state.onBattery, state.charging, state.capacity.has_value(), state.capacity.value_or(0));
}

// A cached answer younger than 15 s by the clock, unless `force` or another
// power source or clock was installed since.
State sample(bool force = false);

// A fresh answer from the installed power source.
State query();
State query(Platform::PowerSource &source);

} // namespace PowerMonitor
