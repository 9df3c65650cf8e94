/*
 * Renders short generated sounds through AudioEngine and measures the samples that come out: their
 * loudness, the joins between loop passes, and the frame at which a segment ends. Most tests pull
 * audio with render, which also hands over completions; the others drive a test output and a
 * manual clock, where the device's side finishes a segment and the main thread learns of it later.
 * Samples are interleaved stereo at 44100 frames per second, hence the factor 2 in indexes and
 * buffer sizes. Starting and stopping are checked through the returned reason, where nullopt means
 * success.
 */
#include "Services/Audio/AudioEngine.h"

#include "Foundation/Defaults.h"
#include "Await.h"
#include "Platform/AudioFile.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestAudioOutput.h"
#include "Services/Audio/SoundProtection.h"
#include "Services/Audio/SoundVault.h"
#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFutureWatcher>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes both channels together, from index "from" to the end: {0.5, -0.5} gives sqrt(0.5 / 2) =
// 0.5. "from" must be below the size, otherwise the division is by zero.
double rms(const std::vector<float> &samples, size_t from = 0)
{
    double sum = 0;
    for (size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(samples.size() - from));
}

// A file that does not open is recorded as a failure and gives an empty buffer, never a null
// pointer, so callers can read its samples without a check. ASSERT cannot be used in a function
// that returns a value.
std::shared_ptr<const AudioBuffer> decode(const QString &path)
{
    QString error;
    auto file = Platform::AudioFile::open(path, &error);
    EXPECT_TRUE(file) << error.toStdString();
    auto buffer = std::make_shared<AudioBuffer>();
    if (file)
        buffer->samples = file->readAll();
    return buffer;
}

const QStringList kAac{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("192k")};

TEST(AudioEngine, ALayerSoundsThroughItsLevelAndTheBusesGains)
{
    const QString path = TestEnvironment::path(QStringLiteral("la.m4a"));
    ASSERT_EQ(makeSound(path, QStringLiteral("0.5*sin(2*PI*440*t)"), 2.0, kAac), QString());
    const auto tone = decode(path);

    AudioEngine engine;
    MixerNode *music = engine.addMixer(engine.mainMixer());
    MixerNode *sounds = engine.addMixer(engine.mainMixer());
    music->setOutputVolume(0.25f);
    // Gains are given as squares of a level: 0.7 becomes 0.49 here, and 0.5 becomes 0.25 for the
    // layer.
    sounds->setOutputVolume(float(0.7 * 0.7));
    // Nothing is scheduled on it: a player without segments must neither add to the mix nor stop
    // the other bus from sounding.
    engine.addPlayer(*music); // a silent deck
    PlayerNode *layer = engine.addPlayer(*sounds);
    layer->setVolume(float(0.5 * 0.5));
    ASSERT_TRUE(layer->schedule(tone, {}, true));
    layer->play();

    // Three seconds of a two-second loop are one and a half passes, 1320 whole periods of 440 Hz,
    // so cutting the second pass short does not shift the RMS.
    const auto out = engine.render(3 * 44100);
    // The gains multiply along the path: 0.25 for the layer times 0.49 for its bus is 0.1225 of
    // the decoded tone. Measuring against the decoded tone keeps the encoder's own loss out of the
    // comparison; 1 % is allowed.
    EXPECT_NEAR(rms(out), rms(tone->samples) * 0.25 * 0.49, rms(tone->samples) * 0.25 * 0.49 * 0.01);

    sounds->setOutputVolume(0.0f);
    // Exactly zero over the whole block: the new gain holds from its first sample, without a fade.
    EXPECT_EQ(rms(engine.render(4096)), 0.0);
}

