#include "MixerFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace MixerFixtures;

namespace {

const QString kFeu = QStringLiteral("feu");
const QString kPluie = QStringLiteral("pluie");
const QString kOiseaux = QStringLiteral("oiseaux");
const QString kCasse = QStringLiteral("casse");

Ambiance ambiance(const QString &name, std::optional<MusicStyle> style, QList<SoundLevel> sounds)
{
    return Ambiance::make(name, style, std::move(sounds), start());
}

QStringList soundIDs(const Ambiance &ambiance)
{
    QStringList ids;
    for (const auto &level : ambiance.sounds)
        ids << level.soundID;
    return ids;
}

// A catalogue of three readable loops, one broken file and two music
// families; the scene plays fire and rain over jazz.
class MixerEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto &id : {kFeu, kPluie, kOiseaux})
            h.sound(id + QStringLiteral(".wav"), QStringLiteral("0.2*sin(2*PI*330*t)"), 1.0);
        h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.2*sin(2*PI*220*t)"), 3.0);
        h.sound(QStringLiteral("musique/p1.wav"), QStringLiteral("0.2*sin(2*PI*262*t)"), 3.0);
        writeFile(h.file(QStringLiteral("casse.wav")), "pas du son");
        h.load({sound(kFeu), sound(kPluie), sound(kOiseaux), sound(kCasse)},
               {track(QStringLiteral("j1"), QStringLiteral("jazz")), track(QStringLiteral("p1"), QStringLiteral("piano"))});
        m = h.mixer.get();
        m->setSceneAmbiance(ambiance(QStringLiteral("Forêt"), MusicStyle::jazz, {{kFeu, 0.5}, {kPluie, 0.8}}));
    }

    // Saves a mix of its own and leaves the scene selected.
    Ambiance savedOne(const QString &name, std::optional<MusicStyle> style, QList<SoundLevel> sounds)
    {
        m->select(MixerSource::scene());
        m->edit(true, [&](Ambiance &a) {
            a.style = style;
            a.sounds = sounds;
        });
        const auto made = m->saveCurrent(name);
        m->select(MixerSource::scene());
        m->stop();
        return made;
    }

    std::optional<QByteArray> storedDraft() const { return h.defaults.data(QStringLiteral("audio.draft")); }
    std::optional<QString> storedSource() const { return h.defaults.string(QStringLiteral("audio.source")); }

    Harness h;
    AudioMixer *m = nullptr;
};

TEST_F(MixerEditing, EditingTheSceneMakesADraftThatKeepsItsNameAndOrigin)
{
    m->setVolume(kFeu, 0.9);
    ASSERT_TRUE(m->draft());
    const auto first = *m->draft();
    EXPECT_EQ(first.name, QStringLiteral("Forêt"));
    EXPECT_NE(first.id, m->sceneAmbiance().id);
    EXPECT_EQ(first.created, h.clock.now());
    EXPECT_EQ(first.style, MusicStyle::jazz);
    EXPECT_EQ(first.volume(kFeu), 0.9);
    EXPECT_EQ(m->draftOrigin(), MixerSource::scene());
    EXPECT_EQ(m->source(), MixerSource::draft());
    EXPECT_TRUE(m->isDraft());
    EXPECT_EQ(m->title(), QStringLiteral("Forêt"));
    EXPECT_EQ(storedSource(), QStringLiteral("draft"));
    ASSERT_TRUE(storedDraft());

    // a second edit changes the mix of the same draft
    h.clock.advance(std::chrono::minutes(1));
    m->choose(MusicStyle::piano);
    EXPECT_EQ(m->draft()->id, first.id);
    EXPECT_EQ(m->draft()->created, first.created);
    EXPECT_EQ(m->draft()->style, MusicStyle::piano);
    EXPECT_EQ(m->draft()->volume(kFeu), 0.9);
    EXPECT_EQ(m->draftOrigin(), MixerSource::scene());

    // choosing the style it already has still turns a saved source into a draft
    const auto calm = savedOne(QStringLiteral("Calme"), MusicStyle::piano, {{kOiseaux, 0.4}});
    m->select(MixerSource::saved(calm.id));
    m->choose(MusicStyle::piano);
    EXPECT_EQ(m->draftOrigin(), MixerSource::saved(calm.id));
    EXPECT_EQ(m->draft()->name, QStringLiteral("Calme"));
    EXPECT_EQ(m->draft()->sounds, calm.sounds);
    EXPECT_NE(m->draft()->id, first.id);
    // the draft shows the name of what it was made from, renamed or not
    m->rename(calm.id, QStringLiteral("Très calme"));
    EXPECT_EQ(m->title(), QStringLiteral("Très calme"));
}

