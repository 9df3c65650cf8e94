/*
 * Checks how trying out an ambiance leaves the mixer once it is over. The mixer remembers its
 * state before the first of a run of previews and goes back to it in endPreview, or drops it when
 * the user edits or selects something. A second, outer memory belongs to the desktop preview:
 * desktopPreviewBegins keeps the state, desktopPreviewEnds hands it over once, and restore applies
 * it. The fixture sets a scene without music, so any track or foreign layer heard must come from a
 * preview.
 */
#include "MixerFixtures.h"

#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace MixerFixtures;
using namespace std::chrono_literals;

namespace {

using L = AmbianceSpec::Levels;

// Builds a piece with one list of sounds for every moment of the day; the id doubles as the title.
Piece scene(const QString &id, std::optional<QString> style, L sounds)
{
    AmbianceSpec recipe;
    recipe.style = style;
    recipe.sounds = sounds;
    Piece p;
    p.id = id;
    p.title = id;
    // a category without music of its own, so that no style means no music
    p.category = {QStringLiteral("espace"), QStringLiteral("Espace")};
    p.ambiance = recipe;
    return p;
}

// What plays at home: wind, no music. What is previewed: a harbour with jazz.
const Piece home = scene(QStringLiteral("chalet"), std::nullopt, L{{QStringLiteral("vent"), 0.5}});
// Each of the three pieces has a different sound, and the two with music have different styles, so
// the layer and track ids alone tell which one is playing.
const Piece harbour = scene(QStringLiteral("port"), QStringLiteral("jazz"), L{{QStringLiteral("vagues"), 0.5}});
const Piece lounge = scene(QStringLiteral("salon"), QStringLiteral("piano"), L{{QStringLiteral("pluie"), 0.3}});

class MixerPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *id : {"vent", "vagues", "pluie"})
            h.sound(QString::fromLatin1(id) + QStringLiteral(".wav"), QStringLiteral("0.2*sin(2*PI*440*t)"), 1.0);
        for (const char *id : {"j1", "p1"})
            h.sound(QStringLiteral("musique/") + QString::fromLatin1(id) + QStringLiteral(".wav"),
                    QStringLiteral("0.2*sin(2*PI*220*t)"), 30.0);
        QJsonArray sounds;
        for (const char *id : {"vent", "vagues", "pluie"})
            sounds.append(sound(QString::fromLatin1(id)));
        h.load(sounds, {track(QStringLiteral("j1"), QStringLiteral("jazz"), 30), track(QStringLiteral("p1"), QStringLiteral("piano"), 30)});
        m = h.mixer.get();
        // Gives the mixer a scene and a sky before any test plays. Previews without a sky of their
        // own fall back on the one set last.
        m->updateScene(home, Weather::clair, DayMoment::jour, QStringLiteral("jour"), Season::ete, false, std::nullopt, false);
    }
    QStringList layers() const { return m->players().keys(); }
    // A missing key reads as on, so only a stored false means that the music was switched off.
    bool storedMusicOn() const { return h.defaults.boolean(QStringLiteral("audio.musicOn")).value_or(true); }

    Harness h;
    AudioMixer *m = nullptr;
};

TEST_F(MixerPreview, APreviewWhilePausedPlaysWithMusicAndEndsPausedAgain)
{
    // The music is off and the mixer paused, so the preview has to overcome both to be heard.
    m->setMusicOn(false);
    m->play();
    m->pause(PauseReason::user);

    m->startPreview(harbour);
    EXPECT_TRUE(m->isPreviewing());
    EXPECT_TRUE(m->isPlaying());
    EXPECT_TRUE(m->musicOn());
    EXPECT_TRUE(storedMusicOn());
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->id == u"j1"; }));
    ASSERT_TRUE(waitUntil([&] { return layers() == QStringList{QStringLiteral("vagues")}; }));

    m->endPreview();
    EXPECT_FALSE(m->isPreviewing());
    EXPECT_FALSE(m->isPlaying());
    // The pause comes back with its reason, not just as silence, so that only a matching resume or
    // a play lifts it.
    EXPECT_EQ(m->pausedBy(), PauseReason::user);
    EXPECT_EQ(m->nowPlaying(), std::nullopt);
    EXPECT_TRUE(m->musicOn()) << "ending a preview does not switch the music back";
    EXPECT_EQ(m->beforePreview(), std::nullopt);
    EXPECT_EQ(m->current(), m->sceneAmbiance());
}

