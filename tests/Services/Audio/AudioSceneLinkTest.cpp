/*
 * Checks how the posted wallpaper scene and the sky reach the audio mixer through AudioSceneLink.
 * A real wallpaper engine and catalogue run on test facilities, with the catalogue served by a
 * local HTTP server. The link sums up what it last applied in a key, and the tests read that key,
 * the mixer's state, the subtitle and the artwork. Changes travel through the event loop, so each
 * test changes something, lets the loop settle and then looks. The link is built last, once the
 * catalogue it needs is in place.
 */
#include "Services/Audio/AudioSceneLink.h"

#include "Services/System/NotificationService.h"
#include "Platform/Facility.h"
#include "Platform/Testing/TestNotifications.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"

#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "MixerFixtures.h"
#include "QtPrinters.h"
#include "TestDesktopTryOn.h"
#include "TestEngineFacilities.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const Platform::DisplayInfo kMainDisplay = TestEngineFacilities::display(
    QStringLiteral("DP-1"), 1, QStringLiteral("11111111-1111-5111-8111-111111111111"), 0);

// A real JPEG of one colour, so that each scene's thumbnail can be told apart.
QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class AudioSceneLinkTest : public ::testing::Test
{
protected:
    AudioSceneLinkTest()
    {
        platform.displays.setDisplays({kMainDisplay});
        h.sound(QStringLiteral("vent.wav"), QStringLiteral("0.2*sin(2*PI*440*t)"), 1.0);
        // One wind sound and no music tracks: enough for a mountain scene to have something to
        // play.
        h.load({MixerFixtures::sound(QStringLiteral("vent"))}, {});
    }

    // Serves a catalogue of mountain scenes (wind) with real stills, each
    // written to its cache place, and loads it.
    void loadCatalogue(const QList<std::pair<QString, Qt::GlobalColor>> &scenes)
    {
        ASSERT_TRUE(server.start());
        // The address is read after start(), when the server is listening.
        const auto base = server.baseUrl().toString() + QStringLiteral("/v2");
        defaults.set(ContentAddress::settingKey(), base);
        // The address goes into both stores, so code reading the standard settings and the
        // catalogue built on this fixture's own settings agree on the server.
        Defaults::standard().set(ContentAddress::settingKey(), base);
        QJsonArray entries;
        QHash<QString, QByteArray> stills;
        for (const auto &[id, colour] : scenes) {
            // The size and the SHA-256 in the entry are computed from these same bytes, so the
            // file written below matches what the catalogue declares.
            const auto bytes = jpeg(colour);
            stills.insert(id, bytes);
            entries.append(CatalogFixtures::entry(
                id, QStringLiteral("montagnes"),
                CatalogFixtures::files(QJsonObject{
                    {QStringLiteral("still"),
                     QJsonObject{{QStringLiteral("path"), QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg")},
                                 {QStringLiteral("bytes"), bytes.size()},
                                 {QStringLiteral("sha256"),
                                  QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}}}})));
        }
        server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(entries), "application/json"});
        await(catalog.load());
        // An entry that the catalogue turned down would make the counts differ, and the message
        // then gives its last error.
        ASSERT_EQ(catalog.pieces().size(), scenes.size()) << qPrintable(catalog.lastError().value_or(QString()));
        // The server answers only for catalog.json, so the stills have to be in their cache places
        // before a scene is posed.
        for (const auto &piece : catalog.pieces())
            writeFile(piece.still.toLocalFile(), stills.value(piece.id));
    }

    // The id must be in the loaded catalogue, because the piece is dereferenced without a check.
    // Returns whether the engine managed to pose it.
    bool pose(const QString &id)
    {
        auto posing = engine.apply(*catalog.piece(id), {kMainDisplay}, &catalog.downloader(), true);
        return await(std::move(posing));
    }
    QColor artworkColour() const
    {
        // Reads the middle pixel, which stands for the whole picture since each still has one
        // colour. A missing or unreadable file gives an invalid colour.
        const QImage image(link->artwork().toLocalFile());
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
    void settle()
    {
        // The second turn takes up work that handlers queued during the first.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The clock is declared and installed ahead of the services, so they are built under the
    // manual time and destroyed before it is taken away.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 2), QTime(12, 0))};
    Platform::ScopedFacility<Platform::Clock> clockInstalled{&clock};
    TestEngineFacilities platform;
    Platform::Testing::TestNotifications notificationCenter;
    Defaults defaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};
    NotificationService notifications{notificationCenter, defaults};
    Catalog catalog{defaults};
    TestDesktopTryOn tryOn;
    LoopbackHttpServer server;
    WallpaperService engine{platform.facilities(), defaults, clock, catalog, &notifications, &tryOn, nullptr};
    MixerFixtures::Harness h;
    // Created by each test and declared last, so it is destroyed before the mixer, the engine and
    // the catalogue that it refers to.
    std::unique_ptr<AudioSceneLink> link;
};

