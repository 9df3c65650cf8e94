#include "App/IntentBridge.h"
#include "App/MixerIntents.h"
#include "Platform/Clock.h"

#include "MixerFixtures.h"
#include "Platform/Testing/TestAudioOutput.h"

#include <QCoro/QCoroTask>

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
    MixerIntents mixer(*h.mixer, h.clock);
    IntentBridge bridge(Platform::Clock::system());
    bridge.fill({nullptr, nullptr, &mixer});

    // nothing playable yet: the Part's own answer, which is true
    EXPECT_EQ(await(bridge.toggleSound()), IntentAnswer::said(QStringLiteral("Ambiance en pause.")));

    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));
    ASSERT_TRUE(h.mixer->hasSomethingToPlay());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto answer = await(bridge.toggleSound());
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

// The answer to "play" is what the device did: a device that takes the
// stream plays the ambiance; one that refuses it a moment after the engine
// started (a sound server that is gone) is a failure that says why, and the
// mixer no longer claims to play.
TEST(MixerIntentsTest, PlayAnswersWithWhatTheDeviceDidNotWithWhatWasAsked)
{
    Platform::Testing::TestAudioOutput device; // outlives the mixer that plays on it
    Harness h;
    h.device = &device;
    h.sound(QStringLiteral("feu.wav"), QStringLiteral("0.5*sin(2*PI*440*t)"), 1.0);
    h.load({sound(QStringLiteral("feu"))}, {}, false);
    MixerIntents mixer(*h.mixer, h.clock);
    IntentBridge bridge(Platform::Clock::system());
    bridge.fill({nullptr, nullptr, &mixer});
    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));

    EXPECT_EQ(await(bridge.toggleSound()), IntentAnswer::said(QStringLiteral("L'ambiance joue.")));
    EXPECT_TRUE(h.mixer->isPlaying());
    EXPECT_EQ(await(bridge.toggleSound()), IntentAnswer::said(QStringLiteral("Ambiance en pause.")));

    // the answer waits for the device, on the mixer's clock
    QObject context;
    const auto toggle = [&](const std::function<void()> &device) {
        std::optional<IntentAnswer> answer;
        QCoro::connect(bridge.toggleSound(), &context, [&](IntentAnswer a) { answer = std::move(a); });
        for (int step = 0; step < 3 && !answer; ++step) {
            h.clock.advance(std::chrono::milliseconds(50));
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(answer.has_value()) << "answered before the device did anything";
        device();
        for (int step = 0; step < 400 && !answer; ++step) {
            h.clock.advance(std::chrono::milliseconds(50));
            QCoreApplication::processEvents();
        }
        return answer;
    };
    device.takesAtOnce = false;
    const auto refused = toggle([&] { device.fail(QStringLiteral("le serveur de son est parti")); });
    ASSERT_TRUE(refused.has_value());
    ASSERT_FALSE(refused->ok());
    EXPECT_EQ(refused->text(), QStringLiteral("L'ambiance n'a pas pu démarrer : le serveur de son est parti"));
    EXPECT_FALSE(h.mixer->isPlaying());

    const auto taken = toggle([&] { device.take(); });
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, IntentAnswer::said(QStringLiteral("L'ambiance joue.")));
    EXPECT_TRUE(h.mixer->isPlaying());
}

} // namespace
