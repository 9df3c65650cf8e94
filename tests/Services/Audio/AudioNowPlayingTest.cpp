/*
 * Checks what the desktop's media controls show for the mixer, and what their commands do to it. A
 * change in the mixer is gathered by AudioNowPlaying, turned into a title, an artist line, times,
 * artwork and a set of enabled commands, and published once the event loop runs. One group of
 * tests reads the result from an in-memory centre; the other goes through an MPRIS player on a
 * private bus, where a client also sends commands back. Both groups build the mixer first and the
 * AudioNowPlaying on top of it, so reading a result means letting events run first.
 */
#include "MixerFixtures.h"
#include "MprisClient.h"
#include "PrivateBus.h"

#include "Platform/Linux/MprisNowPlaying.h"
#include "Platform/Testing/TestNowPlaying.h"
#include "Services/Audio/AudioNowPlaying.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace MixerFixtures;
using namespace std::chrono_literals;
using Platform::PlaybackState;
using Platform::RemoteCommand;

namespace {

const QString kScene = QStringLiteral("Forêt sous la pluie");
const QString kEvening = QStringLiteral("Soir d'orage");

// A mixer over three jazz tracks, one piano track and a fire that loops, with
// the scene "Forêt sous la pluie" posted and its sounds as the scene's ambiance.
class NowPlayingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.sound(QStringLiteral("feu.wav"), QStringLiteral("0.3*sin(2*PI*440*t)"), 1.0);
        // The files last 10 s like the lengths given in tracks(), so a published duration of 10.0
        // agrees with the sound that plays.
        for (const auto *id : {"j1", "j2", "j3", "p1"})
            h.sound(QStringLiteral("musique/%1.wav").arg(QLatin1String(id)), QStringLiteral("0.3*sin(2*PI*220*t)"), 10.0);
        h.load({sound(QStringLiteral("feu"))}, tracks());
        m = h.mixer.get();
        m->setSceneAmbiance(fire(kScene));
    }

    static QJsonArray tracks()
    {
        return {track(QStringLiteral("j1"), QStringLiteral("jazz"), 10), track(QStringLiteral("j2"), QStringLiteral("jazz"), 10),
                track(QStringLiteral("j3"), QStringLiteral("jazz"), 10), track(QStringLiteral("p1"), QStringLiteral("piano"), 10)};
    }
    // Without a style the ambiance has sounds and no music, which is how the tests get the
    // controls to show sounds alone.
    static Ambiance fire(const QString &name, std::optional<MusicStyle> style = std::nullopt)
    {
        return Ambiance::make(name, style, {SoundLevel{QStringLiteral("feu"), 0.6}}, start());
    }
    // Saves an ambiance and makes it the source.
    void selectSaved(const Ambiance &ambiance)
    {
        // The ambiance goes into the saved list before its id is named as the source, so that the
        // id can be resolved.
        m->setSaved({ambiance});
        m->setSource(AudioMixer::Source::saved(ambiance.id));
    }
    void playMusic()
    {
        m->play();
        ASSERT_TRUE(m->isPlaying());
        // Playing and having a track are two steps: isPlaying() is true straight after play(),
        // while the track is waited for.
        ASSERT_TRUE(waitUntil([&] { return m->nowPlaying().has_value(); }));
    }

    Harness h;
    AudioMixer *m = nullptr;
};

