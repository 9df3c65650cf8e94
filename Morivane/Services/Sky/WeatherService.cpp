/*
 * Keeps the sky state current by funnelling its triggers into refresh(): two timers, wake,
 * activation, location fixes and location failures. A refresh works out the sun first, then asks a
 * provider for the weather if a place is known, then sets the season, and runs the owner's
 * callback if what is in force or the place differs from the start. Overrides bypass refresh() and
 * run the callback themselves. Refreshes suspend while waiting for the network, so the place, the
 * overrides or the service's very existence may change before they resume.
 */
#include "Services/Sky/WeatherService.h"

#include "Foundation/Log.h"
#include "Model/SolarClock.h"
#include "Services/Sky/OpenMeteoProvider.h"
#include "Services/Sky/SystemWeatherProvider.h"

#include "Platform/Clock.h"
#include "Platform/SleepMonitor.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTimeZone>
#include <QWindow>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;
using Platform::LocationAuthorization;

namespace {

// Floor for the moment timer: a next change that is already past or only moments away must not
// make refreshes follow each other without pause.
constexpr auto kMinimumMomentDelay = 30s;
// In seconds: coming back to the application refreshes only if the last refresh is at least five
// minutes old.
constexpr double kActivationMaxAge = 300;

// The solar and season functions take optional numbers, so an unknown place is passed on as a
// missing latitude and longitude, not as zero, which would be a real place.
std::optional<double> latitudeOf(const std::optional<Coordinate> &c)
{
    return c ? std::optional(c->latitude) : std::nullopt;
}

std::optional<double> longitudeOf(const std::optional<Coordinate> &c)
{
    return c ? std::optional(c->longitude) : std::nullopt;
}

void bringApplicationToFront()
{
    // The focused window is preferred, then the first visible top-level one; with neither, nothing
    // happens.
    QWindow *window = QGuiApplication::focusWindow();
    if (!window) {
        for (auto *candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    if (window) {
        window->raise();
        window->requestActivate();
    }
}

} // namespace

WeatherService::WeatherService(Platform::Clock &clock, Defaults &defaults, Platform::LocationProvider *location,
                               Platform::SleepMonitor *sleep, std::shared_ptr<WeatherProvider> provider,
                               QObject *parent)
    : QObject(parent)
    , m_fallbackProvider(std::make_shared<OpenMeteoProvider>(defaults))
    , m_clock(clock)
    , m_location(location)
    , m_nextChange([](const QDateTime &after, std::optional<Coordinate> place) {
        return SolarClock::nextChange(after, latitudeOf(place), longitudeOf(place));
    })
{
    // Assigned directly, without signals, so that the getters give a sun position, moment and
    // season before the first refresh. No place is known yet, hence the empty coordinates.
    const auto now = clock.now();
    m_position = SolarClock::position(now, std::nullopt, std::nullopt);
    m_moment = dayMomentFromPosition(m_position);
    m_calendarSeason = seasonAt(now, std::nullopt);

    const bool entitled = SystemWeatherProvider::isEntitled();
    // A provider passed in wins over the entitlement.
    if (provider)
        m_provider = std::move(provider);
    else if (entitled)
        m_provider = std::make_shared<SystemWeatherProvider>();
    else
        m_provider = std::make_shared<OpenMeteoProvider>(defaults);

    // Without a location provider the authorisation stays at its initial Restricted, so
    // requestAuthorization() ends in the error text.
    if (m_location) {
        m_authorization = m_location->authorization();
        connect(m_location, &Platform::LocationProvider::located, this, &WeatherService::located);
        connect(m_location, &Platform::LocationProvider::failed, this,
                [this] { refreshAfterLocationFailure(); });
        connect(m_location, &Platform::LocationProvider::authorizationChanged, this,
                &WeatherService::locationAuthorizationChanged);
    }

    m_timer = clock.createTimer(Platform::ClockTimer::Kind::Repeating, this);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without being awaited.
    connect(m_timer, &Platform::ClockTimer::timeout, this,
            [this] { refresh(m_clock.now()); });
    // The period follows the entitlement alone, even when a provider was passed in: 30 minutes
    // with it, 15 without.
    m_timer->start(entitled ? 1800s : 900s);

    if (sleep)
        connect(sleep, &Platform::SleepMonitor::woke, this, [this] { refreshAfterWake(); });
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshIfStale(kActivationMaxAge);
        });
    }

    // Single shot, because the time to the next change differs each time; refresh() arms it again
    // at its end.
    m_momentTimer = clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_momentTimer, &Platform::ClockTimer::timeout, this,
            [this] { refresh(m_clock.now()); });
    armMomentTimer();
}

