/*
 * Checks how a bridge passes state between the mixer, the wallpaper engine and a widget through
 * files in one shared container folder. Snapshots go out as widget.json with a thumbnail beside
 * it, and commands come in as files in widget-commands. The fixture builds the engine and the
 * bridge on first use, so a test must prepare defaults, stills and leftover commands before it
 * first calls bridge(). Saves after a change are timed on a clock that advance() moves by hand,
 * while folder watching and picture encoding need real time, given by waitUntil() and spin().
 */
#include "Services/Companion/WidgetBridge.h"

#include "Foundation/Defaults.h"
#include "LoopbackHttpServer.h"
#include "MixerFixtures.h"
#include "Model/MomentNames.h"
#include "Model/Weather.h"
#include "Platform/ClockSleep.h"
#include "Platform/Testing/TestWidgetCenter.h"
#include "CatalogFixtures.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Audio/AudioMixerWidgetAudio.h"
#include "Services/Companion/WidgetAudio.h"
#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"
#include "TestEngineFacilities.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace MixerFixtures;

namespace {

const QString kScene = QStringLiteral("alpes/lac");

QString containerFile(const QString &name)
{
    return SharedPaths::container() + QLatin1Char('/') + name;
}

// Folder where send() puts a command when it is given no path, and which the bridge empties as it
// drains.
QString queueFolder()
{
    return containerFile(QStringLiteral("widget-commands"));
}

// Tells a rewrite of the same content from no write at all, which comparing the loaded snapshots
// could not do.
std::optional<SharedFiles::Stamp> snapshotStamp()
{
    return SharedFiles::stamp(containerFile(QStringLiteral("widget.json")));
}

// The folder is made first because QImage::save creates none. The format stays PNG whatever the
// suffix, so a still.jpg made here holds PNG data. A failed save ends only this helper, and the
// calling test runs on.
void makePicture(const QString &path, QSize size, QColor colour = Qt::darkCyan, const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, format));
}

// The engine's side the bridge commands: each call is noted, and "next" may
// be held on the test's clock to show what happens while it is awaited.
class RecordingWidgetAudio : public WidgetAudio
{
public:
    explicit RecordingWidgetAudio(Platform::Clock &clock)
        : m_clock(clock)
    {
    }

    // "next" is noted before anything is awaited and "next done" only once the clock has moved on
    // by holdSkip, so whatever runs between the two entries ran while the skip was pending. With a
    // hold of zero it finishes without suspending.
    QCoro::Task<> skipMusic() override
    {
        calls << QStringLiteral("next");
        if (holdSkip.count() > 0) {
            auto holding = Platform::sleepFor(m_clock, holdSkip);
            co_await std::move(holding);
        }
        calls << QStringLiteral("next done");
    }
    // The co_return is what makes this a coroutine; without it the body would have to build and
    // return a Task itself.
    QCoro::Task<> previousMusic() override
    {
        calls << QStringLiteral("previous");
        co_return;
    }
    // Only notes the call and leaves the mix alone. A level of 0.6 with addToAmbiance true reads
    // "toggleSound pluie 0.6 1", as the flag is formatted as a number.
    void toggleSound(const QString &soundID, double volume, bool addToAmbiance) override
    {
        calls << QStringLiteral("toggleSound %1 %2 %3").arg(soundID).arg(volume).arg(addToAmbiance);
    }
    // Both timer values come from the fields below and not from the mixer, so a test can feed the
    // bridge a time the mixer would not give.
    std::optional<double> timerRemaining() const override { return remaining; }
    std::optional<QDateTime> timerEnds() const override { return ends; }

    QStringList calls;
    std::chrono::milliseconds holdSkip{0};
    std::optional<double> remaining;
    std::optional<QDateTime> ends;

private:
    Platform::Clock &m_clock;
};