class NowPlayingShown : public NowPlayingFixture
{
protected:
    void SetUp() override
    {
        // The base must run first, because it sets m, which the next line dereferences.
        NowPlayingFixture::SetUp();
        nowPlaying = std::make_unique<AudioNowPlaying>(*m, center);
        nowPlaying->setSubtitle(kScene);
    }
    // What the controls show once the mixer's changes have been taken in.
    const std::optional<Platform::NowPlayingInfo> &shown()
    {
        // Publishing is deferred to the event loop, so reading the centre without this turn would
        // give the state before the last change.
        QCoreApplication::processEvents();
        return center.info();
    }
    // The events are processed once, by shown(); the later checks read the centre directly and so
    // all look at the same publication. The ASSERT keeps the dereferences below it from reaching
    // an empty info. Sounds alone loop, so both duration and elapsed must be missing rather than
    // zero.
    void expectSoundsAlone(const QString &title, const QString &artist, double rate, PlaybackState state, const char *when)
    {
        ASSERT_TRUE(shown().has_value()) << when;
        EXPECT_EQ(center.info()->title, title) << when;
        EXPECT_EQ(center.info()->artist, artist) << when;
        EXPECT_EQ(center.info()->duration, std::nullopt) << when;
        EXPECT_EQ(center.info()->elapsed, std::nullopt) << when;
        EXPECT_EQ(center.info()->rate, rate) << when;
        EXPECT_EQ(center.state(), state) << when;
    }

    // Members are destroyed in reverse order, so nowPlaying goes first, while the centre it was
    // given and the base class's mixer still exist.
    Platform::Testing::TestNowPlaying center;
    std::unique_ptr<AudioNowPlaying> nowPlaying;
};

} // namespace

TEST(AudioNowPlayingArtist, TheSceneAloneWhenBothAreTheSameElseBothWithAMiddleDot)
{
    EXPECT_EQ(AudioNowPlaying::artist(kScene, kScene), kScene);
    EXPECT_EQ(AudioNowPlaying::artist(kScene, kEvening), QStringLiteral("Forêt sous la pluie \u00B7 Soir d'orage"));
    EXPECT_EQ(AudioNowPlaying::artist(QStringLiteral("Morivane"), kEvening), QStringLiteral("Morivane · Soir d'orage"));
}

TEST_F(NowPlayingShown, NothingBeforeTheFirstPlayThenTheSoundsAloneWithTheSceneOrTheAmbianceAsTitle)
{
    // Gives deferred work time to run, so a count of 0 means that neither construction nor
    // setSubtitle() queued a publication.
    spin(20ms);
    EXPECT_EQ(center.publications(), 0) << "building publishes nothing";
    // Any mixer change is enough to cause a publication. Before the first play that publication
    // carries no info, so the count goes to 1 while the controls stay empty.
    m->setSoundsVolume(0.5);
    EXPECT_FALSE(shown().has_value()) << "before the first play";
    EXPECT_EQ(center.state(), PlaybackState::Stopped);
    EXPECT_EQ(center.publications(), 1);

    m->play();
    expectSoundsAlone(kScene, QStringLiteral("Morivane"), 1.0, PlaybackState::Playing, "the scene's sounds");
    m->pause(PauseReason::user);
    expectSoundsAlone(kScene, QStringLiteral("Morivane"), 0.0, PlaybackState::Paused, "paused");
    m->play();
    m->pause(PauseReason::timer);
    // A pause by the timer must give Paused with rate 0, the same as a pause by the user, and not
    // Stopped.
    expectSoundsAlone(kScene, QStringLiteral("Morivane"), 0.0, PlaybackState::Paused,
                      "at the sleep timer's end, so that the controls can start it again");

    m->play();
    selectSaved(fire(kEvening));
    // With a saved source the ambiance takes the title and the scene moves to the artist line,
    // where the application's name stood before.
    expectSoundsAlone(kEvening, kScene, 1.0, PlaybackState::Playing, "a saved ambiance over the posted scene");
    nowPlaying->setSubtitle(QStringLiteral("Morivane"));
    // A new subtitle is no mixer change and publishes nothing by itself, so the refresh is asked
    // for.
    nowPlaying->refresh();
    expectSoundsAlone(kEvening, QStringLiteral("Morivane"), 1.0, PlaybackState::Playing, "no scene posted");

    // A preview hides everything; its end brings it back.
    m->setPreview(fire(QStringLiteral("Désert")));
    EXPECT_FALSE(shown().has_value()) << "during a preview";
    EXPECT_EQ(center.state(), PlaybackState::Stopped);
    // Nobody calls play() again here: the playing state was only hidden, and the rate must be back
    // at 1.0.
    m->setPreview(std::nullopt);
    expectSoundsAlone(kEvening, QStringLiteral("Morivane"), 1.0, PlaybackState::Playing, "after the preview");
}

