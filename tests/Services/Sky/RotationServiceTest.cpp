/*
 * Drives the change of wallpaper by schedule, by wake-up and by user request, and checks what is
 * posed, stored, announced and notified. The fixture joins the catalogue, the wallpaper engine and
 * the notification service to test doubles for displays, pictures, sleep and notifications, under
 * a clock that the tests move by hand. Engine and rotation are built on first use, so a test can
 * write settings before they are read. A pose ends asynchronously: after moving the clock or
 * waking the machine, a test has to let settle() run the event loop before it looks at the result.
 */
#include "Services/Sky/RotationService.h"

#include "Foundation/Defaults.h"
#include "App/IntentBridge.h"
#include "App/RotationIntents.h"
#include "Services/System/NotificationService.h"
#include "Platform/Facility.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestNotifications.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "QtPrinters.h"
#include "TestDesktopTryOn.h"
#include "TestEngineFacilities.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::DisplayInfo;

namespace {

// Two displays are connected, so a pose on every display can be told from a pose on one.
const DisplayInfo kMainDisplay = TestEngineFacilities::display(
    QStringLiteral("DP-1"), 1, QStringLiteral("11111111-1111-5111-8111-111111111111"), 0);
const DisplayInfo kSideDisplay = TestEngineFacilities::display(
    QStringLiteral("HDMI-1"), 2, QStringLiteral("22222222-2222-5222-8222-222222222222"), 1920);

// Has to match the title the catalogue fixtures give a scene, because the expected messages are
// built from it.
QString title(const QString &id)
{
    return QStringLiteral("Titre ") + id;
}

class RotationServiceTest : public ::testing::Test
{
protected:
    RotationServiceTest() { displays.setDisplays({kMainDisplay, kSideDisplay}); }

    // The engine is created at the first call and kept. makeRotation() goes through here too, so
    // every rotation of one test works on the same engine.
    WallpaperService &engine()
    {
        if (!m_engine)
            m_engine = std::make_unique<WallpaperService>(platform.facilities(), defaults, clock, catalog,
                                                          &notifications, &tryOn, nullptr);
        return *m_engine;
    }

    // Gives a rotation apart from the one rotation() keeps, over the same settings and engine.
    // Tests use it to see what a service reads when it is constructed.
    std::unique_ptr<RotationService> makeRotation()
    {
        return std::make_unique<RotationService>(catalog, engine(), defaults, clock, displays, sleep, &notifications,
                                                 &tryOn);
    }

    // Settings meant to be read at start must be stored before the first call. The member is
    // assigned before settle(), which waits only for a rotation it can find there.
    RotationService &rotation()
    {
        if (!m_rotation) {
            m_rotation = makeRotation();
            settle();
        }
        return *m_rotation;
    }