TEST(AudioEngine, ALoopedLayerHasNoStepAtItsSeams)
{
    // a tone that starts at its peak: a gap or a click at the seam is a step
    // far larger than the tone's own from one sample to the next
    struct Case
    {
        const char *name;
        double seconds;
        QStringList encoding;
    };
    // Each length holds a whole number of periods (440, 220 and 308), so the end of the tone meets
    // its start in phase and a correct loop has no step of its own.
    const QList<Case> cases{{"boucle.m4a", 1.0, kAac}, {"courte.m4a", 0.5, kAac}, {"boucle.wav", 0.7, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestEnvironment::path(QString::fromLatin1(c.name));
        ASSERT_EQ(makeSound(path, QStringLiteral("0.5*cos(2*PI*440*t)"), c.seconds, c.encoding), QString());
        const auto tone = decode(path);
        // An AAC stream is made of fixed-size frames and carries padding, so an exact count, such
        // as 22050 for half a second, shows that the padding was trimmed. Left in, it would sound
        // as a gap at each seam.
        ASSERT_EQ(tone->frames(), qint64(std::lround(c.seconds * 44100)));

        AudioEngine engine;
        PlayerNode *layer = engine.addPlayer(engine.mainMixer());
        bool completed = false;
        layer->schedule(tone, [&](PlayerNode::Ending) { completed = true; }, true);
        layer->play();
        // Three full passes and 100 frames more, so that the third seam lies inside the output. A
        // looping segment has no end, hence no completion.
        const auto out = engine.render(3 * tone->frames() + 100);
        EXPECT_FALSE(completed);

        // The largest change between neighbouring frames inside the tone, left channel only: index
        // 2 * i is frame i. For this tone it is about 0.031, while a drop from the peak to silence
        // would be 0.5.
        float ownStep = 0;
        for (qint64 i = 1; i < tone->frames(); ++i)
            ownStep = std::max(ownStep, std::abs(tone->samples[size_t(2 * i)] - tone->samples[size_t(2 * i - 2)]));
        // A silent decode would give 0 here and let every seam pass with 0 <= 0.
        EXPECT_GT(ownStep, 0.0f);
        for (int seam = 1; seam <= 3; ++seam) {
            // The left sample of the first frame after the seam; i - 2 is the last frame before
            // it. In the half-second case the first seam compares out[44100] with out[44098].
            const size_t i = size_t(2 * seam * tone->frames());
            EXPECT_LE(std::abs(out[i] - out[i - 2]), ownStep * 1.05f) << "seam " << seam;
        }
    }
}

TEST(AudioEngine, SegmentsPlayInTurnAndTellWhenTheyEnd)
{
    auto ones = std::make_shared<AudioBuffer>();
    // 1000 stereo frames of constant 1, so the player's volume can be read directly off the
    // output.
    ones->samples.assign(2 * 1000, 1.0f);
    AudioEngine engine;
    PlayerNode *player = engine.addPlayer(engine.mainMixer());
    player->setVolume(0.5f);
    QList<std::pair<int, PlayerNode::Ending>> ended;
    // Starts at frame 200 and plays 500 frames; the whole buffer follows. Together that is 1500
    // frames, so frame 1499 is the last to sound and frame 1500 is silent.
    player->schedule(ones, [&](PlayerNode::Ending e) { ended.append({1, e}); }, false, 200, 500);
    player->schedule(ones, [&](PlayerNode::Ending e) { ended.append({2, e}); });
    EXPECT_EQ(player->sampleTime(), std::nullopt);
    player->play();

    const auto out = engine.render(2000);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[2 * 1499], 0.5f);
    EXPECT_EQ(out[2 * 1500], 0.0f);
    // Counts the frames rendered since play, including the 500 silent ones after the last segment.
    EXPECT_EQ(player->sampleTime(), 2000);
    // Both completions are in, in the order scheduled, with no call to deliverCompletions: render
    // hands them over itself.
    EXPECT_EQ(ended, (QList<std::pair<int, PlayerNode::Ending>>{{1, PlayerNode::Ending::played}, {2, PlayerNode::Ending::played}}));

    // a pause holds the place and has no sample time; a new start counts again
    player->schedule(ones, [&](PlayerNode::Ending e) { ended.append({3, e}); });
    // The player was never stopped, so the new segment starts at once and has played 100 of its
    // 1000 frames when the pause comes.
    engine.render(100);
    player->pause();
    EXPECT_EQ(player->sampleTime(), std::nullopt);
    EXPECT_EQ(rms(engine.render(100)), 0.0);
    player->play();
    engine.render(50);
    // 50 and not 150: the count starts anew with play, though the segment goes on from where it
    // was held.
    EXPECT_EQ(player->sampleTime(), 50);
    player->stop();
    // Stopping cuts the segment short after 150 frames. This short render lets its completion
    // arrive, which says stopped and not played.
    engine.render(10);
    EXPECT_EQ(ended.last(), (std::pair{3, PlayerNode::Ending::stopped}));
    EXPECT_EQ(ended.size(), 3);

    engine.removePlayer(player);
    EXPECT_FALSE(engine.mainMixer().isConnected(player));
}

