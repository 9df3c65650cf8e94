#pragma once

#include <QString>

#include <optional>

// The families of the ambiance page's sound filter, in their order; the
// raw value is the family's word.
enum class SoundFamily { all, active, water, sky, nature, life };

QString toRaw(SoundFamily family);
std::optional<SoundFamily> soundFamilyFromRaw(const QString &raw);