TEST_F(NowPlayingShown, ATrackShowsItsLengthAndTimeAndTheArtistLineJoinsSceneAndAmbiance)
{
    m->setSceneAmbiance(fire(kScene, MusicStyle::jazz));
    nowPlaying->setArtwork(QUrl::fromLocalFile(QStringLiteral("/tmp/vignettes/foret.jpg")));
    playMusic();
    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(center.info()->title, QStringLiteral("Morceau j1"));
    EXPECT_EQ(center.info()->artist, kScene) << "scene and ambiance have the same name";
    EXPECT_EQ(center.info()->duration, 10.0);
    ASSERT_TRUE(center.info()->elapsed.has_value());
    // The clock has barely moved since the start, so the time must be near zero, but it has to be
    // present.
    EXPECT_LT(*center.info()->elapsed, 1.0);
    EXPECT_EQ(center.info()->rate, 1.0);
    EXPECT_EQ(center.info()->artwork, QUrl::fromLocalFile(QStringLiteral("/tmp/vignettes/foret.jpg")));
    EXPECT_EQ(center.state(), PlaybackState::Playing);

    // Paused 3 s in: the time stays where the music stopped.
    h.run(3s);
    m->pause(PauseReason::user);
    ASSERT_TRUE(shown().has_value());
    // A missing time becomes -1, which is 4 away from 3.0 and fails the check instead of
    // dereferencing an empty value.
    EXPECT_NEAR(center.info()->elapsed.value_or(-1), 3.0, 0.1);
    EXPECT_EQ(center.info()->rate, 0.0);
    EXPECT_EQ(center.state(), PlaybackState::Paused);

    m->stop();
    selectSaved(fire(kEvening, MusicStyle::jazz));
    playMusic();
    ASSERT_TRUE(shown().has_value());
    // The track gives the title, so the scene and the ambiance share the artist line, now that
    // their names differ.
    EXPECT_EQ(center.info()->artist, QStringLiteral("Forêt sous la pluie · Soir d'orage"));

    // Stopped with an ambiance that has neither sounds nor a track.
    m->stop();
    selectSaved(Ambiance::make(kEvening, MusicStyle::jazz, {}, start()));
    // Stopped after a first play still shows something, unlike the same state before the first
    // play, where the info is empty.
    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(center.state(), PlaybackState::Stopped);
}

TEST_F(NowPlayingShown, NextAndPreviousFollowTheMusicThatCanBePlayedOncePerBatchOfChanges)
{
    struct Case
    {
        // Serves as the ambiance's name and as the failure message. The names differ, so each
        // round brings the mixer a real change.
        const char *what;
        std::optional<MusicStyle> style;
        bool musicOn;
        bool next;
        bool previous;
    };
    const QList<Case> cases = {
        {"three jazz tracks", MusicStyle::jazz, true, true, true},
        {"one piano track: nothing to skip to, but it can start again", MusicStyle::piano, true, false, true},
        {"a style without tracks", MusicStyle::cordes, true, false, false},
        {"no style", std::nullopt, true, false, false},
        {"music switched off", MusicStyle::jazz, false, false, false},
    };
    for (const auto &c : cases) {
        const int before = center.publications();
        // several changes in one go
        m->setSceneAmbiance(fire(c.what, c.style));
        m->setMusicOn(c.musicOn);
        m->setSoundsVolume(c.musicOn ? 0.4 : 0.3);
        QCoreApplication::processEvents();
        // Three setters ran before the event loop did, and they must merge into a single
        // publication.
        EXPECT_EQ(center.publications(), before + 1) << c.what;
        EXPECT_EQ(center.isEnabled(RemoteCommand::NextTrack), c.next) << c.what;
        EXPECT_EQ(center.isEnabled(RemoteCommand::PreviousTrack), c.previous) << c.what;
        // Play, Pause and the toggle do not depend on the music, so they stay enabled in each
        // case, even with music off.
        EXPECT_TRUE(center.isEnabled(RemoteCommand::Play) && center.isEnabled(RemoteCommand::Pause)
                    && center.isEnabled(RemoteCommand::TogglePlayPause))
            << c.what;
    }

    // The catalogue gains string tracks while the mixer itself stays as it is.
    m->setMusicOn(true);
    m->setSceneAmbiance(fire(QStringLiteral("Cordes"), MusicStyle::cordes));
    QCoreApplication::processEvents();
    // Sets the baseline: without it the checks after the reload could pass on a state left from
    // before.
    ASSERT_FALSE(center.isEnabled(RemoteCommand::PreviousTrack));
    auto more = tracks();
    // Two tracks are needed, since a single one would leave NextTrack disabled, as in the piano
    // case.
    more.append(track(QStringLiteral("c1"), QStringLiteral("cordes")));
    more.append(track(QStringLiteral("c2"), QStringLiteral("cordes")));
    writeFile(h.file(QStringLiteral("audio.json")), catalogue({sound(QStringLiteral("feu"))}, more));
    await(h.library.load(QUrl::fromLocalFile(h.folder())));
    ASSERT_EQ(h.library.music(MusicStyle::cordes).size(), 2);
    // Only the library has changed, so the commands can become enabled here only if its change is
    // listened to as well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(center.isEnabled(RemoteCommand::NextTrack));
    EXPECT_TRUE(center.isEnabled(RemoteCommand::PreviousTrack));
}

