/*
 * Drives the desktop video service against test doubles for displays, windows, loopers, power,
 * sleep and time. A test assigns files to displays with play(); the service opens one window per
 * display and one channel per file, and each channel feeds its looper to the windows showing that
 * file. The tests then change a double, move the manual clock and read the result from the
 * recorded windows and loopers. Changes that need time, such as crossfades, rebuilds, the poll and
 * display reconciliation, happen only through advance(), while settle() delivers posted Qt events
 * without moving the clock.
 */
#include "Services/Wallpaper/DesktopVideoService.h"

#include "Foundation/Defaults.h"
#include "Platform/Facility.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestDesktopWindows.h"
#include "Platform/Testing/TestDisplaySleep.h"
#include "Platform/Testing/TestDisplays.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Platform/Testing/TestPowerSource.h"
#include "Platform/Testing/TestSleepMonitor.h"
#include "Platform/Testing/TestVideoLooper.h"
#include "Services/Wallpaper/DesktopVideoWindow.h"
#include "Services/Wallpaper/VideoChannel.h"
#include "TestEnvironment.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::DisplayInfo;
using Platform::Testing::TestDesktopWindow;

namespace {

// Name and uuid hold the same string, so one constant serves as the display's identity and as the
// key in play().
DisplayInfo display(const QString &uuid, const QRect &geometry, qreal scale = 1.0)
{
    DisplayInfo d;
    d.name = uuid;
    d.uuid = uuid;
    d.geometry = geometry;
    d.devicePixelRatio = scale;
    return d;
}

const QString kLeft = QStringLiteral("11111111-1111-5111-8111-111111111111");
const QString kRight = QStringLiteral("22222222-2222-5222-8222-222222222222");
const QRect kLeftFrame(0, 0, 1920, 1080);
// Starts at x = 1920, where the left frame ends. The two frames differ, which lets windowAt() tell
// the windows apart.
const QRect kRightFrame(1920, 0, 2560, 1440);

class DesktopVideoServiceTest : public ::testing::Test
{
protected:
    // The files only have to exist, since the test loopers stand in for decoding. Names not listed
    // here, such as absent.mov, act as missing files.
    DesktopVideoServiceTest()
    {
        displays.setDisplays({display(kLeft, kLeftFrame), display(kRight, kRightFrame)});
        for (const char *name : {"aube.mov", "neige.mov", "pluie.mov"}) {
            QFile file(TestEnvironment::path(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            file.write("loop");
        }
    }

    QUrl loop(const char *name) const { return QUrl::fromLocalFile(TestEnvironment::path(QString::fromLatin1(name))); }

    // Built on first use, so a test can prepare stored defaults or failing paths before the
    // service reads them. Later calls return the same instance.
    DesktopVideoService &service()
    {
        if (!m_service)
            m_service = std::make_unique<DesktopVideoService>(
                DesktopVideoService::Facilities{displays, windows, loopers, motion, power, displaySleep, sleep}, defaults,
                clock);
        return *m_service;
    }

    void settle() { QCoreApplication::processEvents(); }
    // The clock moves first, so events posted by timers that fall due are delivered before the
    // test looks.
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }

    // Gives null when no window has this frame and also when several do, so an unwanted duplicate
    // fails the test too. After a frame changes, tests keep the pointer they already hold.
    TestDesktopWindow *windowAt(const QRect &frame) const
    {
        const auto found = windows.at(frame);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Looks only among loopers still alive, by local path. Two loopers for one file would give
    // null, which is how a broken sharing rule shows up.
    Platform::Testing::TestVideoLooper *looperOf(const QUrl &url) const
    {
        const auto found = loopers.living(url.toLocalFile());
        return found.size() == 1 ? found.first() : nullptr;
    }

    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC)};
    // Each installed facility is declared right after the double it points to. Members are
    // destroyed in reverse order, so the registration ends before the double does.
    Platform::ScopedFacility<Platform::Clock> clockInstalled{&clock};
    Platform::Testing::TestPowerSource power;
    Platform::ScopedFacility<Platform::PowerSource> powerInstalled{&power};
    Platform::Testing::TestDisplays displays;
    Platform::ScopedFacility<Platform::Displays> displaysInstalled{&displays};
    Platform::Testing::TestDesktopWindows windows;
    Platform::Testing::TestVideoLoopers loopers;
    Platform::Testing::TestMotionPreference motion;
    Platform::Testing::TestDisplaySleep displaySleep;
    Platform::Testing::TestSleepMonitor sleep;
    Defaults defaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};

private:
    // Declared last and so destroyed first, while the doubles and the defaults it was built with
    // are still alive.
    std::unique_ptr<DesktopVideoService> m_service;
};

} // namespace

