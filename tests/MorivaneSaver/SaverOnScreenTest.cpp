/*
 * Runs the built morivane-saver as its own process inside a window made by the test, and judges it
 * by the pixels of the X screen. HostWindow plays the host; Saver writes stills and states into a
 * folder and starts the program on it, and a new state saved there later changes what the running
 * program shows. Nothing tells the test when the saver has drawn, so the tests poll the screen
 * with a time limit. The host must exist before start, which passes on its id.
 */
#include "Shared/SaverSnapshot.h"

#include "Await.h"
#include "RootWindow.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "VideoLoopFiles.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

// A screen-saver host's window: a plain window of another program that the
// saver draws in, named by XSCREENSAVER_WINDOW.
class HostWindow : public XClient
{
public:
    explicit HostWindow(QRect area)
        : m_area(area)
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
        m_window = xcb_generate_id(connection());
        // The values must stand in the order of the mask bits, back pixel before
        // override-redirect. Override-redirect keeps a window manager from moving the window, so
        // that its area stays true in screen coordinates.
        const uint32_t values[] = {screen->white_pixel, 1}; // white until the saver draws; override-redirect
        xcb_create_window(connection(), XCB_COPY_FROM_PARENT, m_window, root(), int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection(), m_window);
        // Without the flush the requests could still be buffered here when the saver looks up the
        // id.
        xcb_flush(connection());
    }
    ~HostWindow() { destroy(); }

    QString id() const { return QStringLiteral("0x%1").arg(m_window, 0, 16); }
    QRect area() const { return m_area; }
    // Clears the id so that a second call, as from the destructor after a test's own, does
    // nothing; the base class call is qualified because this method hides it.
    void destroy()
    {
        if (!m_window)
            return;
        XClient::destroy(m_window);
        m_window = 0;
    }

private:
    QRect m_area;
    xcb_window_t m_window = 0;
};

// What the root window shows of `area`.
QImage grab(const QRect &area)
{
    return XClient().screen(area);
}

// Compares channel by channel, leaving room for JPEG loss: with 24, a red of 200 accepts 176 to
// 224.
bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

struct Saver
{
    QString folder = TestEnvironment::path(QStringLiteral("saver"));
    QProcess process;

    Saver() { QDir().mkpath(folder); }
    // Kills a saver still running after a failed assertion. Tests declare the host first, so the
    // saver ends before the host's window goes.
    ~Saver()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QString still(int revision, QColor colour)
    {
        const QString path = folder + QStringLiteral("/saver-still-%1.jpg").arg(revision);
        TestPictures::solid(colour, QSize(1600, 900)).save(path, "JPEG", 95);
        return path;
    }
    // Names a still that is already written, since the running saver may read the state at any
    // moment.
    void state(qint64 revision, const QString &still, std::optional<QString> loop = std::nullopt)
    {
        SaverSnapshot s;
        s.revision = revision;
        s.stillPath = still;
        s.loopPath = std::move(loop);
        s.animateLoops = true;
        s.pauseOnBattery = false;
        ASSERT_EQ(s.save(folder), std::nullopt);
    }
    void start(const HostWindow &host)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XSCREENSAVER_WINDOW"), host.id());
        // A platform set for the test process would otherwise pass to the saver, which must draw
        // on the X display.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane/morivane-saver"),
                      {QStringLiteral("-root"), QStringLiteral("-folder"), folder});
        ASSERT_TRUE(process.waitForStarted());
    }
};

} // namespace

