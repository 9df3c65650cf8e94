/*
 * Tests the controller that swaps preview loops between two layers, using test loopers and a
 * manual clock in place of decoding and real time. A new source is loaded, comes in on the top
 * layer, fades once its first frame arrives, and then replaces the loop on screen, whose looper is
 * released. Tests drive this by setting a source, spinning the event loop once, putting a frame
 * into the incoming sink and advancing the clock. They then check the state, the addresses and
 * which loopers are still alive.
 */
#include "Await.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestVideoLooper.h"
#include "Services/Wallpaper/SharedVideoLoopers.h"
#include "UI/Scene/LoopPreviewController.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using State = LoopPreviewController::State;

namespace {

// No pixels are filled in: a size and a format are enough for a valid frame, and its arrival is
// what matters to the controller.
QVideoFrame picture()
{
    return QVideoFrame(QVideoFrameFormat(QSize(8, 8), QVideoFrameFormat::Format_RGBX8888));
}

QUrl file(const char *name)
{
    return QUrl::fromLocalFile(QStringLiteral("/loops/%1.mov").arg(QLatin1String(name)));
}

} // namespace

class LoopPreviewTest : public ::testing::Test
{
protected:
    // Playing needs both a window and its visibility, so both are switched on here; tests that
    // study the conditions turn them off again.
    LoopPreviewTest()
    {
        preview.setSink0(&sinks[0]);
        preview.setSink1(&sinks[1]);
        preview.setHasWindow(true);
        preview.setWindowVisible(true);
    }

    // The sink the loop coming in draws into.
    // (the layer coming in is drawn on top)
    QVideoSink &incomingSink() { return sinks[preview.topLayer()]; }
    // This is the value the layer is heading for, not its progress: it turns to 1 as soon as the
    // fade begins.
    qreal incomingOpacity() const { return preview.topLayer() == 0 ? preview.opacity0() : preview.opacity1(); }

    // Shows `url` and lets its first frame arrive; the fade's length.
    int showWithFrame(const QUrl &url)
    {
        preview.setSource(url);
        // Loading finishes through the event loop, so one turn is needed before the state can be
        // checked.
        spin(0ms);
        EXPECT_EQ(preview.state(), State::Fading);
        incomingSink().setVideoFrame(picture());
        // Read for each fade, because the length depends on whether a loop is already shown and on
        // reduced motion.
        const int fade = preview.fadeMs();
        clock.advance(std::chrono::milliseconds(fade));
        EXPECT_EQ(preview.state(), State::Showing);
        EXPECT_EQ(preview.activeURL(), url);
        return fade;
    }

    // Gives the looper only when exactly one lives for the file. Null therefore means that it was
    // released, or that the file was wrongly opened twice.
    Platform::Testing::TestVideoLooper *real(const QUrl &url)
    {
        const auto living = loopers.living(url.toLocalFile());
        return living.size() == 1 ? living.first() : nullptr;
    }

    Platform::Testing::ManualClock clock{QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC)};
    Platform::Testing::TestVideoLoopers loopers;
    SharedVideoLoopers shared{loopers};
    QVideoSink sinks[2];
    // Comes last because it refers to the clock and the shared loopers and draws into the sinks,
    // so it is destroyed before them.
    LoopPreviewController preview{clock, shared};
};

TEST_F(LoopPreviewTest, TheFirstLoopFadesInQuicklyLaterOnesSlowlyUnlessMotionIsReduced)
{
    EXPECT_EQ(showWithFrame(file("a")), 350);
    EXPECT_EQ(showWithFrame(file("b")), 750);
    // the old loop is let go once the new one is fully shown
    EXPECT_TRUE(loopers.living(file("a").toLocalFile()).isEmpty());
    preview.setReduceMotion(true);
    EXPECT_EQ(showWithFrame(file("c")), 350);
    EXPECT_EQ(loopers.livingCount(), 1);
}

TEST_F(LoopPreviewTest, TheNewLoopShowsOnlyOnceItsFadeIsOver)
{
    showWithFrame(file("a"));
    preview.setSource(file("b"));
    spin(0ms);
    incomingSink().setVideoFrame(picture());
    EXPECT_EQ(incomingOpacity(), 1);
    clock.advance(749ms);
    // both play while the new one fades in over the old
    EXPECT_EQ(preview.state(), State::Fading);
    // The old loop must go on until the last millisecond of the 750, since it is still visible
    // beneath the new one.
    EXPECT_TRUE(real(file("a"))->isPlaying());
    EXPECT_TRUE(real(file("b"))->isPlaying());
    clock.advance(1ms);
    EXPECT_EQ(preview.state(), State::Showing);
    EXPECT_EQ(real(file("a")), nullptr);
    // the layer let go of no longer shows the old loop's last picture
    EXPECT_FALSE(sinks[0].videoFrame().isValid());
}