    // Serves the catalogue on loopback and loads it; the stills are on disk.
    void loadCatalogue(const QJsonArray &entries)
    {
        // The server is started once; a later call in the same test only replaces the catalogue it
        // serves.
        if (!server.port()) {
            ASSERT_TRUE(server.start());
            const auto base = server.baseUrl().toString() + QStringLiteral("/v2");
            // The address goes into the fixture's own settings and into the shared ones, so a
            // reader of either is sent to loopback.
            defaults.set(ContentAddress::settingKey(), base);
            Defaults::standard().set(ContentAddress::settingKey(), base);
        }
        server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(entries), "application/json"});
        await(catalog.load());
        // Every entry must have been accepted. A dropped one would shrink the pool and show up
        // later as a puzzling choice of scene.
        ASSERT_EQ(catalog.pieces().size(), entries.size()) << qPrintable(catalog.lastError().value_or(QString()));
        // With its still already in place a scene can be posed without a download. Removing one of
        // these files is how a test makes a pose fail.
        for (const auto &piece : catalog.pieces())
            writeFile(piece.still.toLocalFile(), QByteArray(10, 'x')); // the size the catalogue gives
    }
    void loadCatalogue(std::initializer_list<QString> ids)
    {
        QJsonArray entries;
        for (const auto &id : ids)
            entries.append(CatalogFixtures::entry(id));
        loadCatalogue(entries);
    }

    // Runs the event loop until the rotation step under way has finished.
    void settle()
    {
        // This first pass lets queued work start a step, so that isRotating() is already true when
        // it is tested. The last pass delivers what the step left in the queue.
        QCoreApplication::processEvents();
        if (m_rotation) {
            // A failed assertion leaves this helper only; the test that called it goes on.
            ASSERT_TRUE(waitUntil([&] { return !m_rotation->isRotating(); }));
        }
        QCoreApplication::processEvents();
    }
    // Work started by a timer is finished in settle(), when the clock already stands at the end of
    // the whole advance.
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }

    // Empty until the engine has posed a scene.
    std::optional<QString> posted() { return engine().currentPieceID(); }
    QString noticeText() { return engine().notice() ? engine().notice()->text : QString(); }

    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    Platform::ScopedFacility<Platform::Clock> clockInstalled{&clock};
    TestEngineFacilities platform;
    // These three refer to parts of platform, so platform has to be declared before them.
    Platform::Testing::TestDisplays &displays = platform.displays;
    Platform::Testing::TestDesktopPictures &pictures = platform.pictures;
    Platform::Testing::TestSleepMonitor &sleep = platform.sleep;
    Platform::Testing::TestNotifications notificationCenter;
    Defaults defaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};
    NotificationService notifications{notificationCenter, defaults};
    Catalog catalog{defaults};
    TestDesktopTryOn tryOn;
    LoopbackHttpServer server;

private:
    // Declared last and in this order, so the rotation is destroyed first, then the engine, and
    // only then the catalogue, clock and settings they were given.
    std::unique_ptr<WallpaperService> m_engine;
    std::unique_ptr<RotationService> m_rotation;
};

// Settings

TEST_F(RotationServiceTest, StoredSettingsAreReadWithTheirDefaultsAndFreshOnesStayUnwritten)
{
    loadCatalogue({QStringLiteral("a")});
    {
        const auto fresh = makeRotation();
        EXPECT_EQ(fresh->mode(), RotationMode::off);
        EXPECT_EQ(fresh->intervalHours(), 3);
        EXPECT_EQ(fresh->pool(), RotationPool::all());
        EXPECT_EQ(fresh->lastRotation(), std::nullopt);
        // With nothing stored, the period is armed at the moment of construction, in memory only;
        // the loop below finds no key written.
        EXPECT_EQ(fresh->armedAt(), clock.now());
        for (const auto *key : {"rotationMode", "rotationHours", "rotationPool", "rotationLast", "rotationArmed"})
            EXPECT_FALSE(defaults.contains(QString::fromLatin1(key))) << key;
    }

    struct Case
    {
        QVariant stored;
        int hours;
    };
    // Numbers below 1 are raised to 1, so 0 and -4 both give 1. Text and fractions such as 2.5
    // fall back to the default of 3, while 2.0 is whole and counts as 2.
    const Case cases[] = {{QVariant(), 3},   {0, 1}, {-4, 1}, {QStringLiteral("six"), 3},
                          {2.0, 2}, {2.5, 3}, {12, 12}};
    for (const auto &c : cases) {
        defaults.set(QStringLiteral("rotationHours"), c.stored);
        EXPECT_EQ(makeRotation()->intervalHours(), c.hours) << qPrintable(c.stored.toString());
    }

    const QDateTime last = clock.now().addDays(-2);
    const QDateTime armed = clock.now().addDays(-1);
    defaults.set(QStringLiteral("rotationMode"), QStringLiteral("interval"));
    // No shelf is called Foo, so the pool alone falls back to the whole catalogue; the other
    // stored values are still read.
    defaults.set(QStringLiteral("rotationPool"), QStringLiteral("shelf:Foo"));
    defaults.set(QStringLiteral("rotationLast"), last);
    defaults.set(QStringLiteral("rotationArmed"), armed);
    auto stored = makeRotation();
    EXPECT_EQ(stored->mode(), RotationMode::interval);
    EXPECT_EQ(stored->pool(), RotationPool::all());
    EXPECT_EQ(stored->lastRotation(), last);
    EXPECT_EQ(stored->armedAt(), armed);

    // Neither value can be read: an unknown mode means off, and a text that is no date means no
    // last rotation.
    defaults.set(QStringLiteral("rotationMode"), QStringLiteral("hourly"));
    defaults.set(QStringLiteral("rotationLast"), QStringLiteral("hier"));
    auto unreadable = makeRotation();
    EXPECT_EQ(unreadable->mode(), RotationMode::off);
    EXPECT_EQ(unreadable->lastRotation(), std::nullopt);
}

