/*
 * Plays sound through the real output on the session's sound server and checks what comes out. The
 * first test sends a known tone through an AudioEngine, records the sink's monitor and measures
 * level and pitch from the samples. The second drives the output alone with a silent render
 * function while pactl moves the default sink or unloads it. Signal spies on opened, deviceChanged
 * and failed tell the tests when each asynchronous step is done. The tests use the session's
 * default sink, so the second one remembers which it was and sets it again.
 */
#include "Linux/LinuxAudioOutput.h"
#include "Linux/SystemClock.h"

#include "Await.h"
#include "SinkRecording.h"
#include "Services/Audio/AudioEngine.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

// These tests play through the test session's sound server: a null sink,
// the default one, whose monitor records what it plays.
namespace {

using namespace std::chrono_literals;

using SinkRecording::pactl;

TEST(LinuxAudioOutput, AToneThroughTheEngineReachesTheSinkAtItsLevel)
{
    // one second of 440 Hz at 0.5, looped, played at volume 0.5
    auto tone = std::make_shared<AudioBuffer>();
    // 44100 frames hold exactly 440 whole periods, so the loop joins without a jump that would add
    // to the crossings counted below.
    for (int i = 0; i < 44100; ++i) {
        const float v = float(0.5 * std::sin(2 * M_PI * 440 * i / 44100.0));
        tone->samples.insert(tone->samples.end(), {v, v});
    }
    Platform::SystemClock clock;
    Platform::LinuxAudioOutput output;
    AudioEngine engine(&output, clock);
    PlayerNode *player = engine.addPlayer(engine.mainMixer());
    player->setVolume(0.5f);
    player->schedule(tone, {}, true);
    player->play();

    // The recording runs before the engine starts, so the beginning of the tone cannot be missed;
    // the silence on both sides is cut off later.
    SinkRecording::Recording recording;
    spin(300ms);
    // The spy has to exist before start(), or an early opened signal would go unseen.
    QSignalSpy opened(&output, &Platform::LinuxAudioOutput::opened);
    ASSERT_EQ(engine.start(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    spin(1500ms);
    engine.stop();
    spin(200ms);
    const auto heard = recording.stop();
    EXPECT_EQ(output.underruns(), 0);

    // the stretch where the tone sounds, less its edges
    const auto heardTone = SinkRecording::soundingStretch(heard, 0.05f, 2 * 4410);
    // The bound is 88200 - 17640 = 70560 samples, which is 35280 stereo frames or 0.8 s. The
    // assertion also keeps the divisions below from running on an empty stretch.
    ASSERT_GT(heardTone.size(), size_t(2 * 44100 - 4 * 4410)) << "less than a second of sound was heard";
    double sum = 0;
    int crossings = 0;
    for (size_t i = 0; i + 2 < heardTone.size(); i += 2) {
        sum += double(heardTone[i]) * heardTone[i];
        // Samples are interleaved, so i + 2 is the same channel one frame later; a change of sign
        // adds one.
        crossings += (heardTone[i] < 0) != (heardTone[i + 2] < 0);
        EXPECT_EQ(heardTone[i], heardTone[i + 1]) << "both channels carry the tone";
        // Stops at the first unequal pair, so a broken channel gives one failure and not
        // thousands.
        if (heardTone[i] != heardTone[i + 1])
            break;
    }
    const double frames = double(heardTone.size()) / 2;
    // A sine's RMS is its peak over the square root of two: 0.5 from the tone times 0.5 from the
    // volume gives about 0.177, with 2 % allowed either way.
    const double expectedRms = 0.5 * 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(std::sqrt(sum / frames), expectedRms, expectedRms * 0.02);
    // A sine crosses zero twice in a period, so half the crossings over the seconds heard is the
    // frequency.
    EXPECT_NEAR(crossings / 2.0 / (frames / 44100), 440.0, 2.0);
}

TEST(LinuxAudioOutput, StopsAndSaysSoWhenItsSinkStopsBeingTheDefaultOrGoesAway)
{
    const QString usual = pactl({QStringLiteral("get-default-sink")});
    // load-module prints the new module's index, which unload-module needs further down.
    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                  QStringLiteral("sink_name=morivane_second_sink")});
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("morivane_second_sink")});

    Platform::LinuxAudioOutput output;
    QSignalSpy opened(&output, &Platform::LinuxAudioOutput::opened);
    QSignalSpy changed(&output, &Platform::AudioOutput::deviceChanged);
    QSignalSpy failed(&output, &Platform::AudioOutput::failed);
    // Atomic, so the count can be read here whichever thread calls the render function.
    std::atomic<int> passes{0};
    auto render = [&](float *out, int frames) {
        std::fill_n(out, frames * 2, 0.0f);
        passes.fetch_add(1);
    };

    // another sink becomes the default
    ASSERT_EQ(output.start(render), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.last().at(0).toByteArray(), QByteArray("morivane_second_sink"));
    pactl({QStringLiteral("set-default-sink"), usual});
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); }, 5s));
    EXPECT_FALSE(output.isRunning());
    // The count is taken once the output reports that it is not running; a single later pass would
    // change it.
    const int afterStop = passes.load();
    spin(200ms);
    EXPECT_EQ(passes.load(), afterStop) << "the render function is called after the output stopped";

    // the sink goes away
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("morivane_second_sink")});
    ASSERT_EQ(output.start(render), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.last().at(0).toByteArray(), QByteArray("morivane_second_sink"));
    EXPECT_TRUE(waitUntil([&] { return passes.load() > afterStop; }));
    pactl({QStringLiteral("unload-module"), module});
    // The spies are never cleared, so 2 means one change for the new default and one for the lost
    // sink. A lost sink must arrive as deviceChanged and not as failed.
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 2; }, 5s)) << failed.size();
    EXPECT_FALSE(output.isRunning());
    EXPECT_TRUE(failed.isEmpty());

    // and back on the usual one, which stays
    pactl({QStringLiteral("set-default-sink"), usual});
    // The same output object starts for the third time, after two stops it made by itself.
    ASSERT_EQ(output.start(render), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 3; }));
    spin(300ms);
    EXPECT_TRUE(output.isRunning());
    EXPECT_EQ(changed.size(), 2);
    output.stop();
}

} // namespace
