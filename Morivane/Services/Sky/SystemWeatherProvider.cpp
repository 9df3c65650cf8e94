/*
 * Linux has no system weather service, so the entitlement is a constant false and a request ends
 * at once with a failure and no reading. In WeatherService, such an answer leads to the fallback
 * provider. The mapping of condition names depends on neither.
 */
#include "Services/Sky/SystemWeatherProvider.h"

#include <QHash>

bool SystemWeatherProvider::isEntitled()
{
    static const bool entitled = false; // no system weather service on Linux
    return entitled;
}

Weather SystemWeatherProvider::map(const QString &condition)
{
    // Built on the first call and only read afterwards. Lookup is exact, case included: "rain"
    // gives pluie, while "Rain" is not found and gives clair.
    static const QHash<QString, Weather> table = [] {
        QHash<QString, Weather> t;
        for (const auto *name : {"blizzard", "blowingSnow", "flurries", "heavySnow", "sleet", "snow", "sunFlurries",
                                 "wintryMix"})
            t.insert(QString::fromLatin1(name), Weather::neige);
        for (const auto *name : {"drizzle", "freezingDrizzle", "freezingRain", "hail", "heavyRain", "rain",
                                 "sunShowers"})
            t.insert(QString::fromLatin1(name), Weather::pluie);
        for (const auto *name : {"foggy", "haze", "smoky"})
            t.insert(QString::fromLatin1(name), Weather::brume);
        for (const auto *name : {"hurricane", "isolatedThunderstorms", "scatteredThunderstorms", "strongStorms",
                                 "thunderstorms", "tropicalStorm"})
            t.insert(QString::fromLatin1(name), Weather::orage);
        return t;
    }();
    return table.value(condition, Weather::clair);
}

QCoro::Task<WeatherAnswer> SystemWeatherProvider::current(double, double)
{
    // Nothing is awaited and the coordinate is ignored, so the task is already finished when the
    // caller receives it.
    co_return WeatherAnswer::failure(QStringLiteral("pas de service météo du système sur ce poste"));
}