TEST(SaverOnScreen, TheSaverFillsItsHostsWindowFadesToANewStillAndPlaysTheLoop)
{
    RootWindow root;
    HostWindow host(QRect(100, 80, 640, 360));
    Saver saver;
    saver.state(1, saver.still(1, QColor(200, 30, 30)));
    saver.start(host);
    const QPoint middle = host.area().center();
    ASSERT_TRUE(waitUntil([&] { return near(root.pixel(middle.x(), middle.y()), QColor(200, 30, 30)); }, 30s))
        << qPrintable(root.pixel(middle.x(), middle.y()).name());
    // the whole window, corner to corner
    for (const QColor &c : root.samples(host.area().adjusted(2, 2, -2, -2)))
        EXPECT_TRUE(near(c, QColor(200, 30, 30))) << qPrintable(c.name());

    // a new revision fades in over about a second
    saver.state(2, saver.still(2, QColor(30, 60, 210)));
    // Halfway the colour is about (115, 45, 120), inside both ranges; a hard cut from red to blue
    // would not set this.
    bool between = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QColor c = root.pixel(middle.x(), middle.y());
            between = between || (c.red() > 70 && c.red() < 160 && c.blue() > 70 && c.blue() < 170);
            return near(c, QColor(30, 60, 210));
        },
        8s));
    EXPECT_TRUE(between);

    // the loop: frames that move
    const QString loop = saver.folder + QStringLiteral("/saver-loop-3.mov");
    // The file is complete before the state that names it is saved.
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(loop, 2));
    saver.state(3, saver.still(3, QColor(30, 60, 210)), loop);
    // Still 3 has the colour of still 2, so only the loop can move the pixel away from it.
    ASSERT_TRUE(waitUntil([&] { return !near(root.pixel(middle.x(), middle.y()), QColor(30, 60, 210), 10); }, 8s));
    const QImage first = grab(host.area());
    ASSERT_TRUE(waitUntil([&] { return grab(host.area()) != first; }, 3s));
    QDir().mkpath(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages"));
    grab(host.area()).save(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages/saver-loop.png"));

    saver.state(4, saver.still(4, QColor(30, 60, 210)));
    ASSERT_TRUE(waitUntil([&] { return near(root.pixel(middle.x(), middle.y()), QColor(30, 60, 210)); }, 8s));

    ::kill(pid_t(saver.process.processId()), SIGTERM);
    ASSERT_TRUE(saver.process.waitForFinished(5000));
    // A process killed by the signal itself would report CrashExit, so this shows that the saver
    // handled SIGTERM.
    EXPECT_EQ(saver.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.process.exitCode(), 0);
}

TEST(SaverOnScreen, TheSaverLeavesWhenItsHostsWindowIsDestroyed)
{
    RootWindow root;
    HostWindow host(QRect(100, 80, 320, 200));
    Saver saver;
    saver.state(1, saver.still(1, QColor(40, 160, 60)));
    saver.start(host);
    const QPoint middle = host.area().center();
    ASSERT_TRUE(waitUntil([&] { return near(root.pixel(middle.x(), middle.y()), QColor(40, 160, 60)); }, 30s));
    // No signal is sent: the exit must follow from the window's loss alone.
    host.destroy();
    ASSERT_TRUE(saver.process.waitForFinished(5000));
    EXPECT_EQ(saver.process.exitCode(), 0);
}

TEST(SaverOnScreen, APictureOfTheSaver)
{
    RootWindow root;
    // Half the scene's width and height, so window pixel (480, 60) shows scene pixel (960, 120).
    HostWindow host(QRect(0, 0, 960, 540));
    Saver saver;
    // a scene-like still: a gradient sky over a dark ground
    QImage scene(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < scene.height(); ++y) {
        // For y = 120, t is about 0.11 and the sky colour about (68, 74, 120); the ground starts
        // at row 670.
        const double t = double(y) / scene.height();
        const QColor c = t < 0.62 ? QColor::fromRgbF(0.20 + 0.6 * t, 0.25 + 0.35 * t, 0.45 + 0.2 * t)
                                  : QColor::fromRgbF(0.08, 0.07 + 0.05 * (1 - t), 0.06);
        for (int x = 0; x < scene.width(); ++x)
            scene.setPixelColor(x, y, c);
    }
    const QString still = saver.folder + QStringLiteral("/saver-still-1.jpg");
    scene.save(still, "JPEG", 92);
    saver.state(1, still);
    saver.start(host);
    // past the fade
    ASSERT_TRUE(waitUntil([&] { return near(root.pixel(480, 60), scene.pixelColor(960, 120), 12); }, 20s));
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages");
    QDir().mkpath(folder);
    const QImage picture = grab(host.area());
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/saver.png")));
    EXPECT_TRUE(near(picture.pixelColor(480, 60), scene.pixelColor(960, 120), 12));
    ::kill(pid_t(saver.process.processId()), SIGTERM);
    EXPECT_TRUE(saver.process.waitForFinished(5000));
}
