#include "Shared/SharedPaths.h"
#include "Shared/WidgetSnapshot.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "RootWindow.h"
#include "SampleContent.h"
#include "SinkRecording.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

QString program(const QString &relative)
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QLatin1Char('/') + relative;
}

void writeJson(const QString &path, const QJsonObject &object)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

void click(QPoint at)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
    xcb_flush(c);
    spin(80ms);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    spin(40ms);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// What the session's sink plays for a second, as a loudness.
double heardLoudness()
{
    SinkRecording::Recording recording;
    spin(1s);
    const auto heard = recording.stop();
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    return std::sqrt(sum / double(std::max<size_t>(heard.size(), 1)));
}

// A started program that is ended at the end of the test.
struct Running
{
    QProcess process;
    Running(const QString &path, const QStringList &arguments, bool asTestRunner = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!asTestRunner)
            environment.remove(QStringLiteral("MORIVANE_TEST_MODE"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(path, arguments);
    }
    ~Running()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(15000))
            process.kill();
    }
};

} // namespace

// Morivane and a medium widget on the session's bus, display and sound server:
// the widget's play button reaches the mixer, and the widget shows the answer.
TEST(WidgetEndToEnd, ThePlayButtonTogglesTheMixerAndTheWidgetRedrawsWithinTwoSeconds)
{
    const auto content = TestEnvironment::path(QStringLiteral("content"));
    const auto failure = writeSampleContent(content);
    ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
    LoopbackHttpServer server;
    server.serveFolder(content);
    ASSERT_TRUE(server.start());

    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane");
    writeJson(config + QStringLiteral("/Morivane.json"),
              {{QStringLiteral("catalogBaseURL"), server.baseUrl().toString() + QStringLiteral("/v2")}});
    const QPoint place(1200, 300);
    writeJson(config + QStringLiteral("/MorivaneWidget.json"),
              {{QStringLiteral("medium"), QJsonObject{{QStringLiteral("x"), place.x()}, {QStringLiteral("y"), place.y()}}}});

    // a first run: the application poses a first scene by itself; started
    // as at login, it opens no window over the widget
    Running app(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--login-item")});
    std::optional<WidgetSnapshot> snapshot;
    ASSERT_TRUE(waitUntil(
        [&] {
            snapshot = WidgetSnapshot::load();
            return snapshot && snapshot->pieceTitle;
        },
        90s));
    spin(3s); // the launch ambiance settled, whichever way
    const bool wasPlaying = WidgetSnapshot::load()->isPlaying;

    Running widget(program(QStringLiteral("MorivaneWidget/morivane-widget")), {QStringLiteral("--family"), QStringLiteral("medium")});
    RootWindow root;
    // the play button of the medium face, right of the music line
    const QPoint play = place + QPoint(294, 96);
    ASSERT_TRUE(waitUntil([&] { return root.pixel(play.x() + 14, play.y()).red() > 200; }, 30s))
        << "the widget's amber play button does not show";
    spin(1s);
    // the middle of the button: inside the triangle of "play", between the bars of "pause"
    const QColor before = root.pixel(play.x(), play.y());

    for (const bool playing : {!wasPlaying, wasPlaying}) {
        SCOPED_TRACE(playing ? "play" : "pause");
        click(play);
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto now = WidgetSnapshot::load();
                return now && now->isPlaying == playing;
            },
            10s))
            << "the mixer did not answer";
        QElapsedTimer sinceAnswer;
        sinceAnswer.start();
        ASSERT_TRUE(waitUntil([&] { return (root.pixel(play.x(), play.y()) == before) == (playing == wasPlaying); }, 2s))
            << "the widget did not redraw";
        EXPECT_LT(sinceAnswer.elapsed(), 2000);
        if (playing)
            EXPECT_GT(heardLoudness(), 0.005);
        else
            EXPECT_LT(heardLoudness(), 0.002);
    }
}

// Morivane started by a user who keeps the splash on, onboarding done and
// a scene posted: the sound waits for the splash, and a second start cuts it
// short. The splash is the preview frame, which never ends by itself, so
// that a slow machine cannot end it before the checks.
TEST(SplashEndToEnd, TheAmbianceWaitsForTheSplashThatASecondStartEnds)
{
    const QString content = TestEnvironment::path(QStringLiteral("splash-content"));
    const auto failure = writeSampleContent(content);
    ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
    LoopbackHttpServer server;
    server.serveFolder(content);
    ASSERT_TRUE(server.start());
    const QString settings = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane/Morivane.json");
    writeJson(settings, {{QStringLiteral("catalogBaseURL"), server.baseUrl().toString() + QStringLiteral("/v2")}});
    {
        // a first run poses a scene by itself
        Running first(program(QStringLiteral("Morivane/morivane")), {});
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto snapshot = WidgetSnapshot::load();
                return snapshot && snapshot->pieceTitle;
            },
            90s))
            << "no scene was posed";
        spin(2s);
    }
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject values = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    values.insert(QStringLiteral("hasOnboarded"), true);
    values.insert(QStringLiteral("splash"), true);
    values.insert(QStringLiteral("splashTime"), 5.5);
    writeJson(settings, values);

    Running app(program(QStringLiteral("Morivane/morivane")), {}, false);
    // the catalogue loads and the scene comes back under the splash; nothing plays
    spin(8s);
    EXPECT_EQ(app.process.state(), QProcess::Running);
    EXPECT_FALSE(WidgetSnapshot::load()->isPlaying);
    EXPECT_LT(heardLoudness(), 0.002);

    // a second start brings the gallery, which ends the splash; the scene's ambiance follows
    Running second(program(QStringLiteral("Morivane/morivane")), {}, false);
    ASSERT_TRUE(second.process.waitForFinished(15000));
    EXPECT_EQ(second.process.exitCode(), 0);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto now = WidgetSnapshot::load();
            return now && now->isPlaying;
        },
        15s))
        << "the launch ambiance did not start once the splash ended";
    EXPECT_GT(heardLoudness(), 0.005);
}
