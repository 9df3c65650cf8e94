/*
 * Exercises the two still-picture windows of the desktop wallpaper, an overlay and a crossfade
 * window, and the pixel budget that limits decoding. Each window is opened through a shared
 * TestDesktopWindows, so the tests cast what they get back to TestDesktopWindow and read the kind,
 * geometry and decoded image from it. Time comes from a ManualClock: a fade moves on only when a
 * test advances it. Pictures are written to the test environment's folder first, because the
 * windows load them by path.
 */
#include "Services/Wallpaper/DesktopArtworkOverlayWindow.h"
#include "Services/Wallpaper/DesktopCrossfadeWindow.h"
#include "Services/Wallpaper/DesktopStillImage.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestDesktopWindows.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::Testing::TestDesktopWindow;

namespace {

Platform::DisplayInfo display(const QRect &geometry, qreal scale)
{
    Platform::DisplayInfo d;
    d.name = QStringLiteral("DP-1");
    d.geometry = geometry;
    d.devicePixelRatio = scale;
    return d;
}

// QImage::save picks the format from the suffix of the name. A second call with the same name
// overwrites the first file.
QString picture(const char *name, QSize size)
{
    const QString path = TestEnvironment::path(QString::fromLatin1(name));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path);
    return path;
}

// The file exists and can be opened, so a failure has to come from decoding it and not from a
// missing path.
QString notAPicture()
{
    const QString path = TestEnvironment::path(QStringLiteral("broken.jpg"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("\xff\xd8 not really");
    return path;
}

class DesktopStillWindowsTest : public ::testing::Test
{
protected:
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC)};
    Platform::Testing::TestDesktopWindows windows;
    Platform::Testing::TestMotionPreference motion;
    // 1280 at scale 1.0 is under the minimum, so the budget for this screen is 2560.
    const Platform::DisplayInfo screen = display({0, 0, 1280, 800}, 1.0);
};

} // namespace

TEST(DesktopStillImage, TheBudgetIsTheLongestSideInPixelsAndAtLeast2560)
{
    EXPECT_EQ(DesktopStillImage::pixelBudget({1512, 982}, 2.0), 3024);
    EXPECT_EQ(DesktopStillImage::pixelBudget({1280, 800}, 1.0), 2560);
    // On a portrait display the height counts: 1920 × 1.5 = 2880, where the width would give only
    // 1620.
    EXPECT_EQ(DesktopStillImage::pixelBudget({1080, 1920}, 1.5), 2880);
    EXPECT_EQ(DesktopStillImage::pixelBudget({1366, 768}, 1.25), 2560) << "1707.5 is under the minimum";
    EXPECT_EQ(DesktopStillImage::pixelBudget({2049, 1000}, 1.25), 2561) << "2561.25 truncated";
}

TEST_F(DesktopStillWindowsTest, TheOverlayIsDecodedAtTheBudgetAndStaysBlackForAnUnreadablePicture)
{
    DesktopArtworkOverlayWindow overlay(windows, screen, picture("large.png", {5120, 2880}));
    auto *window = static_cast<TestDesktopWindow *>(overlay.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->kind, Platform::DesktopWindow::Kind::Overlay);
    EXPECT_TRUE(window->overIcons());
    EXPECT_EQ(window->geometry(), screen.geometry);
    // The longest side goes from 5120 to 2560, a factor of 0.5, and 2880 follows to 1440. The
    // picture keeps its own 16:9 shape although the screen is 16:10.
    EXPECT_EQ(window->image.size(), QSize(2560, 1440));

    DesktopArtworkOverlayWindow small(windows, screen, picture("small.png", {800, 600}));
    EXPECT_EQ(static_cast<TestDesktopWindow *>(small.window())->image.size(), QSize(800, 600)) << "never enlarged";

    DesktopArtworkOverlayWindow broken(windows, screen, notAPicture());
    ASSERT_TRUE(broken.window()) << "shown all the same";
    EXPECT_TRUE(static_cast<TestDesktopWindow *>(broken.window())->image.isNull());
    broken.tearDown();
    EXPECT_FALSE(broken.window());
    // The overlay and the small one are still open, and tearDown() closed the third.
    EXPECT_EQ(windows.openCount(), 2);
}

TEST_F(DesktopStillWindowsTest, NoCrossfadeWindowWithReducedMotionOrWithoutAReadablePicture)
{
    const QString previous = picture("before.png", {640, 400});
    EXPECT_FALSE(DesktopCrossfadeWindow::create(windows, motion, clock, screen, TestEnvironment::path("gone.png"), false));
    EXPECT_FALSE(DesktopCrossfadeWindow::create(windows, motion, clock, screen, notAPicture(), false));
    motion.setReduceMotion(true);
    EXPECT_FALSE(DesktopCrossfadeWindow::create(windows, motion, clock, screen, previous, false));
    // The refusals come before a window is requested, so none was opened and closed again.
    EXPECT_EQ(windows.created, 0);
    // Motion is allowed again so that the missing desktop windows are the sole cause of the next
    // refusal.
    motion.setReduceMotion(false);
    windows.available = false;
    EXPECT_FALSE(DesktopCrossfadeWindow::create(windows, motion, clock, screen, previous, false));
}

TEST_F(DesktopStillWindowsTest, TheCrossfadeWindowFadesOutThenCloses)
{
    // The last argument puts the window over the icons, as overIcons() confirms below.
    auto fade = DesktopCrossfadeWindow::create(windows, motion, clock, screen, picture("before.png", {640, 400}), true);
    ASSERT_TRUE(fade);
    auto *window = static_cast<TestDesktopWindow *>(fade->window());
    EXPECT_EQ(window->kind, Platform::DesktopWindow::Kind::Crossfade);
    EXPECT_TRUE(window->overIcons());
    EXPECT_FALSE(window->image.isNull());
    // The spy has to be connected before the fade starts, or it could miss the signal.
    QSignalSpy closed(fade.get(), &DesktopCrossfadeWindow::closed);
    fade->fadeOutAndClose(1200ms);
    EXPECT_EQ(window->fadeOutDuration, 1200ms);
    clock.advance(1199ms);
    EXPECT_TRUE(fade->isOpen());
    clock.advance(1ms);
    EXPECT_FALSE(fade->isOpen());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(windows.openCount(), 0);

    // released before its fade ends: nothing more happens
    auto early = DesktopCrossfadeWindow::create(windows, motion, clock, screen, picture("b.png", {64, 40}), false);
    early->fadeOutAndClose(1200ms);
    // Destroying the owner closes the window with its fade still pending. Advancing 2 s then
    // passes the 1200 ms mark, where a leftover timer would fire.
    early.reset();
    clock.advance(2s);
    EXPECT_EQ(windows.openCount(), 0);
}
