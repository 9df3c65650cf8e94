/*
 * Judges the desktop windows from outside, over a second X connection that reads properties,
 * pixels and the window under the pointer. The first test takes one video window through its whole
 * life: shown, looping, covered, uncovered, partly covered and closed, with playback following its
 * visibility. The second checks that an overlay stands above a window of the desktop type.
 * Requests of the other client wait in xcb's buffer, so they are flushed before the test waits for
 * their effect.
 */
#include "Linux/FfmpegVideoLooper.h"
#include "Linux/X11DesktopWindow.h"
#include "Linux/X11DesktopWindows.h"

#include "Linux/XcbReply.h"
#include "RandrMonitors.h"
#include "VideoLoopFiles.h"
#include "XClient.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QVideoSink>
#include <QTemporaryDir>

#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A client of the test display of its own, as another program would be.
class OtherClient : public XClient
{
public:
    // The inner call sends the atom requests, the outer one collects the replies into `ewmh` and
    // frees the cookies.
    OtherClient() { xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection(), &ewmh), nullptr); }
    // Frees what the EWMH struct holds, not the connection, which belongs to the base class and
    // outlives this destructor.
    ~OtherClient() { xcb_ewmh_connection_wipe(&ewmh); }

    // What the screen shows in `r`.
    QByteArray grab(const QRect &r)
    {
        const QImage shown = screen(r);
        return shown.isNull() ? QByteArray()
                              : QCryptographicHash::hash(QByteArrayView(shown.constBits(), shown.sizeInBytes()),
                                                         QCryptographicHash::Sha1);
    }

    xcb_window_t mapWindow(const QRect &r) { return openWindow(r, 0, 0x336699); }

    // Moves the pointer to `p` and asks which child of the root is under it. Both requests use one
    // connection, so the server handles the move first. The result is XCB_NONE over the bare root
    // as well as on failure.
    xcb_window_t underPointer(const QPoint &p)
    {
        xcb_warp_pointer(connection(), XCB_NONE, root(), 0, 0, 0, 0, int16_t(p.x()), int16_t(p.y()));
        XcbReply<xcb_query_pointer_reply_t> r(
            xcb_query_pointer_reply(connection(), xcb_query_pointer(connection(), root()), nullptr));
        return r ? r->child : XCB_NONE;
    }

    xcb_ewmh_connection_t ewmh{};
};

} // namespace