// Members are destroyed in reverse order, so the bridge goes before the engine, and both go before
// the audio, the catalogue and the harness they were given. Keep m_engine and m_bridge last when
// adding fields.
class WidgetBridgeTest : public ::testing::Test
{
protected:
    // The server has to run before its address is known, and the address has to be in the defaults
    // before serveCatalogue() loads from it. Of the three sounds, "cloche" alone carries the scene
    // flag.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        h.defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
        h.load({sound(QStringLiteral("pluie")), sound(QStringLiteral("feu")),
                [] {
                    auto o = sound(QStringLiteral("cloche"));
                    o.insert(QStringLiteral("scene"), true);
                    return o;
                }()},
               {track(QStringLiteral("j1"), QStringLiteral("jazz")), track(QStringLiteral("j2"), QStringLiteral("jazz"))});
    }

    // Replaces the reply and waits for the load to end. It can be called again in the middle of a
    // test to swap the catalogue under a living bridge.
    void serveCatalogue(const QJsonArray &pieces)
    {
        server.reply(QStringLiteral("/v2/catalog.json"),
                     LoopbackHttpServer::Reply{200, CatalogFixtures::catalogue(pieces), "application/json"});
        await(catalog.load());
        ASSERT_EQ(catalog.lastError(), std::nullopt);
    }

    // Path in the download cache where the still of a scene is looked for; putting a picture here
    // plays the part of a finished download.
    static QString stillOf(const QString &id)
    {
        return Downloader::cacheDirectory().value() + QStringLiteral("/scenes/") + id + QStringLiteral("/still.jpg");
    }

    // Built late so that a test can write defaults such as currentPiece first. To build it again,
    // reset m_bridge before m_engine, because the bridge was given a reference to this object.
    WallpaperService &engine()
    {
        if (!m_engine)
            m_engine = std::make_unique<WallpaperService>(platform.facilities(), h.defaults, h.clock, catalog,
                                                          nullptr, nullptr, nullptr);
        return *m_engine;
    }

    // The first call fixes which audio the bridge commands, so `recording` must be set before it;
    // a later change counts only after m_bridge.reset(). An adapter already placed in `real` is
    // kept. Building the bridge also builds the engine and, where a container exists, writes a
    // first snapshot.
    WidgetBridge &bridge()
    {
        if (!m_bridge)
        {
            if (!real)
                real.emplace(*h.mixer);
            m_bridge = std::make_unique<WidgetBridge>(*h.mixer, recording ? static_cast<WidgetAudio &>(audio) : *real,
                                                      h.library, engine(), catalog, center, h.clock);
        }
        return *m_bridge;
    }

    // Moves the test's clock on and lets the event loop run.
    void advance(std::chrono::milliseconds by)
    {
        h.clock.advance(by);
        // Handles what is pending at this moment and returns. Results that arrive later, such as
        // an encoded picture or a folder change, need waitUntil().
        QCoreApplication::processEvents();
    }

    Harness h;
    LoopbackHttpServer server;
    TestEngineFacilities platform;
    Catalog catalog{h.defaults};
    Platform::Testing::TestWidgetCenter center;
    // the engine itself, or a stand-in that notes the calls and can hold "next"
    std::optional<AudioMixerWidgetAudio> real;
    RecordingWidgetAudio audio{h.clock};
    bool recording = false;
    std::unique_ptr<WallpaperService> m_engine;
    std::unique_ptr<WidgetBridge> m_bridge;
};

} // namespace