// The system's side: a real bus client reading and driving the MPRIS player.
class NowPlayingOverTheBus : public NowPlayingFixture
{
protected:
    void SetUp() override
    {
        NowPlayingFixture::SetUp();
        ASSERT_TRUE(bus.isRunning());
        player = std::make_unique<Platform::MprisNowPlaying>(h.clock, QStringLiteral("com.corvalisstudio.Morivane"),
                                                             bus.connect(QStringLiteral("morivane")));
        // The player takes its name on the bus asynchronously, and serviceName() is empty until
        // then; a client calling earlier would find nobody.
        ASSERT_TRUE(waitUntil([&] { return !player->serviceName().isEmpty(); }));
        nowPlaying = std::make_unique<AudioNowPlaying>(*m, *player);
        nowPlaying->setSubtitle(kScene);
        // The accent in the file name is deliberate, as it lets the test check how the address is
        // encoded on the bus.
        nowPlaying->setArtwork(QUrl::fromLocalFile(TestEnvironment::path(QStringLiteral("vignettes/forêt.jpg"))));
        client.address = bus.address();
    }
    // Asks the bus anew on each call, so it can be polled inside waitUntil().
    QString status() const { return client.value(QStringLiteral("PlaybackStatus")).toString(); }
    bool can(const char *property) const { return client.value(QString::fromLatin1(property)).toBool(); }

    // The order matters at the end: nowPlaying is destroyed before the player it publishes to, and
    // the player before the bus it is connected to.
    PrivateBus bus;
    std::unique_ptr<Platform::MprisNowPlaying> player;
    std::unique_ptr<AudioNowPlaying> nowPlaying;
    MprisClient client;
};