TEST_F(DesktopVideoServiceTest, DisplaysShowingOneFileShareOneChannelAndAChangeCrossfades)
{
    auto &video = service();
    // Both displays name the same file, so they share a channel; its looper ends up with two
    // sinks, one for each window.
    video.play({{kLeft, loop("aube.mov")}, {kRight, loop("aube.mov")}});
    settle();
    EXPECT_EQ(video.channelCount(), 1);
    EXPECT_EQ(loopers.created.size(), 1) << "one decoder for both displays";
    auto *left = windowAt(kLeftFrame);
    auto *right = windowAt(kRightFrame);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->kind, Platform::DesktopWindow::Kind::Video);
    EXPECT_EQ(looperOf(loop("aube.mov"))->sinkCount(), 2);
    EXPECT_TRUE(looperOf(loop("aube.mov"))->isPlaying());
    EXPECT_TRUE(video.isPlaying());
    EXPECT_TRUE(video.hasActiveWindow(kLeft));

    // the right display changes loop
    video.play({{kLeft, loop("aube.mov")}, {kRight, loop("neige.mov")}});
    settle();
    EXPECT_EQ(video.channelCount(), 2);
    ASSERT_EQ(right->layers.size(), 2) << "the new loop fades in over the old";
    EXPECT_EQ(right->layers.last().lastFade, 1200ms);
    // Layers are stacked from the oldest to the newest, so last() is the loop coming in and
    // first() the one being covered.
    EXPECT_EQ(right->layers.last().looper, looperOf(loop("neige.mov")));
    EXPECT_EQ(windows.created, 2) << "the window stays";
    advance(1199ms);
    EXPECT_EQ(right->layers.size(), 2);
    advance(1ms);
    EXPECT_EQ(right->loopers(), QList<Platform::VideoLooper *>{looperOf(loop("neige.mov"))});
    EXPECT_TRUE(video.channel(loop("aube.mov"))) << "the left display still shows it";

    // the last display showing a file leaves it: its channel lasts as long as the crossfade
    video.play({{kLeft, loop("pluie.mov")}, {kRight, loop("neige.mov")}});
    settle();
    EXPECT_TRUE(video.channel(loop("aube.mov")));
    // With the fade over, the outgoing layer goes and the channel has no window or assignment left
    // to serve. That leaves the channels for pluie.mov and neige.mov, and their two loopers.
    advance(1200ms);
    EXPECT_FALSE(video.channel(loop("aube.mov")));
    EXPECT_EQ(video.channelCount(), 2);
    EXPECT_EQ(loopers.livingCount(), 2);
}

TEST_F(DesktopVideoServiceTest, ReassigningTheSameFileOnlyCorrectsTheFrame)
{
    auto &video = service();
    video.play({{kLeft, loop("aube.mov")}});
    auto *left = windowAt(kLeftFrame);
    ASSERT_TRUE(left);
    const QRect moved(0, 0, 1280, 800);
    displays.setDisplays({display(kLeft, moved), display(kRight, kRightFrame)});
    // play() corrects the frame at once. The clock does not move in this test, so the delayed
    // reconciliation that follows a display change cannot have done it.
    video.play({{kLeft, loop("aube.mov")}});
    EXPECT_EQ(left->layers.size(), 1) << "no crossfade, no new layer";
    EXPECT_EQ(left->geometry(), moved);
    EXPECT_EQ(windows.created, 1);
    EXPECT_EQ(loopers.created.size(), 1);
}

