#pragma once

#include <QHashFunctions>
#include <QString>

// One sound of an ambiance at its linear level, 0 to 1 (squared when played).
struct SoundLevel
{
    QString soundID;
    double volume = 0;

    // The level as applied to a node: the volume within 0…1 (not a number
    // counts as 0), squared.
    float gain() const;

    friend bool operator==(const SoundLevel &, const SoundLevel &) = default;
};

size_t qHash(const SoundLevel &level, size_t seed = 0) noexcept;