TEST(AudioEngine, APlayerTakesNoMoreSegmentsThanItCanTellTheEndOf)
{
    // the device's thread plays a full queue before the main thread hears of it
    auto tick = std::make_shared<AudioBuffer>();
    // Two samples are a single stereo frame, so kMaxSegments of these last kMaxSegments frames.
    tick->samples.assign(2, 0.5f);
    AudioEngine engine;
    PlayerNode *player = engine.addPlayer(engine.mainMixer());
    int ended = 0;
    for (int i = 0; i < PlayerNode::kMaxSegments; ++i)
        ASSERT_TRUE(player->schedule(tick, [&](PlayerNode::Ending) { ++ended; }));
    player->play();
    std::vector<float> out(2 * 4096);
    // Unlike render, this plays without handing over completions, as the device's thread would.
    // The ten extra frames make sure that the queue has run out.
    engine.renderInto(out.data(), PlayerNode::kMaxSegments + 10);
    // Every segment has been played, but a place becomes free only once its completion is
    // delivered. Accepting more could leave an ending with no room to be reported.
    EXPECT_FALSE(player->schedule(tick, [&](PlayerNode::Ending) { ++ended; }));
    engine.deliverCompletions();
    EXPECT_EQ(ended, PlayerNode::kMaxSegments);
    EXPECT_TRUE(player->schedule(tick, [&](PlayerNode::Ending) { ++ended; }));
    engine.render(16);
    // One more and not two: the refused segment's callback is never called.
    EXPECT_EQ(ended, PlayerNode::kMaxSegments + 1);
}

TEST(AudioEngine, PlaysThroughItsOutputAndHandsCompletionsToTheMainThreadOnTheClock)
{
    Platform::Testing::ManualClock clock{QDateTime(QDate(2024, 6, 21), QTime(10, 0))};
    Platform::Testing::TestAudioOutput output;
    AudioEngine engine(&output, clock);
    auto ones = std::make_shared<AudioBuffer>();
    ones->samples.assign(2 * 100, 1.0f);
    PlayerNode *player = engine.addPlayer(engine.mainMixer());
    int ended = 0;
    player->schedule(ones, [&](PlayerNode::Ending) { ++ended; });
    player->play();

    EXPECT_FALSE(engine.isRunning());
    // Before start, the output has nothing to ask for audio and yields nothing.
    EXPECT_TRUE(output.pull(10).empty());
    ASSERT_EQ(engine.start(), std::nullopt);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_TRUE(output.isRunning());
    EXPECT_EQ(engine.start(), std::nullopt); // already running: nothing new
    EXPECT_EQ(output.starts, 1);

    // Pulling acts for the device: 200 frames, of which the segment fills the first 100.
    const auto out = output.pull(200);
    EXPECT_EQ(out[2 * 99], 1.0f);
    EXPECT_EQ(out[2 * 100], 0.0f);
    // the device's thread finished the segment; the main thread hears of it on its own time
    EXPECT_EQ(ended, 0);
    // Completions are collected on the injected clock, so nothing arrives until it is moved; 20 ms
    // are enough.
    clock.advance(std::chrono::milliseconds(20));
    EXPECT_EQ(ended, 1);

    engine.stop();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(output.isRunning());
}

