/*
 * Tests desktop pictures drawn on the X root window of a screen split into two monitors. The
 * fixture sets up the monitors; the tests then set pictures per display, sample the colours on the
 * root and read the properties that name its pixmap. Both displays share that one pixmap, so a
 * change to one is also checked against the other. Remembered pictures, unreadable files and the
 * main thread's responsiveness are covered too.
 */
#include "Linux/LinuxDisplays.h"
#include "Linux/X11RootDesktopPictures.h"

#include "RandrMonitors.h"
#include "RootWindow.h"
#include "DesktopPictureCalls.h"
#include "MainThreadWatch.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class X11RootDesktopPicturesOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
        ASSERT_TRUE(m_randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
        // The monitor change reaches the program as events, so the display list is read only once
        // both screens are known.
        ASSERT_TRUE(RandrMonitors::waitForScreens([] { return RandrMonitors::screenNames().size() == 2; }));
        const auto list = m_displays.displays();
        ASSERT_EQ(list.size(), 2);
        m_left = list.at(0);
        m_right = list.at(1);
        // Guards the assumption that the list runs from left to right.
        ASSERT_EQ(m_right.geometry, QRect(1920, 0, 1920, 1080));
    }
    // The root window belongs to the server and outlives the test, so its picture is cleared for
    // the next one.
    void TearDown() override { m_root.clear(); }

    // Uses near() and not equality, since scaling and HEIC coding can shift a colour slightly.
    // True for an empty list.
    static bool all(const QList<QColor> &colours, QColor expected)
    {
        return std::all_of(colours.cbegin(), colours.cend(), [&](const QColor &c) { return TestPictures::near(c, expected); });
    }
    static QString names(const QList<QColor> &colours)
    {
        QStringList out;
        for (const auto &c : colours)
            out.append(c.name());
        return out.join(u' ');
    }

    RandrMonitors m_randr;
    RootWindow m_root;
    LinuxDisplays m_displays;
    DisplayInfo m_left;
    DisplayInfo m_right;
};

// Bands at the edges of each picture that filling a 16:9 display must cut away.
QString tallPicture()
{
    // Filling 16:9 keeps 400 * 9 / 16 = 225 of the 300 rows; 37.5 are cut at the top and at the
    // bottom, more than a band's 30, so only green remains.
    return TestPictures::save(TestPictures::bands({400, 300}, Qt::Vertical, Qt::red, Qt::green, Qt::blue, 30),
                              TestEnvironment::path(QStringLiteral("quatre-tiers.png")));
}
QString widePicture()
{
    // Here 224 * 16 / 9, about 398 of the 800 columns, are kept; about 201 are cut on each side,
    // more than a band's 100, so only yellow remains.
    return TestPictures::heic(TestPictures::bands({800, 224}, Qt::Horizontal, Qt::magenta, Qt::yellow, Qt::cyan, 100),
                              TestEnvironment::path(QStringLiteral("panorama.heic")));
}

} // namespace

