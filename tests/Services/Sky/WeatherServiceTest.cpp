/*
 * Checks how the service joins the clock, the place, the forecast and forced values into the
 * weather, position, moment and season it reports. It runs on a manual clock, with test doubles
 * for location and sleep and a loopback server whose answer each test sets through body or
 * byLatitude. A fix, a wake-up, a timer or a direct call brings a refresh; once that is done
 * refreshed is emitted, while onChanges counts the calls to the owner's callback. The two counts
 * differ on purpose, as a refresh that changes nothing in effect does not reach the owner.
 */
#include "Services/Sky/WeatherService.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Model/SolarClock.h"
#include "Services/Sky/OpenMeteoProvider.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestLocationProvider.h"
#include "Platform/Testing/TestSleepMonitor.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "QtPrinters.h"
#include "LogCapture.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::LocationAuthorization;
using Platform::Testing::ManualClock;
using Platform::Testing::TestLocationProvider;
using Platform::Testing::TestSleepMonitor;

namespace {

const QString kForecast = QStringLiteral("/v1/forecast");
const QString kNetworkError = QStringLiteral("Météo indisponible pour le moment (réseau). Dernier état connu conservé.");
const QString kLocationError = QStringLiteral(
    "Position refusée ou indisponible : heures fixes et météo « clair » par défaut. "
    "Autorise la localisation dans Paramètres › Confidentialité pour suivre le soleil et la météo.");
const QString kMoved = QStringLiteral("lieu nouveau : heures du soleil recalées");

// The messages of the sky context's log category while it lives.
class MeteoLog : public LogCapture
{
public:
    MeteoLog()
        : LogCapture("météo")
    {
    }
};

// A system weather service that is always down.
class FailingSystemService : public WeatherProvider
{
public:
    // Counts the call and fails without suspending, so a test can tell how often the service
    // turned to it.
    QCoro::Task<WeatherAnswer> current(double, double) override
    {
        ++calls;
        co_return WeatherAnswer::failure(QStringLiteral("service en panne"));
    }
    bool isSystemService() const override { return true; }
    int calls = 0;
};

// An absent temperature is written as null rather than left out. QByteArray::number uses a point
// in any locale; 3e9 becomes 3e+09, which is still a valid JSON number.
QByteArray reading(int code, std::optional<double> celsius)
{
    const auto temperature = celsius ? QByteArray::number(*celsius) : QByteArray("null");
    return R"({"current":{"weather_code":)" + QByteArray::number(code) + R"(,"temperature_2m":)" + temperature + "}}";
}

class WeatherServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        Defaults::standard().set(OpenMeteoProvider::kBaseKey, server.baseUrl().toString());
        // Answers by the latitude asked; `body` for any other.
        server.route(kForecast, [this](const LoopbackHttpServer::Request &request) {
            const QUrlQuery query(QUrl(QString::fromLatin1(request.target)));
            LoopbackHttpServer::Reply reply;
            reply.contentType = "application/json";
            // Looked up when the request arrives, so a test changes the next answer just by
            // assigning body. The keys are latitudes as sent, with three decimals, such as
            // "10.000".
            reply.body = byLatitude.value(query.queryItemValue(QStringLiteral("latitude")), body);
            return reply;
        });
    }

    std::unique_ptr<WeatherService> make(std::shared_ptr<WeatherProvider> provider = nullptr)
    {
        auto service = std::make_unique<WeatherService>(clock, Defaults::standard(), &location, &sleep, std::move(provider));
        // Set after construction, so nothing that happens in the constructor is counted. The
        // callback holds the fixture, which must outlive the service.
        service->setOnChange([this] { ++onChanges; });
        return service;
    }

    // Delivers a fix and waits for the refresh it brings.
    void fix(WeatherService &service, double latitude = 48.85661, double longitude = 2.35222)
    {
        // The spy is created before the fix is delivered, or a refresh that ended at once would be
        // missed.
        QSignalSpy refreshed(&service, &WeatherService::refreshed);
        location.deliver(latitude, longitude);
        ASSERT_TRUE(waitUntil([&] { return refreshed.count() == 1; }));
    }

    int forecasts() const { return server.count(kForecast); }

    // 10:00 local time: the next change of the sun without a place is at noon.
    ManualClock clock{QDateTime(QDate(2024, 6, 21), QTime(10, 0))};
    TestLocationProvider location;
    TestSleepMonitor sleep;
    LoopbackHttpServer server;
    QByteArray body = reading(0, 20.0);
    QHash<QString, QByteArray> byLatitude;
    int onChanges = 0;
};

} // namespace

