/*
 * Hashes a track by chaining all the fields its equality compares through one seed.
 */
#include "Model/MusicTrack.h"

#include "Model/Hashing.h"

size_t qHash(const MusicTrack &track, size_t seed) noexcept
{
    const size_t hash = qHashMulti(seed, track.id, track.title, track.url, track.bytes);
    return qHash(track.style, Hashing::value(track.seconds, hash));
}
