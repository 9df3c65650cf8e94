#pragma once

#include "Model/DayMoment.h"
#include "Model/Weather.h"

// A weather and a moment of the day: the sky in force, or the one the user
// forced.
struct Sky
{
    Weather weather = Weather::clair;
    DayMoment moment = DayMoment::jour;

    friend bool operator==(const Sky &, const Sky &) = default;
};

inline size_t qHash(const Sky &sky, size_t seed = 0) noexcept
{
    return qHashMulti(seed, sky.weather, sky.moment);
}