TEST_F(AudioSceneLinkTest, WithoutASceneTheMixerHearsTheSkyAndTheSubtitleIsTheApplication)
{
    link = std::make_unique<AudioSceneLink>(*h.mixer, engine, catalog);
    const auto *sky = engine.weather();
    // The expected key is built from the engine's current sky, so the test does not depend on
    // which sky it starts with. The dash stands where a scene's id would be.
    EXPECT_EQ(link->lastKey(), QStringLiteral("0/-/%1/%2/%3/%4/false/1/0")
                                   .arg(toRaw(sky->effective().weather), toRaw(dayMomentFromPosition(sky->positionName())),
                                        sky->positionName(), toRaw(sky->season())));
    EXPECT_EQ(link->subtitle(), QStringLiteral("Morivane"));
    EXPECT_EQ(h.mixer->scenePiece(), std::nullopt);

    // a forced sky set as one change is one application
    QSignalSpy shown(link.get(), &AudioSceneLink::sceneShown);
    engine.weather()->force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, QStringLiteral("nuit"));
    settle();
    // Weather, moment, season and position change together, and listeners must hear of them once,
    // not once per value.
    EXPECT_EQ(shown.count(), 1);
    // The word nuit appears twice because the moment of the day and the sky's position name are
    // separate fields of the key.
    EXPECT_EQ(link->lastKey(), QStringLiteral("0/-/neige/nuit/nuit/hiver/false/1/0"));
    EXPECT_EQ(h.mixer->weather(), Weather::neige);
    EXPECT_EQ(h.mixer->season(), Season::hiver);

    // the same sky again, or an apply with nothing new, reaches no one
    engine.weather()->force(Sky{Weather::neige, DayMoment::nuit}, Season::hiver, QStringLiteral("nuit"));
    settle();
    // Called directly, without any signal, to show that apply() itself leaves listeners alone when
    // the key would come out the same.
    link->apply();
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(AudioSceneLinkTest, APoseByHandReachesTheMixerWithItsTitleAndThumbnail)
{
    // Only a is posed; the blue scene is there so that a thumbnail taken from the wrong piece
    // would show in the colour.
    loadCatalogue({{QStringLiteral("a"), Qt::red}, {QStringLiteral("b"), Qt::blue}});
    link = std::make_unique<AudioSceneLink>(*h.mixer, engine, catalog);
    ASSERT_TRUE(pose(QStringLiteral("a")));
    settle();
    ASSERT_TRUE(h.mixer->scenePiece());
    EXPECT_EQ(h.mixer->scenePiece()->id, QStringLiteral("a"));
    EXPECT_TRUE(h.mixer->isPlaying()) << "a scene chosen by hand starts the sound";
    EXPECT_EQ(link->subtitle(), QStringLiteral("Titre a"));
    // The thumbnail is ready later than the title, so it is waited for.
    ASSERT_TRUE(waitUntil([&] { return !link->artwork().isEmpty(); }));
    // JPEG is lossy, so pure red comes back slightly off; limits on red and blue are used instead
    // of an exact colour.
    EXPECT_EQ(artworkColour().red() > 200 && artworkColour().blue() < 60, true);

    // the same scene posed again while paused by the user: asked, nothing starts
    h.mixer->pause(PauseReason::user);
    const auto before = link->lastKey();
    ASSERT_TRUE(pose(QStringLiteral("a")));
    settle();
    // The scene is the same, yet the key must change, because its leading number tells a new pose
    // from the old one. That number is 2 after the second pose.
    EXPECT_NE(link->lastKey(), before);
    EXPECT_TRUE(link->lastKey()->startsWith(QStringLiteral("2/a/")));
    EXPECT_FALSE(h.mixer->isPlaying());
}

} // namespace
