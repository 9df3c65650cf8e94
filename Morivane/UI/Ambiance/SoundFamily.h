#pragma once

#include <QString>

#include <array>
#include <optional>

// The families of the ambiance page's sound filter, in their order; the
// raw value is the family's word.
enum class SoundFamily { all, active, water, sky, nature, life };

inline constexpr std::array<SoundFamily, 6> allSoundFamilies = {SoundFamily::all,   SoundFamily::active,
                                                                SoundFamily::water, SoundFamily::sky,
                                                                SoundFamily::nature, SoundFamily::life};

QString toRaw(SoundFamily family);
std::optional<SoundFamily> soundFamilyFromRaw(const QString &raw);
// The family's word in the interface language.
QString title(SoundFamily family);

// Whether a sound belongs to the family: "active" is `isActive`, "all" takes
// every sound, the others look for their keywords in the identifier, then
// in the name of the sound's symbol (a thunder symbol is no water sound).
// A sound may belong to several families.
bool matches(SoundFamily family, const QString &soundID, bool isActive);
