/*
 * Follows one scene from the catalogue to what a user would see and hear. The scene is applied
 * through the wallpaper service, then its still is compared with the pixels of the X root window
 * and its ambiance measured on the sound sink, while the now-playing info and the widget snapshot
 * are checked for its title. The sky is then overridden from day to night, and picture and sound
 * are checked again. Most steps finish asynchronously, so each is waited for before the next
 * relies on it. The facilities handed to AppState are declared before it and so outlive it.
 */
#include "App/AppState.h"

#include "Foundation/Defaults.h"
#include "Linux/LinuxAudioOutput.h"
#include "Linux/LinuxDisplays.h"
#include "Linux/X11RootDesktopPictures.h"
#include "Model/Sky.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/AudioSceneLink.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Companion/WidgetBridge.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "RandrMonitors.h"
#include "RootWindow.h"
#include "SampleContent.h"
#include "SinkRecording.h"
#include "TestAppFacilities.h"
#include "TestEnvironment.h"
#include "TestPictures.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// How many points of a grid over the left display show what `file` shows,
// filled into its 1920 × 1080.
int pointsShowing(const RootWindow &root, const QUrl &file)
{
    // A 16:9 still comes out at exactly 1920 × 1080, so a point has the same coordinates in the
    // image as on the root window, where the left display starts at 0,0. Scaling a null image
    // gives a null image, so one check afterwards covers a file that could not be read.
    const QImage image = QImage(file.toLocalFile()).scaled(1920, 1080, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (image.isNull())
        return -1;
    int near = 0;
    // x takes 160, 560, 960, 1360 and 1760, and y takes 140, 540 and 940, which makes 15 points.
    for (int x = 160; x < 1920; x += 400) {
        for (int y = 140; y < 1080; y += 400)
            near += TestPictures::near(root.pixel(x, y), image.pixelColor(x, y)) ? 1 : 0;
    }
    return near;
}
// Has to follow the steps of the loops above: a full match is recognised by comparing with this
// number.
constexpr int kGridPoints = 5 * 3;

// The loudness of what the session's sink plays for `length`.
double heardLoudness(std::chrono::milliseconds length)
{
    SinkRecording::Recording recording;
    spin(length);
    const auto heard = recording.stop();
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    // This is the root mean square of the samples: a steady sine of amplitude 0.5 gives about
    // 0.35. The divisor is at least 1, so an empty recording counts as silence, 0, instead of
    // dividing by zero.
    return std::sqrt(sum / double(std::max<size_t>(heard.size(), 1)));
}

} // namespace