TEST_F(WeatherServiceTest, ANewServiceKnowsOnlyTheClockAndStartsWithoutAskingWhenNotAllowed)
{
    location.setAuthorization(LocationAuthorization::Denied);
    auto service = make();
    EXPECT_EQ(service->weather(), Weather::clair);
    EXPECT_FALSE(service->celsius());
    EXPECT_FALSE(service->isCold());
    EXPECT_FALSE(service->temperatureText());
    EXPECT_FALSE(service->coordinate());
    EXPECT_EQ(service->skyLine(), QStringLiteral("Dégagé"));
    // Without a place the position follows fixed hours, which makes 10:00 "matin".
    EXPECT_EQ(service->position(), SolarClock::position(clock.now(), std::nullopt, std::nullopt));
    EXPECT_EQ(service->position(), QStringLiteral("matin"));
    EXPECT_EQ(service->moment(), DayMoment::jour);
    EXPECT_EQ(service->season(), seasonAt(clock.now(), std::nullopt));
    EXPECT_EQ(service->authorization(), LocationAuthorization::Denied);
    // A refusal counts as having been asked; only NotDetermined does not.
    EXPECT_TRUE(service->authorizationAsked());

    QSignalSpy refreshed(service.get(), &WeatherService::refreshed);
    service->start();
    ASSERT_TRUE(waitUntil([&] { return refreshed.count() == 1; }));
    // Gives a second, unwanted refresh the time to show itself before the count is checked again.
    spin(100ms);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(service->lastRefreshDate(), clock.now());
    // With no place there is nothing to ask a forecast for, yet the refresh is completed and
    // dated.
    EXPECT_EQ(forecasts(), 0);
    EXPECT_EQ(location.locationRequests(), 0);
    EXPECT_EQ(onChanges, 0);

    location.setAuthorization(LocationAuthorization::AuthorizedAlways);
    EXPECT_EQ(location.locationRequests(), 1) << "permission given: one fix at once";
    EXPECT_TRUE(service->isAuthorized());
    // Now that locating is allowed, start() asks for a fix.
    service->start();
    EXPECT_EQ(location.locationRequests(), 2);
}

TEST_F(WeatherServiceTest, TheFirstFixMovesThePlaceAndTheSameFixAgainMovesNothing)
{
    location.setAuthorization(LocationAuthorization::AuthorizedAlways);
    // Created before the service, so messages from its construction are captured too.
    MeteoLog log;
    auto service = make();
    QSignalSpy coordinateAnnounced(service.get(), &WeatherService::coordinateChanged);

    fix(*service);
    ASSERT_EQ(forecasts(), 1);
    EXPECT_EQ(server.requests().first().target,
              "/v1/forecast?latitude=48.857&longitude=2.352&current=weather_code,temperature_2m");
    EXPECT_EQ(service->coordinate(), (Coordinate{48.85661, 2.35222}));
    EXPECT_EQ(log.count(kMoved), 1);
    EXPECT_EQ(onChanges, 1);
    EXPECT_EQ(service->celsius(), 20.0);

    // The same place is asked for its forecast again, but the sun's hours are not set anew and the
    // owner hears nothing.
    fix(*service);
    EXPECT_EQ(forecasts(), 2);
    EXPECT_EQ(log.count(kMoved), 1);
    EXPECT_EQ(onChanges, 1);
    EXPECT_EQ(coordinateAnnounced.count(), 2) << "every assignment of the place is announced";

    // The log must not reveal where the user is. These prefixes match the coordinate both as
    // delivered, 48.85661, and as rounded for the request, 48.857.
    for (const auto &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("48.8")) || line.contains(QStringLiteral("2.35"))) << line.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("météo demandée")), 2);
    EXPECT_EQ(log.count(QStringLiteral("météo reçue : WMO 0 → clair")), 2);
}