WeatherService::~WeatherService() = default;

void WeatherService::start()
{
    // The refresh below does not wait for the fix: the sun and season are set now, and located()
    // refreshes again when the place arrives.
    if (isAuthorized() && m_location)
        m_location->requestLocation();
    refresh(m_clock.now());
}

void WeatherService::requestAuthorization()
{
    switch (m_authorization) {
    case LocationAuthorization::NotDetermined:
        bringApplicationToFront();
        if (m_location)
            m_location->requestAuthorization();
        break;
    case LocationAuthorization::AuthorizedAlways:
        if (m_location)
            m_location->requestLocation();
        break;
    case LocationAuthorization::Restricted:
    case LocationAuthorization::Denied:
        // Where no settings program is known, the way there is told instead.
        if (!m_location || !m_location->openSettings())
            setLastError(locationErrorText());
        break;
    default:
        if (m_location)
            m_location->requestAuthorization();
        break;
    }
}

bool WeatherService::openLocationSettings()
{
    return m_location && m_location->openSettings();
}

QCoro::Task<> WeatherService::refresh(QDateTime at)
{
    // Checked after each wait and after the owner's callback, since the service may be destroyed
    // in either; members must not be touched after that.
    QPointer<WeatherService> self(this);
    // Stamped before the weather request, so refreshIfStale() counts a refresh that is still
    // waiting, or whose request failed, as recent.
    setLastRefreshDate(at);
    // Must be taken before the first setter below, or the comparison at the end would miss the
    // change of sun position.
    const InForce before{effective(), positionName(), season()};

    // A copy, because located() may replace the coordinate during the wait; the answer is later
    // checked against it.
    const auto place = m_coordinate;
    const auto position = SolarClock::position(at, latitudeOf(place), longitudeOf(place));
    setPosition(position);
    setMoment(dayMomentFromPosition(position));

    if (place) {
        qCInfo(lcMeteo, "météo demandée");
        // The local shared pointer keeps the provider alive during the wait, even if the service
        // goes away.
        auto provider = m_provider;
        auto answer = co_await provider->current(place->latitude, place->longitude);
        if (!self)
            co_return;
        if (!answer.reading && provider->isSystemService()) {
            qCInfo(lcMeteo, "repli Open-Meteo après échec du service météo du système : %s",
                   qUtf8Printable(answer.error));
            auto fallback = m_fallbackProvider;
            answer = co_await fallback->current(place->latitude, place->longitude);
            if (!self)
                co_return;
        }
        if (answer.reading) {
            const auto &reading = *answer.reading;
            qCInfo(lcMeteo, "météo reçue : %s → %s", qUtf8Printable(reading.condition),
                   qUtf8Printable(toRaw(reading.weather)));
            // A reading for a place left meanwhile is dropped.
            if (m_coordinate == place) {
                setWeather(reading.weather);
                // A reading without a temperature leaves the previous temperature and cold flag in
                // place.
                if (reading.celsius) {
                    setCelsius(reading.celsius);
                    setIsCold(cold(*reading.celsius, m_isCold));
                }
                setLastError(std::nullopt);
            }
        } else {
            qCInfo(lcMeteo, "météo indisponible : %s", qUtf8Printable(answer.error));
            setLastError(tr("Météo indisponible pour le moment (réseau). Dernier état connu conservé."));
        }
    }

    // Uses the coordinate as it stands after the wait, which may be newer than `place`.
    setCalendarSeason(seasonAt(at, latitudeOf(m_coordinate)));

    // Compared with the place of the last refresh that got this far, so the first known place
    // counts as a move. It is recorded before the callback, so a refresh started from there does
    // not report the same move again.
    const bool moved = m_coordinate != m_refreshedCoordinate;
    m_refreshedCoordinate = m_coordinate;
    if (moved && m_coordinate)
        qCInfo(lcMeteo, "lieu nouveau : heures du soleil recalées");

    if (effective() != before.effective || positionName() != before.positionName || season() != before.season
        || moved)
        runOnChange();
    if (!self)
        co_return;

    // Comes last so that the delay is computed from the current time and place, not from those at
    // the start of the refresh.
    armMomentTimer();
    Q_EMIT refreshed();
}

