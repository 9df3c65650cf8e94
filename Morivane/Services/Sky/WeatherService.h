#pragma once

#include "Model/Coordinate.h"
#include "Model/DayMoment.h"
#include "Model/Season.h"
#include "Model/Sky.h"
#include "Model/SkyContext.h"
#include "Model/Weather.h"
#include "Services/Sky/WeatherProvider.h"

#include "Platform/LocationProvider.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class Clock;
class ClockTimer;
class SleepMonitor;
} // namespace Platform

class Defaults;

// The sky context of the application: where the computer is, the weather
// there, the moment of the day and the sun's position, the season, and what
// the user forced in their place. It stores nothing; each launch learns the
// place and the weather anew.
//
// Time and timers come from the clock, location and wake from the location
// provider and the sleep monitor given to it (without one, the service runs
// without location or wake), the forecast service's settings from
// `defaults`; each must outlive the service.
//
// Observers of a property are told only of real changes, except for
// `coordinate` and `override`, whose every assignment is announced. The one
// change notification for the owner is `onChange`, run synchronously when
// what is in force (the sky, the position name, the season) or the place has
// changed, and after every assignment of an override.
class WeatherService : public QObject, public SkyContext
{
    Q_OBJECT
    Q_PROPERTY(QString weather READ weatherWord NOTIFY weatherChanged)
    Q_PROPERTY(QString moment READ momentWord NOTIFY momentChanged)
    Q_PROPERTY(QString position READ position NOTIFY positionChanged)
    Q_PROPERTY(QVariant celsius READ celsiusValue NOTIFY celsiusChanged)
    Q_PROPERTY(bool isCold READ isCold NOTIFY isColdChanged)
    Q_PROPERTY(bool hasCoordinate READ hasCoordinate NOTIFY coordinateChanged)
    Q_PROPERTY(Platform::LocationAuthorization authorization READ authorization NOTIFY authorizationChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY authorizationChanged)
    Q_PROPERTY(bool authorizationAsked READ authorizationAsked NOTIFY authorizationChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(QString calendarSeason READ calendarSeasonWord NOTIFY calendarSeasonChanged)
    Q_PROPERTY(QString season READ seasonWord NOTIFY skyChanged)
    Q_PROPERTY(QString effectiveWeather READ effectiveWeatherWord NOTIFY skyChanged)
    Q_PROPERTY(QString effectiveMoment READ effectiveMomentWord NOTIFY skyChanged)
    Q_PROPERTY(QString positionName READ positionName NOTIFY skyChanged)
    Q_PROPERTY(QString temperatureText READ temperatureTextValue NOTIFY celsiusChanged)
    Q_PROPERTY(QString skyLine READ skyLine NOTIFY skyChanged)
    Q_PROPERTY(QDateTime lastRefreshDate READ lastRefreshDateValue NOTIFY lastRefreshDateChanged)

public:
    // `provider` none: the system's weather service when the application is
    // entitled to it, else the forecast service.
    WeatherService(Platform::Clock &clock, Defaults &defaults, Platform::LocationProvider *location,
                   Platform::SleepMonitor *sleep, std::shared_ptr<WeatherProvider> provider = nullptr,
                   QObject *parent = nullptr);
    ~WeatherService() override;

    // Asks for one location when authorised, then refreshes. Called once by
    // the owner after it has set `onChange`.
    void start();
    // The permission flow of the pages that offer to turn location on.
    void requestAuthorization();
    // Opens the system's location settings; false where no settings program is known.
    bool openLocationSettings();
    // Updates the sun, the weather (with a coordinate), the season and the
    // place for `at`, and re-arms the moment timer. Never fails.
    QCoro::Task<> refresh(QDateTime at);
    // Refreshes unless the last refresh is younger than `maxAge` seconds;
    // when authorised a new location fix brings the refresh.
    QCoro::Task<> refreshIfStale(double maxAge);
    // Sets the three overrides as one change: one `onChange`, whatever changed.
    // Without a sky the position is not forced.
    void force(std::optional<Sky> sky, std::optional<Season> season, std::optional<QString> position);

    void setOverride(std::optional<Sky> sky);
    void setSeasonOverride(std::optional<Season> season);
    void setPositionOverride(std::optional<QString> position);
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // The cold flag after a reading of `celsius`: on below 5 °C, off from 7 °C.
    static bool cold(double celsius, bool was);

    Weather weather() const { return m_weather; }
    DayMoment moment() const { return m_moment; }
    QString position() const { return m_position; }
    std::optional<double> celsius() const { return m_celsius; }
    bool isCold() const { return m_isCold; }
    Platform::LocationAuthorization authorization() const { return m_authorization; }
    bool isAuthorized() const { return m_authorization == Platform::LocationAuthorization::AuthorizedAlways; }
    bool authorizationAsked() const { return m_authorization != Platform::LocationAuthorization::NotDetermined; }
    std::optional<QString> lastError() const { return m_lastError; }
    std::optional<QDateTime> lastRefreshDate() const { return m_lastRefreshDate; }
    // The whole degrees in the unit the locale prefers for weather, then the
    // degree sign; none without a temperature.
    std::optional<QString> temperatureText() const;
    // The title of the weather in force, capitalised, then " · " and the
    // temperature when there is one.
    QString skyLine() const;

    // SkyContext
    Sky effective() const override { return m_override.value_or(Sky{m_weather, m_moment}); }
    QString positionName() const override;
    Season season() const override { return m_seasonOverride.value_or(m_calendarSeason); }
    Season calendarSeason() const override { return m_calendarSeason; }
    std::optional<Sky> override() const override { return m_override; }
    std::optional<Season> seasonOverride() const override { return m_seasonOverride; }
    std::optional<QString> positionOverride() const override { return m_positionOverride; }
    std::optional<Coordinate> coordinate() const override { return m_coordinate; }

    // Tests stand in for the solar clock's next change of moment or position.
    using NextChange = std::function<QDateTime(const QDateTime &after, std::optional<Coordinate> place)>;
    void setNextChangeForTesting(NextChange nextChange) { m_nextChange = std::move(nextChange); }

Q_SIGNALS:
    void weatherChanged();
    void momentChanged();
    void positionChanged();
    void celsiusChanged();
    void isColdChanged();
    void coordinateChanged();
    void authorizationChanged();
    void lastErrorChanged();
    void calendarSeasonChanged();
    void overrideChanged();
    void seasonOverrideChanged();
    void positionOverrideChanged();
    void lastRefreshDateChanged();
    // Something read by a derived value may have changed.
    void skyChanged();
    // A refresh has run all its steps.
    void refreshed();

private:
    struct InForce
    {
        Sky effective;
        QString positionName;
        Season season;
    };

    QCoro::Task<> refreshAfterWake();
    QCoro::Task<> refreshAfterLocationFailure();
    void located(double latitude, double longitude);
    void locationAuthorizationChanged();
    void armMomentTimer();
    void runOnChange();
    QString locationErrorText() const;

    void setWeather(Weather weather);
    void setMoment(DayMoment moment);
    void setPosition(const QString &position);
    void setCelsius(std::optional<double> celsius);
    void setIsCold(bool cold);
    void setCoordinate(std::optional<Coordinate> coordinate);
    void setAuthorization(Platform::LocationAuthorization authorization);
    void setLastError(std::optional<QString> error);
    void setCalendarSeason(Season season);
    void setLastRefreshDate(const QDateTime &date);

    QString weatherWord() const { return toRaw(m_weather); }
    QString momentWord() const { return toRaw(m_moment); }
    QVariant celsiusValue() const { return m_celsius ? QVariant(*m_celsius) : QVariant(); }
    bool hasCoordinate() const { return m_coordinate.has_value(); }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    QString calendarSeasonWord() const { return toRaw(m_calendarSeason); }
    QString seasonWord() const { return toRaw(season()); }
    QString effectiveWeatherWord() const { return toRaw(effective().weather); }
    QString effectiveMomentWord() const { return toRaw(effective().moment); }
    QString temperatureTextValue() const { return temperatureText().value_or(QString()); }
    QDateTime lastRefreshDateValue() const { return m_lastRefreshDate.value_or(QDateTime()); }

    Weather m_weather = Weather::clair;
    DayMoment m_moment = DayMoment::jour;
    QString m_position;
    std::optional<double> m_celsius;
    bool m_isCold = false;
    std::optional<Coordinate> m_coordinate;
    Platform::LocationAuthorization m_authorization = Platform::LocationAuthorization::Restricted;
    std::optional<QString> m_lastError;
    std::optional<Sky> m_override;
    Season m_calendarSeason = Season::printemps;
    std::optional<Season> m_seasonOverride;
    std::optional<QString> m_positionOverride;
    std::function<void()> m_onChange;
    std::optional<QDateTime> m_lastRefreshDate;

    bool m_batching = false;
    std::optional<Coordinate> m_refreshedCoordinate;
    std::shared_ptr<WeatherProvider> m_provider;
    std::shared_ptr<WeatherProvider> m_fallbackProvider;
    Platform::Clock &m_clock;
    QPointer<Platform::LocationProvider> m_location;
    Platform::ClockTimer *m_timer = nullptr;
    Platform::ClockTimer *m_momentTimer = nullptr;
    NextChange m_nextChange;
};
