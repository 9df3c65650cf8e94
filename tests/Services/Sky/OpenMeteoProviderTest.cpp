/*
 * Runs the forecast provider against an HTTP server on loopback and checks the request it sends,
 * the bodies it accepts and how it ends when the transport fails. The fixture starts the server
 * and stores its address in the shared settings; a test then sets a reply with answer() and waits
 * for the outcome of fetch(). The address is stored after the provider member has been built, and
 * one test changes it later, so the tests count on the provider reading it at each fetch. The last
 * two tests need no server and check the tables that lead from weather codes and condition names
 * to a Weather.
 */
#include "Services/Sky/OpenMeteoProvider.h"
#include "Services/Sky/SystemWeatherProvider.h"

#include "Foundation/Defaults.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/v1/forecast");

class OpenMeteoProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        Defaults::standard().set(OpenMeteoProvider::kBaseKey, server.baseUrl().toString());
    }

    // Sets what the server sends for the forecast path from now on. A later call takes the place
    // of the earlier one, so one test can go through many bodies.
    void answer(int status, const QByteArray &body, const QByteArray &type = "application/json")
    {
        LoopbackHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = type;
        server.reply(kPath, reply);
    }

    // The default coordinate has five decimals on purpose: the request must show three, 48.85661
    // becoming 48.857 and 2.35222 becoming 2.352.
    OpenMeteoProvider::Fetched fetch(double latitude = 48.85661, double longitude = 2.35222)
    {
        return await(provider.fetch(latitude, longitude));
    }

    LoopbackHttpServer server;
    OpenMeteoProvider provider{Defaults::standard(), 2s};
};

} // namespace

TEST_F(OpenMeteoProviderTest, AsksForTheCurrentWeatherAtTheRoundedCoordinate)
{
    // A null temperature is a valid answer: the code is kept and celsius stays empty.
    answer(200, R"({"latitude":48.86,"current":{"time":"2024-06-21T12:00","weather_code":61,"temperature_2m":null}})");
    // The tests run under a French locale, whose decimal separator is a comma.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    const auto fetched = fetch();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_EQ(server.requests().first().target,
              "/v1/forecast?latitude=48.857&longitude=2.352&current=weather_code,temperature_2m");
    ASSERT_TRUE(fetched.current) << fetched.error.toStdString();
    EXPECT_EQ(fetched.current->code, 61);
    EXPECT_FALSE(fetched.current->celsius);

    // South and west keep their sign through the rounding: -33.86882 gives -33.869 and -151.20929
    // gives -151.209.
    answer(200, R"({"current":{"weather_code":0,"temperature_2m":-3.5}})");
    const auto south = fetch(-33.86882, -151.20929);
    EXPECT_EQ(server.requests().last().target,
              "/v1/forecast?latitude=-33.869&longitude=-151.209&current=weather_code,temperature_2m");
    ASSERT_TRUE(south.current);
    EXPECT_EQ(south.current->celsius, -3.5);
}

TEST_F(OpenMeteoProviderTest, TheStatusIsNotLookedAtOnlyTheBody)
{
    answer(503, R"({"current":{"weather_code":3,"temperature_2m":12.5}})");
    const auto fetched = fetch();
    ASSERT_TRUE(fetched.current);
    EXPECT_EQ(*fetched.current, (OpenMeteoProvider::Current{3, 12.5}));
}

TEST_F(OpenMeteoProviderTest, AnswersOfTheWrongShapeFail)
{
    // Each body breaks one expectation. 61.5 is refused rather than cut to 61, and a temperature
    // given as text fails the whole answer, although a null one is accepted.
    const std::pair<int, QByteArray> cases[] = {
        {200, R"({"hourly":{"weather_code":61}})"},
        {200, R"({"current":{"weather_code":"61"}})"},
        {200, R"({"current":{"weather_code":61.5}})"},
        {200, R"({"current":{"temperature_2m":12}})"},
        {200, R"({"current":{"weather_code":61,"temperature_2m":"12"}})"},
        {200, R"({"current":[61]})"},
        {200, "<!doctype html><html><body>Bienvenue</body></html>"},
        {200, ""},
        {400, R"({"error":true,"reason":"Latitude must be in range of -90 to 90°."})"},
    };
    for (const auto &[status, body] : cases) {
        answer(status, body, body.startsWith('<') ? "text/html" : "application/json");
        const auto fetched = fetch();
        EXPECT_FALSE(fetched.current) << body.constData();
        EXPECT_FALSE(fetched.error.isEmpty()) << body.constData();
    }
}

TEST_F(OpenMeteoProviderTest, AProviderGoneDuringARequestEndsItsWaiter)
{
    LoopbackHttpServer::Reply silent;
    silent.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
    server.reply(kPath, silent);
    // The limit of 60 s is far beyond the 5 s waited below, so the fetch can only end because the
    // provider is destroyed, not because it timed out.
    auto doomed = std::make_unique<OpenMeteoProvider>(Defaults::standard(), 60s);
    std::optional<OpenMeteoProvider::Fetched> fetched;
    // A coroutine lambda reads its captures from the closure object, so the lambda is kept in a
    // variable that outlives the suspended task.
    const auto wait = [&]() -> QCoro::Task<> { fetched = co_await doomed->fetch(48.85661, 2.35222); };
    auto waiter = wait();
    // Without this wait the provider could be destroyed before its request had left, and nothing
    // would be in flight.
    ASSERT_TRUE(waitUntil([&] { return server.count(kPath) == 1; }));
    doomed.reset(); // its network manager and the reply go with it
    ASSERT_TRUE(waitUntil([&] { return fetched.has_value(); }, 5s));
    EXPECT_FALSE(fetched->current);
    EXPECT_FALSE(fetched->error.isEmpty());
}