TEST(AudioEngine, AStartThatCannotHappenSaysWhy)
{
    Platform::Testing::ManualClock clock{QDateTime(QDate(2024, 6, 21), QTime(10, 0))};
    Platform::Testing::TestAudioOutput output;
    output.refusal = QStringLiteral("périphérique occupé");
    AudioEngine engine(&output, clock);
    EXPECT_EQ(engine.start(), QStringLiteral("périphérique occupé"));
    EXPECT_FALSE(engine.isRunning());

    AudioEngine offline;
    // An engine built without an output can start only in manual rendering, and before that it
    // gives a fixed reason.
    EXPECT_EQ(offline.start(), QStringLiteral("Aucune sortie audio."));
    EXPECT_FALSE(offline.isManualRendering());
    offline.enableManualRendering();
    EXPECT_TRUE(offline.isManualRendering());
    EXPECT_EQ(offline.start(), std::nullopt);
    EXPECT_TRUE(offline.isRunning());

    // manual rendering leaves the device alone, and a running device stops
    output.refusal.reset();
    ASSERT_EQ(engine.start(), std::nullopt);
    engine.enableManualRendering();
    EXPECT_FALSE(output.isRunning());
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.start(), std::nullopt);
    EXPECT_FALSE(output.isRunning());
    // The refused start and the one after the refusal was lifted; the start in manual rendering
    // never reached the output.
    EXPECT_EQ(output.starts, 2);
}

TEST(AudioEngine, StopsAndTellsWhenItsOutputStopsByItself)
{
    Platform::Testing::ManualClock clock{QDateTime(QDate(2024, 6, 21), QTime(10, 0))};
    Platform::Testing::TestAudioOutput output;
    AudioEngine engine(&output, clock);
    QList<bool> toldWhileRunning;
    // Records whether the engine still counts as running when it calls back. The expected false
    // means it stops first and tells afterwards, so a handler may start it again.
    engine.onConfigurationChange = [&] { toldWhileRunning.append(engine.isRunning()); };

    // a device change: the next start plays again
    ASSERT_EQ(engine.start(), std::nullopt);
    output.changeDevice();
    EXPECT_EQ(toldWhileRunning, QList<bool>{false});
    EXPECT_EQ(engine.start(), std::nullopt);
    EXPECT_TRUE(output.isRunning());

    // a broken stream: the next start tells why, the one after tries the device again
    output.fail(QStringLiteral("flux rompu"));
    EXPECT_EQ(toldWhileRunning, (QList<bool>{false, false}));
    // The reason for the break is kept for one start, which reports it without playing. The start
    // after that finds it cleared.
    EXPECT_EQ(engine.start(), QStringLiteral("flux rompu"));
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.start(), std::nullopt);
    EXPECT_TRUE(output.isRunning());

    // a report after the engine stopped changes nothing
    engine.stop();
    output.changeDevice();
    EXPECT_EQ(toldWhileRunning.size(), 2);
}

TEST(AudioEngine, TheVaultOpensAProtectedSoundForDecoding)
{
    const QString clearPath = TestEnvironment::path(QStringLiteral("feu.m4a"));
    ASSERT_EQ(makeSound(clearPath, QStringLiteral("0.3*sin(2*PI*220*t)"), 0.5, kAac), QString());
    QFile clear(clearPath);
    ASSERT_TRUE(clear.open(QIODevice::ReadOnly));
    const QString path = TestEnvironment::path(QStringLiteral("feu.mva"));
    QFile protectedFile(path);
    ASSERT_TRUE(protectedFile.open(QIODevice::WriteOnly));
    protectedFile.write(SoundProtection::seal(clear.readAll(), SoundProtection::shippedKey()));
    // Closing writes out what QFile still buffers; the vault reads the same path next.
    protectedFile.close();

    Defaults defaults(TestEnvironment::path(QStringLiteral("settings.json")));
    const SoundVault vault(defaults, TestEnvironment::path(QStringLiteral("scratch")));
    auto future = vault.open(path);
    // The file is opened in the background; waitUntil keeps the event loop turning until the
    // result is there.
    ASSERT_TRUE(waitUntil([&] { return future.isFinished(); }));
    const auto opened = future.result();
    ASSERT_TRUE(opened.file) << opened.error.toStdString();
    // Half a second is 22050 frames, two samples each.
    EXPECT_EQ(opened.file->readAll().size(), size_t(2 * 22050));

    // a clear copy that is no sound fails as the decoder says
    QFile broken(TestEnvironment::path(QStringLiteral("casse.mva")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Properly sealed, but the content is plain text. The vault can open it and decoding is what
    // fails, so the error must differ from notASound.
    broken.write(SoundProtection::seal("pas du son", SoundProtection::shippedKey()));
    broken.close();
    const auto failed = vault.openFile(broken.fileName());
    EXPECT_FALSE(failed.file);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_NE(failed.error, SoundVault::notASound());
}

} // namespace
