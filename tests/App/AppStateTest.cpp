/*
 * Runs a whole application state against a loopback server, platform doubles and a clock moved by
 * hand, and checks what starting it, loading and user requests lead to. The fixture prepares the
 * surroundings but not the state itself: a test first adjusts settings, routes or flags, then
 * calls start(). Network work really runs, so its results are awaited with waitUntil(), while
 * timers fire only when the clock is advanced. A short spin() before a check gives something that
 * must not happen the time to happen.
 */
#include "App/AppState.h"
#include "App/MiniPlayer.h"
#include "App/Navigator.h"

#include "Foundation/Defaults.h"
#include "Services/System/HotKeyService.h"
#include "Services/System/UpdaterService.h"
#include "Platform/Testing/ManualClock.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/Sky/RotationService.h"
#include "Services/Wallpaper/WallpaperService.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "TestAppFacilities.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kCatalog = QStringLiteral("/v2/catalog.json");
const QString kSounds = QStringLiteral("/v2/audio/audio.json");

// One application state on the platform's test doubles, its content served
// on loopback, its time on a manual clock.
class AppStateTest : public ::testing::Test
{
protected:
    AppStateTest()
    {
        EXPECT_TRUE(server.start());
        // The server has to be started first, as its base address goes into the setting. With
        // "/v2" added, the catalogue is requested at the path of kCatalog.
        defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
        serveCatalogue({QStringLiteral("lac"), QStringLiteral("dune")});
        platform.displays.setDisplays({TestEngineFacilities::display(QStringLiteral("DP-1"), 1, QStringLiteral("A1"), 0)});
    }

    // Can be called again during a test to change what the next load receives.
    void serveCatalogue(std::initializer_list<QString> ids)
    {
        server.reply(kCatalog, {200, CatalogFixtures::catalogue(ids), "application/json"});
    }

    // Assigning to `app` builds the new state before it destroys the old one. A test that starts
    // several in turn resets `app` first, so that two never run side by side.
    AppState &start()
    {
        auto facilities = platform.facilities();
        // Read at this moment: changing the fixture's flag after start() has no effect on the
        // running state.
        facilities.testRun = testRun;
        app = std::make_unique<AppState>(facilities, TestAppFacilities::folders(), defaults, clock, network, intents);
        return *app;
    }
    // A failed assertion leaves only this helper, not the test that called it.
    void startAndLoad()
    {
        start();
        ASSERT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
    }

    LoopbackHttpServer server;
    Defaults defaults{TestEnvironment::path(QStringLiteral("settings.json"))};
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC)};
    QNetworkAccessManager network;
    // Built from the clock, so it has to be declared after it.
    IntentBridge intents{clock};
    TestAppFacilities platform;
    // as the program runs for a user, unless a test says otherwise
    bool testRun = false;
    // Declared last and so destroyed first, while the server, settings, clock and doubles it was
    // given still exist.
    std::unique_ptr<AppState> app;
};