TEST_F(WidgetBridgeTest, WritesAtStartThenOnceABurstAboutASecondAfterItsFirstChange)
{
    bridge();
    EXPECT_EQ(center.reloads(), 1);
    ASSERT_TRUE(bridge().last());
    EXPECT_EQ(WidgetSnapshot::load(), bridge().last());
    const auto first = snapshotStamp();
    ASSERT_TRUE(first);

    // each start saves, even the same content
    m_bridge.reset();
    bridge();
    EXPECT_EQ(center.reloads(), 2);
    EXPECT_NE(snapshotStamp(), first);

    QSignalSpy saves(&bridge(), &WidgetBridge::saved);
    // This change opens the one second window, and the one made 300 ms later does not restart it:
    // 300 + 699 = 999 ms gives no save, and 1 ms more gives exactly one holding both changes.
    engine().weather()->force(Sky{Weather::pluie, DayMoment::crepuscule}, std::nullopt, std::nullopt);
    advance(300ms);
    h.mixer->setSceneAmbiance(
        Ambiance::make(QStringLiteral("Averse"), std::nullopt, {{QStringLiteral("pluie"), 0.5}}, start()));
    advance(699ms);
    EXPECT_EQ(saves.size(), 0);
    advance(1ms);
    EXPECT_EQ(saves.size(), 1);
    advance(3s);
    EXPECT_EQ(saves.size(), 1);
    EXPECT_EQ(center.reloads(), 3);
    const auto written = WidgetSnapshot::load();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->momentLine,
              MomentNames::title(engine().weather()->positionName()) + QStringLiteral(" · ") + title(Weather::pluie));
    EXPECT_EQ(written->ambianceTitle, QStringLiteral("Averse"));
    EXPECT_EQ(written->activeSounds, (QList<WidgetSnapshot::Item>{{QStringLiteral("pluie"), QStringLiteral("Son pluie"), true}}));

    // the season alone shows nothing new
    engine().weather()->setSeasonOverride(Season::hiver);
    // Two seconds outlast the window, so a save would have shown by now. The count stays at 3: two
    // starts and one burst.
    advance(2s);
    EXPECT_EQ(saves.size(), 1);
    EXPECT_EQ(center.reloads(), 3);
}

// A running countdown changes its time left at every tick, which must not cause a write each
// second. The bridge therefore compares the fixed end, and the time left is only stored along with
// it.
TEST_F(WidgetBridgeTest, ARunningTimerOrAMovingTrackIsNoChangeButAPauseIs)
{
    auto &m = *h.mixer;
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));
    // a focus length starts playing and counts down
    m.setTimer(SleepTimer::m25);
    ASSERT_TRUE(m.timerRunning());
    // The bridge is first built here, after the timer was set, so its opening snapshot already
    // holds 25 × 60 = 1500 seconds and the spy sees later saves only.
    QSignalSpy saves(&bridge(), &WidgetBridge::saved);
    ASSERT_EQ(bridge().last()->timerRemaining, 1500);
    ASSERT_EQ(bridge().last()->timerEnds, SharedDate::fromDateTime(start().addSecs(1500)));
    // past a whole minute, which the words count: only the unchanged end is compared
    for (int second = 1; second <= 65; ++second)
        advance(1s);
    // 1500 − 65 = 1435, which is below 1440, the 24 minute mark. The loop has therefore crossed a
    // whole minute, where a displayed count would change.
    EXPECT_LT(*m.timerRemaining(), 1440);
    EXPECT_EQ(saves.size(), 0);
    EXPECT_EQ(center.reloads(), 1);
    // a pause stops the countdown: that is written
    m.pause(PauseReason::user);
    advance(1s);
    EXPECT_EQ(saves.size(), 1);
    // A paused countdown has no known end, so the end is cleared while the time left is kept at
    // the value where it stopped.
    EXPECT_EQ(WidgetSnapshot::load()->timerEnds, std::nullopt);
    EXPECT_EQ(WidgetSnapshot::load()->timerRemaining, m.timerRemaining());

    // a time left that is not a number is written as none, so it stops nothing
    m_bridge.reset();
    recording = true;
    // NaN is unequal to itself. Kept as it is, it would make each new snapshot differ from the
    // last, and the equality check below would fail as well.
    audio.remaining = std::numeric_limits<double>::quiet_NaN();
    QSignalSpy later(&bridge(), &WidgetBridge::saved);
    EXPECT_EQ(bridge().last(), WidgetSnapshot::load());
    m.setSoundsVolume(0.2);
    advance(1s);
    // The timer fields now come from `audio`, so moving the mixer's own time left alters nothing
    // that the snapshot shows.
    m.setTimerLeft(1000);
    advance(1s);
    EXPECT_EQ(later.size(), 0);

    // the comparison itself, for the track
    WidgetSnapshot last;
    last.isPlaying = true;
    last.startedAt = SharedDate{100};
    last.elapsed = 4;
    last.updated = SharedDate{104};
    struct Case
    {
        const char *what;
        std::function<void(WidgetSnapshot &)> change;
        bool unchanged;
    };
    // While the start stays the same, `updated` and `elapsed` are free to move. A start of 103
    // with 1 second elapsed also adds up to 104, yet it counts as a change because the start
    // itself is compared. Losing the start counts too, even with isPlaying still true.
    const QList<Case> cases{
        {"later save", [](WidgetSnapshot &s) { s.updated = SharedDate{200}; }, true},
        {"moving track", [](WidgetSnapshot &s) { s.elapsed = 9; }, true},
        {"paused", [](WidgetSnapshot &s) { s.isPlaying = false; s.startedAt.reset(); }, false},
        {"paused, start cleared only", [](WidgetSnapshot &s) { s.startedAt.reset(); s.elapsed = 9; }, false},
        {"new track", [](WidgetSnapshot &s) { s.startedAt = SharedDate{103}; s.elapsed = 1; }, false},
        {"new timer end", [](WidgetSnapshot &s) { s.timerEnds = SharedDate{900}; }, false},
    };
    for (const auto &c : cases) {
        auto next = last;
        c.change(next);
        EXPECT_EQ(WidgetBridge::unchanged(next, last), c.unchanged) << c.what;
    }
    // With no earlier snapshot there is nothing to be equal to, so the first one is always
    // written.
    EXPECT_FALSE(WidgetBridge::unchanged(last, std::nullopt));
}

