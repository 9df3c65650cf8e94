#pragma once

#include <QHashFunctions>

// A place on Earth in degrees: latitude positive north, longitude positive east.
struct Coordinate
{
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const Coordinate &, const Coordinate &) = default;
};

inline size_t qHash(const Coordinate &coordinate, size_t seed = 0) noexcept
{
    return qHashMulti(seed, coordinate.latitude == 0.0 ? 0.0 : coordinate.latitude,
                      coordinate.longitude == 0.0 ? 0.0 : coordinate.longitude);
}