TEST_F(DesktopVideoServiceTest, ReducedMotionSwapsAtOnceAndAFadeWaitsForTheFirstFrameAtMost900Ms)
{
    auto &video = service();
    video.play({{kLeft, loop("aube.mov")}});
    auto *left = windowAt(kLeftFrame);
    motion.setReduceMotion(true);
    video.play({{kLeft, loop("neige.mov")}});
    settle();
    // The clock has not moved: with reduced motion there is no overlap, so the old layer and its
    // channel go immediately.
    EXPECT_EQ(left->loopers(), QList<Platform::VideoLooper *>{looperOf(loop("neige.mov"))});
    EXPECT_FALSE(video.channel(loop("aube.mov")));

    // loops without their first frame yet: the fade starts with it, or after 0.9 s
    motion.setReduceMotion(false);
    // Listed paths produce loopers that stay without a first frame until a test sets their status
    // to Ready.
    loopers.loadingPaths = {loop("pluie.mov").toLocalFile(), loop("aube.mov").toLocalFile()};
    video.play({{kLeft, loop("pluie.mov")}});
    ASSERT_EQ(left->layers.size(), 2);
    advance(500ms);
    // -1 ms is what a layer holds while its fade has not started. At 500 ms the 900 ms limit is
    // not reached yet, so the layer is still waiting.
    EXPECT_EQ(left->layers.last().lastFade, -1ms) << "not before its first frame";
    looperOf(loop("pluie.mov"))->setStatus(Platform::VideoLooper::Status::Ready);
    settle();
    EXPECT_EQ(left->layers.last().lastFade, 1200ms);
    // Lets this fade finish, so that the next step starts from a single layer.
    advance(1200ms);

    video.play({{kLeft, loop("aube.mov")}});
    advance(899ms);
    EXPECT_EQ(left->layers.last().lastFade, -1ms);
    advance(1ms);
    EXPECT_EQ(left->layers.last().lastFade, 1200ms) << "a loop that never gets ready fades in anyway";

    // a new crossfade while one is under way drops the unfinished layer
    video.play({{kLeft, loop("neige.mov")}});
    // At this point aube.mov had just begun to fade in over pluie.mov. Its layer is dropped and
    // neige.mov takes its place, which makes two layers and not three; pluie.mov stays underneath
    // until the new fade ends.
    EXPECT_EQ(left->layers.size(), 2);
    EXPECT_EQ(left->loopers().first(), looperOf(loop("pluie.mov")));
    advance(1200ms);
    EXPECT_EQ(left->loopers(), QList<Platform::VideoLooper *>{looperOf(loop("neige.mov"))});
    EXPECT_EQ(video.channelCount(), 1);
}

TEST_F(DesktopVideoServiceTest, ALoopThatFailsIsRebuiltAfterHalfASecondThenLessOftenThenLeft)
{
    // Set before play() creates the looper, so it fails from the start.
    loopers.failingPaths = {loop("aube.mov").toLocalFile()};
    auto &video = service();
    video.play({{kLeft, loop("aube.mov")}});
    settle();
    auto *looper = looperOf(loop("aube.mov"));
    ASSERT_TRUE(looper);
    EXPECT_FALSE(video.isPlaying());
    advance(499ms);
    EXPECT_EQ(looper->restarts, 0);
    advance(1ms);
    EXPECT_EQ(looper->restarts, 1);
    advance(999ms);
    EXPECT_EQ(looper->restarts, 1);
    // The first rebuild came at 500 ms, and this one comes 1000 ms after it.
    advance(1ms);
    EXPECT_EQ(looper->restarts, 2) << "the second rebuild waits twice as long";
    // Twenty minutes in steps of one minute, enough for the growing delays to run out. The count
    // then stops at the limit.
    for (int i = 0; i < 20; ++i)
        advance(60s);
    EXPECT_EQ(looper->restarts, VideoChannel::kMaxRecoveries) << "a file that always fails is left alone";
    EXPECT_EQ(looperOf(loop("aube.mov")), looper) << "rebuilt in place, the window keeps its layer";

    // a new request for the file tries again, and a looper that comes back plays
    looper->failEveryTime = false;
    // The file is already assigned and its attempts are used up, yet asking again starts a rebuild
    // without any wait on the clock.
    video.play({{kLeft, loop("aube.mov")}});
    settle();
    EXPECT_EQ(looper->status(), Platform::VideoLooper::Status::Ready);
    EXPECT_TRUE(video.isPlaying());
}