// The whole application on the test session's display and sound server, with
// the sample content served on loopback.
TEST(AppStateOnScreen, APosedSceneIsSeenAndHeardAndFollowsTheSkyToNight)
{
    RandrMonitors randr;
    RootWindow root;
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
    // Both monitors have to be known before the displays are listed and the scene is applied to
    // them.
    ASSERT_TRUE(RandrMonitors::waitForScreens([] { return RandrMonitors::screenNames().size() == 2; }));

    const auto content = TestEnvironment::path(QStringLiteral("content"));
    const auto failure = writeSampleContent(content);
    // The message is evaluated only when the assertion fails, so `failure` is dereferenced only
    // when it holds a value.
    ASSERT_EQ(failure, std::nullopt) << failure->toStdString();
    LoopbackHttpServer server;
    server.serveFolder(content);
    ASSERT_TRUE(server.start());

    Defaults &defaults = Defaults::standard();
    // Both settings are written before AppState is built, so that its initial load already goes to
    // the loopback server.
    defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
    defaults.set(QStringLiteral("hasOnboarded"), true);

    TestAppFacilities platform;
    Platform::LinuxDisplays displays;
    const Platform::ScopedFacility<Platform::Displays> displaysInstalled(&displays);
    Platform::X11RootDesktopPictures pictures;
    const Platform::ScopedFacility<Platform::DesktopPictures> picturesInstalled(&pictures);
    Platform::LinuxAudioOutput output;
    IntentBridge intents(Platform::Clock::system());
    QNetworkAccessManager network;
    {
        // The inner block ends the application while the facilities, the network manager and the
        // intent bridge it was given still exist.
        AppState app(platform.facilities(displays, pictures, &output), TestAppFacilities::folders(), defaults,
                     Platform::Clock::system(), network, intents);
        ASSERT_NE(intents.services().mixer, nullptr);
        // a clear day, whatever the hour of the test
        WeatherService &sky = *app.wallpaper().weather();
        sky.setOverride(Sky{Weather::clair, DayMoment::jour});
        ASSERT_TRUE(waitUntil([&] { return app.initialLoadDone(); }, 60s));
        ASSERT_EQ(app.catalog().lastError(), std::nullopt);

        const auto &pieces = app.catalog().pieces();
        const auto found = std::find_if(pieces.cbegin(), pieces.cend(),
                                        [](const Piece &p) { return p.id.endsWith(QLatin1String("ruelle-neon")); });
        ASSERT_NE(found, pieces.cend());
        // A copy, so that the piece stays valid whatever happens to the catalogue's list during
        // the waits below.
        const Piece alley = *found;
        // The pixel checks look only at the area from 0,0 to 1920 × 1080, so the first display
        // listed has to be LEFT.
        const auto left = displays.displays().at(0);
        const auto leftID = WallpaperService::id(left);
        ASSERT_TRUE(await(app.wallpaper().apply(alley, displays.displays(), &app.catalog().downloader(), true)))
            << qPrintable(app.wallpaper().notice() ? app.wallpaper().notice()->text : QString());
        // a pose by the user brings the real sky back: a clear day again,
        // whatever the hour of the test
        sky.setOverride(Sky{Weather::clair, DayMoment::jour});
        ASSERT_TRUE(waitUntil(
            [&] { return app.wallpaper().states().value(leftID).url.fileName().contains(QLatin1String("clair-jour")); },
            60s))
            << qPrintable(app.wallpaper().states().value(leftID).url.toString());
        const QUrl dayStill = app.wallpaper().states().value(leftID).url;
        // The service's state and the pixels are checked apart: a new URL in the state does not
        // yet prove that the root window has been painted. All 15 points have to match.
        ASSERT_TRUE(waitUntil([&] { return pointsShowing(root, dayStill) == kGridPoints; }, 10s));

        // the scene's ambiance, heard on the sink
        AudioMixer &mixer = app.mixer();
        if (!mixer.isPlaying())
            mixer.play();
        ASSERT_TRUE(waitUntil(
            [&] {
                // The node can be null while the layer has no player yet. Asking for some volume
                // as well keeps the loudness measurement below from starting on a layer that is
                // still almost silent.
                const auto layer = mixer.players().value(QStringLiteral("ville-nuit")).node;
                return layer && layer->isPlaying() && layer->volume() > 0.1f;
            },
            30s))
            << qPrintable(mixer.lastError().value_or(QString()));
        // the system's now-playing controls name the scene
        EXPECT_TRUE(waitUntil([&] {
            const auto &shown = platform.nowPlaying.info();
            return shown && shown->artist.value_or(QString()).startsWith(alley.title);
        }));
        // and the desktop widget is told
        EXPECT_TRUE(waitUntil([&] {
            const auto &saved = app.widgetBridge().last();
            return saved && saved->pieceTitle == alley.title && platform.widgetCenter.reloads() > 0;
        }));
        // Kept for the comparison after nightfall, because the mixer's ambiance is replaced by
        // then.
        const QList<SoundLevel> daySounds = mixer.sceneAmbiance().sounds;
        EXPECT_GT(heardLoudness(1s), 0.01);

        // night falls: its still on the root window, its sounds in the mix
        sky.setOverride(Sky{Weather::clair, DayMoment::nuit});
        // Waits for any change of still first; the file name is checked afterwards, so a wrong
        // still is reported by its URL instead of as a time-out.
        ASSERT_TRUE(waitUntil([&] { return app.wallpaper().states().value(leftID).url != dayStill; }, 60s));
        const QUrl nightStill = app.wallpaper().states().value(leftID).url;
        EXPECT_TRUE(nightStill.fileName().contains(QLatin1String("nuit"))) << qPrintable(nightStill.toString());
        EXPECT_TRUE(waitUntil([&] { return pointsShowing(root, nightStill) == kGridPoints; }, 10s))
            << pointsShowing(root, nightStill);
        // The integer division gives 7, so at most 6 of the 15 points may still look like the day
        // still. Without this, two stills that look alike would let the night check pass with
        // nothing repainted.
        EXPECT_LT(pointsShowing(root, dayStill), kGridPoints / 2);

        const QList<SoundLevel> nightSounds{{QStringLiteral("ville-nuit"), 0.5}};
        // The sounds change separately from the picture, so they get a wait of their own. The
        // comparison is exact: one sound at level 0.5 and no other.
        ASSERT_TRUE(waitUntil([&] { return mixer.sceneAmbiance().sounds == nightSounds; }, 10s));
        EXPECT_NE(daySounds, nightSounds);
        EXPECT_TRUE(mixer.isPlaying());
        EXPECT_GT(heardLoudness(1s), 0.01);
        mixer.stop();
    }
    // The root window belongs to the X server and keeps its picture after the application is gone,
    // so it is cleared for whatever runs next.
    root.clear();
}