// The same snapshot is filled three times, so fillAudio must also clear what an earlier call set:
// canGoBack goes from false to true and back to false.
TEST_F(WidgetBridgeTest, FieldsFromTheMixerTheLibraryAndTheEngine)
{
    serveCatalogue({CatalogFixtures::entry(kScene)});
    auto &m = *h.mixer;
    const auto plain = Ambiance::make(QStringLiteral("Pluie seule"), std::nullopt,
                                      {{QStringLiteral("pluie"), 0.4}}, start());
    m.setSceneAmbiance(plain);
    WidgetSnapshot s;
    // emplace() makes a new adapter and returns it for the call. The last one made stays in
    // `real`, where bridge() finds it further down.
    WidgetBridge::fillAudio(s, m, real.emplace(m), h.library);
    EXPECT_EQ(s.timerChoice, std::nullopt);
    EXPECT_EQ(s.musicTitle, std::nullopt);
    EXPECT_EQ(s.musicOn, std::nullopt);
    EXPECT_EQ(s.canGoBack, false);
    EXPECT_EQ(s.ambianceTitle, QStringLiteral("Pluie seule"));
    EXPECT_EQ(s.sourceLine, QStringLiteral("Ambiance de la scène"));
    EXPECT_EQ(s.startedAt, std::nullopt);
    // the scene-only sound is not offered while the mix does not hold it
    const QList<WidgetSnapshot::Item> offered{{QStringLiteral("pluie"), QStringLiteral("Son pluie"), true},
                                              {QStringLiteral("feu"), QStringLiteral("Son feu"), false}};
    EXPECT_EQ(s.sounds, offered);
    EXPECT_EQ(s.activeSounds, offered.mid(0, 1));

    m.setTimer(SleepTimer::m25);
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Carillon"), MusicStyle::jazz,
                                      {{QStringLiteral("cloche"), 0.3}}, start()));
    WidgetBridge::fillAudio(s, m, real.emplace(m), h.library);
    EXPECT_EQ(s.timerChoice, 25);
    EXPECT_EQ(s.timerEnds, SharedDate::fromDateTime(start().addSecs(1500))); // a focus length plays at once
    EXPECT_EQ(s.timerRemaining, 1500);
    EXPECT_TRUE(s.musicTitle);
    EXPECT_EQ(s.musicOn, true);
    EXPECT_EQ(s.canGoBack, true);
    EXPECT_EQ(s.canSkip, m.canSkipMusic());
    // "cloche" is listed now because the mix holds it, and the list keeps the order of the
    // catalogue. "pluie" has left the mix, so it is still offered but marked off.
    EXPECT_EQ(s.sounds, (QList<WidgetSnapshot::Item>{{QStringLiteral("pluie"), QStringLiteral("Son pluie"), false},
                                                     {QStringLiteral("feu"), QStringLiteral("Son feu"), false},
                                                     {QStringLiteral("cloche"), QStringLiteral("Son cloche"), true}}));
    m.setMusicOn(false);
    WidgetBridge::fillAudio(s, m, real.emplace(m), h.library);
    EXPECT_EQ(s.musicOn, false);
    EXPECT_EQ(s.canGoBack, false);

    // the scene's title only once one is posted
    EXPECT_EQ(bridge().last()->pieceTitle, std::nullopt);
    // The posted scene is picked up when the engine is built, so both objects are made anew. The
    // bridge goes first because it refers to the engine.
    m_bridge.reset();
    h.defaults.set(QStringLiteral("currentPiece"), kScene);
    m_engine.reset();
    EXPECT_EQ(bridge().last()->pieceTitle, QStringLiteral("Titre ") + kScene);
}