TEST_F(WeatherServiceTest, TheColdFlagHasHysteresisAndAReadingWithoutTemperatureKeepsIt)
{
    auto service = make();
    fix(*service);
    // The flag depends on the way taken: 6.0 is not cold when coming down from 20, but still cold
    // after 4.0. It is lifted at 7.0, not at 6.9, so a reading that wavers between does not make
    // it flip.
    const std::pair<std::optional<double>, bool> steps[] = {
        {6.0, false}, {4.0, true}, {std::nullopt, true}, {6.0, true}, {6.9, true}, {7.0, false},
    };
    std::optional<double> last;
    for (const auto &[celsius, cold] : steps) {
        body = reading(61, celsius);
        await(service->refresh(clock.now()));
        if (celsius)
            last = celsius;
        EXPECT_EQ(service->celsius(), last);
        // -1000 only stands for a missing temperature in the failure text.
        EXPECT_EQ(service->isCold(), cold) << (celsius ? *celsius : -1000);
        EXPECT_EQ(service->weather(), Weather::pluie);
        EXPECT_FALSE(service->lastError());
    }
}

TEST_F(WeatherServiceTest, AFailedForecastKeepsTheLastStateAndALateReadingForAnOldPlaceIsDropped)
{
    auto service = make();
    body = reading(61, 12.0);
    fix(*service);
    ASSERT_EQ(service->weather(), Weather::pluie);

    // The page arrives with a normal status, so the refresh can only fail on the body.
    body = "<!doctype html><title>Portail captif</title>";
    await(service->refresh(clock.now()));
    EXPECT_EQ(service->lastError(), kNetworkError);
    EXPECT_EQ(service->weather(), Weather::pluie);
    EXPECT_EQ(service->celsius(), 12.0);
    EXPECT_EQ(service->lastRefreshDate(), clock.now()) << "a failed refresh still counts as one";

    // A good answer clears the error and brings the weather back to clair, from which the change
    // to orage below is seen.
    body = reading(0, 12.0);
    await(service->refresh(clock.now()));
    EXPECT_FALSE(service->lastError());

    // The place changes while the answer for the old one is on its way.
    byLatitude.insert(QStringLiteral("10.000"), reading(71, -8.0));
    byLatitude.insert(QStringLiteral("20.000"), reading(95, 25.0));
    QList<Weather> seen;
    QObject::connect(service.get(), &WeatherService::weatherChanged, [&] { seen.append(service->weather()); });
    QSignalSpy refreshed(service.get(), &WeatherService::refreshed);
    // Both fixes are delivered before the event loop runs, so the first request is still
    // unanswered when the place moves on.
    location.deliver(10, 10);
    location.deliver(20, 20);
    // Two refreshes end, although only the second one's reading is kept.
    ASSERT_TRUE(waitUntil([&] { return refreshed.count() == 2; }));
    EXPECT_EQ(service->weather(), Weather::orage);
    EXPECT_EQ(service->celsius(), 25.0);
    // neige, the reading for the first place, must not appear even for a moment.
    EXPECT_EQ(seen, QList<Weather>{Weather::orage});

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    byLatitude.clear();
    body = "{}";
    // The error is produced again after the switch, so its text is in the new language.
    await(service->refresh(clock.now()));
    EXPECT_EQ(service->lastError(), QStringLiteral("Weather unavailable for now (network). The last known state is kept."));
}