QCoro::Task<> WeatherService::refreshIfStale(double maxAge)
{
    const auto now = m_clock.now();
    // With a maxAge of 300, an age of 299 s returns here and one of 300 s goes on.
    if (m_lastRefreshDate && double(m_lastRefreshDate->msecsTo(now)) < maxAge * 1000.0)
        co_return;
    // Only the fix is requested: located() refreshes when it arrives, and
    // refreshAfterLocationFailure() when it does not. Refreshing here too would ask for the
    // weather twice.
    if (isAuthorized() && m_location) {
        m_location->requestLocation();
        co_return;
    }
    co_await refresh(now);
}

void WeatherService::force(std::optional<Sky> sky, std::optional<Season> season, std::optional<QString> position)
{
    // Holds back the owner's callback in the three setters. Their signals still go out one by one,
    // so observers may briefly read a partly applied set.
    m_batching = true;
    const bool hasSky = sky.has_value();
    setOverride(std::move(sky));
    setSeasonOverride(season);
    setPositionOverride(hasSky ? std::move(position) : std::nullopt);
    m_batching = false;
    runOnChange();
}

void WeatherService::setOverride(std::optional<Sky> sky)
{
    // The position override is left alone, and positionName() still prefers it; force() sets both
    // together.
    m_override = std::move(sky);
    Q_EMIT overrideChanged();
    Q_EMIT skyChanged();
    if (!m_batching)
        runOnChange();
}

void WeatherService::setSeasonOverride(std::optional<Season> season)
{
    if (m_seasonOverride != season) {
        m_seasonOverride = season;
        Q_EMIT seasonOverrideChanged();
        Q_EMIT skyChanged();
    }
    if (!m_batching)
        runOnChange();
}

void WeatherService::setPositionOverride(std::optional<QString> position)
{
    if (m_positionOverride != position) {
        m_positionOverride = std::move(position);
        Q_EMIT positionOverrideChanged();
        Q_EMIT skyChanged();
    }
    if (!m_batching)
        runOnChange();
}

bool WeatherService::cold(double celsius, bool was)
{
    // Two thresholds keep the flag from flickering: successive readings of 4, 6, 7 and 6 °C give
    // on, on, off, off.
    return was ? celsius < 7 : celsius < 5;
}

std::optional<QString> WeatherService::temperatureText() const
{
    if (!m_celsius)
        return std::nullopt;
    const QLocale locale;
    double value = *m_celsius;
    // Only the US system gets Fahrenheit; the UK imperial one stays in Celsius. For example 21.5
    // °C becomes 70.7 and is shown as 71.
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        value = value * 9.0 / 5.0 + 32.0;
    // Rounded as a double: any reading fits, and "+ 0.0" makes −0 read 0.
    return locale.toString(std::round(value) + 0.0, 'f', 0) + QChar(0x00B0);
}

QString WeatherService::skyLine() const
{
    auto line = title(effective().weather);
    if (!line.isEmpty())
        line[0] = line[0].toUpper();
    // The temperature is the last one measured, even beside a forced weather.
    if (const auto temperature = temperatureText())
        line += QStringLiteral(" \u00B7 ") + *temperature;
    return line;
}

QString WeatherService::positionName() const
{
    // A forced position comes first, then the one belonging to the forced sky's moment, then the
    // sun's own. The `::` below is needed because this method hides the free function of the same
    // name.
    if (m_positionOverride)
        return *m_positionOverride;
    if (m_override)
        return ::positionName(m_override->moment);
    return m_position;
}