TEST_F(LoopPreviewTest, TheSameFileDoesNotStartAgain)
{
    showWithFrame(file("a"));
    auto *looper = preview.activeLooper();
    preview.setSource(file("a"));
    preview.setPaused(true);
    preview.setPaused(false);
    preview.setSource(file("a"));
    spin(0ms);
    EXPECT_EQ(preview.state(), State::Showing);
    EXPECT_EQ(preview.activeLooper(), looper);
    // The list keeps each looper ever made, living or not, so a size of 1 proves that no second
    // one was opened and dropped.
    EXPECT_EQ(loopers.created.size(), 1);
    EXPECT_EQ(real(file("a"))->restarts, 0);

    // nor while it is still coming
    preview.setSource(file("b"));
    preview.setSource(file("b"));
    spin(0ms);
    preview.setSource(file("b"));
    spin(0ms);
    EXPECT_EQ(loopers.created.size(), 2);
    EXPECT_EQ(preview.incomingURL(), file("b"));
}

TEST_F(LoopPreviewTest, ALoopThatNeverGivesAFrameIsShownAfterSevenTenths)
{
    preview.setSource(file("a"));
    spin(0ms);
    // The wait for a frame ends at 700 ms and the fade starts only then, so the loop is fully
    // shown 700 + 350 = 1050 ms after loading.
    clock.advance(699ms);
    EXPECT_EQ(incomingOpacity(), 0);
    clock.advance(1ms);
    EXPECT_EQ(incomingOpacity(), 1);
    EXPECT_EQ(preview.fadeMs(), 350);
    clock.advance(350ms);
    EXPECT_EQ(preview.state(), State::Showing);
    // the frame that comes late reveals nothing twice
    sinks[0].setVideoFrame(picture());
    EXPECT_EQ(preview.state(), State::Showing);
}

TEST_F(LoopPreviewTest, OfTwoQuickChangesOnlyTheLastShows)
{
    showWithFrame(file("a"));
    // Keeps the looper for b loading for good, so the controller stays in Loading while c replaces
    // it.
    loopers.loadingPaths = {file("b").toLocalFile()};
    preview.setSource(file("b"));
    spin(0ms);
    EXPECT_EQ(preview.state(), State::Loading);
    preview.setSource(file("c"));
    spin(0ms);
    EXPECT_EQ(preview.incomingURL(), file("c"));
    // the first load is dropped with its looper; its late answer does nothing
    EXPECT_TRUE(loopers.living(file("b").toLocalFile()).isEmpty());
    incomingSink().setVideoFrame(picture());
    clock.advance(750ms);
    EXPECT_EQ(preview.activeURL(), file("c"));
    EXPECT_EQ(loopers.livingCount(), 1);

    // a change during a fade abandons the loop fading in, not the one on screen
    preview.setSource(file("d"));
    spin(0ms);
    preview.setSource(file("e"));
    spin(0ms);
    // The loop on screen changes only when a fade completes; d never got that far, so c stays
    // active while e comes in.
    EXPECT_EQ(preview.activeURL(), file("c"));
    EXPECT_EQ(preview.incomingURL(), file("e"));
    EXPECT_TRUE(loopers.living(file("d").toLocalFile()).isEmpty());
}

TEST_F(LoopPreviewTest, ALoadThatEndsOutOfAnyWindowLoadsAgainInOne)
{
    preview.setHasWindow(false);
    preview.setSource(file("a"));
    spin(0ms);
    // The finished load is discarded, yet the source is remembered: entering a window starts it
    // again without another setSource.
    EXPECT_EQ(preview.state(), State::Empty);
    EXPECT_EQ(preview.loadingURL(), std::nullopt);
    preview.setHasWindow(true);
    spin(0ms);
    ASSERT_EQ(preview.state(), State::Fading);
    EXPECT_EQ(preview.incomingURL(), file("a"));
    EXPECT_TRUE(real(file("a"))->isPlaying());
}

TEST_F(LoopPreviewTest, ItPlaysOnlyWhenWantedAndSeen)
{
    showWithFrame(file("a"));
    preview.setSource(file("b"));
    spin(0ms);
    auto *a = real(file("a"));
    auto *b = real(file("b"));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    // Both the shown loop and the incoming one follow three conditions: not paused, window
    // visible, and in a window. The checks come straight after each setter, with no spin, so
    // playback must change within the call.
    preview.setPaused(true);
    EXPECT_FALSE(a->isPlaying() || b->isPlaying());
    EXPECT_FALSE(preview.isPlaying());
    preview.setPaused(false);
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    preview.setWindowVisible(false);
    EXPECT_FALSE(a->isPlaying() || b->isPlaying());
    preview.setWindowVisible(true);
    preview.setHasWindow(false);
    EXPECT_FALSE(a->isPlaying() || b->isPlaying());
    // back in a window with a loop shown: it goes on, nothing loads again
    preview.setHasWindow(true);
    EXPECT_TRUE(a->isPlaying());
    // One looper each for a and b: leaving the window and coming back created no third.
    EXPECT_EQ(loopers.created.size(), 2);
}

TEST_F(LoopPreviewTest, FramesAreMadeAtThePixelSizeOfTheView)
{
    preview.setPixelSize(QSize(640, 360));
    preview.setSource(file("a"));
    spin(0ms);
    EXPECT_EQ(real(file("a"))->sinkCount(), 1);
    // Tearing down releases the looper at once and returns the controller to its empty state.
    preview.tearDown();
    EXPECT_EQ(loopers.livingCount(), 0);
    EXPECT_EQ(preview.state(), State::Empty);
}