TEST_F(WidgetBridgeTest, AReducedJpegThroughOneRename)
{
    const QString folder = TestEnvironment::path(QStringLiteral("pictures"));
    // The limit of 640 applies to the longer side and the proportions are kept: 1280 × 720 is
    // halved to 640 × 360. A picture already within the limit, such as 300 × 200, keeps its size
    // and is not enlarged.
    const QList<std::pair<QSize, QSize>> sizes{{{1280, 720}, {640, 360}}, {{800, 800}, {640, 640}}, {{300, 200}, {300, 200}}};
    for (const auto &[from, to] : sizes) {
        const QString source = folder + QStringLiteral("/source.png");
        const QString target = folder + QStringLiteral("/out/thumb.jpg");
        makePicture(source, from);
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(await(WidgetBridge::writeJPEG(source, target, 640)));
        QImageReader reader(target);
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), to) << from.width() << "x" << from.height();
        // Hidden files are listed too, so that a temporary file left behind under a dotted name
        // would show. From the second round on, the target already exists and has to be replaced.
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("thumb.jpg")});
    }
    // an unreadable source leaves the old picture
    const QString target = folder + QStringLiteral("/out/thumb.jpg");
    // The stamp shows that the failed call did not touch the file at all, not merely that a
    // readable picture is still there.
    const auto before = SharedFiles::stamp(target);
    writeFile(folder + QStringLiteral("/broken.png"), "not a picture");
    EXPECT_FALSE(await(WidgetBridge::writeJPEG(folder + QStringLiteral("/broken.png"), target, 640)));
    EXPECT_EQ(SharedFiles::stamp(target), before);
}

TEST_F(WidgetBridgeTest, TheThumbnailIsMadeOnceForItsKeyAndAgainWhenItFailed)
{
    serveCatalogue({CatalogFixtures::entry(kScene)});
    h.defaults.set(QStringLiteral("currentPiece"), kScene);
    // the still is not there yet: no picture, and its key is not kept
    QSignalSpy pictures(&bridge(), &WidgetBridge::thumbWritten);
    ASSERT_TRUE(waitUntil([&] { return center.reloads() >= 1; }));
    // A picture that is not made sends no signal to wait for, so real time has to pass before its
    // absence means anything.
    spin(200ms);
    EXPECT_EQ(pictures.size(), 0);
    EXPECT_EQ(bridge().lastThumbKey(), std::nullopt);
    EXPECT_FALSE(QFile::exists(containerFile(QStringLiteral("widget-thumb.jpg"))));

    makePicture(stillOf(kScene), QSize(1280, 720));
    // The weather change brings a new save, and with it another try at the picture. That try takes
    // place because the failed one left no key behind.
    engine().weather()->force(Sky{Weather::neige, DayMoment::jour}, std::nullopt, std::nullopt);
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return pictures.size() == 1; }));
    // The key joins the scene and the path of its still with "#", so a change in either one calls
    // for a new picture.
    EXPECT_EQ(bridge().lastThumbKey(), kScene + QStringLiteral("#") + stillOf(kScene));
    EXPECT_EQ(QImageReader(containerFile(QStringLiteral("widget-thumb.jpg"))).size(), QSize(640, 360));
    const auto written = SharedFiles::stamp(containerFile(QStringLiteral("widget-thumb.jpg")));

    // a new snapshot with the same picture key encodes nothing
    engine().weather()->force(Sky{Weather::brume, DayMoment::jour}, std::nullopt, std::nullopt);
    advance(1s);
    spin(300ms);
    EXPECT_EQ(pictures.size(), 1);
    EXPECT_EQ(SharedFiles::stamp(containerFile(QStringLiteral("widget-thumb.jpg"))), written);
    EXPECT_EQ(QDir(SharedPaths::container()).entryList({QStringLiteral(".tmp*")}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(WidgetBridgeTest, ABackdropSceneGivesThePictureWhenNoneIsPosted)
{
    // The first scene has no still on disk and the second has one; the key checked below starts
    // with the second. The title stays empty because a backdrop is not a posted scene.
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("a/b")), CatalogFixtures::entry(QStringLiteral("japon/fuji-pagode-chureito"))});
    makePicture(stillOf(QStringLiteral("japon/fuji-pagode-chureito")), QSize(800, 800));
    QSignalSpy pictures(&bridge(), &WidgetBridge::thumbWritten);
    ASSERT_TRUE(waitUntil([&] { return pictures.size() == 1; }));
    EXPECT_EQ(bridge().last()->pieceTitle, std::nullopt);
    EXPECT_TRUE(bridge().lastThumbKey()->startsWith(QStringLiteral("japon/fuji-pagode-chureito#")));
}