TEST(X11DesktopWindowsOnScreen, AVideoWindowIsTheDesktopsAndShowsItsLoopWhileNothingCoversIt)
{
    RandrMonitors randr;
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 960, 540}, QStringLiteral("screen"), true));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {960, 0, 960, 540}, {}));
    ASSERT_TRUE(RandrMonitors::waitForScreens([] { return RandrMonitors::screenNames().size() == 2; }));
    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("loop.mp4"));
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(loop, 1));

    X11DesktopWindows windows;
    ASSERT_TRUE(windows.isAvailable());
    const QRect right(960, 0, 960, 540);
    auto created = windows.create(right, DesktopWindow::Kind::Video, false);
    ASSERT_TRUE(created);
    // Only the X11 class gives the window's identifier; `created` remains the owner.
    auto *window = static_cast<X11DesktopWindow *>(created.get());
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));

    OtherClient x;
    const xcb_window_t id = window->windowId();
    EXPECT_EQ(x.words(id, x.ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM), QList<quint32>{x.ewmh._NET_WM_WINDOW_TYPE_DESKTOP});
    const auto states = x.words(id, x.ewmh._NET_WM_STATE, XCB_ATOM_ATOM);
    for (const auto state : {x.ewmh._NET_WM_STATE_BELOW, x.ewmh._NET_WM_STATE_STICKY, x.ewmh._NET_WM_STATE_SKIP_TASKBAR,
                             x.ewmh._NET_WM_STATE_SKIP_PAGER})
        EXPECT_TRUE(states.contains(state)) << "state atom " << state;
    xcb_icccm_wm_hints_t hints{};
    ASSERT_TRUE(xcb_icccm_get_wm_hints_reply(x.connection(), xcb_icccm_get_wm_hints(x.connection(), id), &hints, nullptr));
    // Without this flag the input field carries no meaning, and its false would not show that
    // focus is declined.
    EXPECT_TRUE(hints.flags & XCB_ICCCM_WM_HINT_INPUT);
    EXPECT_FALSE(hints.input) << "never focused";
    EXPECT_EQ(x.geometry(id), right) << "sized to its display";
    EXPECT_NE(x.underPointer(right.center()), id) << "the mouse goes through it";

    FfmpegVideoLooper looper(loop, Clock::system());
    window->addVideoLayer(&looper, 1.0);
    QObject::connect(window, &DesktopWindow::visibilityChanged, &looper,
                     [&] { looper.setPlaying(window->isVisible()); });
    // The window is already visible, so no signal will come for its present state; the first one
    // has to be passed on by hand.
    looper.setPlaying(window->isVisible());
    const QRect inside(right.x() + 100, 100, 200, 200);
    ASSERT_TRUE(waitUntil([&] { return looper.status() == VideoLooper::Status::Ready; }));
    // Compares two looks 300 ms apart, about nine frames at 33.3 ms each. waitUntil may repeat the
    // pair until one shows a difference.
    const auto changes = [&] {
        const auto before = x.grab(inside);
        spin(std::chrono::milliseconds(300));
        return x.grab(inside) != before;
    };
    EXPECT_TRUE(waitUntil(changes)) << "frames advance while it is mapped";

    // the loop point, while the window draws: no frame held past two periods
    QVideoSink watcher;
    QElapsedTimer clock;
    clock.start();
    QList<std::pair<qint64, qint64>> arrivals; // timeline µs, arrival µs
    QObject::connect(&watcher, &QVideoSink::videoFrameChanged, &watcher,
                     [&](const QVideoFrame &frame) { arrivals.append({frame.startTime(), clock.nsecsElapsed() / 1000}); });
    looper.addSink(&watcher);
    // 45 frames span 44 periods, about 1.47 s, so at least one whole second of the timeline is
    // crossed.
    ASSERT_TRUE(waitUntil([&] { return arrivals.size() >= 45; }, std::chrono::seconds(20)));
    looper.removeSink(&watcher);
    int loopPoints = 0;
    for (qsizetype i = 1; i < arrivals.size(); ++i) {
        // The whole seconds of the timeline number the laps: going from 966666 µs to 1000000 µs
        // moves from lap 0 to lap 1, and only such pairs are measured.
        if (arrivals.at(i).first / 1000000 == arrivals.at(i - 1).first / 1000000)
            continue;
        ++loopPoints;
        // Two periods of 33333 µs allow 66.7 ms between the last frame of one lap and the first of
        // the next.
        EXPECT_LE(arrivals.at(i).second - arrivals.at(i - 1).second, 2 * 33333) << "held at a loop point";
    }
    EXPECT_GE(loopPoints, 1);

    // Spans x 940 to 1940 and y 0 to 600, past each edge of the display's 960 to 1920 by 0 to 540
    // or level with it.
    const xcb_window_t cover = x.mapWindow({940, 0, 1000, 600});
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); })) << "a window over the whole display covers it";
    EXPECT_FALSE(looper.isPlaying());
    const auto a = x.grab(inside);
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(x.grab(inside), a);

    xcb_destroy_window(x.connection(), cover);
    xcb_flush(x.connection());
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    EXPECT_TRUE(waitUntil(changes)) << "and again once uncovered";

    QSignalSpy workspaces(&windows, &DesktopWindows::workspaceChanged);
    const uint32_t second = 1;
    // The test plays the window manager here, which announces the current workspace through this
    // property of the root window.
    xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, x.root(), x.ewmh._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 32, 1, &second);
    xcb_flush(x.connection());
    EXPECT_TRUE(waitUntil([&] { return workspaces.count() == 1; })) << "the window manager's workspace change";
    // The root window outlives this test, so the property is taken off again, after the count has
    // been checked.
    xcb_delete_property(x.connection(), x.root(), x.ewmh._NET_CURRENT_DESKTOP);
    xcb_flush(x.connection());

    // 300×300 within a display of 960×540: less than a fifth of it is hidden, so playback should
    // not stop.
    const xcb_window_t partly = x.mapWindow({1000, 50, 300, 300});
    spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(window->isVisible()) << "a window over part of the display leaves it visible";
    xcb_destroy_window(x.connection(), partly);
    xcb_flush(x.connection());

    created.reset();
    spin(std::chrono::milliseconds(200));
    // Asking about a destroyed window gives an error and thus a null reply, which counts as gone,
    // as does a window that is no longer mapped.
    XcbReply<xcb_get_window_attributes_reply_t> gone(
        xcb_get_window_attributes_reply(x.connection(), xcb_get_window_attributes(x.connection(), id), nullptr));
    EXPECT_TRUE(!gone || gone->map_state != XCB_MAP_STATE_VIEWABLE) << "closed with its object";
}

TEST(X11DesktopWindowsOnScreen, AnOverlayShowsItsStillAndStandsAboveTheDesktopsIconWindow)
{
    OtherClient x;
    // a stand-in for a desktop's icon window
    const QRect screen(0, 0, 400, 300);
    const xcb_window_t icons = x.mapWindow(screen);
    xcb_atom_t type = x.ewmh._NET_WM_WINDOW_TYPE_DESKTOP;
    xcb_ewmh_set_wm_window_type(&x.ewmh, icons, 1, &type);
    xcb_flush(x.connection());

    X11DesktopWindows windows;
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    auto overlay = windows.create(screen, DesktopWindow::Kind::Overlay, true);
    ASSERT_TRUE(overlay);
    // The picture is 64×48 and the display 400×300. The pixel read below, (200, 150), lies outside
    // an unscaled picture in the top left corner, so the still has to be enlarged to reach it.
    overlay->setImage(red);
    overlay->raise();
    ASSERT_TRUE(waitUntil([&] {
        XcbReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            x.connection(), xcb_get_image(x.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), 200, 150, 1, 1, ~0u), nullptr));
        // The top byte of the pixel carries no colour and is masked off before the comparison with
        // pure red.
        return image && (*reinterpret_cast<const quint32 *>(xcb_get_image_data(image.get())) & 0xffffff) == 0xff0000;
    })) << "the still fills the display above the icons";
    xcb_destroy_window(x.connection(), icons);
    xcb_flush(x.connection());
}
