/*
 * Turns a stored level into a playback gain and hashes levels.
 */
#include "Model/SoundLevel.h"

#include "Model/Hashing.h"

#include <algorithm>
#include <cmath>

float SoundLevel::gain() const
{
    // std::clamp would let NaN through; 0.5 ends as 0.25.
    const double v = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    return float(v * v);
}

size_t qHash(const SoundLevel &level, size_t seed) noexcept
{
    return Hashing::value(level.volume, qHash(level.soundID, seed));
}