QCoro::Task<> WeatherService::refreshAfterWake()
{
    QPointer<WeatherService> self(this);
    // Brings the sky up to date for the last known place first; the fix requested afterwards leads
    // to a second refresh through located().
    co_await refresh(m_clock.now());
    if (self && isAuthorized() && m_location)
        m_location->requestLocation();
}

QCoro::Task<> WeatherService::refreshAfterLocationFailure()
{
    QPointer<WeatherService> self(this);
    // The error is set after the refresh because a successful weather reading clears it.
    co_await refresh(m_clock.now());
    if (self)
        setLastError(locationErrorText());
}

void WeatherService::located(double latitude, double longitude)
{
    // Set before the refresh, which reads the coordinate at its start and detects the move from
    // it.
    setCoordinate(Coordinate{latitude, longitude});
    refresh(m_clock.now());
}

void WeatherService::locationAuthorizationChanged()
{
    if (!m_location)
        return;
    // Losing the permission changes only the status: the last coordinate is kept and refresh()
    // goes on using it.
    const auto status = m_location->authorization();
    if (status == LocationAuthorization::AuthorizedAlways)
        m_location->requestLocation();
    setAuthorization(status);
}

void WeatherService::armMomentTimer()
{
    const auto now = m_clock.now();
    const auto next = m_nextChange(now, m_coordinate);
    // A change two hours away gives 7,200,000 ms; one 10 s away is raised to 30 s and so noticed
    // about 20 s late.
    const auto delay = std::max(std::chrono::milliseconds(now.msecsTo(next)),
                                std::chrono::milliseconds(kMinimumMomentDelay));
    m_momentTimer->start(delay);
}

void WeatherService::runOnChange()
{
    // The owner may have set no callback, and calling an empty std::function throws.
    if (m_onChange)
        m_onChange();
}

QString WeatherService::locationErrorText() const
{
    return tr("Position refusée ou indisponible : heures fixes et météo « clair » par défaut. "
              "Autorise la localisation dans Paramètres › Confidentialité pour suivre le soleil et la météo.");
}

void WeatherService::setWeather(Weather weather)
{
    if (m_weather == weather)
        return;
    // Stored before the signals so that slots read the new value. skyChanged follows because the
    // effective weather and the sky line derive from this one; the setters below keep the same
    // order.
    m_weather = weather;
    Q_EMIT weatherChanged();
    Q_EMIT skyChanged();
}

void WeatherService::setMoment(DayMoment moment)
{
    if (m_moment == moment)
        return;
    m_moment = moment;
    Q_EMIT momentChanged();
    Q_EMIT skyChanged();
}

void WeatherService::setPosition(const QString &position)
{
    if (m_position == position)
        return;
    m_position = position;
    Q_EMIT positionChanged();
    Q_EMIT skyChanged();
}

void WeatherService::setCelsius(std::optional<double> celsius)
{
    if (m_celsius == celsius)
        return;
    m_celsius = celsius;
    // temperatureText is announced by the first signal, the sky line, which contains it, by the
    // second.
    Q_EMIT celsiusChanged();
    Q_EMIT skyChanged();
}

void WeatherService::setIsCold(bool cold)
{
    if (m_isCold == cold)
        return;
    // No skyChanged here, as no derived value reads this flag.
    m_isCold = cold;
    Q_EMIT isColdChanged();
}

void WeatherService::setCoordinate(std::optional<Coordinate> coordinate)
{
    m_coordinate = coordinate;
    Q_EMIT coordinateChanged();
}

void WeatherService::setAuthorization(LocationAuthorization authorization)
{
    if (m_authorization == authorization)
        return;
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}

void WeatherService::setLastError(std::optional<QString> error)
{
    if (m_lastError == error)
        return;
    // Clearing the error is announced too, and lastErrorText() then reads as an empty string.
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void WeatherService::setCalendarSeason(Season season)
{
    if (m_calendarSeason == season)
        return;
    m_calendarSeason = season;
    Q_EMIT calendarSeasonChanged();
    Q_EMIT skyChanged();
}

void WeatherService::setLastRefreshDate(const QDateTime &date)
{
    if (m_lastRefreshDate == date)
        return;
    m_lastRefreshDate = date;
    Q_EMIT lastRefreshDateChanged();
}
