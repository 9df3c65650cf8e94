/*
 * Measures what an AudioMixer puts out: a Harness renders the engine into a buffer of interleaved
 * stereo samples, and small helpers reduce that buffer to a loudness, a largest step or a list of
 * start times. A test first loads the mixer over short generated files, then usually lets
 * playScene set the ambiance, play, and wait for layers and music to settle. After that h.run
 * moves the mixer's clock and the rendering forward, while waitUntil covers work that finishes on
 * its own, such as loading a file. The later tests take the output away to see what a failed start
 * leaves behind.
 */
#include "MixerFixtures.h"

#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "Services/Audio/MixerNode.h"
#include "Services/Audio/PlayerNode.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace MixerFixtures;
using namespace std::chrono_literals;

namespace {

// One second holds 440 whole periods, so the end of the file meets its beginning exactly. A cosine
// starts at its peak of 0.5, so a gap at the loop point would show as a big step, and the first
// frame already counts as sound.
const QString kTone = QStringLiteral("0.5*cos(2*PI*440*t)");

// Takes both channels together. `from` counts samples, not frames, and must be below the size,
// since the sum is divided by the samples that remain.
double rms(const std::vector<float> &samples, size_t from = 0)
{
    double sum = 0;
    for (size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(samples.size() - from));
}

// The largest step from one frame to the next, on the left channel.
double largestStep(const std::vector<float> &samples, size_t from = 0)
{
    double step = 0;
    // Two samples make one frame, so `from` has to be even to stay on the left channel.
    for (size_t i = from + 2; i < samples.size(); i += 2)
        step = std::max(step, std::abs(double(samples[i]) - samples[i - 2]));
    return step;
}

// The times, in seconds of rendering, at which sound starts after silence.
QList<double> onsets(const std::vector<float> &samples)
{
    QList<double> times;
    // Starting out silent makes sound in the very first frame count as an onset at 0.0 s.
    bool silent = true;
    qint64 quiet = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        if (samples[i] != 0.0f) {
            if (silent)
                times << double(i / 2) / 44100.0;
            silent = false;
            quiet = 0;
        } else if (++quiet > 441) { // a tone crosses zero, a pause lasts
            // More than 441 zero frames in a row, 10 ms at 44100 Hz, end the sound. The test is
            // for exact zeros, so a faint remainder still counts as sound.
            silent = true;
        }
    }
    return times;
}

Ambiance withSounds(QList<SoundLevel> sounds, std::optional<MusicStyle> style = std::nullopt)
{
    return Ambiance::make(QStringLiteral("Essai"), style, std::move(sounds), start());
}

class MixerPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.sound(QStringLiteral("feu.wav"), kTone, 1.0);
        h.sound(QStringLiteral("cloche.wav"), kTone, 1.0);
        h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.3*sin(2*PI*220*t)"), 30.0);
        // Plain text under an audio name: the file exists but cannot be decoded, which is a
        // different failure from a missing one.
        writeFile(h.file(QStringLiteral("casse.wav")), "pas du son");
    }
    void load(bool manualRendering = true)
    {
        // The bell's range of 50 to 50 leaves chance no room, so its start times can be computed.
        // "hasard" plays the same file without a range and so shows the default one.
        h.load({sound(QStringLiteral("feu")), sound(QStringLiteral("casse")),
                sound(QStringLiteral("cloche"), QStringLiteral("event"), {}, std::pair{50.0, 50.0}),
                sound(QStringLiteral("hasard"), QStringLiteral("event"), QStringLiteral("cloche.wav"))},
               {track(QStringLiteral("j1"), QStringLiteral("jazz"), 30)}, manualRendering);
        m = h.mixer.get();
    }
    // Plays `ambiance` as the scene's and waits for its layers to join the graph.
    void playScene(const Ambiance &ambiance)
    {
        // The ambiance must be set before play, which starts the layers it lists. An ASSERT in
        // here leaves only this helper, not the test that called it.
        m->setSceneAmbiance(ambiance);
        m->play();
        ASSERT_TRUE(m->isPlaying());
        // An unavailable sound never attaches, so it counts as settled; otherwise one bad file
        // would use up the whole wait. The music has settled when a track is present exactly if
        // the ambiance has a style, so a style needs a track in the catalogue.
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &level : ambiance.sounds)
                if (!m->players().value(level.soundID).isAttached() && m->state(level.soundID) != SoundState::unavailable)
                    return false;
            return ambiance.style.has_value() == m->nowPlaying().has_value();
        }));
    }
    // Looks the node up afresh on each call, so comparing two results tells whether a layer was
    // kept or replaced.
    PlayerNode *node(const QString &id) const { return m->players().value(id).node; }

    Harness h;
    AudioMixer *m = nullptr;
};