TEST_F(OpenMeteoProviderTest, TransportFailuresFailWithinTheBoundAndNeverNameTheAddress)
{
    LoopbackHttpServer::Reply silent;
    silent.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
    server.reply(kPath, silent);
    OpenMeteoProvider quick(Defaults::standard(), 300ms);
    QElapsedTimer elapsed;
    elapsed.start();
    const auto fetched = await(quick.fetch(48.85661, 2.35222));
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_FALSE(fetched.current);
    // 48 is how the latitude begins, both as given and as rounded, so an error text that quotes
    // the requested address would be caught here.
    EXPECT_FALSE(fetched.error.contains(QStringLiteral("48")));

    LoopbackHttpServer::Reply cut;
    // The body is a complete reading in itself; only the cut connection makes the fetch fail.
    cut.body = R"({"current":{"weather_code":61,"temperature_2m":12.0}})";
    cut.behaviour = LoopbackHttpServer::Behaviour::CloseMidBody;
    server.reply(kPath, cut);
    EXPECT_FALSE(fetch().current);

    // Nobody listens any more.
    QString gone;
    {
        LoopbackHttpServer brief;
        ASSERT_TRUE(brief.start());
        gone = brief.baseUrl().toString();
    }
    Defaults::standard().set(OpenMeteoProvider::kBaseKey, gone);
    EXPECT_FALSE(fetch().current);
}

TEST_F(OpenMeteoProviderTest, OnlyAnHttpBaseAddressWithAHostIsUsed)
{
    // The slash that ends the base is not doubled in the path, and whole degrees are padded to
    // three decimals.
    EXPECT_EQ(OpenMeteoProvider::requestUrl(QStringLiteral("https://api.open-meteo.com/"), 1, 2).toString(),
              QStringLiteral("https://api.open-meteo.com/v1/forecast?latitude=1.000&longitude=2.000"
                             "&current=weather_code,temperature_2m"));
    // The bases include another scheme than http, a host without a scheme and a scheme without a
    // host.
    for (const auto &base : {QStringLiteral("file:///etc/passwd"), QStringLiteral("api.open-meteo.com"),
                             QStringLiteral("http://"), QStringLiteral("")}) {
        EXPECT_FALSE(OpenMeteoProvider::requestUrl(base, 1, 2).isValid()) << base.toStdString();
        Defaults::standard().set(OpenMeteoProvider::kBaseKey, base);
        EXPECT_FALSE(fetch().current);
    }
    // A refused base must not make the provider fall back on the address stored by SetUp, where
    // the server is still listening.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OpenMeteoProviderTest, ACurrentReadingCarriesTheMappedKindAndTheCode)
{
    answer(200, R"({"current":{"weather_code":61,"temperature_2m":null}})");
    const auto answer = await(provider.current(48.85661, 2.35222));
    ASSERT_TRUE(answer.reading) << answer.error.toStdString();
    EXPECT_EQ(*answer.reading, (WeatherReading{Weather::pluie, std::nullopt, QStringLiteral("WMO 61")}));

    // The local variable answer hides the fixture's method, hence the explicit this.
    this->answer(200, R"({"current":{"weather_code":61.5}})");
    EXPECT_FALSE(await(provider.current(48.85661, 2.35222)).reading);
}

TEST(WeatherCodes, MapOnTheWholeRanges)
{
    // The codes sit on both sides of the range ends: 67 is pluie but 68 clair, 77 neige but 78
    // clair. A code outside the ranges, such as -1 or 100, falls back to clair.
    const std::pair<std::vector<int>, Weather> table[] = {
        {{0, 1, 2, 3, 50, 68, 69, 70, 78, 79, 83, 84, 87, 94, 100, -1}, Weather::clair},
        {{45, 48}, Weather::brume},
        {{51, 52, 67, 80, 81, 82}, Weather::pluie},
        {{71, 74, 77, 85, 86}, Weather::neige},
        {{95, 96, 99}, Weather::orage},
    };
    for (const auto &[codes, weather] : table)
        for (const int code : codes)
            EXPECT_EQ(OpenMeteoProvider::map(code), weather) << code;
}

TEST(WeatherCodes, SystemConditionsMapByName)
{
    EXPECT_FALSE(SystemWeatherProvider::isEntitled());
    // A name that is not recognised gives clair. "Rain" with a capital is such a name, so the
    // spelling has to match exactly.
    const std::pair<const char *, Weather> table[] = {
        {"thunderstorms", Weather::orage}, {"isolatedThunderstorms", Weather::orage},
        {"scatteredThunderstorms", Weather::orage}, {"strongStorms", Weather::orage},
        {"tropicalStorm", Weather::orage}, {"hurricane", Weather::orage},
        {"hail", Weather::pluie}, {"freezingDrizzle", Weather::pluie}, {"sunShowers", Weather::pluie},
        {"haze", Weather::brume}, {"smoky", Weather::brume}, {"foggy", Weather::brume},
        {"blowingSnow", Weather::neige}, {"wintryMix", Weather::neige}, {"sleet", Weather::neige},
        {"partlyCloudy", Weather::clair}, {"windy", Weather::clair}, {"Rain", Weather::clair},
    };
    for (const auto &[name, weather] : table)
        EXPECT_EQ(SystemWeatherProvider::map(QString::fromLatin1(name)), weather) << name;

    SystemWeatherProvider system;
    EXPECT_TRUE(system.isSystemService());
    // Without the entitlement checked above the service still presents itself as the system's, but
    // its answer holds no reading.
    EXPECT_FALSE(await(system.current(1, 2)).reading);
}
