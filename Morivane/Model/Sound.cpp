/*
 * Orders interval bounds, hashes sounds and converts their kind to and from its raw word. The hash
 * feeds each result in as the next seed.
 */
#include "Model/Sound.h"

#include "Model/Hashing.h"

#include <algorithm>

Sound::Interval Sound::Interval::clamped(double lower, double upper)
{
    const double low = lower >= 0 ? lower : 0; // NaN counts as 0 too
    // Bounds 5 and 2 give {5, 5}; −3 and 10 give {0, 10}. With `low` first, a NaN upper bound also
    // yields `low`.
    return {low, std::max(low, upper)};
}

size_t qHash(const Sound &sound, size_t seed) noexcept
{
    size_t hash = qHashMulti(seed, sound.id, sound.title, toRaw(sound.kind), sound.url, sound.bytes);
    hash = Hashing::value(sound.seconds, hash);
    // Presence is hashed separately, to tell no interval from {0, 0}.
    hash = qHash(sound.interval.has_value(), hash);
    if (sound.interval)
        hash = Hashing::value(sound.interval->upper, Hashing::value(sound.interval->lower, hash));
    return qHash(sound.sceneOnly, hash);
}

QString toRaw(Sound::Kind kind)
{
    return kind == Sound::Kind::event ? QStringLiteral("event") : QStringLiteral("loop");
}

template <>
std::optional<Sound::Kind> fromRaw<Sound::Kind>(QStringView raw)
{
    return caseWithRaw(allSoundKinds, raw);
}