TEST_F(MixerPlayback, TheBusesStartAtTheirSettingsAndFollowTheSwitches)
{
    load();
    // Buses carry the square of the setting: 0.5 gives 0.25, and 0.7 gives 0.49.
    EXPECT_EQ(m->musicBus().outputVolume(), 0.25f);
    EXPECT_EQ(m->soundBus().outputVolume(), float(0.7 * 0.7));
    EXPECT_EQ(m->engine().mainMixer().outputVolume(), 1.0f);
    EXPECT_EQ(m->decks()[0]->volume(), 0.0f);
    EXPECT_EQ(m->decks()[1]->volume(), 0.0f);

    m->setMusicOn(false);
    EXPECT_EQ(m->musicBus().outputVolume(), 0.0f);
    // With the music off the new volume is only stored. The bus stays at 0 until the switch comes
    // back on, and then takes 0.9 squared, 0.81.
    m->setMusicVolume(0.9);
    EXPECT_EQ(m->musicBus().outputVolume(), 0.0f);
    EXPECT_EQ(h.defaults.number(QStringLiteral("audio.musicVolume")), 0.9);
    m->setMusicOn(true);
    EXPECT_EQ(m->musicBus().outputVolume(), float(0.9 * 0.9));

    // the present value is stored again and announced to no one
    h.defaults.set(QStringLiteral("audio.soundsOn"), QVariant());
    QSignalSpy spy(m, &AudioMixer::soundsOnChanged);
    m->setSoundsOn(true);
    // The key was emptied just before, so reading true shows that the setter wrote it although the
    // value did not change.
    EXPECT_EQ(h.defaults.boolean(QStringLiteral("audio.soundsOn")), true);
    EXPECT_EQ(spy.count(), 0);

    // a new mixer reads what was stored
    AudioMixer again(h.library, h.vault, h.defaults, h.clock, nullptr, true);
    // The second mixer shares nothing with the first but the fixtures it is given, so 0.9 has to
    // come from the stored defaults.
    EXPECT_EQ(again.musicVolume(), 0.9);
}

TEST_F(MixerPlayback, ALayerSoundsAtItsLevelThroughTheSoundBusWithoutASeam)
{
    load();
    playScene(withSounds({{QStringLiteral("feu"), 0.5}}));
    EXPECT_EQ(m->state(QStringLiteral("feu")), SoundState::ready);
    // A layer's level is squared like a bus setting: 0.5 becomes 0.25.
    EXPECT_EQ(node(QStringLiteral("feu"))->volume(), 0.25f);
    // Long enough to pass the loop point of the one-second file three times, at 1, 2 and 3 s.
    h.run(3500ms);
    // The effective value of a sine of amplitude 0.5 is 0.5/√2, about 0.354. Times 0.25 for the
    // layer and 0.49 for the bus that is about 0.0433, allowed to be off by one per cent.
    const double input = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(rms(h.out), input * 0.25 * 0.49, input * 0.25 * 0.49 * 0.01);
    // one frame of the tone moves by at most 0.5 × 2π × 440 / 44100
    EXPECT_LT(largestStep(h.out), 0.5 * 2 * M_PI * 440 / 44100 * 0.25 * 0.49 * 1.05);
}