TEST_F(NowPlayingOverTheBus, AClientSeesWhatPlaysAndItsCommandsReachTheMixer)
{
    nowPlaying->refresh();
    spin(50ms);
    EXPECT_TRUE(client.metadata().isEmpty()) << "before the first play";
    EXPECT_EQ(status(), u"Stopped");

    ASSERT_TRUE(client.call(QStringLiteral("PlayPause")));
    // The command has reached the mixer by the time call() returns, whereas the published
    // properties follow later and have to be waited for.
    EXPECT_TRUE(m->isPlaying());
    ASSERT_TRUE(waitUntil([&] { return status() == u"Playing"; }));
    EXPECT_EQ(client.metadata(QStringLiteral("xesam:title")).toString(), kScene);
    // MPRIS defines the artist as a list of strings, hence an array even for one name.
    EXPECT_EQ(client.metadata(QStringLiteral("xesam:artist")).toArray(), QJsonArray{QStringLiteral("Morivane")});
    EXPECT_FALSE(client.metadata().contains(u"mpris:length")) << "sounds alone have no length";
    // The expected address is fully encoded, so the ê of the file name appears as %C3%AA.
    EXPECT_EQ(client.metadata(QStringLiteral("mpris:artUrl")).toString(),
              QUrl::fromLocalFile(TestEnvironment::path(QStringLiteral("vignettes/forêt.jpg"))).toString(QUrl::FullyEncoded));

    ASSERT_TRUE(client.call(QStringLiteral("PlayPause")));
    EXPECT_EQ(m->pausedBy(), PauseReason::user);
    ASSERT_TRUE(waitUntil([&] { return status() == u"Paused"; }));
    ASSERT_TRUE(client.call(QStringLiteral("Play")));
    EXPECT_TRUE(m->isPlaying());
    ASSERT_TRUE(client.call(QStringLiteral("Pause")));
    EXPECT_EQ(m->pausedBy(), PauseReason::user);
    // Pauses for a reason other than the user's, to show that Play from the bus is not held back
    // by it.
    m->pause(PauseReason::call);
    ASSERT_TRUE(client.call(QStringLiteral("Play")));
    EXPECT_TRUE(m->isPlaying()) << "a person's play lifts any pause";

    m->setPreview(fire(QStringLiteral("Désert")));
    ASSERT_TRUE(waitUntil([&] { return status() == u"Stopped"; }));
    EXPECT_TRUE(client.metadata().isEmpty()) << "during a preview";
    m->setPreview(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return status() == u"Playing"; }));

    // Music over a saved ambiance.
    m->stop();
    selectSaved(fire(kEvening, MusicStyle::jazz));
    playMusic();
    ASSERT_TRUE(waitUntil([&] { return client.metadata(QStringLiteral("xesam:title")).toString() == u"Morceau j1"; }));
    EXPECT_EQ(client.metadata(QStringLiteral("xesam:artist")).toArray(),
              QJsonArray{QStringLiteral("Forêt sous la pluie · Soir d'orage")});
    // MPRIS counts in microseconds: 10 s times 1,000,000.
    EXPECT_EQ(client.metadata(QStringLiteral("mpris:length")).toInteger(), 10'000'000);
    EXPECT_TRUE(can("CanGoNext"));
    EXPECT_TRUE(can("CanGoPrevious"));
    ASSERT_TRUE(client.call(QStringLiteral("Next")));
    // The track is tested for presence first, since there may be none for a moment while the
    // tracks change.
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->id == u"j2"; }));
    ASSERT_TRUE(waitUntil([&] { return client.metadata(QStringLiteral("xesam:title")).toString() == u"Morceau j2"; }));
    ASSERT_TRUE(client.call(QStringLiteral("Previous")));
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->id == u"j1"; }));
    // Going back leaves j1 alone: j2 is gone from the history and j1 is not entered a second time.
    EXPECT_EQ(m->history(), QStringList{QStringLiteral("j1")}) << "back through the history, within the track's first 3 s";

    // One piano track: nothing to skip to; without music nothing at all.
    selectSaved(fire(kEvening, MusicStyle::piano));
    // Waiting for CanGoNext to drop shows that the new source has been published; only then does
    // reading CanGoPrevious say anything about the piano case.
    ASSERT_TRUE(waitUntil([&] { return !can("CanGoNext"); }));
    EXPECT_TRUE(can("CanGoPrevious"));
    m->setMusicOn(false);
    ASSERT_TRUE(waitUntil([&] { return !can("CanGoPrevious"); }));
    EXPECT_FALSE(can("CanGoNext"));
    EXPECT_TRUE(can("CanPlay") && can("CanPause"));
}

// Only the AudioNowPlaying is destroyed; the player stays on the bus under its name. A command
// must then be answered with a failure, and the mixer must stay as it was.
TEST_F(NowPlayingOverTheBus, ACommandAfterTheServiceIsGoneFails)
{
    nowPlaying.reset();
    EXPECT_FALSE(client.call(QStringLiteral("PlayPause")));
    EXPECT_FALSE(m->isPlaying());
}
