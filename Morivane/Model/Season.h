#pragma once

#include "Model/RawValue.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QTimeZone>

#include <array>

// The four seasons. The raw word names seasonal variants in state keys and in
// scene recipes.
enum class Season { printemps, ete, automne, hiver };

inline constexpr std::array<Season, 4> allSeasons = {
    Season::printemps, Season::ete, Season::automne, Season::hiver};

QString toRaw(Season season);
// Exactly one of the four raw words; "été" or "Hiver" give nothing.
template <>
std::optional<Season> fromRaw<Season>(QStringView raw);
size_t qHash(Season season, size_t seed = 0) noexcept;

// The localised display word, lower case ("été").
QString title(Season season);

// The calendar season of `date` at a place: the month in `zone` (the
// system's zone for the application), swapped in the southern hemisphere.
// Without a latitude the hemisphere follows the zone's identifier.
Season seasonAt(const QDateTime &date, std::optional<double> latitude,
                const QTimeZone &zone = QTimeZone::systemTimeZone());