TEST_F(MixerPlayback, LayersFollowTheAmbianceAndTheSoundsSwitch)
{
    load();
    playScene(withSounds({{QStringLiteral("feu"), 0.5}, {QStringLiteral("cloche"), 1}}));
    ASSERT_EQ(m->players().size(), 2);

    // a layer that is there keeps its node; one that left goes
    PlayerNode *fire = node(QStringLiteral("feu"));
    // What was current has to be read before the scene changes, because apply is given the old
    // ambiance and compares it with the new one.
    const auto before = m->current();
    m->setSceneAmbiance(withSounds({{QStringLiteral("feu"), 1}}));
    m->apply(before, true);
    EXPECT_EQ(m->players().keys(), QStringList{QStringLiteral("feu")});
    EXPECT_EQ(node(QStringLiteral("feu")), fire);
    EXPECT_EQ(fire->volume(), 1.0f);
    EXPECT_FALSE(m->states().contains(QStringLiteral("cloche")));

    // a second start changes nothing, not even the level
    m->startPlayer({QStringLiteral("feu"), 0.1});
    // Had the second start been obeyed, the volume would have dropped to 0.1 squared, 0.01.
    EXPECT_EQ(node(QStringLiteral("feu")), fire);
    EXPECT_EQ(fire->volume(), 1.0f);

    // switched off while paused, the layers wait for the resume to go (the
    // music keeps something to play)
    m->setSceneAmbiance(withSounds({{QStringLiteral("feu"), 1}}, MusicStyle::jazz));
    m->pause(PauseReason::user);
    m->setSoundsOn(false);
    // The bus goes silent at once even though the paused layer is still in the graph.
    EXPECT_EQ(m->soundBus().outputVolume(), 0.0f);
    EXPECT_EQ(m->players().size(), 1);
    m->play();
    EXPECT_TRUE(m->players().isEmpty());

    // with the engine stopped no layer starts
    m->stop();
    // Neither a state nor a loop task may be left over, or the stopped mixer would seem to be
    // preparing a sound.
    m->startPlayer({QStringLiteral("feu"), 0.5});
    EXPECT_TRUE(m->players().isEmpty());
    EXPECT_TRUE(m->states().isEmpty());
    EXPECT_TRUE(m->loopTaskIDs().isEmpty());
}

TEST_F(MixerPlayback, AnUnreadableSoundIsMarkedUnavailableAndSaysSo)
{
    load();
    QStringList told;
    m->onError = [&](const QString &text) { told << text; };
    m->setSceneAmbiance(withSounds({{QStringLiteral("casse"), 0.5}, {QStringLiteral("feu"), 0.5}}));
    m->play();
    ASSERT_TRUE(waitUntil([&] { return m->state(QStringLiteral("casse")) == SoundState::unavailable; }));
    EXPECT_EQ(told, QStringList{QStringLiteral("Son illisible : Son casse")});
    // The unreadable sound leaves no player, file or loop task behind; only its state stays, to
    // show that it is unavailable.
    EXPECT_FALSE(m->players().contains(QStringLiteral("casse")));
    EXPECT_FALSE(m->files().contains(QStringLiteral("casse")));
    EXPECT_FALSE(m->loopTaskIDs().contains(QStringLiteral("casse")));
    // "casse" comes first in the list, so this shows that its failure does not hold back the
    // sounds after it.
    ASSERT_TRUE(waitUntil([&] { return m->players().value(QStringLiteral("feu")).isAttached(); }));
}

TEST_F(MixerPlayback, AFailedDownloadMarksTheSoundUnavailableWithTheDownloadersReason)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.start());
    // Only the catalogue gets a prepared answer. The sound it lists has none, so its download
    // fails.
    server.reply(QStringLiteral("/audio/audio.json"),
                 {200, catalogue({sound(QStringLiteral("vent"))}, {}), "application/json"});
    h.loadFrom(QUrl(server.baseUrl().toString() + QStringLiteral("/audio")));
    m = h.mixer.get();
    m->setSceneAmbiance(withSounds({{QStringLiteral("vent"), 0.5}}));
    m->play();
    // Read before any waiting, so the state must be set within play itself.
    EXPECT_EQ(m->state(QStringLiteral("vent")), SoundState::preparing);
    ASSERT_TRUE(waitUntil([&] { return m->state(QStringLiteral("vent")) == SoundState::unavailable; }));
    ASSERT_TRUE(m->lastError());
    // Only the beginning is compared, since the mixer puts its own sentence in front of the
    // downloader's text.
    EXPECT_TRUE(m->lastError()->startsWith(QStringLiteral("Son vent n'a pas pu être téléchargé : Téléchargement de ")))
        << m->lastError()->toStdString();
    EXPECT_TRUE(m->players().isEmpty());
    EXPECT_TRUE(m->files().isEmpty());
    EXPECT_TRUE(m->loopTaskIDs().isEmpty());
}