TEST_F(MixerPreview, EndingGoesBackToThePauseBeforeTheFirstOfARun)
{
    struct Case
    {
        const char *name;
        std::optional<PauseReason> pausedBy;
        int previews;
    };
    // The second case runs two previews in a row. When the second begins the mixer is already
    // playing because of the first; recording that would make endPreview leave it playing instead
    // of paused for the call.
    for (const auto &c : QList<Case>{{"stopped", std::nullopt, 1}, {"paused for a call", PauseReason::call, 2}}) {
        SCOPED_TRACE(c.name);
        // Clears the pause left by the case before, so each case starts from a stopped mixer.
        m->stop();
        if (c.pausedBy) {
            m->play();
            m->pause(*c.pausedBy);
        }
        m->startPreview(harbour);
        if (c.previews > 1)
            m->startPreview(lounge);
        EXPECT_EQ(m->beforePreview(), (AudioMixer::BeforePreview{false, c.pausedBy}));
        EXPECT_TRUE(m->isPlaying());
        m->endPreview();
        EXPECT_FALSE(m->isPlaying());
        EXPECT_EQ(m->pausedBy(), c.pausedBy);
    }

    // without a preview, ending changes nothing
    m->play();
    // Attached after play, so that only signals sent by endPreview are counted.
    QSignalSpy changes(m, &AudioMixer::changed);
    m->endPreview();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(m->isPlaying());
}

TEST_F(MixerPreview, APreviewWhilePlayingEndsOnTheAmbianceInForce)
{
    m->play();
    ASSERT_TRUE(waitUntil([&] { return layers() == QStringList{QStringLiteral("vent")}; }));
    m->startPreview(lounge);
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->id == u"p1"; }));

    ASSERT_TRUE(waitUntil([&] { return layers() == QStringList{QStringLiteral("pluie")}; }));

    m->endPreview();
    EXPECT_TRUE(m->isPlaying());
    // Checked without moving the clock: the previewed track is gone as soon as the preview ends.
    EXPECT_EQ(m->nowPlaying(), std::nullopt) << "the scene's family has no track";
    // Gives the clock time for layers that are fading out to leave the graph.
    h.run(1s);
    ASSERT_TRUE(waitUntil([&] { return layers() == QStringList{QStringLiteral("vent")}; }));

    // a scene with music of another family restarts it
    m->updateScene(harbour, Weather::clair, DayMoment::jour, QStringLiteral("jour"), Season::ete, false, std::nullopt, false);
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->id == u"j1"; }));
    m->startPreview(lounge);
    // Piano and jazz have no track in common, so the music must change on the way into the preview
    // and again on the way out.
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->id == u"p1"; }));
    m->endPreview();
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->id == u"j1"; }));
}

TEST_F(MixerPreview, ASceneAloneIsPreviewedUnderTheMixersLastSky)
{
    AmbianceSpec recipe;
    recipe.sounds = L{{QStringLiteral("vent"), 0.5}};
    recipe.night = L{{QStringLiteral("vagues"), 0.5}};
    Piece coast = scene(QStringLiteral("cote"), std::nullopt, {});
    coast.category = {QStringLiteral("cotes"), QStringLiteral("Côtes")};
    coast.ambiance = recipe;
    // The sky is set through another scene, which shows that the preview takes weather and moment
    // from the mixer and not from the previewed piece.
    m->updateScene(home, Weather::pluie, DayMoment::nuit, QStringLiteral("nuit"), Season::hiver, false, std::nullopt, false);

    m->startPreview(coast);
    ASSERT_TRUE(m->preview().has_value());
    QStringList ids;
    for (const auto &level : m->preview()->sounds)
        ids << level.soundID;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("vagues"), QStringLiteral("pluie")})) << "the night list, and the rain";

    // a given position brings its own moment
    m->startPreview(coast, std::nullopt, std::nullopt, QStringLiteral("matin"));
    ids.clear();
    for (const auto &level : m->preview()->sounds)
        ids << level.soundID;
    // Morning brings back the day list, while the rain stays: the weather was not given and still
    // comes from the mixer.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("vent"), QStringLiteral("pluie")}));
}