TEST_F(X11RootDesktopPicturesOnScreen, EachDisplayShowsItsOwnPictureFilledAndCropped)
{
    const auto tall = QUrl::fromLocalFile(tallPicture());
    const auto wide = QUrl::fromLocalFile(widePicture());
    ASSERT_FALSE(wide.toLocalFile().isEmpty());
    X11RootDesktopPictures pictures;
    QString error;

    ASSERT_TRUE(set(pictures, tall, m_left, &error)) << qPrintable(error);
    const auto first = m_root.property("_XROOTPMAP_ID");
    EXPECT_NE(first, XCB_NONE);
    // Programs look for the root picture under either name, so both must give the same pixmap.
    EXPECT_EQ(m_root.property("ESETROOT_PMAP_ID"), first);
    EXPECT_TRUE(all(m_root.samples(m_left.geometry), Qt::green)) << qPrintable(names(m_root.samples(m_left.geometry)));

    // This puts a new pixmap on the whole root, so the left picture has to be carried over into
    // it.
    ASSERT_TRUE(set(pictures, wide, m_right, &error)) << qPrintable(error);
    EXPECT_TRUE(all(m_root.samples(m_right.geometry), Qt::yellow)) << qPrintable(names(m_root.samples(m_right.geometry)));
    EXPECT_TRUE(all(m_root.samples(m_left.geometry), Qt::green)) << "the left display keeps its picture";

    // our picture outlives our connection; the one it replaced is freed
    const auto second = m_root.property("_XROOTPMAP_ID");
    EXPECT_NE(second, first);
    EXPECT_TRUE(m_root.exists(second));
    EXPECT_FALSE(m_root.exists(first)) << "the replaced root picture is never freed";

    EXPECT_EQ(current(pictures, m_left), tall);
    EXPECT_EQ(current(pictures, m_right), wide);
    // after a restart the remembered pictures still answer
    X11RootDesktopPictures restarted;
    EXPECT_EQ(current(restarted, m_left), tall);

    // the display moved: what it showed there is no longer what it shows
    auto moved = m_right;
    moved.geometry = QRect(1920, 0, 1280, 1024);
    // The answer depends on the geometry the picture was set for, not just on which display it is.
    EXPECT_EQ(current(pictures, moved), std::nullopt);

    // another program sets the root picture: ours is no longer on screen
    m_root.replaceWithOwnPixmap();
    EXPECT_EQ(current(pictures, m_left), std::nullopt);
    EXPECT_EQ(current(pictures, m_right), std::nullopt);
}

TEST_F(X11RootDesktopPicturesOnScreen, APictureThatCannotBeShownFailsAndLeavesTheDisplayAsItWas)
{
    const auto tall = QUrl::fromLocalFile(tallPicture());
    X11RootDesktopPictures pictures;
    QString error;
    ASSERT_TRUE(set(pictures, tall, m_left, &error)) << qPrintable(error);
    const auto shown = m_root.property("_XROOTPMAP_ID");
    // No picture was set on the right display, so it is compared with its own earlier samples.
    const auto rightBefore = m_root.samples(m_right.geometry);

    struct Case
    {
        const char *what;
        QUrl file;
    };
    const Case cases[] = {
        {"missing", QUrl::fromLocalFile(TestEnvironment::path(QStringLiteral("gone.png")))},
        {"corrupt", QUrl::fromLocalFile(TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.jpg"))))},
        {"corrupt HEIC", QUrl::fromLocalFile(TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.heic"))))},
    };
    for (const auto &c : cases) {
        for (const auto &display : {m_left, m_right}) {
            // Otherwise a message left by the previous attempt would satisfy the check below.
            error.clear();
            EXPECT_FALSE(set(pictures, c.file, display, &error)) << c.what;
            EXPECT_FALSE(error.isEmpty()) << c.what;
        }
        EXPECT_EQ(m_root.property("_XROOTPMAP_ID"), shown) << c.what;
        EXPECT_TRUE(all(m_root.samples(m_left.geometry), Qt::green)) << c.what;
        EXPECT_EQ(m_root.samples(m_right.geometry), rightBefore) << c.what;
        EXPECT_EQ(current(pictures, m_left), tall) << c.what;
        EXPECT_EQ(current(pictures, m_right), std::nullopt) << c.what;
    }
}

TEST_F(X11RootDesktopPicturesOnScreen, ALargePictureIsDecodedAndComposedOffTheMainThread)
{
    using namespace std::chrono_literals;
    // a large picture: decoding and filling it takes far longer than a frame
    const auto large = TestPictures::save(TestPictures::solid(Qt::blue, {6000, 4000}), TestEnvironment::path(QStringLiteral("grande.png")));
    ASSERT_FALSE(large.isEmpty());
    X11RootDesktopPictures pictures;
    // Started after the large picture is saved, so that the slow encoding is not measured.
    MainThreadWatch watch;
    QString error;
    ASSERT_TRUE(set(pictures, QUrl::fromLocalFile(large), m_left, &error)) << qPrintable(error);
    // Gives the next check its meaning: if set() took 30 ms in all, no gap could reach 50 ms even
    // with the work done on the main thread.
    EXPECT_GE(watch.watched(), 50ms) << "too small a picture to show anything";
    EXPECT_LT(watch.longestGap(), 50ms);
    EXPECT_TRUE(all(m_root.samples(m_left.geometry), Qt::blue)) << qPrintable(names(m_root.samples(m_left.geometry)));
}