TEST_F(MixerPlayback, AnEventSoundPlaysAfterPausesFromItsRange)
{
    load();
    playScene(withSounds({{QStringLiteral("cloche"), 1}}));
    // The bell lasts one second, so it starts at 50, 101 and 152 s; the next start, at 203 s, lies
    // outside the 160 s rendered.
    h.run(160s, 20ms);
    // 50 s of silence, one second of bell, again
    const auto times = onsets(h.out);
    ASSERT_EQ(times.size(), 3);
    EXPECT_NEAR(times[0], 50.0, 0.05);
    EXPECT_NEAR(times[1] - times[0], 51.0, 0.05);
    EXPECT_NEAR(times[2] - times[1], 51.0, 0.05);

    // without a range of its own: 20 to 60 s, the first pause included
    m->stop();
    // Onset times count from the start of the buffer, so the first half must be gone before the
    // second is measured.
    h.out.clear();
    playScene(withSounds({{QStringLiteral("hasard"), 1}}));
    // With the longest pauses the starts fall at 60, 121, 182 and 243 s, so 300 s hold at least
    // four whatever is drawn.
    h.run(300s, 20ms);
    const auto random = onsets(h.out);
    ASSERT_GE(random.size(), 4);
    EXPECT_GE(random[0], 20.0 - 0.05);
    EXPECT_LE(random[0], 60.0 + 0.05);
    // From one start to the next there is the one-second bell plus a pause of 20 to 60 s, hence 21
    // to 61.
    for (qsizetype i = 1; i < random.size(); ++i) {
        EXPECT_GE(random[i] - random[i - 1], 21.0 - 0.05);
        EXPECT_LE(random[i] - random[i - 1], 61.0 + 0.05);
    }
}

// Without offline fades: the engine renders offline but the mixer fades on the clock.
TEST_F(MixerPlayback, ASoundRemovedAndAddedAgainFadesOutBesideItsNewLayer)
{
    load(false);
    // The mixer was loaded as if for a real output, so it keeps its timed fades; the engine is
    // switched to offline rendering behind its back so that no device is needed.
    m->engine().enableManualRendering();
    playScene(withSounds({{QStringLiteral("feu"), 1}}));
    PlayerNode *first = node(QStringLiteral("feu"));
    // A new layer enters at 0 and is faded in, unlike in the tests where the mixer itself was
    // loaded for offline rendering.
    EXPECT_EQ(first->volume(), 0.0f);
    h.run(2s, 50ms);
    EXPECT_EQ(first->volume(), 1.0f);

    // a level change moves in four steps over 0.2 s
    auto before = m->current();
    m->setSceneAmbiance(withSounds({{QStringLiteral("feu"), 0.5}}));
    m->apply(before, false);
    QList<float> ramp;
    for (int i = 0; i < 4; ++i) {
        h.run(50ms, 50ms);
        ramp << first->volume();
    }
    // The volume goes from 1 to 0.5 squared, 0.25, in equal steps of 0.1875. These values are
    // exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(ramp, (QList<float>{0.8125f, 0.625f, 0.4375f, 0.25f}));

    before = m->current();
    m->setSceneAmbiance(withSounds({}));
    m->apply(before, false);
    h.run(1s, 50ms);
    // One second takes the volume from 0.25 to half of it, so the whole fade-out lasts two
    // seconds.
    EXPECT_NEAR(first->volume(), 0.125f, 1e-6);
    before = m->current();
    m->setSceneAmbiance(withSounds({{QStringLiteral("feu"), 1}}));
    m->apply(before, false);
    ASSERT_TRUE(waitUntil([&] { return m->players().value(QStringLiteral("feu")).isAttached(); }));
    PlayerNode *second = node(QStringLiteral("feu"));
    ASSERT_NE(second, first);
    // The leaving node fades under a key of its own, so the new layer can use the plain id while
    // both sound.
    EXPECT_TRUE(m->fadeTaskKeys().contains(QStringLiteral("feu-out")));
    h.run(500ms, 50ms);
    EXPECT_LT(first->volume(), 0.125f);
    EXPECT_GT(second->volume(), 0.0f);
    EXPECT_TRUE(m->soundBus().isConnected(first));
    h.run(1500ms, 50ms);
    EXPECT_FALSE(m->soundBus().isConnected(first));
    EXPECT_TRUE(m->soundBus().isConnected(second));
    EXPECT_EQ(second->volume(), 1.0f);

    // removed, added, removed again: the older fading node goes at once
    before = m->current();
    m->setSceneAmbiance(withSounds({}));
    // Here the second node starts to fade out. The next apply is told that nothing was playing, so
    // a third node is made for the same sound.
    m->apply(before, false);
    m->setSceneAmbiance(withSounds({{QStringLiteral("feu"), 1}}));
    m->apply(withSounds({}), false);
    ASSERT_TRUE(waitUntil([&] { return m->players().value(QStringLiteral("feu")).isAttached(); }));
    PlayerNode *third = node(QStringLiteral("feu"));
    m->setSceneAmbiance(withSounds({}));
    m->apply(withSounds({{QStringLiteral("feu"), 1}}), false);
    // There is room for one fading node per sound. When the third starts to leave, the second is
    // taken off the bus without finishing its fade.
    EXPECT_FALSE(m->soundBus().isConnected(second));
    EXPECT_TRUE(m->soundBus().isConnected(third));
}

