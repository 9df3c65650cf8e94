#pragma once

#include "Model/RawValue.h"

#include <QHashFunctions>
#include <QString>

#include <array>

// The sky's state that selects a scene's variant. The raw word is what state
// keys, the catalogue and every saved or shared text use.
enum class Weather { clair, pluie, brume, neige, orage };

inline constexpr std::array<Weather, 5> allWeathers = {
    Weather::clair, Weather::pluie, Weather::brume, Weather::neige, Weather::orage};

QString toRaw(Weather weather);
template <>
std::optional<Weather> fromRaw<Weather>(QStringView raw);
size_t qHash(Weather weather, size_t seed = 0) noexcept;

// The localised display word, lower case ("dégagé" for clair).
QString title(Weather weather);
// The name of the symbol image that pictures the weather.
QString symbol(Weather weather);
// The weather whose images a scene shows for this one: rain for a storm.
Weather imageWeather(Weather weather);
