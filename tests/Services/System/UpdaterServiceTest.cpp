/*
 * Checks the search for a newer version: fetching the feed, comparing versions, telling the user
 * and timing the automatic checks. A loopback server plays the feed and a hand-moved clock drives
 * the schedule, so days pass at once while network replies still need real waiting. Tests script a
 * reply, start a quiet check or the user's own, then compare the offered version, the stored date,
 * the notifications and the number of requests. Defaults carries the feed address, the last check
 * and the automatic switch between service instances.
 */
#include "Services/System/UpdaterService.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Services/System/NotificationService.h"
#include "Services/Catalog/ContentAddress.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestNotifications.h"

#include "Await.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "Version.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::Testing::ManualClock;
using Platform::Testing::TestNotifications;

namespace {

const QString kFeed = QStringLiteral("/updates.json");
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

class UpdaterServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // The expected results below are written for a program at 1.0.0; with another version the
        // comparisons would fail in confusing ways.
        ASSERT_EQ(QString::fromLatin1(Morivane::kVersion), QStringLiteral("1.0.0"));
        // Stored before the service exists, so that it does not start out with the public feed
        // address.
        defaults.set(UpdaterService::kFeedKey, server.baseUrl().toString() + kFeed);
        service = std::make_unique<UpdaterService>(defaults, clock, network, notifications, 300ms);
    }

    void feed(const QByteArray &body, int status = 200)
    {
        LoopbackHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = "application/json";
        server.reply(kFeed, reply);
    }
    // The JSON is joined by hand without escaping, so neither argument may hold a quote or a
    // backslash. An empty page leaves the key out: "1.1" alone gives {"version":"1.1"}.
    void feedVersion(const QString &version, const QString &page = {})
    {
        QByteArray body = "{\"version\":\"" + version.toUtf8() + "\"";
        if (!page.isEmpty())
            body += ",\"page\":\"" + page.toUtf8() + "\"";
        feed(body + "}");
    }

    UpdaterService::Result checkQuietly() { return await(service->checkQuietly()); }

    // What the user's check shows.
    Platform::NotificationRequest checkAsTheUser()
    {
        // The count is taken before the check so that its notification can be told from earlier
        // ones. If none arrives, value() yields an empty request instead of reading past the end,
        // and the test goes on to its own expectations.
        const auto before = center.delivered().size();
        service->check();
        EXPECT_TRUE(waitUntil([&] { return center.delivered().size() == before + 1; }));
        return center.delivered().value(before);
    }

    Defaults &defaults = Defaults::standard();
    ManualClock clock{kStart};
    LoopbackHttpServer server;
    QNetworkAccessManager network;
    TestNotifications center;
    NotificationService notifications{center, defaults};
    LogCapture log{"mise-à-jour"};
    // Declared last and so destroyed first, while the clock, network and notifications it was
    // built with still exist.
    std::unique_ptr<UpdaterService> service;
};

} // namespace

TEST_F(UpdaterServiceTest, ANewerVersionIsOfferedAndTheSameOrAnOlderOneClearsIt)
{
    EXPECT_TRUE(service->canCheck());
    EXPECT_FALSE(service->lastCheck().isValid());
    EXPECT_TRUE(service->availableVersion().isEmpty());
    QSignalSpy changes(service.get(), &UpdaterService::availableVersionChanged);

    // The order matters: each newer version is followed by one that is not newer than 1.0.0, so
    // the offer must appear and vanish in turn. Missing parts count as zero, which makes "1.0"
    // equal to 1.0.0, and the offer keeps the feed's own spelling, such as "2".
    const std::pair<const char *, const char *> cases[] = {
        {"1.0.1", "1.0.1"}, {"1.0.0", ""}, {"2", "2"}, {"1.0", ""}, {"1.0.0.1", "1.0.0.1"}, {"0.9.9", ""}, {"1.10", "1.10"},
    };
    for (const auto &[offered, expected] : cases) {
        SCOPED_TRACE(offered);
        feedVersion(QString::fromLatin1(offered));
        const auto result = checkQuietly();
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(service->availableVersion(), QString::fromLatin1(expected));
        EXPECT_TRUE(service->canCheck());
    }
    // Going from empty to 1.0.1, back to empty, to 2 and so on changes the value at every one of
    // the seven checks.
    EXPECT_EQ(changes.size(), 7);
    EXPECT_EQ(server.count(kFeed), 7);
    EXPECT_EQ(server.requests().first().method, "GET");
}