TEST_F(MixerPreview, ARevertedTryOnTakesBackOnlyWhatItAdded)
{
    // begun while playing with music off: the music goes off again, playback goes on
    m->setMusicOn(false);
    m->play();
    const auto kept = m->desktopPreviewBegins();
    // The three fields are whether it was playing, the reason for a pause, and whether the music
    // was on.
    EXPECT_EQ(kept, (AudioMixer::BeforeDesktopPreview{true, std::nullopt, false}));
    m->startPreview(harbour);
    EXPECT_TRUE(m->musicOn());
    // This ends the inner preview only and leaves the music on. Switching it off is the work of
    // restore, with the state kept before the try-on.
    m->endPreview();
    m->restore(m->desktopPreviewEnds());
    EXPECT_EQ(m->beforeDesktopPreview(), std::nullopt);
    EXPECT_FALSE(m->musicOn());
    EXPECT_FALSE(storedMusicOn());
    EXPECT_TRUE(m->isPlaying());

    // begun while paused by the user: paused again, by the user
    m->pause(PauseReason::user);
    m->desktopPreviewBegins();
    m->play();
    // The play during the try-on cleared the user's pause; restore puts back both the pause and
    // its reason.
    m->restore(m->desktopPreviewEnds());
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), PauseReason::user);

    // nothing kept: nothing changes, and nothing ever starts
    m->restore(std::nullopt);
    EXPECT_FALSE(m->isPlaying());
    m->desktopPreviewBegins();
    m->setMusicOn(true);
    // The state handed in says it was playing, yet the paused mixer stays paused: restore may stop
    // playback but does not begin it.
    m->restore(AudioMixer::BeforeDesktopPreview{true, std::nullopt, true});
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->desktopPreviewEnds(), (AudioMixer::BeforeDesktopPreview{false, PauseReason::user, false}));
    // The kept state is handed over once and then forgotten, so a second end has nothing to
    // restore.
    EXPECT_EQ(m->desktopPreviewEnds(), std::nullopt);
}

} // namespace

TEST_F(MixerPreview, EditingOrSelectingEndsAPreviewBeforeActing)
{
    m->play();
    m->pause(PauseReason::user);

    // an edit starts from what plays outside the preview, not from the preview
    m->startPreview(harbour);
    ASSERT_TRUE(m->isPreviewing());
    // The draft must grow from the scene's wind. Had it started from the preview, it would contain
    // "vagues".
    m->toggleSound(QStringLiteral("pluie"), 0.4, false);
    EXPECT_FALSE(m->isPreviewing());
    ASSERT_TRUE(m->draft());
    QStringList drafted;
    for (const auto &level : m->draft()->sounds)
        drafted.append(level.soundID);
    // Sorted because the order of sounds in a draft is not what is tested.
    drafted.sort();
    EXPECT_EQ(drafted, (QStringList{QStringLiteral("pluie"), QStringLiteral("vent")}));

    // reverting during a preview ends it too
    m->startPreview(lounge);
    m->revert();
    EXPECT_FALSE(m->isPreviewing());
    EXPECT_FALSE(m->draft());

    // selecting ends the preview, then plays the chosen source
    m->pause(PauseReason::user);
    m->startPreview(harbour);
    // Ending the preview alone would go back to the user's pause; selecting a source then plays,
    // and nothing of the earlier state is kept.
    m->select(AudioMixer::Source::scene());
    EXPECT_FALSE(m->isPreviewing());
    EXPECT_EQ(m->beforePreview(), std::nullopt);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->current(), m->sceneAmbiance());
}
