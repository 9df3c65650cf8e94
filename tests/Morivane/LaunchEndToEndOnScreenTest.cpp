#include "Shared/SharedDate.h"
#include "Shared/WidgetCommand.h"
#include "Shared/WidgetSnapshot.h"

#include "FirstRun.h"
#include "ProgramRun.h"
#include "RootWindow.h"
#include "SinkRecording.h"
#include "XWindows.h"

#include <QDateTime>

using namespace std::chrono_literals;

// What a start of the real program brings back of the one before: the
// scene on the desktop, and the sound as the settings say.

namespace {

QJsonObject readSettings()
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}


bool playing()
{
    const auto now = WidgetSnapshot::load();
    return now && now->isPlaying;
}

void sendWidgetCommand(WidgetCommand::Action action)
{
    WidgetCommand command;
    command.action = action;
    command.at = SharedDate::fromDateTime(QDateTime::currentDateTimeUtc());
    command.send();
}

} // namespace

// The scene posed in one run is on the desktop at the next start, whether
// the desktop kept the picture meanwhile or another program replaced it.
TEST(LaunchEndToEnd, TheNextStartShowsThePosedScene)
{
    SampleSite site(QStringLiteral("restore-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false},
                               {QStringLiteral("rotationPool"), QStringLiteral("category:espace")}});
    RootWindow root;
    root.clear();
    ASSERT_NO_FATAL_FAILURE(poseInAFirstRun({QStringLiteral("--login-item")}));
    ASSERT_FALSE(HasFatalFailure());
    const QImage posed = root.picture();
    ASSERT_FALSE(posed.isNull()) << "the first run left no picture";
    const auto showsPosed = [&] {
        const QImage now = root.picture();
        return !now.isNull() && pictureDistance(coarsePicture(now), coarsePicture(posed)) < 2;
    };

    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by another program" : "kept by the desktop");
        RootWindow other;
        if (replaced) {
            other.replaceWithOwnPixmap();
            ASSERT_FALSE(showsPosed());
        }
        Running again(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--login-item")});
        // once the catalogue has come and the scene is posed again
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto snapshot = WidgetSnapshot::load();
                return snapshot && snapshot->pieceTitle && showsPosed();
            },
            90s))
            << "the desktop does not show the posed scene";
        spin(2s);
        EXPECT_TRUE(showsPosed());
        EXPECT_EQ(readSettings().value(QStringLiteral("currentPiece")).toString(), QStringLiteral("nebuleuse"));
    }
    root.clear();
}

// "audio.musicOn" false in the settings: the launch ambiance plays its
// sounds and no music; the music switched on while they play starts a track,
// switched off again it stops it, and each time the setting follows. A scene
// posed by hand then brings its whole sound back, music included.
TEST(LaunchEndToEnd, TheMusicSwitchOfTheSettingsHoldsAtStartAndWhileRunning)
{
    SampleSite site(QStringLiteral("music-switch-content"));
    ASSERT_TRUE(site.start());
    // the rotation's only scene is the forest series, whose ambiance has music
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false},
                               {QStringLiteral("rotationPool"), QStringLiteral("category:forets")}});
    ASSERT_NO_FATAL_FAILURE(poseInAFirstRun({QStringLiteral("--login-item")}));
    ASSERT_FALSE(HasFatalFailure());
    QJsonObject values = readSettings();
    values.insert(QStringLiteral("audio.musicOn"), false);
    writeJson(settingsPath(), values);
    QFile::remove(WidgetSnapshot::fileURL()->toLocalFile());
    // a track is loaded: the widget's copy of the mixer gives its length
    const auto trackLoaded = [] {
        const auto now = WidgetSnapshot::load();
        return now && now->duration > 0;
    };
    const auto musicSetting = [] { return readSettings().value(QStringLiteral("audio.musicOn")).toBool(true); };

    // started by the user, not by a test runner: the launch ambiance plays
    Running app(program(QStringLiteral("Morivane/morivane")), {}, false);
    ASSERT_TRUE(waitUntil(playing, 90s)) << "the launch ambiance did not start";
    // the null sink is silent (0) when nothing plays; the quietest of the
    // series' moments (wind and birds in a winter afternoon) is about 0.0034
    double loudest = 0;
    EXPECT_TRUE(waitUntil([&] { return (loudest = std::max(loudest, SinkRecording::loudness())) > 0.001; }, 20s))
        << "the scene's sounds are not heard: " << loudest;
    spin(3s);
    EXPECT_FALSE(trackLoaded()) << "music plays while switched off";
    EXPECT_FALSE(musicSetting());

    sendWidgetCommand(WidgetCommand::Action::ToggleMusic);
    EXPECT_TRUE(waitUntil(trackLoaded, 30s)) << "the music switched on does not start";
    EXPECT_TRUE(waitUntil(musicSetting, 10s));

    sendWidgetCommand(WidgetCommand::Action::ToggleMusic);
    EXPECT_TRUE(waitUntil([&] { return !trackLoaded(); }, 15s)) << "the music switched off goes on";
    EXPECT_TRUE(waitUntil([&] { return !musicSetting(); }, 10s));
    EXPECT_TRUE(playing());

    Running random(program(QStringLiteral("Morivane/morivane")),
                   {QStringLiteral("--intent"), QStringLiteral("random-wallpaper")});
    ASSERT_TRUE(random.finish(90s));
    EXPECT_EQ(random.process.exitCode(), 0);
    EXPECT_TRUE(waitUntil(musicSetting, 60s)) << "a scene posed by hand left the music off";
}

// Quitting with the gallery open on a page that reads many services: the
// window goes before what its bindings read, so the program says nothing of
// a binding that read a deleted object, and ends well.
TEST(LaunchEndToEnd, QuittingWithTheGalleryOpenEndsCleanly)
{
    SampleSite site(QStringLiteral("quit-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false}});
    XWindows windows;
    for (const QString &page : {QStringLiteral("home"), QStringLiteral("ambiance"), QStringLiteral("settings")}) {
        SCOPED_TRACE(page.toStdString());
        Running app(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--page"), page}, true, true);
        xcb_window_t gallery = XCB_NONE;
        ASSERT_TRUE(waitUntil([&] { return (gallery = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 60s));
        // the page is drawn over the loaded catalogue
        ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 60s));
        spin(3s);

        // with no window manager, the keys go to the window under the pointer
        movePointer(windows.geometry(gallery).center());
        spin(300ms);
        ASSERT_TRUE(pressKey(0x71 /* q */, 0xffe3 /* Ctrl */));
        ASSERT_TRUE(app.finish(30s)) << "the program did not end";
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process.exitCode(), 0);
        EXPECT_TRUE(app.said("au revoir"));
        for (const char *warning : {"TypeError", "Cannot read property", "ReferenceError"})
            EXPECT_FALSE(app.said(warning)) << warning << " at quit";
    }
}