TEST_F(WidgetBridgeTest, CommandsFromTheFolderRunOneAfterAnother)
{
    auto &m = *h.mixer;
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));
    recording = true;
    // left from before the start: deleted at the first drain, never run
    WidgetCommand{WidgetCommand::Action::ToggleMusic, std::nullopt, SharedDate::fromDateTime(h.clock.now().addSecs(-5))}.send();
    bridge();
    const auto now = [&] { return SharedDate::fromDateTime(h.clock.now()); };
    QSignalSpy performed(&bridge(), &WidgetBridge::commandPerformed);

    audio.holdSkip = 2s;
    WidgetCommand{WidgetCommand::Action::Next, std::nullopt, now()}.send();
    ASSERT_TRUE(waitUntil([&] { return audio.calls.contains(QStringLiteral("next")); }));
    // Had the old ToggleMusic command been run, the music would be off here.
    EXPECT_TRUE(m.musicOn());
    // The file leaves the folder when its command is taken up, not when it ends: "next" is still
    // held at this point.
    EXPECT_TRUE(QDir(queueFolder()).isEmpty());
    // a toggle while "next" is awaited waits for it
    QStringList order;
    // Notes which call came last at the moment playback changes. A toggle that did not wait would
    // note "next" instead of "next done".
    QObject::connect(&m, &AudioMixer::isPlayingChanged, &m, [&] { order << audio.calls.last(); });
    WidgetCommand{WidgetCommand::Action::Toggle, std::nullopt, now()}.send();
    spin(200ms);
    EXPECT_EQ(performed.size(), 0);
    EXPECT_FALSE(m.isPlaying());
    // Reaches the end of the 2 second hold. The skip finishes, then the waiting toggle runs, which
    // makes two commands performed.
    advance(2s);
    ASSERT_TRUE(waitUntil([&] { return performed.size() == 2; }));
    EXPECT_EQ(order, QStringList{QStringLiteral("next done")});
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(WidgetSnapshot::load()->isPlaying, true);

    struct Case
    {
        WidgetCommand::Action action;
        std::optional<QString> value;
    };
    const QList<Case> timers{{WidgetCommand::Action::Timer, QStringLiteral("25")},
                             {WidgetCommand::Action::Timer, QStringLiteral("20")},
                             {WidgetCommand::Action::ToggleSound, QStringLiteral("pluie")},
                             {WidgetCommand::Action::ToggleSound, std::nullopt},
                             {WidgetCommand::Action::ToggleMusic, std::nullopt}};
    for (const auto &c : timers)
        WidgetCommand{c.action, c.value, now()}.send();
    // All five count as performed, 7 in total, including the timer value that is not on offer and
    // the ToggleSound without a sound. Those two are used up without effect, so the queue cannot
    // stall on them.
    ASSERT_TRUE(waitUntil([&] { return performed.size() == 2 + timers.size(); }));
    EXPECT_EQ(m.timer(), SleepTimer::m25); // "20" is no length on offer
    EXPECT_FALSE(m.musicOn());
    EXPECT_EQ(audio.calls, (QStringList{QStringLiteral("next"), QStringLiteral("next done"),
                                        QStringLiteral("toggleSound pluie 0.6 1")}));
    EXPECT_FALSE(bridge().runningCommands());
    // The clock has not moved since the commands were sent, so their result is saved at once and
    // does not wait for the one second window.
    EXPECT_EQ(WidgetSnapshot::load()->timerChoice, 25);
}

