#pragma once

#include <QHashFunctions>

// The loading state of one sound of the mixer: its file is being fetched
// or opened, fetching or opening failed, or it can play.
enum class SoundState { preparing, unavailable, ready };

inline size_t qHash(SoundState state, size_t seed = 0) noexcept
{
    return qHash(int(state), seed);
}
