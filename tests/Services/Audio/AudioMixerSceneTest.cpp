/*
 * Checks how the mixer follows the wallpaper scene and its sky. Each test hands a piece, weather,
 * position and cold through post to updateScene, which rebuilds the scene's ambiance, moves layers
 * and music when the scene is the source in force, and sets a one-line cause for the user. Saved
 * ambiances, drafts and previews stand between the scene and what is heard, and several tests show
 * which of them gives way. Time matters throughout: fades and the life of a cause run on the
 * fixture's clock, so h.run or the clock must be moved before their end can be seen.
 */
#include "MixerFixtures.h"

#include "Model/SceneRules.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace MixerFixtures;
using namespace std::chrono_literals;

namespace {

using L = AmbianceSpec::Levels;

// A mountain pass whose recipe brings birds in the morning, crickets at
// night, a fire, and its own day and night tracks.
Piece pass()
{
    // The plain list serves the positions without one of their own, such as "jour", "aube" and
    // "soir"; "matin" and "apresmidi" replace it, and night has its own.
    AmbianceSpec recipe;
    recipe.style = QStringLiteral("jazz");
    recipe.sounds = L{{QStringLiteral("vent"), 0.5}, {QStringLiteral("feu"), 0.3}};
    recipe.positions = QMap<QString, L>{
        {QStringLiteral("matin"), L{{QStringLiteral("vent"), 0.5}, {QStringLiteral("feu"), 0.3}, {QStringLiteral("oiseaux"), 0.4}}},
        {QStringLiteral("apresmidi"), L{{QStringLiteral("vent"), 0.5}, {QStringLiteral("oiseaux"), 0.2}}}};
    recipe.night = L{{QStringLiteral("nuit-ete"), 0.4}, {QStringLiteral("feu"), 0.3}};
    recipe.music = QMap<QString, QList<QString>>{{QStringLiteral("jour"), {QStringLiteral("j1")}},
                                                {QStringLiteral("nuit"), {QStringLiteral("n1")}}};
    Piece p;
    p.id = QStringLiteral("col");
    p.title = QStringLiteral("Col des Aravis");
    p.category = {QStringLiteral("montagnes"), QStringLiteral("Montagnes")};
    p.ambiance = recipe;
    return p;
}

// A harbour without fire, with the same music family and other day tracks.
Piece harbour(QList<QString> dayTracks = {QStringLiteral("j2")})
{
    // Without a night list or positions, what this scene plays changes only through the weather
    // and the cold.
    AmbianceSpec recipe;
    recipe.style = QStringLiteral("jazz");
    recipe.sounds = L{{QStringLiteral("vent"), 0.4}};
    recipe.music = QMap<QString, QList<QString>>{{QStringLiteral("jour"), dayTracks}};
    Piece p;
    p.id = QStringLiteral("port");
    p.title = QStringLiteral("Port de Honfleur");
    p.category = {QStringLiteral("cotes"), QStringLiteral("Côtes")};
    p.ambiance = recipe;
    return p;
}

// The sky a scene link hands over.
struct Sky
{
    // The defaults describe a clear, mild day, so an empty {} in a test stands for that sky.
    Weather weather = Weather::clair;
    QString position = QStringLiteral("jour");
    bool cold = false;
    std::optional<QString> temperature;
};

class MixerScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *id : {"vent", "feu", "oiseaux", "pluie", "nuit-ete"})
            h.sound(QString::fromLatin1(id) + QStringLiteral(".wav"), QStringLiteral("0.2*sin(2*PI*440*t)"), 1.0);
        for (const char *id : {"j1", "j2", "n1"})
            h.sound(QStringLiteral("musique/") + QString::fromLatin1(id) + QStringLiteral(".wav"),
                    QStringLiteral("0.2*sin(2*PI*220*t)"), 30.0);
        // The catalogue knows this sound but the library holds no file for it, which gives the
        // tests one that ends up unavailable.
        QJsonArray sounds{sound(QStringLiteral("absent"))}; // listed, never written
        for (const char *id : {"vent", "feu", "oiseaux", "pluie", "nuit-ete"})
            sounds.append(sound(QString::fromLatin1(id)));
        h.load(sounds, {track(QStringLiteral("j1"), QStringLiteral("jazz"), 30), track(QStringLiteral("j2"), QStringLiteral("jazz"), 30),
                        track(QStringLiteral("n1"), QStringLiteral("jazz"), 30)});
        m = h.mixer.get();
    }

    void post(const std::optional<Piece> &piece, const Sky &sky, bool byHand = false)
    {
        // The moment is derived from the position, so the two always agree. The season is summer
        // in all these tests.
        m->updateScene(piece, sky.weather, dayMomentFromPosition(sky.position), sky.position, Season::ete, sky.cold,
                       sky.temperature, byHand);
    }
    // Plays a saved ambiance of one sound over the posed pass.
    Ambiance playSaved(const char *name, const char *soundID)
    {
        post(pass(), {});
        const auto saved = Ambiance::make(QString::fromUtf8(name), std::nullopt, {{QString::fromLatin1(soundID), 0.5}}, start());
        // The saved ambiance has to be known before the source can refer to it by id. It has no
        // style, so no music plays under it.
        m->setSaved({saved});
        m->setSource(AudioMixer::Source::saved(saved.id));
        m->play();
        return saved;
    }
    bool trackIs(const char *id) const { return m->nowPlaying() && m->nowPlaying()->id == QString::fromLatin1(id); }
    // The expected lists in the tests are written in alphabetical order of the ids, not in the
    // order of the recipe.
    QStringList layers() const { return m->players().keys(); }

    Harness h;
    AudioMixer *m = nullptr;
};