// A watch on a folder is lost when that folder is deleted, even if one with the same name appears
// later. The bridge must notice the loss at either level and watch again, without losing the
// command that comes with the new folder.
TEST_F(WidgetBridgeTest, ACommandFolderOrItsContainerRemovedAndMadeAgainIsStillWatched)
{
    auto &m = *h.mixer;
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));
    bridge();
    QSignalSpy performed(&bridge(), &WidgetBridge::commandPerformed);
    const auto now = [&] { return SharedDate::fromDateTime(h.clock.now()); };
    const bool musicOn = m.musicOn();
    // each removed twice: the watch must be set again each time
    const QStringList removed{queueFolder(), queueFolder(), SharedPaths::container(), SharedPaths::container(),
                              queueFolder()};
    for (qsizetype round = 0; round < removed.size(); ++round) {
        SCOPED_TRACE(removed[round].toStdString() + " round " + std::to_string(round));
        ASSERT_TRUE(QDir(removed[round]).removeRecursively());
        // Lets the bridge see the removal before the folder exists again.
        spin(100ms);
        // the widget makes the folders again as it sends
        WidgetCommand{WidgetCommand::Action::ToggleMusic, std::nullopt, now()}.send();
        ASSERT_TRUE(waitUntil([&] { return performed.size() == round + 1; }));
        EXPECT_TRUE(QDir(queueFolder()).isEmpty()) << "drained";
        // Each round toggles the music once, so rounds 0, 2 and 4 leave it opposite to where it
        // began and rounds 1 and 3 bring it back.
        EXPECT_EQ(m.musicOn(), round % 2 == 0 ? !musicOn : musicOn);
    }
    // a folder made again already holding a command (made elsewhere, moved in whole)
    ASSERT_TRUE(QDir(SharedPaths::container()).removeRecursively());
    spin(100ms);
    const QString staged = TestEnvironment::path(QStringLiteral("staged"));
    WidgetCommand{WidgetCommand::Action::ToggleMusic, std::nullopt, now()}.send(staged + QStringLiteral("/widget-commands"));
    // The command is already inside when the folder appears, so no file is added afterwards to
    // report. The bridge has to read the folder as it starts watching it. The rename needs the
    // container to be gone, hence the removal above.
    ASSERT_TRUE(QDir().rename(staged, SharedPaths::container()));
    ASSERT_TRUE(waitUntil([&] { return performed.size() == removed.size() + 1; }));
    EXPECT_TRUE(QDir(queueFolder()).isEmpty());
}

TEST_F(WidgetBridgeTest, WithoutAContainerNothingIsWrittenNorAsked)
{
    const QString blocker = TestEnvironment::path(QStringLiteral("blocker"));
    writeFile(blocker, "a file where the data folder should be");
    // A path below a regular file can never be created, so there is no container. This has to be
    // set before the bridge is built, since a start normally writes a snapshot.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + QStringLiteral("/share")));
    bridge();
    WidgetCommand{WidgetCommand::Action::Toggle, std::nullopt, SharedDate::fromDateTime(h.clock.now())}.send();
    h.mixer->setMusicOn(false);
    advance(2s);
    spin(100ms);
    EXPECT_EQ(center.reloads(), 0);
    EXPECT_EQ(bridge().last(), std::nullopt);
}