TEST_F(AppStateTest, AnUpdateSinceTheLastRunIsAnnouncedOnceAndTheVersionIsStored)
{
    const QString version = UpdaterService::version();
    struct Case
    {
        std::optional<QString> stored;
        qsizetype announced;
    };
    // No stored version is a first run and the current one an ordinary restart: neither announces
    // anything. Only a different stored version counts as an update.
    const QList<Case> cases = {{std::nullopt, 0}, {version, 0}, {QStringLiteral("0.9 (12)"), 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(none)")).toStdString());
        // The previous state ends before its settings are changed under it.
        app.reset();
        // The list of notifications outlives each state, so a case counts only what it added.
        const auto before = platform.notifications.delivered().size();
        if (c.stored)
            defaults.set(QStringLiteral("lastRunVersion"), *c.stored);
        else
            defaults.remove(QStringLiteral("lastRunVersion"));
        startAndLoad();
        // Leaves time for a second announcement, which the exact count below would catch.
        spin(200ms);
        const auto &delivered = platform.notifications.delivered();
        ASSERT_EQ(delivered.size() - before, c.announced);
        if (c.announced) {
            EXPECT_EQ(delivered.last().title, QStringLiteral("Morivane %1 installé").arg(version));
            EXPECT_EQ(delivered.last().body, QStringLiteral("Tes scènes, playlists et réglages ont été conservés."));
        }
        // Stored in every case, a first run included, so that the next start has something to
        // compare with.
        EXPECT_EQ(defaults.string(QStringLiteral("lastRunVersion")), version);
    }
}

TEST_F(AppStateTest, AnUnreadableSettingsFileIsToldOnceWithWhereItWasPut)
{
    const auto path = TestEnvironment::path(QStringLiteral("damaged/Morivane.json"));
    // Cut off in the middle of a key, so it cannot be parsed as JSON.
    writeFile(path, R"({"favorites": ["a", "b"], "bareDesk)");
    Defaults damaged(path);
    ASSERT_FALSE(damaged.movedAsidePath().isEmpty());
    // The settings start afresh after the damage, so the server's address has to be given again.
    damaged.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    const auto before = platform.notifications.delivered().size();
    // Built by hand because start() would use the fixture's own settings instead of the damaged
    // ones.
    app = std::make_unique<AppState>(platform.facilities(), TestAppFacilities::folders(), damaged, clock, network, intents);
    ASSERT_TRUE(waitUntil([&] { return platform.notifications.delivered().size() > before; }));
    spin(200ms);
    const auto &delivered = platform.notifications.delivered();
    ASSERT_EQ(delivered.size() - before, 1);
    EXPECT_EQ(delivered.last().title, QStringLiteral("Réglages réinitialisés"));
    EXPECT_TRUE(delivered.last().body.contains(damaged.movedAsidePath())) << delivered.last().body.toStdString();
    // Ended before the file is read again, so that two states do not run on it at once.
    app.reset();

    // the next start with the fresh file says nothing more
    damaged.sync();
    // Reads from disk what a next process would find, which is why the first settings are synced
    // before this.
    Defaults fresh(path);
    const auto after = platform.notifications.delivered().size();
    app = std::make_unique<AppState>(platform.facilities(), TestAppFacilities::folders(), fresh, clock, network, intents);
    spin(300ms);
    EXPECT_EQ(platform.notifications.delivered().size(), after);
    // The settings are a local of this test; left to the fixture, the state would outlive them.
    app.reset();
}

TEST_F(AppStateTest, WhatAKilledRunLeftIsRemovedAtStartAndNothingElse)
{
    const auto cache = Downloader::cacheDirectory().value();
    // A hidden name with a random part and ".part" is what an unfinished download looks like; the
    // finished thumbnail beside it has to survive.
    const auto part = cache + QStringLiteral("/scenes/lac/.thumb.jpg.0badf00d.part");
    const auto kept = cache + QStringLiteral("/scenes/lac/thumb.jpg");
    const auto outside = TestEnvironment::path(QStringLiteral("elsewhere/.still.jpg.0badf00d.part"));
    writeFile(part, QByteArray());
    writeFile(kept, "a thumbnail");
    writeFile(outside, "not ours");
    // The linked folder holds a file named just like a leftover, so a clean-up that followed links
    // would delete it.
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), cache + QStringLiteral("/scenes/link")));

    // imports cut short: made but empty, killed during the copy, a video's
    // copy made but not its still
    const QString imports = MyWallpapers::directory().value() + QLatin1Char('/');
    const QString empty = imports + QStringLiteral("0C9B7F1E-4C39-4B1B-9A53-9C7D2E8F1A01");
    const QString copying = imports + QStringLiteral("5E0A3D7C-2B6F-4E8A-8C1D-7F9B3A2E6C02");
    // Has its name and its video and lacks only the still, so the presence of a source is not
    // enough to keep a video.
    const QString stillless = imports + QStringLiteral("9A1F6B2C-7D3E-4F5A-B6C7-D8E9F0A1B203");
    ASSERT_TRUE(QDir().mkpath(empty));
    writeFile(copying + QStringLiteral("/nom.txt"), "Plage");
    writeFile(copying + QStringLiteral("/qt_temp.Ab12Cd"), QByteArray(1000, 'x'));
    writeFile(stillless + QStringLiteral("/nom.txt"), "Vagues");
    writeFile(stillless + QStringLiteral("/source.mp4"), "a video");
    // a whole import, a folder that is not an import's, a link
    const QString whole = imports + QStringLiteral("1B2C3D4E-5F60-4718-9A0B-1C2D3E4F5A04");
    writeFile(whole + QStringLiteral("/nom.txt"), "Forêt");
    writeFile(whole + QStringLiteral("/source.jpg"), "a picture");
    const QString mine = imports + QStringLiteral("mes photos");
    ASSERT_TRUE(QDir().mkpath(mine));
    // The name has the form of an import's, so only its being a link can spare it.
    const QString linkedUuid = imports + QStringLiteral("2C3D4E5F-6071-4829-8B1C-2D3E4F5A6B05");
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), linkedUuid));

    // Nothing is awaited before the checks: the clean-up has to be over when the state is built.
    start();
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_EQ(readFile(kept), "a thumbnail");
    EXPECT_EQ(readFile(outside), "not ours") << "never through a link";
    for (const auto &gone : {empty, copying, stillless})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const auto &left : {whole, mine, linkedUuid})
        EXPECT_TRUE(QFileInfo::exists(left)) << left.toStdString();
    // Only the whole import is listed. The other folder and the link stay on disk without becoming
    // wallpapers.
    EXPECT_EQ(app->myWallpapers().pieces().size(), 1);
}

