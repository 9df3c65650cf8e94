#include "MixerFixtures.h"

#include "Platform/Linux/LinuxAudioOutput.h"
#include "Platform/Linux/SystemClock.h"
#include "Services/Audio/PlayerNode.h"
#include "SinkRecording.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

// The mixer on the test session's sound server, on the real clock: what the
// application hears.
using namespace MixerFixtures;
using namespace std::chrono_literals;
using SinkRecording::pactl;

namespace {

class MixerOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.sound(QStringLiteral("feu.wav"), QStringLiteral("0.5*sin(2*PI*440*t)"), 1.0);
        h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.3*sin(2*PI*220*t)"), 30.0);
        h.load({sound(QStringLiteral("feu"))}, {track(QStringLiteral("j1"), QStringLiteral("jazz"), 30)}, false);
        h.mixer = std::make_unique<AudioMixer>(h.library, h.vault, h.defaults, clock, &output, false);
        m = h.mixer.get();
    }
    void TearDown() override
    {
        h.mixer.reset();
        if (!secondSink.isEmpty()) {
            pactl({QStringLiteral("set-default-sink"), usualSink});
            pactl({QStringLiteral("unload-module"), secondSink});
        }
    }
    // Plays `ambiance` as the scene's until its sound reaches the device.
    void playScene(const Ambiance &ambiance)
    {
        QSignalSpy opened(&output, &Platform::LinuxAudioOutput::opened);
        m->setSceneAmbiance(ambiance);
        m->play();
        ASSERT_TRUE(m->isPlaying());
        ASSERT_TRUE(waitUntil([&] {
            return !opened.isEmpty() && m->players().value(QStringLiteral("feu")).isAttached()
                && ambiance.style.has_value() == m->nowPlaying().has_value();
        }));
    }

    Platform::SystemClock clock;
    Platform::LinuxAudioOutput output;
    Harness h;
    AudioMixer *m = nullptr;
    QString usualSink;
    QString secondSink;
};

TEST_F(MixerOutput, ALayerOfTheSceneSoundsOnTheDeviceAtItsLevel)
{
    playScene(Ambiance::make(QStringLiteral("Feu"), std::nullopt, {{QStringLiteral("feu"), 0.5}}, start()));
    // once its fade-in is over
    PlayerNode *layer = m->players().value(QStringLiteral("feu")).node;
    ASSERT_TRUE(waitUntil([&] { return layer->volume() >= 0.2499f; }, 5s));
    SinkRecording::Recording recording;
    spin(1500ms);
    const auto heard = SinkRecording::soundingStretch(recording.stop(), 0.03f, 2 * 4410);
    m->stop();
    EXPECT_EQ(output.underruns(), 0);

    ASSERT_GT(heard.size(), size_t(2 * 44100)) << "less than a second of sound was heard";
    double sum = 0;
    for (size_t i = 0; i < heard.size(); ++i)
        sum += double(heard[i]) * heard[i];
    // the tone × the layer's gain (its level squared) × the sound bus (0.7 squared)
    const double expected = 0.5 / std::sqrt(2.0) * 0.25 * double(float(0.7 * 0.7));
    EXPECT_NEAR(std::sqrt(sum / double(heard.size())), expected, expected * 0.02);
}

TEST_F(MixerOutput, WhenTheDeviceGoesAwayTheLayersAndTheTrackComeBackWhereTheyWere)
{
    usualSink = pactl({QStringLiteral("get-default-sink")});
    secondSink = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                        // without norewinds a new null sink stalls its first seconds
                        QStringLiteral("sink_name=morivane_mixer_sink"), QStringLiteral("norewinds=1")});
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("morivane_mixer_sink")});
    QSignalSpy opened(&output, &Platform::LinuxAudioOutput::opened);
    playScene(Ambiance::make(QStringLiteral("Feu"), MusicStyle::jazz, {{QStringLiteral("feu"), 0.5}}, start()));
    ASSERT_EQ(opened.last().at(0).toByteArray(), QByteArray("morivane_mixer_sink"));
    spin(2s);
    const int generation = m->musicGeneration();
    // read off the deck: asking the mixer would refresh what it last knew
    const double before = double(m->decks()[m->active()]->sampleTime().value_or(0)) / 44100;
    ASSERT_GT(before, 1.5);

    // the sink goes: the engine stops and starts again on the one left
    QSignalSpy changed(&output, &Platform::AudioOutput::deviceChanged);
    pactl({QStringLiteral("unload-module"), secondSink});
    secondSink.clear();
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); }, 5s));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }, 5s));
    EXPECT_EQ(opened.last().at(0).toByteArray(), usualSink.toUtf8());
    EXPECT_TRUE(m->isPlaying());
    EXPECT_TRUE(m->engine().isRunning());
    EXPECT_TRUE(m->players().value(QStringLiteral("feu")).node->isPlaying());

    // the track starts afresh where it was, without a second entry
    ASSERT_TRUE(waitUntil([&] { return m->musicGeneration() > generation && m->nowPlaying(); }));
    EXPECT_EQ(m->nowPlaying()->id, QStringLiteral("j1"));
    EXPECT_GE(m->headOffset(), before);
    EXPECT_LT(m->headOffset(), before + 0.5);
    EXPECT_EQ(m->history(), QStringList{QStringLiteral("j1")});

    // and the device left hears them
    SinkRecording::Recording recording;
    spin(1s);
    const auto heard = recording.stop();
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    EXPECT_GT(std::sqrt(sum / double(std::max<size_t>(heard.size(), 1))), 0.02);
}

} // namespace