TEST(WidgetBridgePurge, DeletesTheEarlierLayoutsFilesOnly)
{
    // The part between "widget-sound-" and ".jpg" may be empty. The names kept below are near
    // misses: a ".jpeg" suffix, a further ".bak" and the thumbnail, so both ends of a name must
    // match.
    const QStringList gone{QStringLiteral("widget-sounds.json"), QStringLiteral("widget-sound-a.jpg"),
                           QStringLiteral("widget-sound-.jpg")};
    const QStringList kept{QStringLiteral("widget-thumb.jpg"), QStringLiteral("widget.json"),
                           QStringLiteral("widget-sound-a.jpeg"), QStringLiteral("widget-sounds.json.bak")};
    for (const auto &name : gone + kept)
        writeFile(containerFile(name), "x");
    WidgetBridge::purgeLegacySoundImages();
    auto left = QDir(SharedPaths::container()).entryList(QDir::Files);
    left.sort();
    auto expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(WidgetBridgeTest, APictureMadeForASceneNoLongerWantedIsDropped)
{
    // a large still that takes a while to reduce, then a small one
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("a/lent"))});
    // 24 million pixels against 57,600 for the second still, so the second scene is wanted well
    // before the first picture is ready.
    makePicture(stillOf(QStringLiteral("a/lent")), QSize(6000, 4000), Qt::red);
    {
        QImage small(QSize(320, 180), QImage::Format_RGB32);
        small.fill(Qt::blue);
        QDir().mkpath(QFileInfo(stillOf(QStringLiteral("b/vite"))).absolutePath());
        // No format is given, so the suffix decides and this still is a real JPEG, unlike those
        // from makePicture().
        ASSERT_TRUE(small.save(stillOf(QStringLiteral("b/vite"))));
    }
    QSignalSpy pictures(&bridge(), &WidgetBridge::thumbWritten);
    // the backdrop changes while the first picture is being made
    serveCatalogue({CatalogFixtures::entry(QStringLiteral("b/vite"))});
    engine().weather()->force(Sky{Weather::neige, DayMoment::jour}, std::nullopt, std::nullopt);
    advance(1s);
    // The key may be read only after a picture was announced; before that it can be empty, and the
    // size check in front guards the access.
    ASSERT_TRUE(waitUntil([&] { return pictures.size() >= 1 && !bridge().lastThumbKey()->startsWith(u"a/"); }));
    spin(300ms);
    // One signal in all: the result for the first scene was dropped without being announced.
    EXPECT_EQ(pictures.size(), 1);
    EXPECT_TRUE(bridge().lastThumbKey()->startsWith(QStringLiteral("b/vite#")));
    const QImage shown(containerFile(QStringLiteral("widget-thumb.jpg")));
    EXPECT_EQ(shown.size(), QSize(320, 180));
    // JPEG is lossy, so the blue is only checked to be strong. The red picture would give a value
    // near zero here.
    EXPECT_GT(qBlue(shown.pixel(10, 10)), 200);
}

// Uses the real adapter, so the command reaches the mixer itself. Neither the command nor the
// catalogue entry names a level, and the sound joins at 0.6, the same value the recorded call
// shows.
TEST_F(WidgetBridgeTest, ASoundFromTheWidgetJoinsTheMixAtItsLevel)
{
    auto &m = *h.mixer;
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));
    QSignalSpy performed(&bridge(), &WidgetBridge::commandPerformed);
    WidgetCommand{WidgetCommand::Action::ToggleSound, QStringLiteral("pluie"), SharedDate::fromDateTime(h.clock.now())}.send();
    ASSERT_TRUE(waitUntil([&] { return performed.size() == 1; }));
    const auto levels = m.current().sounds;
    const auto pluie = std::find_if(levels.begin(), levels.end(), [](const SoundLevel &l) { return l.soundID == u"pluie"; });
    ASSERT_NE(pluie, levels.end());
    EXPECT_DOUBLE_EQ(pluie->volume, 0.6);
    EXPECT_TRUE(WidgetSnapshot::load()->activeSounds.contains(
        WidgetSnapshot::Item{QStringLiteral("pluie"), QStringLiteral("Son pluie"), true}));
}