TEST_F(AppStateTest, TheIntentsReachTheServicesAndTheMixersErrorsBecomeTheEnginesNotices)
{
    start();
    // The bridge exists before the state does; building the state is what gives it its services.
    ASSERT_NE(intents.services().engine, nullptr);
    EXPECT_EQ(intents.sleepTimer(SleepTimerChoice::m25).text(), QStringLiteral("L'ambiance s'arrêtera dans 25 min · Focus."));
    EXPECT_EQ(app->mixer().timer(), SleepTimer::m25);
    // Compared with its own earlier value, so the test does not depend on the default.
    const bool animated = app->wallpaper().animateLoops();
    intents.toggleLoop();
    EXPECT_EQ(app->wallpaper().animateLoops(), !animated);

    // Calls the mixer's error callback directly, so no sound has to fail for real.
    app->mixer().onError(QStringLiteral("Son introuvable."));
    ASSERT_TRUE(app->wallpaper().notice());
    EXPECT_EQ(*app->wallpaper().notice(), (Notice{Notice::Kind::error, QStringLiteral("Son introuvable.")}));
}

TEST_F(AppStateTest, TheMiniPlayerReadsItsSettingsAndFollowsTheMixer)
{
    // Written before start(), so the mini player finds it when it is built.
    defaults.set(MiniPlayer::sizeKey(), QStringLiteral("compact"));
    start();
    auto &mini = app->mini();
    EXPECT_EQ(mini.size(), MiniPlayerControl::Size::compact);
    EXPECT_TRUE(mini.automatic());
    // nothing loaded, nothing to play: Space does nothing, nothing shows by itself
    ASSERT_FALSE(app->mixer().hasSomethingToPlay());
    mini.togglePlayback();
    EXPECT_FALSE(app->mixer().isPlaying());
    EXPECT_FALSE(mini.shouldAppear());
}