TEST_F(DesktopVideoServiceTest, MissingFilesUnknownDisplaysAndASessionWithoutDesktopWindowsGetNoWindow)
{
    auto &video = service();
    // One entry has a known display but no file, the other a file but no such display. Neither
    // leaves a channel behind.
    video.play({{kLeft, loop("absent.mov")}, {QStringLiteral("screen-9"), loop("aube.mov")}});
    EXPECT_EQ(windows.openCount(), 0);
    EXPECT_FALSE(video.hasActiveWindow(kLeft));
    EXPECT_EQ(video.channelCount(), 0);

    video.play({{kLeft, loop("aube.mov")}});
    EXPECT_TRUE(video.hasActiveWindow(kLeft));
    QFile::remove(loop("aube.mov").toLocalFile());
    // Whether a file exists is checked at each request, so a file deleted since the last one is
    // noticed here.
    video.play({{kLeft, loop("aube.mov")}, {kRight, loop("neige.mov")}});
    EXPECT_FALSE(video.hasActiveWindow(kLeft)) << "a file gone from disk loses its window";
    EXPECT_TRUE(video.channel(loop("aube.mov"))) << "while still assigned, its channel stays";

    // An empty assignment clears everything at once: windows, channels and loopers.
    video.play({});
    EXPECT_EQ(windows.openCount(), 0);
    EXPECT_EQ(video.channelCount(), 0);
    EXPECT_EQ(loopers.livingCount(), 0);

    // The service already exists at this point, so availability is asked when needed and not
    // remembered from construction.
    windows.available = false;
    EXPECT_FALSE(video.isAvailable());
    video.play({{kRight, loop("neige.mov")}});
    EXPECT_FALSE(video.hasActiveWindow(kRight));
}

TEST_F(DesktopVideoServiceTest, TheFirstPauseRuleThatHoldsGivesTheReason)
{
    using T = Platform::ThermalState;
    // One row per case. An empty percentage means the charge is unknown and never counts as low;
    // an empty reason means the video may play.
    struct Case
    {
        const char *name;
        bool asleep, lowPower, onBattery;
        std::optional<int> percent;
        bool pauseOnBattery;
        T thermal;
        std::optional<QString> reason;
    };
    const auto asleep = QStringLiteral("écran en veille");
    const auto battery = QStringLiteral("batterie faible");
    // The rows pin the order of the rules: sleep, low power, battery, heat. "low power" is also
    // critically hot and still reports low power, and 3 % on battery wins over critical heat. The
    // battery limit includes 20 and leaves out 21.
    const Case cases[] = {
        {"asleep and low power", true, true, false, {}, true, T::Nominal, asleep},
        {"low power", false, true, false, {}, true, T::Critical, QStringLiteral("mode Économie d'énergie")},
        {"20 % on battery", false, false, true, 20, true, T::Nominal, battery},
        {"21 % on battery", false, false, true, 21, true, T::Nominal, std::nullopt},
        {"5 % with the setting off", false, false, true, 5, false, T::Nominal, std::nullopt},
        {"5 % on mains", false, false, false, 5, true, T::Nominal, std::nullopt},
        {"no percentage", false, false, true, std::nullopt, true, T::Nominal, std::nullopt},
        {"fair", false, false, false, {}, true, T::Fair, std::nullopt},
        {"serious", false, false, false, {}, true, T::Serious, QStringLiteral("ordinateur trop chaud")},
        {"critical, battery first", false, false, true, 3, true, T::Critical, battery},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rule is a static function of its arguments, so the table needs no service and no
        // signals.
        EXPECT_EQ(DesktopVideoService::pauseReason(c.asleep, c.lowPower, c.onBattery, c.percent, c.pauseOnBattery,
                                                   c.thermal),
                  c.reason);
    }
}