TEST_F(MixerEditing, ToggledSoundStartsANewMixOrJoinsThePresentOne)
{
    struct Case
    {
        const char *name;
        std::function<void(AudioMixer &)> before;
        bool addToAmbiance;
        QStringList sounds;
        std::optional<MusicStyle> style;
    };
    const QList<Case> cases{
        {"stopped", [](AudioMixer &) {}, false, {kOiseaux}, std::nullopt},
        {"stopped, into the ambiance", [](AudioMixer &) {}, true, {kFeu, kPluie, kOiseaux}, MusicStyle::jazz},
        {"paused by the user",
         [](AudioMixer &a) {
             a.play();
             a.pause(PauseReason::user);
         },
         false, {kOiseaux}, std::nullopt},
        {"paused by a call",
         [](AudioMixer &a) {
             a.play();
             a.pause(PauseReason::call);
         },
         false, {kFeu, kPluie, kOiseaux}, MusicStyle::jazz},
        {"playing", [](AudioMixer &a) { a.play(); }, false, {kFeu, kPluie, kOiseaux}, MusicStyle::jazz},
        {"sounds switched off", [](AudioMixer &a) { a.setSoundsOn(false); }, false, {kOiseaux}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m->stop();
        m->setSoundsOn(true);
        m->select(MixerSource::scene());
        m->stop();
        c.before(*m);
        m->toggleSound(kOiseaux, 0.6, c.addToAmbiance);
        EXPECT_EQ(soundIDs(m->current()), c.sounds);
        EXPECT_EQ(m->current().style, c.style);
        EXPECT_EQ(m->current().volume(kOiseaux), 0.6);
        EXPECT_TRUE(m->soundsOn());
        EXPECT_TRUE(m->isPlaying());
        EXPECT_EQ(m->pausedBy(), std::nullopt);
        EXPECT_TRUE(m->isDraft());
        // the scene played before: the new mix still bears its name
        EXPECT_EQ(m->title(), QStringLiteral("Forêt"));
    }
}

TEST_F(MixerEditing, ToggledSoundLeavesOrIsRetriedOrIsRefused)
{
    // held twice: both levels go
    m->setSceneAmbiance(ambiance(QStringLiteral("Forêt"), MusicStyle::jazz, {{kFeu, 0.5}, {kPluie, 0.8}, {kFeu, 0.2}}));
    m->toggleSound(kFeu, 1, false);
    EXPECT_EQ(soundIDs(m->current()), QStringList{kPluie});

    // a sound the library does not hold changes nothing
    const auto before = m->current();
    m->toggleSound(QStringLiteral("inconnu"), 1, true);
    EXPECT_EQ(m->current(), before);

    // a sound that failed stays in the mix and is tried again
    m->toggleSound(kCasse, 0.5, true);
    // the failed attempt is over once its player is gone too
    ASSERT_TRUE(waitUntil(
        [&] { return m->state(kCasse) == SoundState::unavailable && !m->players().contains(kCasse); }));
    // the retry clears its entry and prepares it again, which fails again
    // (at once or later, depending on where the file stands)
    QList<SoundState> seen;
    const auto watch = QObject::connect(m, &AudioMixer::statesChanged, m, [&] { seen.append(m->state(kCasse)); });
    m->toggleSound(kCasse, 1, true);
    EXPECT_TRUE(m->current().contains(kCasse));
    EXPECT_EQ(m->current().volume(kCasse), 0.5);
    ASSERT_TRUE(waitUntil([&] { return m->state(kCasse) == SoundState::unavailable; }));
    QObject::disconnect(watch);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_NE(seen.first(), SoundState::unavailable) << "its entry went: it was tried again";
    EXPECT_EQ(seen.last(), SoundState::unavailable);

    // while stopped, the retry starts playback
    m->stop();
    m->setSceneAmbiance(m->current());
    m->select(MixerSource::scene());
    ASSERT_TRUE(waitUntil([&] { return m->state(kCasse) == SoundState::unavailable; }));
    m->pause(PauseReason::user);
    m->toggleSound(kCasse, 1, false);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_TRUE(m->current().contains(kCasse));
    EXPECT_TRUE(m->source().isScene());

    // levelling a sound that does not play does nothing
    const auto draft = m->draft();
    m->setVolume(kOiseaux, 0.3);
    EXPECT_FALSE(m->current().contains(kOiseaux));
    EXPECT_EQ(m->draft(), draft);
    EXPECT_TRUE(m->source().isScene());
}

TEST_F(MixerEditing, SavingTrimsTheNameAndRefusesABlankOne)
{
    m->setVolume(kFeu, 0.9);
    const auto playing = m->current();
    for (const auto &blank : {QStringLiteral("   "), QStringLiteral(" \t "), QString()}) {
        EXPECT_EQ(m->saveCurrent(blank), playing);
        EXPECT_TRUE(m->saved().isEmpty());
        EXPECT_TRUE(m->isDraft());
    }

    h.clock.advance(std::chrono::minutes(3));
    const auto made = m->saveCurrent(QStringLiteral("  Pluie "));
    EXPECT_EQ(made.name, QStringLiteral("Pluie"));
    EXPECT_NE(made.id, playing.id);
    EXPECT_EQ(made.created, h.clock.now());
    EXPECT_EQ(made.style, playing.style);
    EXPECT_EQ(made.sounds, playing.sounds);
    EXPECT_EQ(m->saved(), QList<Ambiance>{made});
    EXPECT_EQ(m->source(), MixerSource::saved(made.id));
    EXPECT_FALSE(m->hasDraft());
    EXPECT_EQ(m->draftOrigin(), MixerSource::scene());
    EXPECT_EQ(storedSource(), made.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(storedDraft(), std::nullopt);
    const auto file = QJsonDocument::fromJson(readFile(m->store())).array();
    ASSERT_EQ(file.size(), 1);
    EXPECT_EQ(*Ambiance::fromJson(file[0]), made);

    // a parked draft survives saving another source
    m->setVolume(kFeu, 0.1);
    const auto parked = *m->draft();
    m->select(MixerSource::scene());
    m->saveCurrent(QStringLiteral("Scène"));
    EXPECT_EQ(m->draft(), parked);
    EXPECT_EQ(m->saved().size(), 2);

    // nothing to save: an empty scene
    m->setSceneAmbiance(ambiance(QStringLiteral("Vide"), std::nullopt, {}));
    m->select(MixerSource::scene());
    EXPECT_EQ(m->saveCurrent(QStringLiteral("Rien")), m->sceneAmbiance());
    EXPECT_EQ(m->saved().size(), 2);
}

TEST_F(MixerEditing, UpdateAndRenameChangeOnlyTheirAmbiance)
{
    const auto a = savedOne(QStringLiteral("A"), MusicStyle::piano, {{kOiseaux, 0.4}});
    const auto b = savedOne(QStringLiteral("B"), std::nullopt, {{kPluie, 1}});
    m->select(MixerSource::saved(b.id));
    m->toggleSound(kFeu, 0.3, true);
    ASSERT_TRUE(m->isDraft());
    m->update(a);
    EXPECT_EQ(m->saved()[0].id, a.id);
    EXPECT_EQ(m->saved()[0].name, QStringLiteral("A"));
    EXPECT_EQ(m->saved()[0].created, a.created);
    EXPECT_EQ(m->saved()[0].style, std::nullopt);
    EXPECT_EQ(soundIDs(m->saved()[0]), (QStringList{kPluie, kFeu}));
    EXPECT_EQ(m->saved()[1], b);
    EXPECT_EQ(m->source(), MixerSource::saved(a.id));
    EXPECT_FALSE(m->hasDraft());

    // an identifier that is not saved changes nothing
    const auto before = m->saved();
    m->update(ambiance(QStringLiteral("Autre"), std::nullopt, {}));
    m->rename(QUuid::createUuid(), QStringLiteral("X"));
    m->rename(a.id, QStringLiteral(" \t"));
    EXPECT_EQ(m->saved(), before);

    // spaces around a name stay
    m->rename(b.id, QStringLiteral("  Bord de mer "));
    EXPECT_EQ(m->saved()[1].name, QStringLiteral("  Bord de mer "));
    const auto file = QJsonDocument::fromJson(readFile(m->store())).array();
    EXPECT_EQ(file[1].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("  Bord de mer "));
    EXPECT_EQ(m->source(), MixerSource::saved(a.id));
}

TEST_F(MixerEditing, DeletingThePlayingAmbianceGoesBackToTheScene)
{
    const auto a = savedOne(QStringLiteral("A"), MusicStyle::piano, {{kOiseaux, 0.4}});
    const auto b = savedOne(QStringLiteral("B"), MusicStyle::jazz, {{kPluie, 1}});
    m->select(MixerSource::saved(a.id));
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->players().value(kOiseaux).isAttached(); }));
    EXPECT_EQ(m->nowPlaying()->style, MusicStyle::piano);

    // deleting another one changes no sound
    m->deleteSaved(b);
    EXPECT_EQ(m->source(), MixerSource::saved(a.id));
    EXPECT_EQ(m->players().keys(), QStringList{kOiseaux});
    EXPECT_EQ(m->saved(), QList<Ambiance>{a});

    m->deleteSaved(a);
    EXPECT_TRUE(m->saved().isEmpty());
    EXPECT_EQ(m->source(), MixerSource::scene());
    EXPECT_EQ(storedSource(), QStringLiteral("scene"));
    EXPECT_EQ(m->current(), m->sceneAmbiance());
    EXPECT_EQ(QJsonDocument::fromJson(readFile(m->store())).array().size(), 0);
    // the scene's music restarts in its own style, its sounds come in
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->nowPlaying()->style == MusicStyle::jazz; }));
    EXPECT_FALSE(m->players().contains(kOiseaux));
    EXPECT_TRUE(m->players().contains(kFeu));
}