TEST_F(AppStateTest, TheCatalogueAndTheSoundsLoadAtLaunchThenEverySixHours)
{
    startAndLoad();
    EXPECT_EQ(server.count(kCatalog), 1);
    EXPECT_EQ(server.count(kSounds), 1);
    EXPECT_EQ(app->catalog().pieces().size(), 2);

    // One second short of the interval must bring no request; the further second lands exactly on
    // the deadline.
    clock.advance(AppState::kReloadInterval - 1s);
    spin(100ms);
    EXPECT_EQ(server.count(kCatalog), 1);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return server.count(kCatalog) == 2 && server.count(kSounds) == 2; }));
    // the next one counts from the end of this one (a slow machine takes a while to end it)
    const auto next = clock.now().addMSecs(std::chrono::milliseconds(AppState::kReloadInterval).count());
    // Advancing before the next timer is armed would lose it: armed afterwards, it would be due a
    // full interval later and the third request would never come. The manual clock stands still
    // meanwhile, so the deadline can be compared exactly.
    ASSERT_TRUE(waitUntil([&] {
        const auto timers = clock.activeTimers();
        return std::any_of(timers.begin(), timers.end(), [&](auto *timer) { return timer->deadline() == next; });
    }));
    clock.advance(AppState::kReloadInterval);
    ASSERT_TRUE(waitUntil([&] { return server.count(kCatalog) == 3; }));
}

TEST_F(AppStateTest, TheLaunchAmbianceWaitsForTheSplashAskingEveryTenthOfASecond)
{
    // Without this the splash is never asked about, as on a first run.
    defaults.set(QStringLiteral("hasOnboarded"), true);
    bool showing = true;
    QList<QDateTime> asked;
    start();
    // Set before the event loop runs again, hence before the loads can end and the first question
    // is asked.
    app->setSplashShowing([&] {
        asked.append(clock.now());
        return showing;
    });
    ASSERT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
    // The first question comes with the end of the loads, without the clock having moved.
    ASSERT_EQ(asked.size(), 1);
    const QDateTime first = asked.constFirst();
    // 99 ms bring no question and 1 ms more brings the second, which pins the period to 100 ms.
    clock.advance(99ms);
    spin(20ms);
    EXPECT_EQ(asked.size(), 1);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(first.msecsTo(asked[1]), 100);
    // gone: one last look, then the ambiance starts and nobody asks again
    showing = false;
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 3; }));
    // Two seconds would hold twenty more questions if the asking went on.
    clock.advance(2s);
    spin(50ms);
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(AppStateTest, AFirstRunPosesNothingByItselfAndNoLaunchAmbianceStarts)
{
    bool asked = false;
    start();
    app->setSplashShowing([&] {
        asked = true;
        return false;
    });
    ASSERT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
    spin(200ms);
    // Scenes are there to be posed, so the absence of a pose below is not for want of a catalogue.
    EXPECT_EQ(app->catalog().pieces().size(), 2);
    EXPECT_FALSE(app->wallpaper().needsInitialPose());
    EXPECT_TRUE(app->wallpaper().states().isEmpty());
    EXPECT_EQ(app->wallpaper().currentPieceID(), std::nullopt);
    EXPECT_FALSE(asked) << "the launch ambiance waits for the onboarding to be done";
}

TEST_F(AppStateTest, UnderATestRunnerNoLaunchAmbianceStartsAndNothingReloads)
{
    testRun = true;
    defaults.set(QStringLiteral("hasOnboarded"), true);
    bool asked = false;
    start();
    app->setSplashShowing([&] {
        asked = true;
        return false;
    });
    ASSERT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
    // Past the moment at which an ordinary run reloads; the count of 1 below is the launch's own
    // load.
    clock.advance(AppState::kReloadInterval + 1s);
    spin(300ms);
    EXPECT_FALSE(asked);
    EXPECT_EQ(server.count(kCatalog), 1);
}

