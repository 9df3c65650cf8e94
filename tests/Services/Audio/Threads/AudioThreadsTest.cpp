#include "Services/Audio/AudioEngine.h"
#include "Services/Audio/AudioStream.h"

#include "Platform/AudioFile.h"
#include "SoundFixtures.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

// Runs without the shared test main: this executable is also built with the
// thread sanitizer, and holds only the sound graph and what it needs.

namespace {

QTemporaryDir *g_root = nullptr;

std::shared_ptr<Platform::AudioFile> openFile(const QString &path)
{
    QString error;
    std::shared_ptr<Platform::AudioFile> file = Platform::AudioFile::open(path, &error);
    EXPECT_TRUE(file) << error.toStdString();
    return file;
}

// A device's thread: renders the engine in small slices, about as often as
// a sound server asks, until told to stop; remembers whether it heard sound.
class DeviceThread
{
public:
    explicit DeviceThread(AudioEngine &engine)
        : m_thread([this, &engine] {
            std::vector<float> out(size_t(256) * AudioNode::kChannels);
            while (!m_done.load(std::memory_order_relaxed)) {
                engine.renderInto(out.data(), 256);
                for (float v : out)
                    if (v != 0.0f)
                        m_heard.store(true, std::memory_order_relaxed);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        })
    {
    }
    ~DeviceThread() { stop(); }
    void stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool heard() const { return m_heard.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_heard{false};
    std::thread m_thread;
};

TEST(AudioThreads, ASegmentScheduledRightAfterAStopPlaysWhateverTheRenderingIsDoing)
{
    // The device's thread renders without a pause while the main thread stops
    // the player and schedules the next sound at once, as a deck does when a
    // queued track starts: the new sound must play, never be dropped as stopped.
    auto tick = std::make_shared<AudioBuffer>();
    tick->samples.assign(2 * 8, 0.5f);
    PlayerNode player;
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<float> out(2 * 4);
        while (!done.load(std::memory_order_relaxed))
            player.renderAdd(out.data(), 4);
    });
    // a few thousand hand-overs, or two seconds on a slow (sanitized) build
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int dropped = 0;
    for (int i = 0; i < 5000 && dropped == 0 && std::chrono::steady_clock::now() < until; ++i) {
        player.stop();
        std::optional<PlayerNode::Ending> ending;
        ASSERT_TRUE(player.schedule(tick, [&](PlayerNode::Ending e) { ending = e; }));
        player.play();
        while (!ending) {
            player.deliverCompletions();
            std::this_thread::yield();
        }
        if (*ending != PlayerNode::Ending::played)
            ++dropped;
    }
    done = true;
    device.join();
    EXPECT_EQ(dropped, 0);
}

TEST(AudioThreads, PlayersComeAndGoWhileADeviceRendersAndTheFeederDecodes)
{
    // What the mixer does when playback starts and scenes change: layers
    // and decks are added, given sounds and streams, stopped and removed on
    // the main thread while the device's thread renders and the feeder's
    // thread decodes ahead.
    const QString layerPath = g_root->filePath(QStringLiteral("layer.wav"));
    const QString trackPath = g_root->filePath(QStringLiteral("track.m4a"));
    ASSERT_EQ(makeSound(layerPath, QStringLiteral("0.3*sin(2*PI*440*t)"), 0.5), QString());
    ASSERT_EQ(makeSound(trackPath, QStringLiteral("0.3*sin(2*PI*330*t)"), 4.0,
                        {QStringLiteral("-c:a"), QStringLiteral("aac")}),
              QString());
    auto layer = std::make_shared<AudioBuffer>();
    layer->samples = openFile(layerPath)->readAll();
    ASSERT_GT(layer->frames(), 0);

    AudioEngine engine;
    MixerNode *sounds = engine.addMixer(engine.mainMixer());
    MixerNode *music = engine.addMixer(engine.mainMixer());
    ASSERT_TRUE(sounds && music);
    engine.feeder().start();
    DeviceThread device(engine);

    std::deque<PlayerNode *> players;
    int completions = 0;
    for (int round = 0; round < 150; ++round) {
        PlayerNode *player = engine.addPlayer(round % 2 ? *sounds : *music);
        ASSERT_NE(player, nullptr);
        if (round % 2) {
            player->schedule(layer, {}, true);
        } else {
            // opened on a worker in the application; here on a thread of its own too
            std::shared_ptr<AudioStream> stream;
            std::thread opening([&] { stream = AudioStream::open(openFile(trackPath), 44100 * (round % 3)); });
            opening.join();
            ASSERT_TRUE(stream);
            engine.feeder().add(stream);
            player->schedule(stream, [&](PlayerNode::Ending) { ++completions; });
        }
        player->setVolume(0.5f);
        player->play();
        players.push_back(player);
        if (players.size() > 6) {
            PlayerNode *old = players.front();
            players.pop_front();
            old->stop();
            engine.removePlayer(old);
        }
        if (round % 5 == 0 && !players.empty()) {
            // a deck handed the next track at once after a stop
            PlayerNode *deck = players.back();
            deck->stop();
            deck->schedule(layer, [&](PlayerNode::Ending) { ++completions; });
            deck->play();
        }
        engine.deliverCompletions();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (PlayerNode *player : players) {
        player->stop();
        engine.removePlayer(player);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device.stop();
    engine.feeder().stop();
    engine.deliverCompletions();
    EXPECT_TRUE(device.heard());
    EXPECT_GT(completions, 0);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/morivane-audio-threads-XXXXXX"));
    g_root = &root;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