TEST_F(WeatherServiceTest, AFailingSystemServiceFallsBackOnceToTheForecastService)
{
    MeteoLog log;
    // Shared, so the test can still read the number of calls after handing the provider over.
    auto system = std::make_shared<FailingSystemService>();
    auto service = make(system);
    body = reading(45, 3.0);
    fix(*service);
    EXPECT_EQ(system->calls, 1);
    EXPECT_EQ(forecasts(), 1);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("repli Open-Meteo")), 1);
    EXPECT_EQ(service->weather(), Weather::brume);
    EXPECT_FALSE(service->lastError());

    body = "{}";
    await(service->refresh(clock.now()));
    // One more call on each side: the system service is tried first at every refresh, and the
    // forecast service is not asked twice when it fails as well.
    EXPECT_EQ(system->calls, 2);
    EXPECT_EQ(forecasts(), 2);
    EXPECT_EQ(service->lastError(), kNetworkError);
    EXPECT_EQ(service->weather(), Weather::brume);
}

TEST_F(WeatherServiceTest, ForcingTheSkyIsOneChangeAndSilencesTheLiveSky)
{
    auto service = make();
    fix(*service);
    // The fix has already told the owner, so counting starts afresh here.
    onChanges = 0;

    // Sky, season and position are set together and reported once; three separate reports would
    // let the owner see a half-forced state.
    service->force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, QStringLiteral("soir"));
    EXPECT_EQ(service->effective(), (Sky{Weather::neige, DayMoment::nuit}));
    EXPECT_EQ(service->positionName(), QStringLiteral("soir"));
    EXPECT_EQ(service->season(), Season::hiver);
    EXPECT_EQ(onChanges, 1);

    // Only the live sky changes: nothing to tell.
    body = reading(63, 2.0);
    await(service->refresh(clock.now()));
    EXPECT_EQ(service->weather(), Weather::pluie);
    EXPECT_EQ(onChanges, 1);

    service->force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, std::nullopt);
    // With no position given, the name comes from the forced moment.
    EXPECT_EQ(service->positionName(), QStringLiteral("nuit"));
    EXPECT_EQ(onChanges, 2);

    // A position counts only along with a forced sky, so "matin" is dropped here, while the season
    // stands on its own.
    service->force(std::nullopt, Season::printemps, QStringLiteral("matin"));
    EXPECT_FALSE(service->override());
    EXPECT_FALSE(service->positionOverride());
    EXPECT_EQ(service->positionName(), service->position());
    EXPECT_EQ(service->season(), Season::printemps);
    EXPECT_EQ(service->effective(), (Sky{Weather::pluie, service->moment()}));
    EXPECT_EQ(onChanges, 3);

    // Every assignment tells the owner, even of the same value.
    QSignalSpy seasonObserved(service.get(), &WeatherService::seasonOverrideChanged);
    QSignalSpy overrideObserved(service.get(), &WeatherService::overrideChanged);
    // The same season again reaches the owner but emits no signal. Assigning the same sky below
    // does emit one, so the two setters differ.
    service->setSeasonOverride(Season::printemps);
    EXPECT_EQ(onChanges, 4);
    EXPECT_EQ(seasonObserved.count(), 0);
    service->setOverride(std::nullopt);
    EXPECT_EQ(onChanges, 5);
    EXPECT_EQ(overrideObserved.count(), 1);

    service->force(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(service->season(), service->calendarSeason());
    EXPECT_EQ(onChanges, 6);
}

TEST_F(WeatherServiceTest, StalenessIsMeasuredFromTheLastRefresh)
{
    auto service = make();
    QSignalSpy refreshed(service.get(), &WeatherService::refreshed);
    await(service->refreshIfStale(300));
    EXPECT_EQ(refreshed.count(), 1) << "never refreshed counts as stale";

    clock.advance(100s);
    await(service->refreshIfStale(300));
    EXPECT_EQ(refreshed.count(), 1);
    // 100 + 300 = 400 s since the last refresh, beyond the 300 allowed.
    clock.advance(300s);
    await(service->refreshIfStale(300));
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_EQ(service->lastRefreshDate(), clock.now());

    // Allowed to locate: a fresh fix brings the refresh.
    location.setAuthorization(LocationAuthorization::AuthorizedAlways);
    // Read after the permission was given, because that already asked for a fix.
    const int requests = location.locationRequests();
    clock.advance(400s);
    await(service->refreshIfStale(300));
    EXPECT_EQ(location.locationRequests(), requests + 1);
    // No fix is delivered in this test, so the refresh it would bring does not come.
    EXPECT_EQ(refreshed.count(), 2);

    // The application coming to the front looks the same way.
    clock.advance(400s);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(location.locationRequests(), requests + 2);
}

