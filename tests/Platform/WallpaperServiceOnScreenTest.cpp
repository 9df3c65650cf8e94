/*
 * Follows one still picture from a local HTTP server to the X root window and off again. Sample
 * content is written, served and loaded as a catalogue, then a piece from it is applied to the
 * left of two monitors. The displays and the picture setter are the real Linux ones, while
 * windows, video, power, motion and sleep are test doubles. What counts is the colour in the
 * middle of the left monitor, along with the states saved in the defaults.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Foundation/Defaults.h"
#include "Linux/LibheifWriter.h"
#include "Linux/LinuxDisplays.h"
#include "Linux/X11RootDesktopPictures.h"
#include "Platform/Facility.h"
#include "Platform/Testing/TestDesktopWindows.h"
#include "Platform/Testing/TestDisplaySleep.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Platform/Testing/TestPowerSource.h"
#include "Platform/Testing/TestSleepMonitor.h"
#include "Platform/Testing/TestVideoLooper.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "RandrMonitors.h"
#include "RootWindow.h"
#include "SampleContent.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "QtPrinters.h"

#include <QImageReader>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The colour in the middle of a picture, which filling a display keeps in its middle.
QColor middleOf(const QString &path)
{
    // An unreadable file gives an invalid colour, which the test checks for, so it cannot pass as
    // black.
    const QImage image(path);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(WallpaperServiceOnScreen, ASampleScenePosedFromTheServerIsOnTheRootWindowUntilItIsRemoved)
{
    RandrMonitors randr;
    RootWindow root;
    // Two monitors of 1920×1080 side by side: the pixel (960, 540) read below is the middle of the
    // left one.
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
    ASSERT_TRUE(RandrMonitors::waitForScreens([] { return RandrMonitors::screenNames().size() == 2; }));

    const auto content = TestEnvironment::path(QStringLiteral("content"));
    const auto failure = writeSampleContent(content);
    // The message is evaluated only when the check fails, which is just when there is a text to
    // dereference.
    ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
    LoopbackHttpServer server;
    server.serveFolder(content);
    ASSERT_TRUE(server.start());
    Defaults &defaults = Defaults::standard();
    // The address has to be in the defaults before the catalogue is built and loaded from it.
    defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    Catalog catalog(defaults);
    await(catalog.load());
    ASSERT_EQ(catalog.lastError(), std::nullopt);
    // Neither living nor part of a series, so the picture to expect is the piece's one still.
    const auto found = std::find_if(catalog.pieces().cbegin(), catalog.pieces().cend(),
                                    [](const Piece &p) { return !p.isLiving() && !p.hasSeries(); });
    ASSERT_NE(found, catalog.pieces().cend());
    const Piece piece = *found;

    LinuxDisplays displays;
    // Declared after the displays it points to, so it is undone before they are destroyed.
    const ScopedFacility<Displays> displaysInstalled(&displays);
    X11RootDesktopPictures pictures;
    Testing::TestDesktopWindows windows;
    Testing::TestVideoLoopers loopers;
    Testing::TestMotionPreference motion;
    Testing::TestPowerSource power;
    Testing::TestDisplaySleep displaySleep;
    Testing::TestSleepMonitor sleep;
    LibheifWriter heic;
    const auto connected = displays.displays();
    ASSERT_EQ(connected.size(), 2);
    const auto left = connected.at(0);

    // the user's own picture before the scene
    const auto own = QUrl::fromLocalFile(
        TestPictures::save(TestPictures::solid(Qt::red, {320, 180}), TestEnvironment::path(QStringLiteral("mine.png"))));
    ASSERT_TRUE(await(pictures.setPicture(own, left)).shown);
    // Confirms the starting point: without red on the screen now, finding red after the removal
    // would prove nothing.
    ASSERT_TRUE(TestPictures::near(root.pixel(960, 540), Qt::red));

    {
        // The inner block ends the service while the doubles it was given, the catalogue and the
        // root window still exist.
        WallpaperService engine({displays, pictures, windows, loopers, motion, power, displaySleep, sleep, nullptr, heic},
                                defaults, Clock::system(), catalog, nullptr, nullptr, nullptr);
        ASSERT_TRUE(await(engine.apply(piece, {left}, &catalog.downloader(), true)))
            << qPrintable(engine.notice() ? engine.notice()->text : QString());
        const auto leftID = WallpaperService::id(left);
        const auto posed = engine.states().value(leftID);
        EXPECT_EQ(posed.pieceID, piece.id);
        EXPECT_EQ(posed.url, piece.still);
        const auto expected = middleOf(piece.still.toLocalFile());
        ASSERT_TRUE(expected.isValid());
        // Were the scene reddish, the pixel check below would pass even if nothing had been drawn.
        ASSERT_FALSE(TestPictures::near(expected, Qt::red)) << "the scene must not look like the earlier picture";
        EXPECT_TRUE(TestPictures::near(root.pixel(960, 540), expected))
            << qPrintable(root.pixel(960, 540).name()) << " " << qPrintable(expected.name());
        // The saved table holds the left display alone: the right one was not asked for and must
        // have no entry.
        EXPECT_EQ(ScreenState::decode(defaults.data(QStringLiteral("appliedStates")).value_or("?")),
                  (QHash<QString, ScreenState>{{leftID, posed}}));
        EXPECT_EQ(defaults.string(QStringLiteral("currentPiece")), piece.id);

        // Removal has to bring back the user's red picture, not just take the scene away, and must
        // empty the saved table.
        await(engine.remove());
        EXPECT_TRUE(TestPictures::near(root.pixel(960, 540), Qt::red)) << qPrintable(root.pixel(960, 540).name());
        EXPECT_EQ(engine.notice()->text, QStringLiteral("Fond retiré : chaque écran a retrouvé son image d'avant."));
        EXPECT_EQ(ScreenState::decode(defaults.data(QStringLiteral("appliedStates")).value_or("?")),
                  (QHash<QString, ScreenState>{}));
    }
    root.clear();
}
