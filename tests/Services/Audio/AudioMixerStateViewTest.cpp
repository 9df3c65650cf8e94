/*
 * Checks the words shown for the audio state against a real mixer instead of a hand-made view. The
 * mixer is changed, audioStateView turns it into a view, and the AudioWords functions make the
 * French texts from that view. The view is built again after each change before its words are
 * read.
 */
#include "MixerFixtures.h"

#include "Model/AudioWords.h"
#include "Services/Audio/AudioMixerStateView.h"

#include <gtest/gtest.h>

using namespace MixerFixtures;

TEST(AudioMixerStateViewTest, TheWordsOfARealMixer)
{
    Harness h;
    h.load({sound(QStringLiteral("feu")), sound(QStringLiteral("pluie"))},
           {track(QStringLiteral("j1"), QStringLiteral("jazz"))});
    auto &m = *h.mixer;
    // Only "pluie" can be named: "grillon" is not in the loaded catalogue and "feu" has level 0.
    const auto scene = Ambiance::make(QStringLiteral("Chalet"), MusicStyle::jazz,
                                      {{QStringLiteral("pluie"), 0.4}, {QStringLiteral("grillon"), 0.3}, {QStringLiteral("feu"), 0}},
                                      start());
    const auto soir = Ambiance::make(QStringLiteral("Soir"), std::nullopt, {{QStringLiteral("feu"), 0.6}}, start());
    m.setSceneAmbiance(scene);
    m.setSaved({soir});

    auto v = audioStateView(m);
    EXPECT_EQ(AudioWords::sounds(v), QStringLiteral("Son pluie"));
    EXPECT_EQ(AudioWords::suggestedName(v), QStringLiteral("Jazz et son pluie"));
    EXPECT_EQ(AudioWords::title(v), QStringLiteral("Chalet"));
    EXPECT_EQ(AudioWords::state(v), QStringLiteral("Prêt"));
    EXPECT_TRUE(v.catalogueHasMusic);
    EXPECT_FALSE(v.isAudible);
    ASSERT_EQ(AudioWords::choices(v).size(), 2);
    EXPECT_TRUE(AudioWords::choices(v)[0].on);

    m.setSource(MixerSource::saved(soir.id));
    v = audioStateView(m);
    EXPECT_EQ(AudioWords::sourceName(v), QStringLiteral("Soir"));
    EXPECT_EQ(AudioWords::source(v), QStringLiteral("Ton ambiance"));
    // "Soir" has no style, so there is no music wording at all, even with music switched on.
    EXPECT_EQ(AudioWords::music(v), std::nullopt);
    EXPECT_EQ(AudioWords::sounds(v), QStringLiteral("Son feu"));
    EXPECT_EQ(AudioWords::choices(v), (QList<AudioWords::Choice>{{MixerSource::scene(), QStringLiteral("De la scène"), false},
                                                                {MixerSource::saved(soir.id), QStringLiteral("Soir"), true}}));

    // 14 minutes and 1 second left: the hint counts the started minute
    m.setTimer(SleepTimer::m15);
    m.setTimerLeft(14 * 60 + 1);
    m.refreshTimerMinutes();
    EXPECT_EQ(AudioWords::note(audioStateView(m)), QStringLiteral("Arrêt dans 15 min"));

    // The scene does have a style, so with the switch off the music is reported as cut, not left
    // out as for "Soir".
    m.setMusicOn(false);
    m.setSource(MixerSource::scene());
    EXPECT_EQ(AudioWords::music(audioStateView(m)), QStringLiteral("Musique coupée"));
}
