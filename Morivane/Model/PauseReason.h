#pragma once

#include "Model/RawValue.h"

#include <QHashFunctions>
#include <QString>

#include <array>

// Why playback is paused: a person asked, another program uses a
// microphone, the battery runs low, the system sleeps, or a timer ended.
enum class PauseReason { user, call, battery, sleep, timer };

inline constexpr std::array<PauseReason, 5> allPauseReasons = {
    PauseReason::user, PauseReason::call, PauseReason::battery, PauseReason::sleep, PauseReason::timer};

QString toRaw(PauseReason reason);
template <>
std::optional<PauseReason> fromRaw<PauseReason>(QStringView raw);
size_t qHash(PauseReason reason, size_t seed = 0) noexcept;