TEST_F(RotationServiceTest, AssignmentsAreStoredEveryTimeButToldAndReArmedOnlyOnChange)
{
    // No catalogue is loaded in this test, so changing the settings cannot pose anything.
    auto &r = rotation();
    int modes = 0, hours = 0, pools = 0, armings = 0;
    QObject::connect(&r, &RotationService::modeChanged, [&] { ++modes; });
    QObject::connect(&r, &RotationService::intervalHoursChanged, [&] { ++hours; });
    QObject::connect(&r, &RotationService::poolChanged, [&] { ++pools; });
    QObject::connect(&r, &RotationService::armedAtChanged, [&] { ++armings; });

    // Moves away from the moment of construction, so that arming again would give a different
    // date.
    clock.advance(10min);
    // 3 is already the value in memory: it is written to the settings, but no signal follows and
    // the period keeps its start.
    r.setIntervalHours(3);
    EXPECT_EQ(defaults.integer(QStringLiteral("rotationHours")), 3);
    EXPECT_EQ(hours, 0);
    EXPECT_EQ(armings, 0);
    r.setMode(RotationMode::off);
    EXPECT_EQ(defaults.string(QStringLiteral("rotationMode")), QStringLiteral("off"));
    EXPECT_EQ(modes, 0);
    r.setPool(RotationPool::all());
    EXPECT_EQ(defaults.string(QStringLiteral("rotationPool")), QStringLiteral("all"));
    EXPECT_EQ(pools, 0);
    EXPECT_FALSE(defaults.contains(QStringLiteral("rotationArmed")));

    // the interval in memory is held at 1 or more, not only the stored one
    r.setIntervalHours(0);
    EXPECT_EQ(r.intervalHours(), 1);
    EXPECT_EQ(defaults.integer(QStringLiteral("rotationHours")), 1);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(defaults.date(QStringLiteral("rotationArmed")), clock.now());
    // -3 is held at 1, which is the current value, so the count of changes stays at one.
    r.setIntervalHours(-3);
    EXPECT_EQ(r.intervalHours(), 1);
    EXPECT_EQ(hours, 1);

    // The stored key joins the kind of pool and the shelf's own name with a colon.
    r.setPool(RotationPool::shelf(Piece::Shelf::loop));
    EXPECT_EQ(defaults.string(QStringLiteral("rotationPool")), QStringLiteral("shelf:Animés"));
    EXPECT_EQ(pools, 1);
    EXPECT_EQ(armings, 1) << "a new pool does not re-arm";

    // switching the rotation on asks, once, for the permission to notify
    notificationCenter.setAuthorization(Platform::NotificationAuthorization::NotDetermined);
    // The answer leaves the permission undetermined, so a second request would still be possible.
    // That the count stays at one is therefore due to the rotation, not to the status.
    notificationCenter.setAnswerToRequest(Platform::NotificationAuthorization::NotDetermined);
    r.setMode(RotationMode::daily);
    // The mode is already daily, so this second call is no change and asks for nothing.
    r.setMode(RotationMode::daily);
    settle();
    EXPECT_EQ(notificationCenter.requests(), 1);
    r.setMode(RotationMode::off);
    settle();
    EXPECT_EQ(notificationCenter.requests(), 1);
    EXPECT_EQ(modes, 2);
}