TEST_F(UpdaterServiceTest, VersionsCompareAsNumbers)
{
    struct Case
    {
        const char *candidate;
        const char *current;
        // No value means that one of the two texts is not a version, which is different from "not
        // newer".
        std::optional<bool> newer;
    };
    // Parts are compared as numbers, so 1.10 beats 1.9 because 10 > 9, where a text comparison
    // would say the opposite. A prefix, a suffix or an empty part makes the whole text unreadable,
    // on either side.
    const Case cases[] = {
        {"1.10", "1.9", true},   {"1.9", "1.10", false},   {"1.0", "1.0.0", false}, {"1.0.0", "1.0", false},
        {"1.0.1", "1.0", true},  {"10.0", "9.99.99", true}, {"1.2.3-beta", "1.0", std::nullopt},
        {"v1.2", "1.0", std::nullopt}, {"", "1.0", std::nullopt}, {"1..2", "1.0", std::nullopt}, {"1.2", "?", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdaterService::isNewer(QString::fromLatin1(c.candidate), QString::fromLatin1(c.current)), c.newer)
            << c.candidate << " vs " << c.current;
}

TEST_F(UpdaterServiceTest, AFailedCheckFindsNothingSaysWhyAndCanBeRetried)
{
    // One good check first, so that there is an offer and a date that the failures could wrongly
    // wipe out.
    feedVersion(QStringLiteral("1.2"));
    checkQuietly();
    const auto lastCheck = service->lastCheck();
    ASSERT_TRUE(lastCheck.isValid());
    // Time moves on so that a failed check that stored its own date would show; at the same
    // instant both dates would be equal.
    clock.advance(1h);

    const auto hang = [] {
        LoopbackHttpServer::Reply silent;
        silent.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
        return silent;
    };
    struct Case
    {
        const char *what;
        std::function<void()> arrange;
    };
    // The last two cases overwrite the feed address and nothing puts it back, so cases that need
    // the server must come before them. The 404 carries a valid newer version to show that the
    // status is judged as well as the body.
    const Case cases[] = {
        {"not JSON", [&] { feed("<html>Bienvenue</html>"); }},
        {"a list", [&] { feed("[\"1.2\"]"); }},
        {"no version", [&] { feed(R"({"page":"https://morivane.app/"})"); }},
        {"a version that is not numbers", [&] { feed(R"({"version":"deux"})"); }},
        {"a number for a version", [&] { feed(R"({"version":2})"); }},
        {"not found", [&] { feed(R"({"version":"9.0"})", 404); }},
        {"a feed that never answers", [&] { server.reply(kFeed, hang()); }},
        {"plain http away from this machine", [&] { defaults.set(UpdaterService::kFeedKey, QStringLiteral("http://updates.morivane.app/updates.json")); }},
        {"another scheme", [&] { defaults.set(UpdaterService::kFeedKey, QStringLiteral("ftp://127.0.0.1/updates.json")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        log.clear();
        // Measures real time, since the manual clock stands still here. It catches a check that
        // hangs on the silent feed.
        QElapsedTimer elapsed;
        elapsed.start();
        const auto result = checkQuietly();
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(result.newerVersion);
        // The log was cleared just before, so this asks for exactly one line per failed check.
        EXPECT_EQ(log.countStartingWith(QStringLiteral("recherche de mise à jour : ")), 1) << log.lines().join('\n').toStdString();
        // what the last good check found stays
        EXPECT_EQ(service->availableVersion(), QStringLiteral("1.2"));
        EXPECT_EQ(service->lastCheck(), lastCheck);
        EXPECT_TRUE(service->canCheck());
    }
    EXPECT_EQ(server.count(kFeed), 8); // the first check and seven failed ones: the refused addresses were never asked
}

TEST_F(UpdaterServiceTest, OnlyOneCheckRunsAtATime)
{
    LoopbackHttpServer::Reply slow;
    slow.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
    server.reply(kFeed, slow);
    QSignalSpy canCheck(service.get(), &UpdaterService::canCheckChanged);
    // Kept without waiting: the silent feed holds this check open while the two others are tried.
    auto running = service->checkQuietly();
    EXPECT_FALSE(service->canCheck());
    service->check();
    // The refused check comes back with an error of its own instead of joining the running one or
    // sending a request.
    const auto second = checkQuietly();
    EXPECT_FALSE(second.error.isEmpty());
    await(std::move(running));
    EXPECT_TRUE(service->canCheck());
    // Once when the first check starts and once when it ends; the turned-away attempts cause no
    // change.
    EXPECT_EQ(canCheck.size(), 2);
    EXPECT_EQ(server.count(kFeed), 1);
    // The user's check was dropped without a word, and the quiet ones show nothing even when they
    // fail.
    EXPECT_TRUE(center.delivered().isEmpty());
}

TEST_F(UpdaterServiceTest, TheUsersCheckShowsItsResultInANotification)
{
    feedVersion(QStringLiteral("1.1"), QStringLiteral("https://morivane.app/nouveautes/1.1"));
    auto shown = checkAsTheUser();
    EXPECT_EQ(shown.title, QStringLiteral("Morivane 1.1 est disponible."));
    EXPECT_EQ(shown.body, QStringLiteral("https://morivane.app/nouveautes/1.1"));
    EXPECT_EQ(service->availableVersion(), QStringLiteral("1.1"));

    // The page is feed content, so a link with such a scheme is not passed on. The version still
    // counts, and the body falls back to the package manager text.
    feedVersion(QStringLiteral("1.1"), QStringLiteral("javascript:alert(1)"));
    shown = checkAsTheUser();
    EXPECT_EQ(shown.title, QStringLiteral("Morivane 1.1 est disponible."));
    EXPECT_EQ(shown.body, QStringLiteral("Le gestionnaire de paquets l'installera."));

    feedVersion(QStringLiteral("1.0.0"));
    shown = checkAsTheUser();
    EXPECT_EQ(shown.title, QStringLiteral("Morivane est à jour."));
    EXPECT_TRUE(service->availableVersion().isEmpty());

    feed("pas du JSON");
    shown = checkAsTheUser();
    EXPECT_EQ(shown.title, QStringLiteral("Impossible de vérifier les mises à jour."));
    EXPECT_FALSE(shown.body.isEmpty());

    // The language changes while the service lives, so the texts must be looked up when a
    // notification is made, not when the service is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    AppLanguage::updateTranslations();
    feedVersion(QStringLiteral("1.0.0"));
    EXPECT_EQ(checkAsTheUser().title, QStringLiteral("Morivane is up to date."));
    feedVersion(QStringLiteral("1.2"));
    EXPECT_EQ(checkAsTheUser().title, QStringLiteral("Morivane 1.2 is available."));
}

TEST_F(UpdaterServiceTest, AutomaticChecksRunOnceADayAndStopWhenSwitchedOff)
{
    feedVersion(QStringLiteral("1.0.0"));
    EXPECT_TRUE(service->automatic());
    // One second short of the start delay, then exactly on it, which pins the moment of the first
    // check.
    clock.advance(UpdaterService::kStartDelay - 1s);
    EXPECT_EQ(server.count(kFeed), 0);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return service->lastCheck().isValid(); }));
    EXPECT_EQ(server.count(kFeed), 1);
    EXPECT_EQ(defaults.date(UpdaterService::kLastCheckKey), service->lastCheck());
    EXPECT_TRUE(center.delivered().isEmpty()); // automatic checks say nothing

    clock.advance(23h);
    // Lets the event loop run, so that a request sent too early would reach the server and be
    // counted.
    spin();
    EXPECT_EQ(server.count(kFeed), 1);
    clock.advance(1h);
    ASSERT_TRUE(waitUntil([&] { return server.count(kFeed) == 2; }));
    // The server counts a request before the service has handled the reply. Waiting for the check
    // to end keeps it from overlapping with the switching below.
    ASSERT_TRUE(waitUntil([&] { return service->canCheck(); }));

    QSignalSpy automatic(service.get(), &UpdaterService::automaticChanged);
    service->setAutomatic(false);
    // Setting the same value again must not signal a second time.
    service->setAutomatic(false);
    EXPECT_EQ(automatic.size(), 1);
    EXPECT_EQ(defaults.boolean(UpdaterService::kAutomaticKey), false);
    // Three days, in which daily checks would have raised the count.
    clock.advance(72h);
    spin();
    EXPECT_EQ(server.count(kFeed), 2);

    // the settings page restoring the defaults switches them on again
    defaults.remove(UpdaterService::kAutomaticKey);
    EXPECT_TRUE(service->automatic());
    // The last check is more than a day old by now, so the next one is due after the start delay
    // rather than after another full day.
    clock.advance(UpdaterService::kStartDelay);
    ASSERT_TRUE(waitUntil([&] { return server.count(kFeed) == 3; }));
}

TEST_F(UpdaterServiceTest, TheStoredLastCheckDecidesWhenTheNextAutomaticOneRuns)
{
    // The old service goes first, so that its timer cannot send a request and the new one reads
    // the stored date when it is built.
    service.reset();
    feedVersion(QStringLiteral("1.0.0"));
    defaults.set(UpdaterService::kLastCheckKey, kStart.addSecs(-3600));
    service = std::make_unique<UpdaterService>(defaults, clock, network, notifications, 300ms);
    EXPECT_EQ(service->lastCheck(), kStart.addSecs(-3600));
    // The last check is an hour old at the start, so 24 h - 1 h = 23 h remain; the test stops a
    // second before that and then steps onto it.
    clock.advance(23h - 1s);
    spin();
    EXPECT_EQ(server.count(kFeed), 0);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return server.count(kFeed) == 1; }));

    // automatic checks stored off stay off
    service.reset();
    defaults.set(UpdaterService::kAutomaticKey, false);
    service = std::make_unique<UpdaterService>(defaults, clock, network, notifications, 300ms);
    EXPECT_FALSE(service->automatic());
    // Two days pass without a request, so the count stays at the one from the first half.
    clock.advance(48h);
    spin();
    EXPECT_EQ(server.count(kFeed), 1);
}

TEST_F(UpdaterServiceTest, TheFeedIsUpdatesJsonUnderTheContentServerUnlessSet)
{
    defaults.remove(UpdaterService::kFeedKey);
    EXPECT_EQ(service->feedUrl(), QUrl(QStringLiteral("https://contenu.morivane.app/v2/updates.json")));
    // The running service follows the new base without being rebuilt, because the feed address is
    // worked out when it is needed.
    ASSERT_TRUE(ContentAddress::setSessionBase(server.baseUrl().toString() + QStringLiteral("/v2")));
    feedVersion(QStringLiteral("3.0"));
    LoopbackHttpServer::Reply reply;
    reply.body = R"({"version":"3.0"})";
    server.reply(QStringLiteral("/v2/updates.json"), reply);
    EXPECT_EQ(checkQuietly().newerVersion, QStringLiteral("3.0"));
    // The plain feed path offers 3.0 as well, so the version alone would not tell which address
    // was asked; this count does.
    EXPECT_EQ(server.count(QStringLiteral("/v2/updates.json")), 1);
    // The base belongs to the process and not to the fixture, so it is reset before other tests
    // run.
    ContentAddress::setSessionBase({});

    EXPECT_TRUE(UpdaterService::isAllowedFeed(QUrl(QStringLiteral("https://example.org/u.json"))));
    EXPECT_TRUE(UpdaterService::isAllowedFeed(QUrl(QStringLiteral("http://127.0.0.1:8080/u.json"))));
    EXPECT_TRUE(UpdaterService::isAllowedFeed(QUrl(QStringLiteral("http://[::1]:8080/u.json"))));
    EXPECT_TRUE(UpdaterService::isAllowedFeed(QUrl(QStringLiteral("http://localhost/u.json"))));
    // A host name that merely begins like a loopback address is not this machine, and neither is a
    // private network address. Plain http is accepted for loopback hosts alone, while https may
    // lead anywhere.
    EXPECT_FALSE(UpdaterService::isAllowedFeed(QUrl(QStringLiteral("http://127.example.org/u.json"))));
    EXPECT_FALSE(UpdaterService::isAllowedFeed(QUrl(QStringLiteral("http://192.168.1.2/u.json"))));
    EXPECT_FALSE(UpdaterService::isAllowedFeed(QUrl(QStringLiteral("file:///tmp/u.json"))));
}

TEST(UpdaterServiceVersion, TheVersionAndTheBuildNumberOrAQuestionMark)
{
    EXPECT_EQ(UpdaterService::versionText(QStringLiteral("1.4"), QStringLiteral("57")), QStringLiteral("1.4 (57)"));
    EXPECT_EQ(UpdaterService::versionText(QStringLiteral("1.4"), QString()), QStringLiteral("1.4 (?)"));
    // Each part gets its question mark independently of the other.
    EXPECT_EQ(UpdaterService::versionText(QString(), QString()), QStringLiteral("? (?)"));
    // every build has a number: the one it was given, or its source's count of commits
    const auto build = QString::fromLatin1(Morivane::kBuildNumber);
    // A positive whole number without leading zeros, so neither "0" nor an empty text passes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(build).hasMatch()) << build.toStdString();
    EXPECT_EQ(UpdaterService::version(), QStringLiteral("1.0.0 (%1)").arg(build));
}