TEST_F(MixerEditing, RevertGoesBackToTheOriginOrTheSceneWhenItWasDeleted)
{
    const auto a = savedOne(QStringLiteral("A"), MusicStyle::piano, {{kOiseaux, 0.4}});
    m->select(MixerSource::saved(a.id));
    m->setVolume(kOiseaux, 1);
    m->revert();
    EXPECT_EQ(m->source(), MixerSource::saved(a.id));
    EXPECT_FALSE(m->hasDraft());
    EXPECT_EQ(m->current(), a);
    EXPECT_EQ(storedDraft(), std::nullopt);

    // its origin deleted: the draft stays, the way back leads to the scene
    m->setVolume(kOiseaux, 1);
    m->deleteSaved(a);
    EXPECT_TRUE(m->hasDraft());
    EXPECT_EQ(m->draftOrigin(), MixerSource::scene());
    EXPECT_EQ(m->source(), MixerSource::draft());
    m->revert();
    EXPECT_EQ(m->source(), MixerSource::scene());
    EXPECT_EQ(m->current(), m->sceneAmbiance());

    // a parked draft goes, the source stays
    m->setVolume(kFeu, 1);
    m->select(MixerSource::scene());
    m->revert();
    EXPECT_FALSE(m->hasDraft());
    EXPECT_EQ(m->source(), MixerSource::scene());

    // without a draft nothing happens, and the draft cannot be selected
    QSignalSpy spy(m, &AudioMixer::changed);
    m->revert();
    m->select(MixerSource::draft());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(MixerEditing, SelectingPlaysWhenSomethingCanBeHeard)
{
    m->select(MixerSource::scene());
    EXPECT_TRUE(m->isPlaying());
    m->pause(PauseReason::timer);
    // the same source again resumes, whatever the pause
    m->select(MixerSource::scene());
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), std::nullopt);

    m->stop();
    m->setSoundsOn(false);
    m->setMusicOn(false);
    m->select(MixerSource::scene());
    EXPECT_FALSE(m->isPlaying());

    // choosing a style switches the music on and plays; choosing none only removes it
    m->choose(MusicStyle::piano);
    EXPECT_TRUE(m->musicOn());
    EXPECT_TRUE(m->isPlaying());
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying().has_value(); }));
    m->choose(std::nullopt);
    EXPECT_EQ(m->current().style, std::nullopt);
    EXPECT_EQ(m->nowPlaying(), std::nullopt);
    EXPECT_TRUE(m->musicOn());
}

TEST_F(MixerEditing, AtLaunchTheRestoredSourcePlaysWhenItCanElseTheScene)
{
    // a saved ambiance with something to play
    const auto a = savedOne(QStringLiteral("A"), std::nullopt, {{kOiseaux, 0.4}});
    m->select(MixerSource::saved(a.id));
    m->stop();
    m->startAtLaunch();
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->source(), MixerSource::saved(a.id));
    m->startAtLaunch(); // already playing: nothing
    EXPECT_EQ(m->source(), MixerSource::saved(a.id));

    // a draft of music alone while music is off: the scene plays instead
    m->choose(MusicStyle::piano);
    m->edit(true, [](Ambiance &x) { x.sounds.clear(); });
    m->stop();
    m->setMusicOn(false);
    m->startAtLaunch();
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->source(), MixerSource::scene());
    EXPECT_TRUE(m->hasDraft());

    // nothing playable anywhere: nothing
    m->stop();
    m->setSoundsOn(false);
    m->startAtLaunch();
    EXPECT_FALSE(m->isPlaying());
}

} // namespace