TEST_F(WeatherServiceTest, TimersFollowTheSunAndTheWeatherInterval)
{
    // Set before the service is built, so its looks fall at 11:59:30 and 12:00:30. The first finds
    // no change and emits nothing.
    clock.advanceTo(QDateTime(QDate(2024, 6, 21), QTime(11, 58, 30)));
    auto service = make();
    QSignalSpy refreshed(service.get(), &WeatherService::refreshed);
    ASSERT_EQ(service->position(), QStringLiteral("matin"));

    // Noon starts "jour"; the clock is looked at on a minute grid from the
    // last refresh, so the change is seen at 12:00:30.
    clock.advanceTo(QDateTime(QDate(2024, 6, 21), QTime(12, 0, 29)));
    EXPECT_EQ(refreshed.count(), 0);
    clock.advance(1s);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(service->position(), QStringLiteral("jour"));
    EXPECT_EQ(onChanges, 1);

    // A boundary 10 s away is looked at after 30 s, not sooner.
    service->setNextChangeForTesting([](const QDateTime &after, std::optional<Coordinate>) { return after.addSecs(10); });
    // The timer was set with the earlier function; this refresh sets it again with the new one.
    await(service->refresh(clock.now()));
    refreshed.clear();
    clock.advance(29s);
    EXPECT_EQ(refreshed.count(), 0);
    clock.advance(1s);
    EXPECT_EQ(refreshed.count(), 1);

    // The weather is asked every 900 s without the system's weather service.
    service->setNextChangeForTesting([](const QDateTime &after, std::optional<Coordinate>) { return after.addDays(1); });
    await(service->refresh(clock.now()));
    fix(*service);
    const auto active = clock.activeTimers();
    const auto weatherTimer = std::find_if(active.begin(), active.end(), [](auto *timer) {
        return timer->kind() == Platform::ClockTimer::Kind::Repeating;
    });
    ASSERT_NE(weatherTimer, active.end());
    EXPECT_EQ((*weatherTimer)->interval(), 900s);
    // The deadline is taken from the timer itself, as its period need not have begun at the
    // present moment.
    const auto tick = (*weatherTimer)->deadline();
    const int asked = forecasts();
    clock.advanceTo(tick.addSecs(-1));
    // Time for a request sent too early to reach the server, without which the check would prove
    // little.
    spin(100ms);
    EXPECT_EQ(forecasts(), asked);
    clock.advanceTo(tick);
    ASSERT_TRUE(waitUntil([&] { return forecasts() == asked + 1; }));
}

TEST_F(WeatherServiceTest, WakingRefreshesAndThenLocates)
{
    auto service = make();
    QSignalSpy refreshed(service.get(), &WeatherService::refreshed);
    sleep.wake();
    ASSERT_TRUE(waitUntil([&] { return refreshed.count() == 1; }));
    // Without permission a wake brings the refresh only.
    EXPECT_EQ(location.locationRequests(), 0);

    location.setAuthorization(LocationAuthorization::AuthorizedAlways);
    fix(*service);
    const int requests = location.locationRequests();
    sleep.wake();
    ASSERT_TRUE(waitUntil([&] { return location.locationRequests() == requests + 1; }));
    // Three in all: the first wake, the fix and the second wake.
    EXPECT_EQ(refreshed.count(), 3);

    // The clock, the location provider and the sleep monitor all outlive the service. Each is set
    // off once below, to show that none of them still calls into it.
    service.reset();
    sleep.wake();
    location.deliver(1, 1);
    clock.advance(24h);
    EXPECT_EQ(location.locationRequests(), requests + 1) << "a service that is gone does nothing";
}