TEST_F(AppStateTest, AFirstPoseAskedForWithoutCatalogueIsMadeWhenTheNetworkComesBack)
{
    // The first load fails, which leaves the request for a pose with no scene to use.
    server.reply(kCatalog, {503, {}, "text/plain"});
    start();
    QStringList posing;
    // Records each scene as its pose begins, since a short pose could be over before the test
    // looks.
    QObject::connect(&app->wallpaper(), &WallpaperService::applyingPieceIDChanged, &app->wallpaper(), [&] {
        if (const auto id = app->wallpaper().applyingPieceID())
            posing.append(*id);
    });
    // the onboarding closed before any scene came
    EXPECT_FALSE(app->wallpaper().needsInitialPose());
    // Made while there is no catalogue: the request has to be remembered, and to outlast the
    // failed load.
    app->wallpaper().requestInitialPose(app->catalog());
    ASSERT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
    ASSERT_TRUE(app->catalog().lastError());
    EXPECT_TRUE(app->wallpaper().needsInitialPose());

    serveCatalogue({QStringLiteral("lac")});
    // Going offline first makes the second report a return of the network and not a repeat of the
    // same state.
    platform.network.report(false);
    platform.network.report(true);
    ASSERT_TRUE(waitUntil([&] { return server.count(kCatalog) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !app->wallpaper().needsInitialPose(); }));
    EXPECT_EQ(app->catalog().pieces().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !posing.isEmpty(); }));
    // One entry: the remembered request leads to a single pose.
    EXPECT_EQ(posing, QStringList{QStringLiteral("lac")});

    // back online again with a healthy catalogue: no reload
    platform.network.report(false);
    platform.network.report(true);
    spin(300ms);
    // The count stays at 2, the failed load and its retry: coming back online reloads only after a
    // failure.
    EXPECT_EQ(server.count(kCatalog), 2);
}

