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
constexpr xcb_keysym_t kMenu = 0xff67;
constexpr xcb_keysym_t kControl = 0xffe3;
constexpr xcb_keysym_t kAlt = 0xffe9;
constexpr xcb_keysym_t kP = 0x70;
const QByteArray kMini = "Mini-lecteur";

bool hand(const QStringList &arguments)
{
    Running second(program(QStringLiteral("Morivane/morivane")), arguments);
    return second.finish(90s) && second.process.exitCode() == 0;
}

bool heard()
{
    return SinkRecording::loudness() > 0.001;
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
        Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
        xcb_window_t window = gallery();
        ASSERT_NE(window, XCB_NONE);
        // the window shows before the catalogue has come, with which the
        // rotation has scenes to pose
        ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 60s));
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

// Ctrl+Alt+P over the gallery, once a posed scene has changed the menus,
// opens the mini player and closes it again;
// its menu's "Ouvrir Morivane" brings the minimised gallery back and sends it
// away; the size chosen in it is the size it has after a new start.
TEST_F(MiniPlayerEndToEnd, TheMenuKeysOpenItAndItsMenuOpensTheGalleryAndItKeepsItsSize)
{
    SampleSite site(QStringLiteral("mini-player-keys-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false}});
    const QSize normal(356, 152);
    const QSize compact(356, 64);
    const auto storedSize = [] {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("miniPlayer.size")).toString();
    };

    {
        Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
        const xcb_window_t window = gallery();
        ASSERT_NE(window, XCB_NONE);
        // the window shows before the catalogue has come, with which the
        // rotation has scenes to pose
        ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 60s));
        // a scene posed and its sound: the menus change under the keys
        ASSERT_TRUE(hand({QStringLiteral("--intent"), QStringLiteral("next-wallpaper")}));
        ASSERT_TRUE(waitUntil([&] { return windows.hasKeyboard(window); }, 10s)) << "the gallery has not the keyboard";
        spin(1500ms);

        ASSERT_TRUE(pressKey(kP, {kControl, kAlt}));
        xcb_window_t panel = XCB_NONE;
        ASSERT_TRUE(waitUntil([&] { return (panel = mini()) != XCB_NONE; }, 10s)) << "Ctrl+Alt+P did not open it";
        EXPECT_EQ(windows.geometry(panel).size(), normal);
        spin(800ms);
        EXPECT_NE(mini(), XCB_NONE) << "it went away by itself";
        EXPECT_TRUE(windows.hasKeyboard(window)) << "it took the keyboard from the gallery";
        ASSERT_TRUE(pressKey(kP, {kControl, kAlt}));
        EXPECT_TRUE(waitUntil([&] { return mini() == XCB_NONE; }, 10s)) << "Ctrl+Alt+P did not close it";

        // open again, made smaller by its corner button, the gallery minimised
        ASSERT_TRUE(pressKey(kP, {kControl, kAlt}));
        ASSERT_TRUE(waitUntil([&] { return (panel = mini()) != XCB_NONE; }, 10s));
        const QRect place = windows.geometry(panel);
        movePointer(place.topLeft() + QPoint(150, 60));
        spin(600ms);
        // "Plus petit", the first of the three corner buttons shown under the
        // pointer (made again if a slow program had not shown them yet)
        const QPoint smaller = place.topLeft() + QPoint(place.width() - 8 - 3 * 22 - 2 * 4 + 11, 8 + 11);
        const auto shrunk = [&] { return windows.geometry(mini()).size() == compact; };
        click(smaller);
        if (!waitUntil(shrunk, 10s) && windows.geometry(mini()).size() == normal) {
            movePointer(place.topLeft() + QPoint(150, 60));
            spin(600ms);
            click(smaller);
        }
        ASSERT_TRUE(waitUntil(shrunk, 10s)) << "it did not shrink";
        EXPECT_TRUE(waitUntil([&] { return storedSize() == QStringLiteral("compact"); }, 5s));
        windows.minimize(window);
        ASSERT_TRUE(waitUntil([&] { return !windows.isViewable(window); }, 10s));
        spin(500ms);
        ASSERT_NE(panel = mini(), XCB_NONE) << "minimising the gallery sent it away";

        // its menu on the Menu key, once it has the keyboard; "Ouvrir Morivane" first
        const QRect small = windows.geometry(panel);
        click(small.topLeft() + QPoint(160, 32));
        ASSERT_TRUE(waitUntil([&] { return windows.hasKeyboard(panel); }, 5s)) << "it did not take the keyboard";
        spin(300ms);
        // the menu, larger than the compact panel, opens in a window of its own
        const QList<xcb_window_t> before = windows.viewable();
        ASSERT_TRUE(pressKey(kMenu));
        xcb_window_t menu = XCB_NONE;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const xcb_window_t w : windows.viewable()) {
                    if (!before.contains(w))
                        menu = w;
                }
                return menu != XCB_NONE;
            },
            5s))
            << "the Menu key did not open its menu";
        // laid out at its final size and placed: its place stays the same for half a second
        QRect menuPlace = windows.geometry(menu);
        for (int still = 0, polls = 0; still < 5 && polls < 100; ++polls) {
            spin(100ms);
            const QRect now = windows.geometry(menu);
            still = now == menuPlace ? still + 1 : 0;
            menuPlace = now;
        }
        EXPECT_GT(menuPlace.height(), small.height());
        spin(300ms);
        const auto galleryBack = [&] { return windows.isViewable(window) && mini() == XCB_NONE; };
        click(menuPlace.topLeft() + QPoint(60, 14));
        // a slow (sanitized) program can show the menu's window before its
        // items take the pointer: a click that left the menu open is made again
        if (!waitUntil(galleryBack, 10s) && windows.isViewable(menu))
            click(windows.geometry(menu).topLeft() + QPoint(60, 14));
        EXPECT_TRUE(waitUntil(galleryBack, 10s)) << "the gallery is not back, or the mini player stays";
    }

    // a new start: the size chosen is the size it comes back in
    EXPECT_EQ(storedSize(), QStringLiteral("compact"));
    Running app(program(QStringLiteral("Morivane/morivane")), {});
    const xcb_window_t window = gallery();
    ASSERT_NE(window, XCB_NONE);
    ASSERT_TRUE(waitUntil([&] { return windows.hasKeyboard(window); }, 10s));
    spin(500ms);
    ASSERT_TRUE(pressKey(kP, {kControl, kAlt}));
    xcb_window_t panel = XCB_NONE;
    ASSERT_TRUE(waitUntil([&] { return (panel = mini()) != XCB_NONE; }, 10s)) << "Ctrl+Alt+P did not open it";
    EXPECT_EQ(windows.geometry(panel).size(), compact);
}