TEST_F(DesktopVideoServiceTest, PauseRulesFollowTheSystemsSignalsAndThePoll)
{
    auto &video = service();
    video.play({{kLeft, loop("aube.mov")}});
    auto *looper = looperOf(loop("aube.mov"));
    ASSERT_TRUE(looper && looper->isPlaying());

    displaySleep.setAsleep(true);
    // Two reasons hold from here on. Sleep is reported first, and low power shows once the display
    // wakes.
    power.setLowPowerMode(true);
    EXPECT_EQ(video.pauseReason(), QStringLiteral("écran en veille"));
    EXPECT_FALSE(looper->isPlaying());
    EXPECT_FALSE(video.isPlaying());
    auto *left = windowAt(kLeftFrame);
    const int raises = left->raises;
    displaySleep.setAsleep(false);
    EXPECT_EQ(video.pauseReason(), QStringLiteral("mode Économie d'énergie"));
    EXPECT_GT(left->raises, raises) << "on wake the windows are put back in their place";
    const int afterWake = left->raises;
    Q_EMIT windows.workspaceChanged();
    EXPECT_EQ(left->raises, afterWake + 1) << "and on a change of workspace";
    power.setLowPowerMode(false);
    EXPECT_EQ(video.pauseReason(), std::nullopt);
    EXPECT_TRUE(looper->isPlaying());

    // monitors powered down give no notice: asked at the poll and at each trigger
    int checks = displaySleep.checks;
    advance(30s);
    EXPECT_EQ(displaySleep.checks, checks + 1) << "the poll";
    checks = displaySleep.checks;
    // Fair is no reason to pause, but the signal still makes the service evaluate its rules, and
    // that includes asking about display sleep.
    power.setThermalState(Platform::ThermalState::Fair);
    EXPECT_EQ(displaySleep.checks, checks + 1) << "a trigger";

    // the battery is read again at each 30 s poll
    power.setReading({true, {{false, false, 20}}});
    advance(30s);
    EXPECT_EQ(video.pauseReason(), QStringLiteral("batterie faible"));
    video.setPauseOnBattery(false);
    EXPECT_EQ(video.pauseReason(), std::nullopt);
    EXPECT_TRUE(looper->isPlaying());
    video.setPauseOnBattery(true);
    power.setReading({true, {{false, false, 21}}});
    advance(30s);
    EXPECT_EQ(video.pauseReason(), std::nullopt);

    power.setThermalState(Platform::ThermalState::Serious);
    EXPECT_EQ(video.pauseReason(), QStringLiteral("ordinateur trop chaud"));
    power.setThermalState(Platform::ThermalState::Fair);
    EXPECT_EQ(video.pauseReason(), std::nullopt);

    // after stop, nothing plays and no reason is set, poll or not
    power.setLowPowerMode(true);
    video.stop();
    EXPECT_EQ(video.pauseReason(), std::nullopt);
    power.setLowPowerMode(false);
    power.setLowPowerMode(true);
    advance(30s);
    EXPECT_EQ(video.pauseReason(), std::nullopt);
    EXPECT_FALSE(video.isPlaying());
}

TEST_F(DesktopVideoServiceTest, AChannelPlaysWhileOneOfItsWindowsCanBeSeen)
{
    auto &video = service();
    video.play({{kLeft, loop("aube.mov")}, {kRight, loop("aube.mov")}});
    auto *looper = looperOf(loop("aube.mov"));
    auto *left = windowAt(kLeftFrame);
    auto *right = windowAt(kRightFrame);
    QSignalSpy reasons(&video, &DesktopVideoService::pauseReasonChanged);
    // Visibility is judged per channel: the looper pauses only when both of its windows are
    // hidden, and one coming back is enough to resume it.
    left->setVisible(false);
    EXPECT_TRUE(looper->isPlaying()) << "the right window still shows it";
    right->setVisible(false);
    EXPECT_FALSE(looper->isPlaying());
    EXPECT_FALSE(video.isPlaying());
    EXPECT_EQ(video.pauseReason(), std::nullopt) << "covered is no reason to tell";
    EXPECT_EQ(reasons.count(), 0);
    right->setVisible(true);
    EXPECT_TRUE(looper->isPlaying());
    EXPECT_TRUE(video.isPlaying());
}

TEST_F(DesktopVideoServiceTest, TheBatterySettingIsStoredAndReportedEvenWhenUnchanged)
{
    // Stored before service() is first called, so the service meets the unusable value when it
    // starts.
    defaults.set(QStringLiteral("pauseOnBattery"), QStringLiteral("oui"));
    auto &video = service();
    EXPECT_TRUE(video.pauseOnBattery()) << "a stored value that is no Boolean reads as true";
    int runs = 0;
    video.onSettingsChange = [&] { ++runs; };
    // The value equals the current one, yet it is written, replacing the string with a real
    // Boolean, and the callback runs.
    video.setPauseOnBattery(true);
    EXPECT_EQ(defaults.boolean(QStringLiteral("pauseOnBattery")), true);
    EXPECT_EQ(runs, 1);
    video.setPauseOnBattery(false);
    EXPECT_EQ(defaults.boolean(QStringLiteral("pauseOnBattery")), false);
    EXPECT_EQ(runs, 2);
}

