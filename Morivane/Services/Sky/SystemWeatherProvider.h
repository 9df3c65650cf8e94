#pragma once

#include "Services/Sky/WeatherProvider.h"

#include <QString>

// The system's own weather service, which may be used only by an application
// entitled to it. Linux has no such service: the entitlement test answers
// false, so the forecast service is the provider, and asking this one fails.
class SystemWeatherProvider : public WeatherProvider
{
public:
    // Whether the application may use the system's weather service; decided
    // once for the life of the process.
    static bool isEntitled();

    // The weather kind of one of the service's condition names ("heavyRain",
    // "blowingSnow", "smoky"…); every name not listed is clear.
    static Weather map(const QString &condition);

    QCoro::Task<WeatherAnswer> current(double latitude, double longitude) override;
    bool isSystemService() const override { return true; }
};
