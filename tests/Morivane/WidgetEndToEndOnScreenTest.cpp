#include "Shared/SharedPaths.h"
#include "Shared/WidgetSnapshot.h"

#include "FirstRun.h"
#include "ProgramRun.h"
#include "RootWindow.h"
#include "SinkRecording.h"

#include <QElapsedTimer>

#include <cmath>

using namespace std::chrono_literals;

namespace {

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

} // namespace

// Morivane and a medium widget on the session's bus, display and sound server:
// the widget's play button reaches the mixer, and the widget shows the answer.
TEST(WidgetEndToEnd, ThePlayButtonTogglesTheMixerAndTheWidgetRedrawsWithinTwoSeconds)
{
    SampleSite site(QStringLiteral("content"));
    ASSERT_TRUE(site.start());
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane");
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()}});
    const QPoint place(1200, 300);
    writeJson(config + QStringLiteral("/MorivaneWidget.json"),
              {{QStringLiteral("medium"), QJsonObject{{QStringLiteral("x"), place.x()}, {QStringLiteral("y"), place.y()}}}});

    // started as at login, it opens no window over the widget; a scene is
    // posed through its intent
    Running app(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--login-item")});
    ASSERT_TRUE(poseNextScene()) << "no scene was posed";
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
            EXPECT_GT(heardLoudness(), 0.001);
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
    SampleSite site(QStringLiteral("splash-content"));
    ASSERT_TRUE(site.start());
    const QString settings = settingsPath();
    // the rotation's only scene is the forest series, whose ambiance has music as well as sounds
    writeJson(settings, {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                         {QStringLiteral("rotationPool"), QStringLiteral("category:forets")}});
    ASSERT_NO_FATAL_FAILURE(poseInAFirstRun());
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
    EXPECT_GT(heardLoudness(), 0.001);
}
