#include "ProgramRun.h"
#include "RootWindow.h"
#include "SinkRecording.h"
#include "XWindows.h"

#include <QStandardPaths>

using namespace std::chrono_literals;

// The mini player of the real program under a window manager (openbox), on
// the test display and its sound server's null sink.

namespace {

constexpr xcb_keysym_t kSpace = 0x20;
constexpr xcb_keysym_t kEscape = 0xff1b;
const QByteArray kMini = "Mini-lecteur";

bool hand(const QStringList &arguments)
{
    Running second(program(QStringLiteral("Morivane/morivane")), arguments);
    return second.finish(90s) && second.process.exitCode() == 0;
}

bool heard()
{
    return SinkRecording::loudness() > 0.005;
}

bool silent()
{
    return SinkRecording::loudness() < 0.002;
}

} // namespace

class MiniPlayerEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("LANGUAGE", "fr");
        qputenv("LANG", "fr_FR.UTF-8");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing: tools/install-deps.sh installs it";
        windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return windows.hasWindowManager(); }));
        spin(300ms);
    }
    void TearDown() override
    {
        windowManager.terminate();
        windowManager.waitForFinished(3000);
        RootWindow().clear();
    }

    // The gallery window once it shows.
    xcb_window_t gallery()
    {
        xcb_window_t found = XCB_NONE;
        waitUntil([&] { return (found = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s);
        return found;
    }
    xcb_window_t mini() const { return windows.find(kMini, 300); }

    QProcess windowManager;
    XWindows windows;
};

// An ambiance plays; the gallery minimised brings the mini player 24 px from
// the screen's bottom-right corner; Space there pauses and plays; Escape
// sends it away until the gallery comes back.
TEST_F(MiniPlayerEndToEnd, TheMiniPlayerStandsInForTheMinimisedGalleryWhileTheAmbiancePlays)
{
    SampleSite site(QStringLiteral("mini-player-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false},
                               {QStringLiteral("rotationPool"), QStringLiteral("category:espace")}});
    const QRect screen(0, 0, 3840, 1080);
    const QSize normal(356, 152);

    {
        Running app(program(QStringLiteral("Morivane/morivane")), {});
        xcb_window_t window = gallery();
        ASSERT_NE(window, XCB_NONE);
        ASSERT_TRUE(hand({QStringLiteral("--intent"), QStringLiteral("next-wallpaper")}));
        // the posed scene's ambiance starts by itself, or on request
        if (!waitUntil(heard, 10s)) {
            ASSERT_TRUE(hand({QStringLiteral("--intent"), QStringLiteral("toggle-ambiance")}));
        }
        ASSERT_TRUE(waitUntil(heard, 30s)) << "the ambiance does not play";
        EXPECT_EQ(mini(), XCB_NONE) << "the mini player shows beside the gallery";

        windows.minimize(window);
        xcb_window_t panel = XCB_NONE;
        ASSERT_TRUE(waitUntil([&] { return (panel = mini()) != XCB_NONE; }, 10s)) << "no mini player";
        const QRect place = windows.geometry(panel);
        EXPECT_EQ(place.size(), normal);
        EXPECT_EQ(place.bottomRight(), screen.bottomRight() - QPoint(24, 24));

        // a press on its empty area gives it the keyboard
        click(place.topLeft() + QPoint(300, 48));
        ASSERT_TRUE(waitUntil([&] { return windows.hasKeyboard(panel); }, 5s)) << "it did not take the keyboard";
        spin(300ms);
        ASSERT_TRUE(pressKey(kSpace));
        EXPECT_TRUE(waitUntil(silent, 10s)) << "Space did not pause";
        ASSERT_TRUE(pressKey(kSpace));
        EXPECT_TRUE(waitUntil(heard, 10s)) << "Space did not play again";

        ASSERT_TRUE(pressKey(kEscape));
        EXPECT_TRUE(waitUntil([&] { return mini() == XCB_NONE; }, 10s)) << "Escape did not close it";
        spin(1500ms);
        EXPECT_EQ(mini(), XCB_NONE) << "it came back by itself";

        // the gallery back and minimised again: the panel shows again
        windows.activate(window);
        ASSERT_TRUE(waitUntil([&] { return windows.isViewable(window); }, 10s));
        spin(500ms);
        EXPECT_EQ(mini(), XCB_NONE);
        windows.minimize(window);
        ASSERT_TRUE(waitUntil([&] { return (panel = mini()) != XCB_NONE; }, 10s)) << "no mini player the second time";
    }
}