TEST_F(DesktopVideoServiceTest, DisplayChangesAreReconciledOnce250MsAfterTheLastWithoutAnimation)
{
    auto &video = service();
    video.play({{kLeft, loop("aube.mov")}, {kRight, loop("neige.mov")}});
    auto *left = windowAt(kLeftFrame);
    const int raises = left->raises;
    // The changes come at 0, 100 and 200 ms and the loop ends at 300 ms. Each change restarts the
    // 250 ms wait, so reconciliation is due at 450 ms: 149 ms more gives 449, still the old frame,
    // and one more ms applies only the last width.
    for (int width : {1600, 1440, 1280}) {
        displays.setDisplays({display(kLeft, {0, 0, width, 800}), display(kRight, kRightFrame)});
        advance(100ms);
    }
    advance(149ms);
    EXPECT_EQ(left->geometry(), kLeftFrame);
    advance(1ms);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 1280, 800));
    EXPECT_EQ(left->geometryChanges, 1) << "one reconciliation";
    EXPECT_EQ(left->raises, raises + 1);

    // a notification without a change of the displays' signature
    displays.setDisplays(displays.displays());
    advance(1s);
    EXPECT_EQ(left->raises, raises + 1);

    // the right display is unplugged: its window goes, at once and without a fade
    displays.setDisplays({display(kLeft, {0, 0, 1280, 800})});
    advance(250ms);
    EXPECT_FALSE(video.hasActiveWindow(kRight));
    EXPECT_EQ(windows.openCount(), 1);
    // Unplugging removes the window but not the assignment, and the kept channel lets the display
    // resume when it returns.
    EXPECT_TRUE(video.channel(loop("neige.mov"))) << "still assigned";

    // a display that comes back gets its window again
    displays.setDisplays({display(kLeft, {0, 0, 1280, 800}), display(kRight, kRightFrame)});
    advance(250ms);
    auto *right = windowAt(kRightFrame);
    ASSERT_TRUE(right);
    // A single layer: the returning window shows its loop directly instead of fading it in.
    EXPECT_EQ(right->layers.size(), 1);

    // with nothing assigned a change does nothing
    video.stop();
    displays.setDisplays({display(kLeft, kLeftFrame)});
    advance(1s);
    EXPECT_EQ(windows.openCount(), 0);
}

TEST_F(DesktopVideoServiceTest, OverTheIconsMovesEveryWindow)
{
    auto &video = service();
    video.play({{kLeft, loop("aube.mov")}});
    auto *left = windowAt(kLeftFrame);
    EXPECT_FALSE(left->overIcons());
    video.setOverDesktopIcons(true);
    EXPECT_TRUE(left->overIcons());
    // The choice is kept by the service, so a window opened later starts over the icons too.
    video.play({{kLeft, loop("aube.mov")}, {kRight, loop("aube.mov")}});
    EXPECT_TRUE(windowAt(kRightFrame)->overIcons());
}

TEST(DesktopVideoServiceSignature, ChangesWithPlaceSizeAndScaleOnly)
{
    const auto base = DesktopVideoService::signature({display(kLeft, kLeftFrame), display(kRight, kRightFrame)});
    // Built from new objects with equal values, so the comparison is by content.
    EXPECT_EQ(DesktopVideoService::signature({display(kLeft, kLeftFrame), display(kRight, kRightFrame)}), base);
    EXPECT_NE(DesktopVideoService::signature({display(kLeft, {1, 0, 1920, 1080}), display(kRight, kRightFrame)}), base);
    EXPECT_NE(DesktopVideoService::signature({display(kLeft, kLeftFrame, 2.0), display(kRight, kRightFrame)}), base);
    // The same two displays in the other order count as a change, since order is part of the
    // signature.
    EXPECT_NE(DesktopVideoService::signature({display(kRight, kRightFrame), display(kLeft, kLeftFrame)}), base);
    EXPECT_NE(DesktopVideoService::signature({display(kLeft, kLeftFrame)}), base);
}