TEST_F(MixerPlayback, PauseReasonsGiveWayOnlyToTheirOwnResumeOrAnyPlay)
{
    load();
    playScene(withSounds({{QStringLiteral("feu"), 0.5}}));

    m->pause(PauseReason::user);
    // The second pause does not replace the first reason, so the end of the call cannot undo what
    // the user asked for.
    m->pause(PauseReason::call);
    m->resume(PauseReason::call);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), PauseReason::user);

    m->play();
    m->pause(PauseReason::call);
    m->play();
    // Play has already cleared the reason, so the late end of the call finds nothing to resume and
    // disturbs nothing.
    m->resume(PauseReason::call);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), std::nullopt);

    m->stop();
    // Stop clears the reason as well; a resume must not turn a stopped mixer back on.
    m->resume(PauseReason::user);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), std::nullopt);
    EXPECT_TRUE(m->players().isEmpty());

    m->toggle();
    EXPECT_TRUE(m->isPlaying());
    m->toggle();
    EXPECT_EQ(m->pausedBy(), PauseReason::user);
}

TEST_F(MixerPlayback, APauseKeepsTheTrackWhereItWasAndStopStartsTheOpeningAgain)
{
    load();
    // Must exist before playback starts, or the first line would be missed.
    LogCapture log("son");
    playScene(withSounds({}, MusicStyle::jazz));
    // Nothing is loaded yet at the first play: the log then shows -1.0 for the position and a dash
    // for the title.
    EXPECT_EQ(log.count(QStringLiteral("lecture : reprise à -1.0 s de —")), 1);
    h.run(4s);
    // The generation changes when the music is started anew, so the same number after the resume
    // means the track itself went on.
    const auto generation = m->musicGeneration();
    m->pause(PauseReason::battery);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("pause (battery) à 4.0 s de Morceau j1")), 1);
    EXPECT_EQ(m->musicStartedAt(), std::nullopt);
    h.run(30s);
    m->resume(PauseReason::battery);
    EXPECT_EQ(m->musicGeneration(), generation);
    ASSERT_TRUE(m->musicElapsed());
    EXPECT_NEAR(*m->musicElapsed(), 4.0, 0.02);
    // The start time is put 4000 ms before the moment of resuming, so the 30 s of pause are not
    // counted as played.
    EXPECT_EQ(m->musicStartedAt(), h.clock.now().addMSecs(-4000));
    h.run(1s);
    EXPECT_NEAR(*m->musicElapsed(), 5.0, 0.02);
    EXPECT_EQ(m->history(), QStringList{QStringLiteral("j1")});

    m->stop();
    EXPECT_EQ(m->nowPlaying(), std::nullopt);
    m->play();
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying().has_value(); }));
    EXPECT_NEAR(*m->musicElapsed(), 0.0, 0.001);
}

