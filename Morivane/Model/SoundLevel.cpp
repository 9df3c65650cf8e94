#include "Model/SoundLevel.h"

#include "Model/Hashing.h"

size_t qHash(const SoundLevel &level, size_t seed) noexcept
{
    return Hashing::value(level.volume, qHash(level.soundID, seed));
}