TEST_F(WeatherServiceTest, ThePermissionFlowFollowsTheStatus)
{
    auto service = make();
    ASSERT_EQ(service->authorization(), LocationAuthorization::NotDetermined);
    EXPECT_FALSE(service->authorizationAsked());
    // The answer is set beforehand, so the permission and the fix it brings are there as soon as
    // the call returns.
    location.setAnswer(LocationAuthorization::AuthorizedAlways);
    service->requestAuthorization();
    EXPECT_EQ(location.authorizationRequests(), 1);
    EXPECT_EQ(service->authorization(), LocationAuthorization::AuthorizedAlways);
    EXPECT_EQ(location.locationRequests(), 1);

    // Once allowed, the same call asks for a fix instead of the permission.
    service->requestAuthorization();
    EXPECT_EQ(location.locationRequests(), 2);
    EXPECT_EQ(location.authorizationRequests(), 1);

    location.setAuthorization(LocationAuthorization::Denied);
    // After a refusal the call opens the system's settings instead of asking again.
    service->requestAuthorization();
    EXPECT_EQ(location.settingsOpened(), 1);
    EXPECT_EQ(location.authorizationRequests(), 1) << "no prompt once refused";
    EXPECT_FALSE(service->lastError());

    // No settings program known: the way there is told.
    location.setSettingsKnown(false);
    service->requestAuthorization();
    EXPECT_EQ(service->lastError(), kLocationError);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    service->requestAuthorization();
    EXPECT_TRUE(service->lastError()->startsWith(QStringLiteral("Location denied or unavailable"))) << service->lastError()->toStdString();

    // Permission while in use does not count as authorized, so the request is made once more.
    location.setAuthorization(LocationAuthorization::AuthorizedWhenInUse);
    EXPECT_FALSE(service->isAuthorized());
    service->requestAuthorization();
    EXPECT_EQ(location.authorizationRequests(), 2);
}

TEST_F(WeatherServiceTest, ALocationFailureRefreshesAndThenExplains)
{
    auto service = make();
    fix(*service);
    ASSERT_FALSE(service->lastError());
    QSignalSpy refreshed(service.get(), &WeatherService::refreshed);
    // The refresh has to come before the message: one that succeeds clears lastError, and the
    // explanation would be lost.
    location.fail();
    ASSERT_TRUE(waitUntil([&] { return service->lastError().has_value(); }));
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(service->lastError(), kLocationError);
    EXPECT_EQ(forecasts(), 2) << "the place known so far is still used";
}

TEST_F(WeatherServiceTest, TheSkyLineReadsInTheLocalesUnit)
{
    auto service = make();
    body = reading(61, 12.0);
    fix(*service);
    EXPECT_EQ(service->temperatureText(), QStringLiteral("12°"));
    EXPECT_EQ(service->skyLine(), QStringLiteral("Pluie · 12°"));

    // -0.4 rounds to zero and must not be shown with a minus sign.
    body = reading(0, -0.4);
    await(service->refresh(clock.now()));
    EXPECT_EQ(service->skyLine(), QStringLiteral("Dégagé · 0°"));

    // A reading beyond any integer from a broken service still reads as itself.
    body = reading(0, 3e9);
    await(service->refresh(clock.now()));
    auto digits = *service->temperatureText();
    // Leaves out the degree sign and the separators a locale puts between groups of digits.
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    EXPECT_EQ(digits, QStringLiteral("3000000000")) << service->temperatureText()->toStdString();

    body = reading(0, 20.0);
    await(service->refresh(clock.now()));
    // The reading stays at 20 °C and no refresh follows: the text is made when asked, and 20 × 9 /
    // 5 + 32 = 68.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    EXPECT_EQ(service->temperatureText(), QStringLiteral("68°"));
    EXPECT_EQ(service->skyLine(), QStringLiteral("Clear · 68°"));
    // Still English, but the country decides the unit, so the same reading is in Celsius again.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(service->temperatureText(), QStringLiteral("20°"));
}
