/*
 * Checks the mixer's state rules without ever starting playback: which ambiance is current, what
 * title it shows, what could be heard, how timer minutes are counted and when observers are told.
 * Each fixture test gets a freshly loaded harness, sets a few properties through the mixer's
 * setters and reads the derived values back. Several tests walk a table of cases over one mixer,
 * so state left by one row carries into the next unless the row sets it again. The last two tests
 * need no mixer and check the timer and source values on their own.
 */
#include "MixerFixtures.h"

#include "Model/SceneRules.h"
#include "Model/Texts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace MixerFixtures;

namespace {

// Stamps the ambiance with the fixture's start() time. Tests that look one up later keep the
// returned object, because its id is what MixerSource::saved needs.
Ambiance ambiance(const QString &name, std::optional<MusicStyle> style, QList<SoundLevel> sounds)
{
    return Ambiance::make(name, style, std::move(sounds), start());
}

// The id is always "scene", so a test that needs two distinguishable pieces must change it on one
// of them. The category serves as both members of the pair.
Piece scene(const QString &category = QStringLiteral("abstrait"))
{
    Piece p;
    p.id = QStringLiteral("scene");
    p.category = {category, category};
    p.title = QStringLiteral("Forêt");
    p.still = QUrl::fromLocalFile(QStringLiteral("/cache/still.jpg"));
    return p;
}

class MixerState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests lean on this catalogue: jazz is the only style with tracks, j1 comes before
        // j2, and the two rain sounds are separate entries. Changing it shifts the expected
        // results of the music, upcoming and weather tests.
        h.load({sound(QStringLiteral("feu")), sound(QStringLiteral("pluie")), sound(QStringLiteral("pluie-vitre"))},
               {track(QStringLiteral("j1"), QStringLiteral("jazz")), track(QStringLiteral("j2"), QStringLiteral("jazz"))});
        m = h.mixer.get();
    }

    Harness h;
    // Borrowed from the harness, which owns the mixer; valid only after SetUp has loaded it.
    AudioMixer *m = nullptr;
};

TEST_F(MixerState, StartsStoppedOnTheSceneWithTheSettingsDefaults)
{
    EXPECT_EQ(m->source(), MixerSource::scene());
    EXPECT_EQ(m->sceneAmbiance().name, Texts::tr("Sans fond"));
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), std::nullopt);
    EXPECT_TRUE(m->musicOn());
    EXPECT_EQ(m->musicVolume(), 0.5);
    EXPECT_TRUE(m->soundsOn());
    EXPECT_EQ(m->soundsVolume(), 0.7);
    EXPECT_TRUE(m->timerChime());
    EXPECT_EQ(m->timer(), SleepTimer::off);
    EXPECT_EQ(m->weather(), Weather::clair);
    EXPECT_EQ(m->moment(), DayMoment::jour);
    EXPECT_EQ(m->position(), QStringLiteral("jour"));
    EXPECT_EQ(m->outroGain(), 1.0f);
    EXPECT_FALSE(m->hasSomethingToPlay());
}

// An ambiance counts as deleted when its id is not in the saved list: `gone` is built but never
// handed to setSaved, so selecting it yields the scene's ambiance, and the title follows.
TEST_F(MixerState, CurrentFallsBackToTheSceneAmbianceForADeletedSavedOneOrAMissingDraft)
{
    const auto kept = ambiance(QStringLiteral("Soir"), MusicStyle::jazz, {});
    const auto gone = ambiance(QStringLiteral("Partie"), std::nullopt, {{QStringLiteral("feu"), 0.5}});
    m->setSceneAmbiance(ambiance(QStringLiteral("Forêt"), std::nullopt, {{QStringLiteral("pluie"), 0.4}}));
    m->setSaved({kept});

    m->setSource(MixerSource::saved(kept.id));
    EXPECT_EQ(m->current(), kept);
    m->setSource(MixerSource::saved(gone.id));
    EXPECT_EQ(m->current(), m->sceneAmbiance());
    EXPECT_EQ(m->title(), QStringLiteral("Forêt"));

    m->setSource(MixerSource::draft());
    EXPECT_EQ(m->current(), m->sceneAmbiance());
    // The source stays a draft although there is none to show: isDraft tells what is selected,
    // hasDraft whether one exists.
    EXPECT_TRUE(m->isDraft());
    EXPECT_FALSE(m->hasDraft());
    EXPECT_EQ(m->title(), QStringLiteral("Forêt"));
}

