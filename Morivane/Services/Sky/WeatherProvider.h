#pragma once

#include "Model/Weather.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// What a weather provider observed at a place.
struct WeatherReading
{
    Weather weather = Weather::clair;
    std::optional<double> celsius; // none when the provider gave none
    QString condition;             // the provider's own name for it, for the log only

    friend bool operator==(const WeatherReading &, const WeatherReading &) = default;
};

// A provider's answer: a reading, or the reason it has none.
struct WeatherAnswer
{
    std::optional<WeatherReading> reading;
    QString error; // why there is no reading, for the log

    static WeatherAnswer failure(QString why) { return {std::nullopt, std::move(why)}; }
};

// A source of the current weather at a coordinate.
class WeatherProvider
{
public:
    virtual ~WeatherProvider() = default;

    // The current weather at a latitude and longitude in degrees.
    virtual QCoro::Task<WeatherAnswer> current(double latitude, double longitude) = 0;
    // True for the system's own weather service; when it fails, the forecast
    // service is asked once in its place.
    virtual bool isSystemService() const { return false; }
};