TEST_F(AppStateTest, TheScenesIntentsAnswerTrueToTheOutcomeWhenNothingCanBePosed)
{
    struct Case
    {
        const char *what;
        std::function<void()> serve;
        bool waitForLoad;
        // How the answer to the next-wallpaper intent begins. Empty means that the engine's own
        // notice is expected, for both intents.
        QString next;
        QString random;
    };
    // Leaves the request open, which holds the catalogue in its loading state for as long as the
    // case lasts.
    const auto never = [](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Reply reply;
        reply.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
        return reply;
    };
    const QString empty = QStringLiteral("Le catalogue est vide.");
    const QList<Case> cases = {
        {"catalogue not loaded yet", [&] { server.route(kCatalog, never); }, false,
         QStringLiteral("Le catalogue n'est pas encore chargé."), empty},
        {"catalogue that failed to load", [&] { server.reply(kCatalog, {503, {}, "text/plain"}); }, true,
         QStringLiteral("Le catalogue n'a pas pu être chargé : "), empty},
        // the catalogue counts an empty one online as a failed load
        {"empty catalogue", [&] { serveCatalogue({}); }, true,
         QStringLiteral("Le catalogue n'a pas pu être chargé : Le catalogue en ligne est vide."), empty},
        {"a pose that fails", [&] {
             // The catalogue itself loads, but neither scene's still can be fetched, so the
             // failure comes from the pose.
             serveCatalogue({QStringLiteral("lac"), QStringLiteral("dune")});
             for (const auto &id : {QStringLiteral("lac"), QStringLiteral("dune")})
                 server.reply(QStringLiteral("/v2/scenes/%1/still.jpg").arg(id), {404, {}, "text/plain"});
         }, true, QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the previous state before the routes go, so that it cannot send requests to the
        // next case's server.
        app.reset();
        server.clearRoutes();
        c.serve();
        start();
        // The unanswered catalogue never finishes its first load, so that case waits only until
        // loading has begun.
        if (c.waitForLoad)
            ASSERT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
        else
            ASSERT_TRUE(waitUntil([&] { return app->catalog().isLoading(); }));
        // whatever the launch itself tried has ended
        ASSERT_TRUE(waitUntil([&] { return !app->wallpaper().applyingPieceID() && !app->rotation().isRotating(); }));
        // Whatever is posed now must still be so after both intents have failed.
        const auto posted = app->wallpaper().currentPieceID();

        const auto noticeText = [&] {
            const auto notice = app->wallpaper().notice();
            return notice ? notice->text : QString();
        };
        const auto next = await(intents.nextWallpaper());
        EXPECT_FALSE(next.ok()) << next.text().toStdString();
        // Taken before the second intent, whose own failure may replace the notice.
        const auto nextNotice = noticeText();
        const auto random = await(intents.randomWallpaper());
        EXPECT_FALSE(random.ok()) << random.text().toStdString();
        if (c.next.isEmpty()) {
            // the engine's own error, never "Fait."
            EXPECT_FALSE(nextNotice.isEmpty());
            EXPECT_EQ(next.text(), nextNotice);
            EXPECT_EQ(random.text(), noticeText());
        } else {
            // Only the beginning is compared, because a failed load adds its cause after the
            // colon.
            EXPECT_TRUE(next.text().startsWith(c.next)) << next.text().toStdString();
            EXPECT_EQ(random.text(), c.random);
        }
        EXPECT_EQ(app->wallpaper().currentPieceID(), posted);
    }
}

TEST_F(AppStateTest, DuringAnApplyTheNextSceneHotKeyIsDroppedAndTheBareDesktopStillToggles)
{
    startAndLoad();
    WallpaperService &engine = app->wallpaper();
    const auto lake = *app->catalog().piece(QStringLiteral("lac"));
    const auto dune = *app->catalog().piece(QStringLiteral("dune"));
    // Puts the still where its download would go, so this pose needs nothing from the server.
    writeFile(dune.still.toLocalFile(), QByteArray(10, 'x')); // the size the catalogue gives
    const auto displays = platform.displays.displays();
    ASSERT_TRUE(await(engine.apply(dune, displays, &app->catalog().downloader(), true)));
    // the lake's still never comes: its pose stays under way
    QFile::remove(lake.still.toLocalFile());
    server.route(QStringLiteral("/v2/scenes/lac/still.jpg"), [](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Reply reply;
        reply.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
        return reply;
    });
    // Kept in a variable and not awaited: the answer never comes, and the rest of the test happens
    // during this pose.
    auto hanging = engine.apply(lake, displays, &app->catalog().downloader(), true);
    ASSERT_TRUE(waitUntil([&] { return engine.applyingPieceID() == lake.id; }));
    // Counted once the lake's pose is under way, so an equal count at the end means the hot key
    // started no other.
    const int poses = engine.userApplies();

    const bool bare = engine.bareDesktop();
    // The press itself has to be accepted, so that it is the application that drops the action and
    // not a key nobody registered.
    ASSERT_TRUE(platform.hotKeys.press(quint32(HotKeyService::Action::Next)));
    ASSERT_TRUE(platform.hotKeys.press(quint32(HotKeyService::Action::BareDesktop)));
    EXPECT_EQ(engine.bareDesktop(), !bare);
    spin(200ms);
    EXPECT_FALSE(app->rotation().isRotating());
    // No message either: the dropped key leaves no trace in the rotation service.
    EXPECT_EQ(app->rotation().lastMessage(), std::nullopt);

    EXPECT_EQ(engine.applyingPieceID(), lake.id);
    EXPECT_EQ(engine.userApplies(), poses);
}

} // namespace

TEST_F(AppStateTest, ThePageAskedForAtStartIsSentOnAfterTheLoads)
{
    defaults.set(QStringLiteral("page"), QStringLiteral("settings"));
    start();
    // Attached after start() yet early enough, since the page is announced only once the loads
    // have ended.
    QSignalSpy announced(&app->navigator(), &PageNavigation::navigateRequested);
    EXPECT_FALSE(app->contentLoaded());
    ASSERT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
    EXPECT_TRUE(app->contentLoaded());
    // The exact count also rules out one announcement for each load.
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().first().toString(), QStringLiteral("settings"));
    // kept until a gallery routes it; the setting stays
    EXPECT_EQ(app->navigator().pending(), QStringLiteral("settings"));
    EXPECT_EQ(defaults.string(QStringLiteral("page")), QStringLiteral("settings"));
}