// Everything that could compete is set first: a scene under rain, a draft, and the draft as
// source. The preview must then win for the ambiance, the lead piece and the title alike.
TEST_F(MixerState, APreviewWinsOverTheSource)
{
    const auto draft = ambiance(QStringLiteral("Modifiée"), MusicStyle::jazz, {});
    const auto shown = ambiance(QStringLiteral("Plage"), std::nullopt, {{QStringLiteral("feu"), 1}});
    auto previewed = scene();
    previewed.id = QStringLiteral("plage");
    m->setScenePiece(scene());
    m->setWeather(Weather::pluie);
    m->setSceneAmbiance(ambiance(QStringLiteral("Forêt"), std::nullopt, {{QStringLiteral("pluie"), 0.4}}));
    m->setDraft(draft);
    m->setSource(MixerSource::draft());
    m->setPreview(shown);
    m->setPreviewPiece(previewed);

    EXPECT_EQ(m->current(), shown);
    // The source is still the draft, but a preview hides it, so isDraft turns false while the
    // draft itself is kept.
    EXPECT_FALSE(m->isDraft());
    EXPECT_TRUE(m->hasDraft());
    EXPECT_TRUE(m->isPreviewing());
    ASSERT_NE(m->leadPiece(), nullptr);
    EXPECT_EQ(m->leadPiece()->id, QStringLiteral("plage"));
    // The scene has rain and a "pluie" sound that would count as a weather sound; the preview
    // alone empties the set.
    EXPECT_TRUE(m->weatherSoundIDs().isEmpty());
    EXPECT_EQ(m->title(), QStringLiteral("Plage"));

    m->setPreview(std::nullopt);
    EXPECT_EQ(m->leadPiece(), nullptr); // the draft has no scene to lead its music
    m->setSource(MixerSource::scene());
    ASSERT_NE(m->leadPiece(), nullptr);
    EXPECT_EQ(m->leadPiece()->id, QStringLiteral("scene"));
}

