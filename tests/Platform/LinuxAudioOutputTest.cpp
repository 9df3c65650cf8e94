#include "Linux/LinuxAudioOutput.h"
#include "Linux/SystemClock.h"

#include "Await.h"
#include "Services/Audio/AudioEngine.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

// These tests play through the test session's sound server: a null sink,
// the default one, whose monitor records what it plays.
namespace {

using namespace std::chrono_literals;

QString pactl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        ADD_FAILURE() << "pactl " << args.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// What the default sink plays, as float stereo at 44100 Hz.
class MonitorRecording
{
public:
    MonitorRecording()
    {
        m_parec.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"),
                                                QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"),
                                                QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=20")});
        EXPECT_TRUE(m_parec.waitForStarted());
    }
    std::vector<float> stop()
    {
        m_parec.terminate();
        m_parec.waitForFinished(5000);
        const QByteArray bytes = m_parec.readAllStandardOutput();
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        return samples;
    }

private:
    QProcess m_parec;
};

TEST(LinuxAudioOutput, AToneThroughTheEngineReachesTheSinkAtItsLevel)
{
    // one second of 440 Hz at 0.5, looped, played at volume 0.5
    auto tone = std::make_shared<AudioBuffer>();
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

    MonitorRecording recording;
    spin(300ms);
    QSignalSpy opened(&output, &Platform::LinuxAudioOutput::opened);
    ASSERT_EQ(engine.start(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    spin(1500ms);
    engine.stop();
    spin(200ms);
    const auto heard = recording.stop();
    EXPECT_EQ(output.underruns(), 0);

    // the stretch where the tone sounds, less its edges
    size_t first = 0, last = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        if (std::abs(heard[i]) > 0.05f) {
            if (!first)
                first = i;
            last = i;
        }
    }
    ASSERT_GT(last - first, size_t(2 * 44100)) << "less than a second of sound was heard";
    first += 2 * 4410;
    last -= 2 * 4410;
    double sum = 0;
    int crossings = 0;
    for (size_t i = first; i < last; i += 2) {
        sum += double(heard[i]) * heard[i];
        crossings += (heard[i] < 0) != (heard[i + 2] < 0);
        EXPECT_EQ(heard[i], heard[i + 1]) << "both channels carry the tone";
        if (heard[i] != heard[i + 1])
            break;
    }
    const double frames = double(last - first) / 2;
    const double expectedRms = 0.5 * 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(std::sqrt(sum / frames), expectedRms, expectedRms * 0.02);
    EXPECT_NEAR(crossings / 2.0 / (frames / 44100), 440.0, 2.0);
}

TEST(LinuxAudioOutput, StopsAndSaysSoWhenItsSinkStopsBeingTheDefaultOrGoesAway)
{
    const QString usual = pactl({QStringLiteral("get-default-sink")});
    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                  QStringLiteral("sink_name=morivane_second_sink")});
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("morivane_second_sink")});

    Platform::LinuxAudioOutput output;
    QSignalSpy opened(&output, &Platform::LinuxAudioOutput::opened);
    QSignalSpy changed(&output, &Platform::AudioOutput::deviceChanged);
    QSignalSpy failed(&output, &Platform::AudioOutput::failed);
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
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 2; }, 5s)) << failed.size();
    EXPECT_FALSE(output.isRunning());
    EXPECT_TRUE(failed.isEmpty());

    // and back on the usual one, which stays
    pactl({QStringLiteral("set-default-sink"), usual});
    ASSERT_EQ(output.start(render), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 3; }));
    spin(300ms);
    EXPECT_TRUE(output.isRunning());
    EXPECT_EQ(changed.size(), 2);
    output.stop();
}

} // namespace
