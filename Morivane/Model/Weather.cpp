/*
 * Maps a weather to its raw word, its translated title, its symbol name and the weather whose
 * images stand for it. Raw words bypass translation, so saved text reads the same in every
 * interface language.
 */
#include "Model/Weather.h"

#include "Model/Texts.h"

QString toRaw(Weather weather)
{
    switch (weather) {
    case Weather::clair: return QStringLiteral("clair");
    case Weather::pluie: return QStringLiteral("pluie");
    case Weather::brume: return QStringLiteral("brume");
    case Weather::neige: return QStringLiteral("neige");
    case Weather::orage: return QStringLiteral("orage");
    }
    // Reaching this is undefined behaviour: a new weather needs its own case in each switch here.
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<Weather> fromRaw<Weather>(QStringView raw)
{
    return caseWithRaw(allWeathers, raw);
}

size_t qHash(Weather weather, size_t seed) noexcept
{
    // Hashes the word rather than the enumerator's number, so reordering the enum leaves the hash
    // unchanged for a given seed.
    return qHash(toRaw(weather), seed);
}

QString title(Weather weather)
{
    switch (weather) {
    case Weather::clair: return Texts::tr("dégagé");
    case Weather::pluie: return Texts::tr("pluie");
    case Weather::brume: return Texts::tr("brume");
    case Weather::neige: return Texts::tr("neige");
    case Weather::orage: return Texts::tr("orage");
    }
    Q_UNREACHABLE();
    return {};
}

QString symbol(Weather weather)
{
    switch (weather) {
    case Weather::clair: return QStringLiteral("sun.max.fill");
    case Weather::pluie: return QStringLiteral("cloud.rain.fill");
    case Weather::brume: return QStringLiteral("cloud.fog.fill");
    case Weather::neige: return QStringLiteral("snowflake");
    case Weather::orage: return QStringLiteral("cloud.bolt.rain.fill");
    }
    Q_UNREACHABLE();
    return {};
}

Weather imageWeather(Weather weather)
{
    // orage gives pluie and the other four give themselves, so applying it twice changes nothing.
    return weather == Weather::orage ? Weather::pluie : weather;
}