// The schedule

TEST_F(RotationServiceTest, DailyRotatesOnlyOnceTheDayIsFullAndTellsTheNotificationService)
{
    // a thumbnail the catalogue gives, served on loopback
    QImage picture(32, 18, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    QJsonArray entries;
    for (const auto &id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        // The thumbnail's entry carries the real size and SHA-256 of the JPEG, so the bytes served
        // below agree with the catalogue.
        auto thumb = CatalogFixtures::file(QStringLiteral("scenes/") + id + QStringLiteral("/thumb.jpg"), jpeg.size());
        thumb.insert(QStringLiteral("sha256"),
                     QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Sha256).toHex()));
        entries.append(CatalogFixtures::entry(
            id, QStringLiteral("montagnes"),
            CatalogFixtures::files(
                {{QStringLiteral("still"), CatalogFixtures::file(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"))},
                 {QStringLiteral("thumb"), thumb}})));
    }
    loadCatalogue(entries);
    for (const auto &id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        server.reply(QStringLiteral("/v2/scenes/") + id + QStringLiteral("/thumb.jpg"), {200, jpeg, "image/jpeg"});

    const auto start = clock.now();
    defaults.set(QStringLiteral("rotationMode"), QStringLiteral("daily"));
    // 24 × 3600 - 60 = 86340 s ago, which leaves one minute until the day is full.
    defaults.set(QStringLiteral("rotationLast"), start.addSecs(-(24 * 3600 - 60)));
    // Armed three days back, so that the last rotation and not the arming decides when the day is
    // over.
    defaults.set(QStringLiteral("rotationArmed"), start.addDays(-3));
    auto &r = rotation();
    // Once the catalogue is ready the schedule has had its look, so the empty list of calls below
    // means it declined, not that it has yet to decide.
    await(r.catalogReady());
    EXPECT_TRUE(pictures.calls().isEmpty()) << "23 h 59 min is not a day";
    EXPECT_EQ(r.lastMessage(), std::nullopt);

    advance(60s);
    ASSERT_TRUE(posted());
    EXPECT_EQ(r.lastMessage(), title(*posted()) + QStringLiteral(" (rotation quotidienne)"));
    EXPECT_EQ(r.lastRotation(), start.addSecs(60));
    EXPECT_EQ(defaults.date(QStringLiteral("rotationLast")), start.addSecs(60));
    EXPECT_EQ(engine().states().size(), 2) << "posed on every display";
    EXPECT_EQ(engine().userApplies(), 0) << "posed as an automatic change";
    ASSERT_EQ(notificationCenter.delivered().size(), 1);
    const auto &note = notificationCenter.delivered().first();
    EXPECT_EQ(note.title, QStringLiteral("Nouvelle scène posée"));
    EXPECT_EQ(note.body, title(*posted()));
    ASSERT_TRUE(note.imagePath);
    EXPECT_TRUE(note.imagePath->endsWith(QStringLiteral("/scenes/") + *posted() + QStringLiteral("/thumb.jpg")))
        << qPrintable(*note.imagePath);

    // the next one comes a whole day after this one
    const auto first = *posted();
    // The pose came 60 s after start, so the next is due at start + 24 h + 60 s. This advance
    // stops at start + 24 h, one minute short.
    advance(24h - 60s);
    EXPECT_EQ(posted(), first);
    advance(60s);
    // The posted scene is never a candidate, so the next one is bound to differ, whichever is
    // picked.
    EXPECT_NE(posted(), first);
    EXPECT_EQ(notificationCenter.delivered().size(), 2);
}

TEST_F(RotationServiceTest, ADayThatPassedWhileClosedRotatesOnceTheCatalogueHasLoaded)
{
    defaults.set(QStringLiteral("rotationMode"), QStringLiteral("daily"));
    defaults.set(QStringLiteral("rotationArmed"), clock.now().addDays(-5)); // when daily was chosen
    // 30 h ago is more than a day, so a rotation is due from the start.
    defaults.set(QStringLiteral("rotationLast"), clock.now().addSecs(-30 * 3600));
    auto &r = rotation(); // its first look finds the catalogue still empty
    EXPECT_EQ(r.lastMessage(), std::nullopt);
    // The look at the empty catalogue must not have armed a new period, or this load would be
    // followed by another day of waiting.
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b")});
    await(r.catalogReady());
    ASSERT_TRUE(posted());
    EXPECT_EQ(r.lastRotation(), clock.now());
}

TEST_F(RotationServiceTest, SwitchingOnArmsThePeriodNowAndTheIntervalRotatesAtItsEnd)
{
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b")});
    auto &r = rotation();
    const auto switched = clock.now();
    r.setMode(RotationMode::interval);
    settle();
    EXPECT_TRUE(pictures.calls().isEmpty()) << "no rotation at once";
    EXPECT_EQ(defaults.date(QStringLiteral("rotationArmed")), switched);
    EXPECT_FALSE(engine().wakeReapplySuppressed());

    // One second short of the period, counted from the switch because there is no earlier
    // rotation.
    advance(3h - 1s);
    EXPECT_EQ(posted(), std::nullopt);
    advance(60s);
    ASSERT_TRUE(posted());
    EXPECT_EQ(r.lastMessage(), title(*posted()) + QStringLiteral(" (rotation toutes les 3 h)"));
    // 3 h - 1 s + 60 s = 3 h 59 s. The date stored is the clock's when the scene is posed, not the
    // moment the period became full.
    EXPECT_EQ(r.lastRotation(), switched.addSecs(3 * 3600 + 59));

    // a new interval starts its period at the change
    advance(30min);
    // 30 minutes have passed since the last rotation. Counted from there, one hour would be over
    // after 30 more; the checks below show that a full hour runs from the change.
    r.setIntervalHours(1);
    const auto rearmed = clock.now();
    advance(1h - 1s);
    EXPECT_EQ(r.lastRotation(), switched.addSecs(3 * 3600 + 59));
    advance(60s);
    EXPECT_GT(r.lastRotation(), rearmed.addSecs(3599));
    EXPECT_EQ(r.lastMessage(), title(*posted()) + QStringLiteral(" (rotation toutes les 1 h)"));

    // switched off: no tick
    r.setMode(RotationMode::off);
    const auto last = r.lastRotation();
    // Longer than either interval used above, so a schedule still running would have rotated.
    advance(5h);
    EXPECT_EQ(r.lastRotation(), last);
}

TEST_F(RotationServiceTest, AnIntervalOfZeroInMemoryWaitsAWholeHour)
{
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b")});
    auto &r = rotation();
    r.setMode(RotationMode::interval);
    // The 0 is held at 1, so the period is one hour from this call.
    r.setIntervalHours(0);
    const auto armed = clock.now();
    settle();
    advance(59min);
    EXPECT_EQ(posted(), std::nullopt) << "an interval of 0 would rotate at every tick";
    advance(1min);
    EXPECT_EQ(r.lastRotation(), armed.addSecs(3600));
}

TEST_F(RotationServiceTest, OnlyTheWakeModeRotatesAtWakeAndKeepsTheEngineFromReposing)
{
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b")});
    auto &r = rotation();
    // Each setMode() to a new mode arms a fresh period, and the clock then moves by one minute
    // only. Neither a day nor an interval can be full, so a rotation seen here comes from the
    // wake.
    for (const auto mode : allRotationModes) {
        r.setMode(mode);
        settle();
        // In wake mode the engine must not pose the current scene again at the very moment the
        // rotation poses a new one.
        EXPECT_EQ(engine().wakeReapplySuppressed(), mode == RotationMode::wake) << qPrintable(toRaw(mode));
        const auto before = r.lastRotation();
        clock.advance(1min);
        sleep.wake();
        settle();
        if (mode == RotationMode::wake) {
            ASSERT_TRUE(posted());
            EXPECT_EQ(r.lastRotation(), clock.now());
            EXPECT_EQ(r.lastMessage(), title(*posted()) + QStringLiteral(" (au réveil)"));
        } else {
            EXPECT_EQ(r.lastRotation(), before) << qPrintable(toRaw(mode));
        }
    }

    // read from the settings at start too
    defaults.set(QStringLiteral("rotationMode"), QStringLiteral("wake"));
    // Cleared by hand, so that the check below cannot pass on a value left over from the loop.
    engine().setWakeReapplySuppressed(false);
    const auto again = makeRotation();
    EXPECT_TRUE(engine().wakeReapplySuppressed());
}

// The pool

TEST_F(RotationServiceTest, CandidatesAreThePoolsScenesInCatalogueOrderWithoutThePostedOne)
{
    // b and c share a category and c alone is a loop, so the category and shelf pools give
    // different lists.
    loadCatalogue(QJsonArray{
        CatalogFixtures::entry(QStringLiteral("a")),
        CatalogFixtures::entry(QStringLiteral("b"), QStringLiteral("villes")),
        CatalogFixtures::entry(QStringLiteral("c"), QStringLiteral("villes"),
                               {{QStringLiteral("kind"), QStringLiteral("loop")},
                                {QStringLiteral("files"),
                                 QJsonObject{{QStringLiteral("still"), CatalogFixtures::file(QStringLiteral("scenes/c/still.jpg"))},
                                             {QStringLiteral("loop"), CatalogFixtures::file(QStringLiteral("scenes/c/loop.mov"))}}}}),
        CatalogFixtures::entry(QStringLiteral("d"))});
    // Given as d then c, yet expected below as "c,d": the order comes from the catalogue, not from
    // the favourites.
    catalog.setFavorites({QStringLiteral("d"), QStringLiteral("c")});
    auto &r = rotation();
    const auto ids = [&] {
        QStringList out;
        for (const auto &piece : r.candidates())
            out.append(piece.id);
        return out.join(u',');
    };
    struct Case
    {
        RotationPool pool;
        // The ids expected while no scene is posted.
        QString all;
        // The ids expected once d is posted; they differ from the list above only where the pool
        // holds d.
        QString withoutD;
    };
    const Case cases[] = {
        {RotationPool::all(), QStringLiteral("a,b,c,d"), QStringLiteral("a,b,c")},
        {RotationPool::favorites(), QStringLiteral("c,d"), QStringLiteral("c")},
        {RotationPool::category(QStringLiteral("villes")), QStringLiteral("b,c"), QStringLiteral("b,c")},
        {RotationPool::category(QString()), QString(), QString()},
        {RotationPool::shelf(Piece::Shelf::loop), QStringLiteral("c"), QStringLiteral("c")},
        {RotationPool::shelf(Piece::Shelf::still), QStringLiteral("a,b,d"), QStringLiteral("a,b")},
        {RotationPool::shelf(Piece::Shelf::all), QStringLiteral("a,b,c,d"), QStringLiteral("a,b,c")},
    };
    for (const auto &c : cases) {
        r.setPool(c.pool);
        EXPECT_EQ(ids(), c.all) << qPrintable(c.pool.storageKey());
    }
    // d is posed through the engine and not by a rotation: what counts is the scene the engine
    // reports, however it came there.
    ASSERT_TRUE(await(engine().apply(*catalog.piece(u"d"), {kMainDisplay, kSideDisplay}, nullptr, true)));
    for (const auto &c : cases) {
        r.setPool(c.pool);
        EXPECT_EQ(ids(), c.withoutD) << qPrintable(c.pool.storageKey());
    }
}

TEST_F(RotationServiceTest, AnEmptyPoolReArmsTheScheduleAndOnlyAUsersRequestShowsANotice)
{
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b")});
    auto &r = rotation();
    // No scene has been marked as a favourite, so this pool is empty although the catalogue is
    // not.
    r.setPool(RotationPool::favorites());
    r.setMode(RotationMode::interval);
    r.setIntervalHours(1);
    const auto empty = QStringLiteral("Rien à faire tourner dans « Mes favoris ».");

    advance(1h);
    // A scheduled attempt leaves its reason in lastMessage only; the notice stays empty.
    EXPECT_EQ(r.lastMessage(), empty);
    EXPECT_EQ(r.armedAt(), clock.now()) << "tried again a whole period later";
    EXPECT_EQ(engine().notice(), std::nullopt);
    EXPECT_TRUE(pictures.calls().isEmpty());

    // The second argument marks a request from the user. It lets the same sentence reach the
    // engine's notice.
    await(r.rotate(QStringLiteral("à la demande"), true));
    EXPECT_EQ(engine().notice(), (Notice{Notice::Kind::error, empty}));

    // the only scene of the catalogue is the posted one
    loadCatalogue({QStringLiteral("a")});
    // The first request poses a. The second then finds a posted and has no candidate left.
    r.setPool(RotationPool::all());
    await(r.rotate(QStringLiteral("à la demande"), true));
    EXPECT_EQ(posted(), QStringLiteral("a"));
    EXPECT_TRUE(r.candidates().isEmpty());
    await(r.rotate(QStringLiteral("à la demande"), true));
    EXPECT_EQ(noticeText(), QStringLiteral("Rien à faire tourner dans « Tout le catalogue »."));
}

// The rotation step

TEST_F(RotationServiceTest, ATryOnOrAForcedSkyStopsTheScheduleButNotTheUser)
{
    // The rotation is built before the catalogue is loaded, so the first request meets an empty
    // one.
    auto &r = rotation();
    // nothing at all while the catalogue is empty, not even a notice
    await(r.rotate(QStringLiteral("à la demande"), true));
    EXPECT_EQ(r.lastMessage(), std::nullopt);
    EXPECT_EQ(engine().notice(), std::nullopt);

    loadCatalogue({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    tryOn.showing = QStringLiteral("c");
    // False marks a scheduled step. It is skipped without even a message, as the try-on is still
    // showing.
    await(r.rotate(QStringLiteral("rotation quotidienne"), false));
    EXPECT_TRUE(pictures.calls().isEmpty());
    EXPECT_EQ(r.lastMessage(), std::nullopt);

    // The try-on is still showing here too, but a request from the user goes through.
    await(r.rotate(QStringLiteral("à la demande"), true));
    ASSERT_TRUE(posted());
    EXPECT_EQ(r.lastMessage(), title(*posted()) + QStringLiteral(" (à la demande)"));
    EXPECT_EQ(engine().userApplies(), 1);
    EXPECT_TRUE(notificationCenter.delivered().isEmpty()) << "the user sees the change";

    // A forced sky holds back the step at wake in the same way, and the posted scene stays.
    engine().weather()->force(Sky{Weather::neige, DayMoment::nuit}, std::nullopt, std::nullopt);
    const auto before = posted();
    await(r.rotate(QStringLiteral("au réveil"), false));
    EXPECT_EQ(posted(), before);
    await(r.rotate(QStringLiteral("à la demande"), true));
    EXPECT_NE(posted(), before);
    EXPECT_EQ(engine().weather()->override(), std::nullopt) << "the engine lifts the user's forced sky";
}

TEST_F(RotationServiceTest, ASecondRequestWhileOneIsPosingDoesNothing)
{
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    auto &r = rotation();
    QList<bool> rotating;
    QObject::connect(&r, &RotationService::isRotatingChanged, [&] { rotating.append(r.isRotating()); });

    // The task runs at once up to its first suspension, so isRotating() is already true when the
    // call returns.
    auto first = r.rotate(QStringLiteral("à la demande"), true);
    ASSERT_TRUE(r.isRotating());
    auto second = r.rotate(QStringLiteral("par la ligne de commande"), true);
    EXPECT_TRUE(second.isReady()) << "returns at once";
    // The task can only be moved, so it is handed over to await().
    await(std::move(first));
    EXPECT_EQ(engine().userApplies(), 1);
    EXPECT_EQ(r.lastMessage(), title(*posted()) + QStringLiteral(" (à la demande)"));
    // One true and one false: the second request did not touch the flag, nor clear it while the
    // first was still posing.
    EXPECT_EQ(rotating, (QList<bool>{true, false}));
}

TEST_F(RotationServiceTest, TheOutcomeIsThePosesOwnNotAnotherNoticeShownMeanwhile)
{
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b")});
    auto &r = rotation();
    // another part of the application posts an error as the pose ends
    const auto unrelated = QStringLiteral("Sortie son indisponible.");
    auto &e = engine();
    // Replaces the engine's success notice with an error as soon as it appears. Posting emits
    // noticeChanged again, and the isError() test is what ends that recursion.
    const auto relay = QObject::connect(&e, &WallpaperService::noticeChanged, &e, [&] {
        if (e.notice() && !e.notice()->isError())
            e.post(Notice::Kind::error, unrelated);
    });
    // Sets the clock apart from the start, so that the last rotation can be matched to this pose.
    clock.advance(2h);
    await(r.rotate(QStringLiteral("rotation quotidienne"), false));
    QObject::disconnect(relay);
    EXPECT_EQ(noticeText(), unrelated);
    ASSERT_TRUE(posted());
    EXPECT_EQ(r.lastRotation(), clock.now());
    EXPECT_EQ(r.lastMessage(), title(*posted()) + QStringLiteral(" (rotation quotidienne)"));
    EXPECT_EQ(notificationCenter.delivered().size(), 1);

    // a pose that fails copies the engine's reason and re-arms
    const auto current = *posted();
    // With two scenes and one of them posted, the other is the only candidate, so the choice is
    // certain.
    const auto other = current == QStringLiteral("a") ? QStringLiteral("b") : QStringLiteral("a");
    QFile::remove(catalog.piece(other)->still.toLocalFile()); // and the server does not have it
    const auto lastRotation = r.lastRotation();
    clock.advance(1h);
    await(r.rotate(QStringLiteral("rotation quotidienne"), false));
    EXPECT_EQ(posted(), current);
    ASSERT_TRUE(engine().notice() && engine().notice()->isError());
    EXPECT_EQ(r.lastMessage(), noticeText());
    EXPECT_NE(r.lastMessage(), unrelated);
    // A failed pose keeps the date of the last success; the new arming alone puts off the next
    // attempt.
    EXPECT_EQ(r.lastRotation(), lastRotation);
    EXPECT_EQ(r.armedAt(), clock.now());
    EXPECT_EQ(notificationCenter.delivered().size(), 1);
    EXPECT_FALSE(r.isRotating());
}

TEST_F(RotationServiceTest, TheNextSceneIntentAnswersWithTheRotationsSentence)
{
    loadCatalogue({QStringLiteral("a"), QStringLiteral("b")});
    IntentBridge bridge(clock);
    RotationIntents rotationIntents(rotation(), catalog);
    // Only the rotation's part of the bridge is filled in, which is enough for this request.
    bridge.fill({nullptr, &rotationIntents, nullptr});
    const auto answer = await(bridge.nextWallpaper());
    ASSERT_TRUE(posted());
    // The sentence is the rotation's last message, with the cause the intent supplies for itself.
    EXPECT_EQ(answer, IntentAnswer::said(title(*posted()) + QStringLiteral(" (par la ligne de commande)")));
}

} // namespace