TEST_F(MixerScene, EachChangeOfTheSkyGivesAtMostOneLineSayingWhy)
{
    struct Case
    {
        const char *name;
        Sky before;
        Sky after;
        std::optional<QString> said;
    };
    const auto pos = [](const char *p) { return QString::fromLatin1(p); };
    // A line needs a sound that was not there before: from morning to afternoon the birds only get
    // quieter, so nothing is said. When several things change at once one line is chosen: rain
    // goes before cold, while mist has no line of its own and lets the cold speak. Snow and
    // thunder are announced although the test catalogue lists neither, so the line follows from
    // the ambiance and not from loaded files.
    const QList<Case> cases = {
        {"birds come with the morning", {Weather::clair, pos("aube")}, {Weather::clair, pos("matin")},
         QStringLiteral("Le jour se lève : oiseaux ajoutés.")},
        {"birds already there", {Weather::clair, pos("matin")}, {Weather::clair, pos("apresmidi")}, std::nullopt},
        {"rain starts", {}, {Weather::pluie}, QStringLiteral("Il pleut ici : pluie ajoutée.")},
        {"rain stops", {Weather::pluie}, {}, std::nullopt},
        {"snow", {}, {Weather::neige}, QStringLiteral("Il neige ici : neige ajoutée.")},
        {"storm", {Weather::pluie}, {Weather::orage}, QStringLiteral("Orage ici : tonnerre ajouté.")},
        {"cold with a temperature", {}, {Weather::clair, pos("jour"), true, QStringLiteral("3 °C")},
         QStringLiteral("3 °C dehors : feu ravivé.")},
        {"cold without one", {}, {Weather::clair, pos("jour"), true}, QStringLiteral("Froid dehors : feu ravivé.")},
        {"still cold", {Weather::clair, pos("jour"), true}, {Weather::clair, pos("jour"), true}, std::nullopt},
        {"rain wins over the cold", {}, {Weather::pluie, pos("jour"), true},
         QStringLiteral("Il pleut ici : pluie ajoutée.")},
        {"mist then cold", {}, {Weather::brume, pos("jour"), true}, QStringLiteral("Froid dehors : feu ravivé.")},
        {"night sounds", {Weather::clair, pos("soir")}, {Weather::clair, pos("nuit")}, QStringLiteral("Nuit : sons de nuit.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        post(pass(), c.before);
        // Setting up the earlier sky may itself leave a line. It is removed so that a case
        // expecting none does not see it.
        m->setCause(std::nullopt);
        post(pass(), c.after);
        EXPECT_EQ(m->cause(), c.said);
    }

    // a scene without a fire sound stays quiet when it turns cold
    post(harbour(), {});
    m->setCause(std::nullopt);
    post(harbour(), {Weather::clair, pos("jour"), true});
    EXPECT_EQ(m->cause(), std::nullopt);

    // a new scene is told by its title, nothing else
    post(pass(), {Weather::pluie});
    // Scene and weather change in the same call. The title takes the line, but the rain still
    // joins the ambiance, as the last check shows.
    EXPECT_EQ(m->cause(), QStringLiteral("Nouveau fond : Col des Aravis"));
    EXPECT_EQ(m->scenePiece()->id, QStringLiteral("col"));
    EXPECT_TRUE(m->sceneAmbiance().contains(u"pluie"));
}

TEST_F(MixerScene, TheLayersFollowTheSkyWhilePlaying)
{
    post(pass(), {});
    m->play();
    ASSERT_TRUE(waitUntil([&] { return m->states().value(QStringLiteral("vent")) == SoundState::ready; }));
    // The mixer plays under a clear day sky, so only the two sounds of the plain list are there.
    EXPECT_EQ(layers(), (QStringList{QStringLiteral("feu"), QStringLiteral("vent")}));

    post(pass(), {Weather::pluie});
    ASSERT_TRUE(waitUntil([&] { return m->states().value(QStringLiteral("pluie")) == SoundState::ready; }));
    EXPECT_TRUE(layers().contains(QStringLiteral("pluie")));

    post(pass(), {});
    // A layer that is no longer wanted fades first, so its player is still present until the clock
    // has moved on.
    h.run(1s);
    EXPECT_FALSE(layers().contains(QStringLiteral("pluie"))) << "the rain fades out when it stops";
}

TEST_F(MixerScene, ALineLastsTenMinutesUnlessANewerOneTakesOver)
{
    const QDateTime ten = QDateTime(start().date(), QTime(10, 0), QTimeZone::utc());
    // Moves the clock to that many seconds after ten, then runs the event loop so that whatever
    // came due is carried out before the check.
    const auto at = [&](int seconds) {
        h.clock.advanceTo(ten.addSecs(seconds));
        QCoreApplication::processEvents();
    };
    h.clock.setNow(ten);
    m->say(QStringLiteral("un"));
    at(599);
    EXPECT_EQ(m->cause(), QStringLiteral("un"));
    at(600);
    EXPECT_EQ(m->cause(), std::nullopt);
    // Only the text expires after 600 s; when it was said can still be read.
    EXPECT_EQ(m->causeAt(), ten) << "the time stays";

    h.clock.setNow(ten);
    m->say(QStringLiteral("un"));
    at(300);
    m->say(QStringLiteral("deux"));
    // The first line's ten minutes are over here, but the second was said at 300 s and lasts until
    // 900. The older expiry must not remove it.
    at(600);
    EXPECT_EQ(m->cause(), QStringLiteral("deux"));
    at(899);
    EXPECT_EQ(m->cause(), QStringLiteral("deux"));
    at(900);
    EXPECT_EQ(m->cause(), std::nullopt);

    // two lines in the same instant: the later one shows for the whole time
    h.clock.setNow(ten);
    m->say(QStringLiteral("trois"));
    // Both lines carry the same time, so the time alone cannot tell which one an expiry belongs
    // to.
    m->say(QStringLiteral("quatre"));
    at(599);
    EXPECT_EQ(m->cause(), QStringLiteral("quatre"));
    at(600);
    EXPECT_EQ(m->cause(), std::nullopt);
}

TEST_F(MixerScene, ANewSceneOnlyUpdatesTheSceneAmbianceUnderASavedAmbiance)
{
    const auto saved = playSaved("Pluie douce", "pluie");
    ASSERT_TRUE(waitUntil([&] { return m->states().value(QStringLiteral("pluie")) == SoundState::ready; }));
    m->setCause(std::nullopt);

    // The scene's side is brought up to date in full, ready for a return to it, while the line,
    // the layers and the current ambiance stay those of the saved one.
    post(harbour(), {Weather::neige});
    EXPECT_EQ(m->scenePiece()->id, QStringLiteral("port"));
    EXPECT_EQ(m->weather(), Weather::neige);
    EXPECT_TRUE(m->sceneAmbiance().contains(u"vent"));
    EXPECT_EQ(m->cause(), std::nullopt);
    EXPECT_EQ(layers(), QStringList{QStringLiteral("pluie")});
    EXPECT_EQ(m->current(), saved);
}

TEST_F(MixerScene, ADraftOfTheOldSceneGivesWayToTheNewSceneAndIsKept)
{
    post(pass(), {});
    auto draft = m->sceneAmbiance();
    // Dropping one sound makes the draft differ from the scene, so the test can tell the two
    // apart.
    draft.sounds.removeLast();
    m->setDraft(draft);
    m->setDraftOrigin(AudioMixer::Source::scene());
    m->setSource(AudioMixer::Source::draft());

    // The rain changes the sky but not the piece, and only another piece takes the place of a
    // draft.
    post(pass(), {Weather::pluie});
    EXPECT_TRUE(m->source().isDraft()) << "the same scene keeps the draft";

    post(harbour(), {});
    EXPECT_TRUE(m->source().isScene());
    // The return to the scene is stored too, so the next launch does not look for the draft. The
    // draft itself is not deleted.
    EXPECT_EQ(h.defaults.string(QStringLiteral("audio.source")), QStringLiteral("scene"));
    EXPECT_EQ(m->draft(), draft);
    EXPECT_EQ(m->cause(), QStringLiteral("Nouveau fond : Port de Honfleur"));
}

TEST_F(MixerScene, NightfallBringsTheNightTrackAfterAThreeSecondFade)
{
    post(pass(), {Weather::clair, QStringLiteral("soir")});
    m->play();
    ASSERT_TRUE(waitUntil([&] { return trackIs("j1"); }));

    post(pass(), {Weather::clair, QStringLiteral("nuit")});
    // Nightfall brings both new sounds and new music. The music's line comes last and is the one
    // that stays.
    EXPECT_EQ(m->cause(), QStringLiteral("Nuit : musique de nuit.")) << "said after the night sounds";
    h.run(1500ms, 50ms);
    // Halfway through the three seconds the gain is at half and the old track is still the one
    // playing.
    EXPECT_NEAR(m->outroGain(), 0.5, 0.02);
    EXPECT_TRUE(trackIs("j1"));
    h.run(1600ms, 50ms);
    ASSERT_TRUE(waitUntil([&] { return trackIs("n1"); }));
    // The gain must be back at full for the new track, or it would begin silent.
    EXPECT_EQ(m->outroGain(), 1.0f);

    // back to day: the night track is not in the day pool
    post(pass(), {Weather::clair, QStringLiteral("matin")});
    EXPECT_EQ(m->cause(), QStringLiteral("Le jour se lève : musique de jour."));
    // Slightly more than the three-second fade, since the track changes only once that has ended.
    h.run(3100ms, 50ms);
    ASSERT_TRUE(waitUntil([&] { return trackIs("j1"); }));
}

TEST_F(MixerScene, AStopDuringTheNightFadeRestartsNothing)
{
    post(pass(), {Weather::clair, QStringLiteral("soir")});
    m->play();
    ASSERT_TRUE(waitUntil([&] { return trackIs("j1"); }));
    post(pass(), {Weather::clair, QStringLiteral("nuit")});
    h.run(1s, 50ms);
    m->stop();
    // Goes past the moment at which the fade would have ended and brought the night track.
    h.run(3s, 50ms);
    // Real waiting on top of the clock, to give a track load that was wrongly begun the chance to
    // finish and show itself.
    spin(200ms);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->nowPlaying(), std::nullopt);
    EXPECT_EQ(m->pendingTrack(), std::nullopt);
}

TEST_F(MixerScene, TheSceneRestoredAtLaunchIsNotAnnouncedAndTheNextOneIs)
{
    post(pass(), {Weather::pluie});
    // The first scene a new mixer gets is taken as the one already on the desktop and is not
    // called new.
    EXPECT_EQ(m->cause(), std::nullopt);
    EXPECT_EQ(m->scenePiece()->id, QStringLiteral("col"));
    post(harbour(), {});
    EXPECT_EQ(m->cause(), QStringLiteral("Nouveau fond : Port de Honfleur"));
}

TEST_F(MixerScene, ANewSceneWithOtherTracksChangesTheMusicQuietly)
{
    post(pass(), {});
    m->play();
    ASSERT_TRUE(waitUntil([&] { return trackIs("j1"); }));
    // The harbour's day pool holds only "j2", so "j1" cannot stay.
    post(harbour(), {});
    // This change is done after 2.1 s, sooner than the three-second fade at nightfall.
    h.run(2100ms, 50ms);
    ASSERT_TRUE(waitUntil([&] { return trackIs("j2"); }));
    // The scene's title keeps the line; the change of music is not announced over it.
    EXPECT_EQ(m->cause(), QStringLiteral("Nouveau fond : Port de Honfleur"));

    // a scene that lists the track playing keeps it
    const int generation = m->musicGeneration();
    Piece other = harbour({QStringLiteral("j2"), QStringLiteral("j1")});
    // Another id makes this a new scene even though title and sounds are the same.
    other.id = QStringLiteral("port-2");
    post(other, {});
    h.run(2100ms, 50ms);
    // An unchanged generation shows that "j2" was neither restarted nor replaced.
    EXPECT_EQ(m->musicGeneration(), generation);
}

TEST_F(MixerScene, APoseByHandStartsTheSoundOnlyWhenNothingElseHoldsItBack)
{
    struct Case
    {
        const char *name;
        std::optional<PauseReason> pausedBy;
        bool sameScene;
        bool musicOn;
        bool plays;
    };
    // A new scene lifts the user's own pause, but not one made for a call or by the sleep timer.
    // Posing the same scene lifts no pause, yet it does start a mixer that was never started.
    const QList<Case> cases = {
        {"paused by the user, new scene", PauseReason::user, false, false, true},
        {"paused for a call", PauseReason::call, false, true, false},
        {"paused by the sleep timer", PauseReason::timer, false, true, false},
        {"same scene, paused by the user", PauseReason::user, true, true, false},
        {"same scene, never started", std::nullopt, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the playback and the pause of the case before.
        m->stop();
        m->setMusicOn(true);
        post(pass(), {});
        if (c.pausedBy) {
            m->play();
            m->pause(*c.pausedBy);
        }
        // Set after the pause, so the first case reaches the pose with its music off.
        m->setMusicOn(c.musicOn);
        post(c.sameScene ? pass() : harbour(), {}, true);
        EXPECT_EQ(m->isPlaying(), c.plays);
        if (!c.sameScene && c.pausedBy == PauseReason::user) {
            // Posing a new scene over the user's pause also switches the music on, otherwise the
            // first case could play without its track.
            EXPECT_TRUE(m->musicOn());
        }
        post(std::nullopt, {}); // the next case poses its scene anew
    }
}

TEST_F(MixerScene, AudibleMeansALoadedTrackOrAReadySoundAboveSilence)
{
    // a sound that cannot be read and one at level 0 are not heard
    Piece quiet = harbour();
    // One sound has a level but no file, the other a file but no level, so neither may count.
    quiet.ambiance->sounds = L{{QStringLiteral("absent"), 0.5}, {QStringLiteral("vent"), 0.0}};
    post(quiet, {});
    EXPECT_FALSE(m->isAudible());
    m->setMusicOn(false);
    m->play();
    ASSERT_TRUE(waitUntil([&] {
        // A sound not yet in the table counts as still preparing, so the wait cannot end too early
        // on a missing entry.
        return m->states().value(QStringLiteral("absent")) == SoundState::unavailable
               && m->states().value(QStringLiteral("vent"), SoundState::preparing) == SoundState::ready;
    }));
    EXPECT_FALSE(m->isAudible());

    post(pass(), {});
    ASSERT_TRUE(waitUntil([&] { return m->isAudible(); }));
    m->setSoundsOn(false);
    // The music is still off, so with the sounds switched off nothing is left to hear.
    EXPECT_FALSE(m->isAudible());

    m->setMusicVolume(0);
    m->setMusicOn(true);
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying().has_value(); }));
    // At volume 0 a loaded track still counts as audible, because the answer looks at what is
    // playing and not at how loud the bus is.
    EXPECT_TRUE(m->isAudible()) << "the bus volume does not count";
}

TEST_F(MixerScene, APoseByHandDropsAPreviewAndTheAmbianceInForceTakesOver)
{
    // under a saved ambiance, the previewed sounds must not keep sounding
    const auto saved = playSaved("Vent seul", "vent");
    // Rain and night bring sounds that the saved ambiance lacks, so any that remain afterwards
    // give themselves away.
    m->startPreview(pass(), Weather::pluie, std::nullopt, QStringLiteral("nuit"));
    ASSERT_TRUE(waitUntil([&] { return layers().contains(QStringLiteral("pluie")); }));

    // The pose updates the scene underneath and drops the preview, but the saved ambiance is still
    // the source, so it plays and not the harbour.
    post(harbour(), {}, true);
    EXPECT_FALSE(m->isPreviewing());
    EXPECT_EQ(m->beforePreview(), std::nullopt);
    EXPECT_EQ(m->current(), saved);
    // The previewed layers need time to fade out before the list can be down to the wind alone.
    h.run(1s);
    EXPECT_EQ(layers(), QStringList{QStringLiteral("vent")});
    EXPECT_EQ(m->nowPlaying(), std::nullopt) << "the saved ambiance has no music";
    EXPECT_TRUE(m->isPlaying());
}

} // namespace
