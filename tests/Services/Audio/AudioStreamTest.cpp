/*
 * Checks that AudioStream plays a file's exact frames while a feeder decodes ahead into a ring of
 * fixed size. Each test decodes the whole file once as a reference, renders the stream through an
 * AudioEngine and compares the two sample by sample. The feeder is run by the engine, left idle
 * and then fed by hand, or raced against a simulated device.
 */
#include "Services/Audio/AudioEngine.h"

#include "Platform/AudioFile.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestAudioOutput.h"
#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::unique_ptr<Platform::AudioFile> openFile(const QString &path)
{
    QString error;
    auto file = Platform::AudioFile::open(path, &error);
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded and
    // the null file is still returned.
    EXPECT_TRUE(file) << error.toStdString();
    return file;
}

// Frame by frame, the largest difference between what played and the file's
// frames from `from`.
float largestDifference(const std::vector<float> &played, const std::vector<float> &whole, qint64 from)
{
    // The samples are interleaved stereo, so frame 66150 begins at sample 132300. The reference
    // must hold at least 2 * from + played.size() samples, as the index is not checked.
    float worst = 0;
    for (size_t i = 0; i < played.size(); ++i)
        worst = std::max(worst, std::abs(played[i] - whole[size_t(2 * from) + i]));
    return worst;
}

// a rising sweep: a part taken from the wrong frame does not match
const QString kSweep = QStringLiteral("0.5*sin(2*PI*(200+40*t)*t)");

TEST(AudioStream, PlaysAPartOfAFileFromItsStartFrameExactlyAcrossTheRingsTurns)
{
    struct Case
    {
        const char *name;
        QStringList encoding;
    };
    const QList<Case> cases{{"piste.wav", {QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")}},
                            {"piste.m4a", {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                                           QStringLiteral("192k")}},
                            {"piste.mp3", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestEnvironment::path(QString::fromLatin1(c.name));
        ASSERT_EQ(makeSound(path, kSweep, 9.0, c.encoding), QString());
        // The reference is decoded from the encoded file, not from the formula, so the loss in AAC
        // and MP3 does not count as a difference.
        const auto whole = openFile(path)->readAll();

        // 7 s from 1.5 s: more than two turns of the ring
        const qint64 from = 66150, frames = 7 * 44100;
        AudioEngine engine;
        PlayerNode *deck = engine.addPlayer(engine.mainMixer());
        QList<PlayerNode::Ending> ended;
        // Frame 66150 at 44100 frames per second is 1.5 s, and 7 s more ends at 8.5 s. The file
        // lasts 9 s, so the stream has to stop at the requested length and not at the end of the
        // file.
        ASSERT_TRUE(deck->schedule(AudioStream::open(engine.feeder(), openFile(path), from, frames),
                                   [&](PlayerNode::Ending e) { ended.append(e); }));
        deck->play();
        const auto out = engine.render(frames + 4096);
        EXPECT_LE(largestDifference({out.begin(), out.begin() + 2 * frames}, whole, from), 1e-6f);
        // The 4096 frames rendered beyond the part must be silent, which shows that nothing of the
        // file's last half second leaks out.
        EXPECT_EQ(*std::max_element(out.begin() + 2 * frames, out.end()), 0.0f);
        // The list catches a second callback as well as a wrong kind of ending.
        EXPECT_EQ(ended, QList<PlayerNode::Ending>{PlayerNode::Ending::played});
    }
}

TEST(AudioStream, IsSilentWhileItsDecodingIsBehindAndGoesOnWhereItWas)
{
    const QString path = TestEnvironment::path(QStringLiteral("long.wav"));
    ASSERT_EQ(makeSound(path, kSweep, 6.0, {QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")}), QString());
    const auto whole = openFile(path)->readAll();

    // a feeder that nobody runs: only what was decoded at the start plays
    AudioFeeder idle;
    auto stream = AudioStream::open(idle, openFile(path));
    AudioEngine engine;
    PlayerNode *deck = engine.addPlayer(engine.mainMixer());
    int ended = 0;
    deck->schedule(stream, [&](PlayerNode::Ending) { ++ended; });
    deck->play();
    // Opening the stream fills the ring once, so exactly this many frames can play without a
    // feeder.
    const qint64 ahead = AudioStream::kCapacity;
    auto out = engine.render(ahead + 4096);
    EXPECT_LE(largestDifference({out.begin(), out.begin() + 2 * ahead}, whole, 0), 1e-6f);
    EXPECT_EQ(*std::max_element(out.begin() + 2 * ahead, out.end()), 0.0f);
    EXPECT_GT(stream->underruns(), 0);
    // Running dry is an underrun and not an end, so the callback must not have come.
    EXPECT_EQ(ended, 0);

    idle.feedAll();
    out = engine.render(4096);
    // The comparison starts at frame ahead, not at ahead + 4096: the silent frames did not use up
    // any of the file.
    EXPECT_LE(largestDifference(out, whole, ahead), 1e-6f);

    // stopping drops it
    deck->stop();
    // A short render follows stop() before the callback is counted; it must have come exactly
    // once.
    engine.render(16);
    EXPECT_EQ(ended, 1);
}

TEST(AudioStream, ItsFeederKeepsAheadOfADeviceOnItsOwnThread)
{
    const QString path = TestEnvironment::path(QStringLiteral("device.m4a"));
    ASSERT_EQ(makeSound(path, kSweep, 8.0, {QStringLiteral("-c:a"), QStringLiteral("aac")}), QString());
    const auto whole = openFile(path)->readAll();

    Platform::Testing::ManualClock clock{QDateTime(QDate(2024, 6, 21), QTime(10, 0))};
    Platform::Testing::TestAudioOutput output;
    AudioEngine engine(&output, clock);
    PlayerNode *deck = engine.addPlayer(engine.mainMixer());
    auto stream = AudioStream::open(engine.feeder(), openFile(path));
    deck->schedule(stream);
    deck->play();
    ASSERT_EQ(engine.start(), std::nullopt);

    // about ten times real time, on this thread as the device's
    std::vector<float> played;
    while (played.size() < whole.size()) {
        const auto chunk = output.pull(4096);
        played.insert(played.end(), chunk.begin(), chunk.end());
        // 4096 frames last about 93 ms at 44100 frames per second, so a 9 ms pause per pull gives
        // the tenfold speed.
        std::this_thread::sleep_for(std::chrono::milliseconds(9));
    }
    // The last pull usually runs past the end of the file, so the surplus is cut before comparing.
    played.resize(whole.size());
    EXPECT_EQ(stream->underruns(), 0);
    EXPECT_LE(largestDifference(played, whole, 0), 1e-6f);
    engine.stop();
}

} // namespace