// The engine renders offline until the test takes that away; then it has no
// output device to start on.
class NoOutput
{
public:
    // PulseAudio clients find their server through this variable, and a socket that does not exist
    // makes the connection fail. The object must be a named local that outlives the attempts to
    // start, since its destructor takes the variable away again.
    NoOutput() { qputenv("PULSE_SERVER", "unix:/nonexistent"); }
    ~NoOutput() { qunsetenv("PULSE_SERVER"); }
};

TEST_F(MixerPlayback, AFailedStartKeepsThePauseAndSaysWhyEachTime)
{
    load(false);
    m->engine().enableManualRendering();
    playScene(withSounds({{QStringLiteral("feu"), 0.5}}));
    m->pause(PauseReason::battery);
    QStringList told;
    m->onError = [&](const QString &text) { told << text; };

    const NoOutput noOutput;
    // Declared after the pause, once the layers exist: from here the engine needs a real device
    // and finds none.
    m->engine().disableManualRendering();
    m->play();
    m->resume(PauseReason::battery);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), PauseReason::battery);
    ASSERT_TRUE(m->lastError());
    // Play and resume each fail and each report, even though the text is the same both times.
    EXPECT_EQ(told, (QStringList{*m->lastError(), *m->lastError()}));
    EXPECT_TRUE(m->players().contains(QStringLiteral("feu")));
}

TEST_F(MixerPlayback, RecoveryRestartsTheLayersAndTheTrackOnlyWhenPlaying)
{
    load();
    playScene(withSounds({{QStringLiteral("feu"), 0.5}}, MusicStyle::jazz));
    h.run(3s);
    const auto generation = m->musicGeneration();

    // paused, or with the engine still running: nothing happens
    m->recoverEngine();
    EXPECT_EQ(m->musicGeneration(), generation);
    m->pause(PauseReason::user);
    m->engine().onConfigurationChange();
    // A configuration change during a pause must not start the engine; the play that follows does
    // that.
    EXPECT_FALSE(m->engine().isRunning());
    m->play();

    // the output stopped the engine under a playing mixer
    m->engine().stop();
    m->engine().onConfigurationChange();
    EXPECT_TRUE(m->engine().isRunning());
    EXPECT_TRUE(node(QStringLiteral("feu"))->isPlaying());
    // The track is loaded anew, which raises the generation, but it begins 3 s in, where it was.
    // It is the same track, so the history keeps a single entry.
    ASSERT_TRUE(waitUntil([&] { return m->musicGeneration() > generation && m->nowPlaying(); }));
    EXPECT_NEAR(m->headOffset(), 3.0, 0.02);
    EXPECT_EQ(m->history(), QStringList{QStringLiteral("j1")});
}

TEST_F(MixerPlayback, AFailedRecoveryStopsCountingListeningTime)
{
    load();
    playScene(withSounds({{QStringLiteral("feu"), 0.5}}, MusicStyle::jazz));
    m->setTimer(SleepTimer::m15);
    m->setTimerLeft(900);
    // Pausing and playing again gives the countdown an anchor, the moment from which listening
    // time is taken off.
    m->pause(PauseReason::user);
    m->play();
    ASSERT_TRUE(m->timerAnchor());
    h.run(2s);

    QStringList told;
    m->onError = [&](const QString &text) { told << text; };
    const NoOutput noOutput;
    m->engine().stop();
    m->engine().disableManualRendering();
    m->engine().onConfigurationChange();
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), std::nullopt);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(m->musicStartedAt(), std::nullopt);
    EXPECT_EQ(m->timerAnchor(), std::nullopt);
    // Two seconds were played before the output went, so 900 becomes 898. Without an anchor the
    // remaining time stands still from here.
    EXPECT_NEAR(m->timerLeft().value_or(0), 898, 0.01);
    // the track waits where it was for the next play
    const auto elapsed = m->musicElapsed();
    ASSERT_TRUE(elapsed);
    h.run(10s);
    EXPECT_EQ(m->musicElapsed(), elapsed);
    EXPECT_TRUE(m->nowPlaying());
}

} // namespace
