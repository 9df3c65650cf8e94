#pragma once

#include "Model/RawValue.h"

#include <QString>

#include <array>

// When the rotation changes the posed scene on its own. Raw words are stored
// under "rotationMode".
enum class RotationMode { off, wake, daily, interval };

inline constexpr std::array<RotationMode, 4> allRotationModes = {RotationMode::off, RotationMode::wake,
                                                                 RotationMode::daily, RotationMode::interval};

QString toRaw(RotationMode mode);
template <>
std::optional<RotationMode> fromRaw<RotationMode>(QStringView raw);
// The schedule page's choice ("Une fois par jour").
QString title(RotationMode mode);
// The short form for narrow places ("Chaque jour").
QString shortTitle(RotationMode mode);
