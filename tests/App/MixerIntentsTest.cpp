#include "App/IntentBridge.h"
#include "App/MixerIntents.h"
#include "Platform/Clock.h"

#include "MixerFixtures.h"

#include <gtest/gtest.h>

using namespace MixerFixtures;

namespace {

// The sound intents on a real mixer with no sound output: what a session
// without a sound server meets.
TEST(MixerIntentsTest, ASoundThatCannotStartAndATrackWithNothingAfterItAreFailuresThatSayWhy)
{
    Harness h;
    h.sound(QStringLiteral("feu.wav"), QStringLiteral("0.5*sin(2*PI*440*t)"), 1.0);
    h.load({sound(QStringLiteral("feu"))}, {}, false);
    MixerIntents mixer(*h.mixer);
    IntentBridge bridge(Platform::Clock::system());
    bridge.fill({nullptr, nullptr, &mixer});

    // nothing playable yet: the Part's own answer, which is true
    EXPECT_EQ(bridge.toggleSound(), IntentAnswer::said(QStringLiteral("Ambiance en pause.")));

    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));
    ASSERT_TRUE(h.mixer->hasSomethingToPlay());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto answer = bridge.toggleSound();
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.text(), QStringLiteral("L'ambiance n'a pas pu démarrer : Aucune sortie audio."));
        EXPECT_FALSE(h.mixer->isPlaying());
    }

    // no music at all: nothing to skip to, as the media keys say
    EXPECT_FALSE(h.mixer->canSkipMusic());
    const auto next = await(bridge.nextMusic());
    ASSERT_FALSE(next.ok());
    EXPECT_EQ(next.text(), QStringLiteral("Pas de musique."));
}

} // namespace
