#pragma once

#include "Model/RawValue.h"

#include <QHashFunctions>
#include <QString>

#include <array>

// The four parts of the day: from the sun, or from the hour when no place is
// known.
enum class DayMoment { aube, jour, crepuscule, nuit };

inline constexpr std::array<DayMoment, 4> allDayMoments = {
    DayMoment::aube, DayMoment::jour, DayMoment::crepuscule, DayMoment::nuit};

QString toRaw(DayMoment moment);
template <>
std::optional<DayMoment> fromRaw<DayMoment>(QStringView raw);
size_t qHash(DayMoment moment, size_t seed = 0) noexcept;

// The localised display word ("crépuscule" with its accent).
QString title(DayMoment moment);
// The position name of a moment: "soir" for crepuscule, the raw word otherwise.
QString positionName(DayMoment moment);
// Folds a position name into its moment: "aube" → aube, "soir" or
// "crepuscule" → crepuscule, "nuit" → nuit, any other text → jour.
DayMoment dayMomentFromPosition(QStringView position);