TEST_F(MixerState, ADraftIsShownUnderTheNameOfWhatItWasMadeFrom)
{
    const auto saved = ambiance(QStringLiteral("Soir"), MusicStyle::jazz, {});
    m->setSceneAmbiance(ambiance(QStringLiteral("Forêt"), std::nullopt, {}));
    m->setSaved({saved});
    m->setSource(MixerSource::draft());
    struct Case
    {
        const char *name;
        MixerSource origin;
        QString draftName;
        QString title;
    };
    // The title is the origin's name as long as the origin can be found, whatever the draft is
    // called. With an unknown origin the draft's own name is used, except for the generic
    // "Modifiée", which gives way to the scene's name "Forêt".
    const QList<Case> cases{
        {"from a saved ambiance", MixerSource::saved(saved.id), QStringLiteral("X"), QStringLiteral("Soir")},
        {"from the scene", MixerSource::scene(), QStringLiteral("X"), QStringLiteral("Forêt")},
        {"from a deleted ambiance", MixerSource::saved(QUuid::createUuid()), QStringLiteral("Mien"), QStringLiteral("Mien")},
        {"named as edited", MixerSource::saved(QUuid::createUuid()), Texts::tr("Modifiée"), QStringLiteral("Forêt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m->setDraftOrigin(c.origin);
        m->setDraft(ambiance(c.draftName, MusicStyle::jazz, {}));
        EXPECT_EQ(m->title(), c.title);
    }
}

// The switches mask what the ambiance holds. With jazz chosen, music off and no sounds there is
// nothing to play; adding "feu" makes something playable again, still without music.
TEST_F(MixerState, WhatThereIsToPlayDependsOnTheSwitchesAndTheCatalogue)
{
    struct Case
    {
        const char *name;
        std::optional<MusicStyle> style;
        QList<SoundLevel> sounds;
        bool musicOn;
        bool soundsOn;
        bool something;
        bool music;
    };
    const QList<Case> cases{
        // the catalogue holds jazz only: any style counts as something, only jazz as music
        {"a style without tracks", MusicStyle::piano, {}, true, true, true, false},
        {"a style with tracks", MusicStyle::jazz, {}, true, true, true, true},
        {"music off, no sounds", MusicStyle::jazz, {}, false, true, false, false},
        {"music off, sounds", MusicStyle::jazz, {{QStringLiteral("feu"), 0.3}}, false, true, true, false},
        {"sounds off", std::nullopt, {{QStringLiteral("feu"), 0.3}}, true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All three inputs are set in each row, so no switch is left over from the row before.
        m->setSceneAmbiance(ambiance(QStringLiteral("A"), c.style, c.sounds));
        m->setMusicOn(c.musicOn);
        m->setSoundsOn(c.soundsOn);
        EXPECT_EQ(m->hasSomethingToPlay(), c.something);
        EXPECT_EQ(m->sceneIsPlayable(), c.something);
        EXPECT_EQ(m->hasMusic(), c.music);
        // Saving ignores the switches: jazz with music off, or "feu" with sounds off, can be saved
        // though nothing would be heard.
        EXPECT_EQ(m->canSave(), c.style.has_value() || !c.sounds.isEmpty());
    }
}

// Nothing is played here, so the answer is the opening track: j1, the first jazz track of the
// catalogue. Switching music off removes it and the ability to skip with it.
TEST_F(MixerState, UpcomingIsThePlayingThenThePendingThenTheOpeningTrack)
{
    m->setSceneAmbiance(ambiance(QStringLiteral("A"), MusicStyle::jazz, {}));
    ASSERT_TRUE(m->upcoming());
    EXPECT_EQ(m->upcoming()->id, QStringLiteral("j1"));
    EXPECT_TRUE(m->canSkipMusic());
    m->setMusicOn(false);
    EXPECT_EQ(m->upcoming(), std::nullopt);
    EXPECT_FALSE(m->canSkipMusic());
}

TEST_F(MixerState, WeatherSoundsAreThoseTheClearSkyWouldNotBringAndThatCanPlay)
{
    // outdoors under rain the rules bring "pluie"; indoors they bring "pluie-vitre"
    m->setScenePiece(scene(QStringLiteral("foret")));
    m->setWeather(Weather::pluie);
    m->setSceneAmbiance(ambiance(QStringLiteral("Forêt"), std::nullopt,
                                 {{QStringLiteral("pluie"), 0.4}, {QStringLiteral("pluie-vitre"), 0.3},
                                  {QStringLiteral("feu"), 0.2}}));
    // "feu" is in the ambiance too but stays out, since the rain does not bring it.
    EXPECT_EQ(m->weatherSoundIDs(), (QSet<QString>{QStringLiteral("pluie"), QStringLiteral("pluie-vitre")}));

    auto piece = scene(QStringLiteral("foret"));
    piece.ambiance = AmbianceSpec{};
    // The piece now asks for "pluie" itself, so a clear sky would bring it as well and it no
    // longer counts as due to the weather. Only "pluie-vitre" remains.
    piece.ambiance->sounds = AmbianceSpec::Levels{{QStringLiteral("pluie"), 0.5}}; // rain even under a clear sky
    m->setScenePiece(piece);
    EXPECT_EQ(m->weatherSoundIDs(), QSet<QString>{QStringLiteral("pluie-vitre")});

    m->setSource(MixerSource::draft());
    EXPECT_TRUE(m->weatherSoundIDs().isEmpty());
}

// Minutes are rounded up: 61 s gives 2, 60 s gives 1. The count is read after refreshTimerMinutes
// each time, as the time left is set by hand here.
TEST_F(MixerState, TimerMinutesCountAStartedMinuteAsWhole)
{
    EXPECT_EQ(m->timerMinutes(), std::nullopt);
    m->setTimer(SleepTimer::m15);
    for (const auto &[left, minutes] : QList<std::pair<double, int>>{{1, 1}, {61, 2}, {60, 1}, {900, 15}}) {
        m->setTimerLeft(left);
        m->refreshTimerMinutes();
        EXPECT_EQ(m->timerMinutes(), minutes) << left;
    }
    // a running countdown counts from its anchor
    m->setTimerLeft(120);
    // With an anchor the elapsed time is taken off the 120 s: after 59 s there are 61 left, shown
    // as 2, and one second later 60, shown as 1.
    m->setTimerAnchor(h.clock.now());
    h.clock.advance(std::chrono::seconds(59));
    m->refreshTimerMinutes();
    EXPECT_EQ(m->timerMinutes(), 2);
    h.clock.advance(std::chrono::seconds(1));
    m->refreshTimerMinutes();
    EXPECT_EQ(m->timerMinutes(), 1);
    EXPECT_TRUE(m->timerRunning());

    m->setTimer(SleepTimer::off);
    m->refreshTimerMinutes();
    EXPECT_EQ(m->timerMinutes(), std::nullopt);
}

// The callback and the signal follow different rules: the callback is called for each error text
// set, the signal only when the stored value changes. Clearing the error does not call the
// callback.
TEST_F(MixerState, EveryErrorReachesTheCallbackEvenTheSameTextTwice)
{
    QStringList told;
    QSignalSpy spy(m, &AudioMixer::lastErrorChanged);
    // Set before the callback is attached, so it is missing from `told`, yet it is the one change
    // to "panne" that the spy counts.
    m->setLastError(QStringLiteral("panne"));
    m->onError = [&](const QString &text) { told << text; };
    m->setLastError(QStringLiteral("panne"));
    m->setLastError(QStringLiteral("panne"));
    m->setLastError(std::nullopt);
    EXPECT_EQ(told, (QStringList{QStringLiteral("panne"), QStringLiteral("panne")}));
    EXPECT_EQ(spy.count(), 2); // set, then cleared
}

// A repeated source emits neither signal. Another saved id is a real change even though the kind
// stays the same.
TEST_F(MixerState, AnEqualAssignmentIsSilent)
{
    QSignalSpy changed(m, &AudioMixer::changed);
    QSignalSpy source(m, &AudioMixer::sourceChanged);
    const auto id = QUuid::createUuid();
    m->setSource(MixerSource::saved(id));
    m->setSource(MixerSource::saved(id));
    EXPECT_EQ(source.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    m->setSource(MixerSource::saved(QUuid::createUuid()));
    EXPECT_EQ(source.count(), 2);
}

// Minutes and timers must convert back and forth without loss, and a number that matches no
// choice, negatives included, gives nothing instead of the nearest one.
TEST(MixerValues, SleepTimersAreBuiltFromTheirMinutesOnly)
{
    for (const auto timer : allSleepTimers)
        EXPECT_EQ(SleepTimers::fromMinutes(SleepTimers::minutes(timer)), timer);
    for (const qint64 other : {-15, 1, 20, 90, 121})
        EXPECT_EQ(SleepTimers::fromMinutes(other), std::nullopt) << other;
    EXPECT_EQ(SleepTimers::title(SleepTimer::m25), QStringLiteral("25 min · Focus"));
    QList<SleepTimer> focus;
    for (const auto timer : allSleepTimers)
        if (SleepTimers::isFocus(timer))
            focus << timer;
    // The list comparison also fixes the order, which is that of allSleepTimers.
    EXPECT_EQ(focus, (QList<SleepTimer>{SleepTimer::m25, SleepTimer::m45}));
}

// A saved source is equal to another only if the ids match, and equal sources must hash alike to
// work as keys.
TEST(MixerValues, SourcesCompareByKindAndSavedIdentifier)
{
    const auto id = QUuid::fromString(QStringLiteral("{0f8b3c2a-1d4e-4f6a-9b7c-2e1d3c4b5a69}"));
    EXPECT_EQ(MixerSource::saved(id), MixerSource::saved(id));
    EXPECT_NE(MixerSource::saved(id), MixerSource::saved(QUuid::createUuid()));
    EXPECT_NE(MixerSource::scene(), MixerSource::draft());
    EXPECT_EQ(qHash(MixerSource::saved(id)), qHash(MixerSource::saved(id)));
    // The word of a saved source is its id in upper case without braces, though the id was parsed
    // from lower case with them.
    EXPECT_EQ(MixerSource::saved(id).word(), QStringLiteral("0F8B3C2A-1D4E-4F6A-9B7C-2E1D3C4B5A69"));
    EXPECT_EQ(MixerSource::draft().word(), QStringLiteral("draft"));
    EXPECT_EQ(fromRaw<PauseReason>(u"battery"), PauseReason::battery);
    // Raw names are matched with their case, so a capital letter is enough to find nothing.
    EXPECT_EQ(fromRaw<PauseReason>(u"Battery"), std::nullopt);
}

} // namespace
