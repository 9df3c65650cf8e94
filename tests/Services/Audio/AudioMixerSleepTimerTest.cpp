#include "MixerFixtures.h"

#include "Services/Audio/MixerNode.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace MixerFixtures;
using namespace std::chrono_literals;

namespace {

const QString kSilence = QStringLiteral("silence");

double rms(const std::vector<float> &samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

// Where sound is heard: the first and the last non-zero sample.
std::pair<size_t, size_t> heard(const std::vector<float> &samples)
{
    size_t first = samples.size();
    size_t last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) {
            first = std::min(first, i);
            last = i;
        }
    }
    return {first, last};
}

// A scene whose only sound is silent, so that what is heard at the end is
// the chime alone: a 10 s tone of amplitude 0.5.
class MixerSleepTimer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.sound(QStringLiteral("silence.wav"), QStringLiteral("0"), 1.0);
        h.sound(QStringLiteral("cloche.wav"), QStringLiteral("0.5*cos(2*PI*440*t)"), 10.0);
    }
    // With `device` the mixer takes the path of a real output (chime and
    // fade) while the engine still renders offline for the test.
    void load(bool device)
    {
        h.load({sound(kSilence), sound(QStringLiteral("K-cloche"), QStringLiteral("event"), QStringLiteral("cloche.wav"))},
               {}, !device);
        m = h.mixer.get();
        if (device)
            m->engine().enableManualRendering();
        m->setSceneAmbiance(Ambiance::make(QStringLiteral("Nuit"), std::nullopt, {{kSilence, 1}}, start()));
    }
    void play()
    {
        m->play();
        ASSERT_TRUE(waitUntil([&] { return m->players().value(kSilence).isAttached(); }));
    }
    // Moves the clock, a step at a time, until the timer ended playback;
    // returns the sound bus's volume after each step.
    QList<float> runToTheEnd(std::chrono::milliseconds step = 50ms)
    {
        QList<float> volumes;
        for (int i = 0; i < 2000 && m->isPlaying(); ++i) {
            h.run(step, step);
            // the chime is read on a worker: while the fade waits for it, let it come
            if (!volumes.isEmpty() && volumes.last() == m->soundBus().outputVolume())
                spin(10ms);
            volumes << m->soundBus().outputVolume();
        }
        return volumes;
    }

    Harness h;
    AudioMixer *m = nullptr;
};

TEST_F(MixerSleepTimer, ATimerCountsListeningTimeOnly)
{
    load(false);
    play();
    m->pause(PauseReason::user);
    m->setTimer(SleepTimer::m15);
    EXPECT_EQ(m->timerLeft(), 900.0);
    EXPECT_EQ(m->timerAnchor(), std::nullopt);
    EXPECT_EQ(m->timerMinutes(), 15);
    EXPECT_FALSE(m->timerRunning());
    // frozen: the end moves with the clock, the time left does not
    h.clock.advance(10min);
    EXPECT_EQ(m->timerRemaining(), 900.0);
    EXPECT_EQ(m->timerEnds(), h.clock.now().addSecs(900));
    EXPECT_FALSE(m->isPlaying());

    // 4 min 40 s of listening, an hour of pause: 620 s are left
    m->play();
    EXPECT_EQ(m->timerAnchor(), h.clock.now());
    h.clock.advance(280s);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->timerMinutes(), 11);
    m->pause(PauseReason::call);
    EXPECT_EQ(m->timerLeft(), 620.0);
    h.clock.advance(1h);
    m->resume(PauseReason::call);
    EXPECT_EQ(m->timerRemaining(), 620.0);
    h.clock.advance(61s);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->timerMinutes(), 10); // 559 s left
    EXPECT_EQ(m->timerEnds(), h.clock.now().addSecs(559));

    // the same choice again starts it over, and its observers hear nothing
    QSignalSpy spy(m, &AudioMixer::timerChanged);
    m->setTimer(SleepTimer::m15);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(m->timerRemaining(), 900.0);
    EXPECT_EQ(m->timerAnchor(), h.clock.now());

    m->setTimer(SleepTimer::off);
    EXPECT_EQ(m->timerLeft(), std::nullopt);
    EXPECT_EQ(m->timerAnchor(), std::nullopt);
    EXPECT_EQ(m->timerMinutes(), std::nullopt);
    EXPECT_EQ(m->timerEnds(), std::nullopt);
    EXPECT_TRUE(m->isPlaying());
}

TEST_F(MixerSleepTimer, AFocusLengthStartsPlaybackWhenSomethingCanBeHeard)
{
    load(false);
    struct Case
    {
        SleepTimer choice;
        bool soundsOn;
        bool plays;
    };
    for (const auto &c : {Case{SleepTimer::m25, true, true}, Case{SleepTimer::m45, true, true},
                          Case{SleepTimer::m25, false, false}, Case{SleepTimer::m30, true, false}}) {
        SCOPED_TRACE(SleepTimers::minutes(c.choice));
        m->stop();
        m->setTimer(SleepTimer::off);
        m->setSoundsOn(c.soundsOn);
        m->setTimer(c.choice);
        EXPECT_EQ(m->isPlaying(), c.plays);
        EXPECT_EQ(m->timerRunning(), c.plays);
        EXPECT_EQ(m->timerLeft(), SleepTimers::minutes(c.choice) * 60.0);
    }
}

TEST_F(MixerSleepTimer, AtTheEndTheChimeRingsTheBusesFadeAndPlaybackPausesForTheTimer)
{
    load(true);
    m->setSoundsVolume(0.5);
    play();
    m->setTimer(SleepTimer::m15);
    h.clock.advance(899s);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->timerMinutes(), 1);
    h.out.clear();

    const auto volumes = runToTheEnd();
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->pausedBy(), PauseReason::timer);
    EXPECT_EQ(m->timer(), SleepTimer::off);
    EXPECT_EQ(m->timerLeft(), std::nullopt);
    EXPECT_EQ(m->timerMinutes(), std::nullopt);
    // back at their gains for the next play
    EXPECT_EQ(m->soundBus().outputVolume(), 0.25f);
    EXPECT_EQ(m->musicBus().outputVolume(), 0.25f);
    EXPECT_EQ(m->engine().mainMixer().outputVolume(), 1.0f);

    // full until the fade begins, then 200 steps of 50 ms down to silence
    const auto begins = std::find_if(volumes.begin(), volumes.end(), [](float v) { return v < 0.25f; });
    ASSERT_NE(begins, volumes.end());
    const auto fade = QList<float>(begins, volumes.end());
    ASSERT_EQ(fade.size(), 201);
    for (int k = 199; k >= 0; --k)
        EXPECT_FLOAT_EQ(fade[199 - k], 0.25f * float(k) / 200.0f) << k;

    // the chime at 0.36 beside the falling buses, cut after 8 s
    const auto [first, last] = heard(h.out);
    ASSERT_LT(first, last);
    EXPECT_NEAR(double(last - first) / 2 / 44100, 8.0, 0.01);
    const double level = 0.5 / std::sqrt(2.0) * 0.36;
    EXPECT_NEAR(rms(h.out, first, first + 88200), level, level * 0.01);
    EXPECT_NEAR(rms(h.out, last - 88200, last), level, level * 0.01);
    // it began when the fade did: 50 ms before the first step down
    const auto fadeStart = size_t(begins - volumes.begin()) * 2205 * 2;
    EXPECT_NEAR(double(first), double(fadeStart), 2205 * 2 + 2);

    // playing again is heard at the full volumes
    m->play();
    EXPECT_EQ(m->soundBus().outputVolume(), 0.25f);
}

TEST_F(MixerSleepTimer, AFadeCutShortGivesTheVolumesBack)
{
    load(true);
    m->setTimerChime(false);
    play();

    // switched off during the fade: playback goes on at full volume
    m->setTimer(SleepTimer::m15);
    h.clock.advance(900s);
    h.run(1s, 50ms);
    ASSERT_LT(m->soundBus().outputVolume(), 0.49f);
    m->setTimer(SleepTimer::off);
    h.run(100ms, 50ms);
    EXPECT_EQ(m->soundBus().outputVolume(), float(0.7 * 0.7));
    EXPECT_TRUE(m->isPlaying());
    h.run(12s, 50ms);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->soundBus().outputVolume(), float(0.7 * 0.7));

    // paused during the fade: the timer stays with nothing left, and the
    // next play ends at once with a fade of its own
    m->setTimer(SleepTimer::m15);
    h.clock.advance(900s);
    h.run(1s, 50ms);
    m->pause(PauseReason::user);
    h.run(100ms, 50ms);
    EXPECT_EQ(m->soundBus().outputVolume(), float(0.7 * 0.7));
    EXPECT_EQ(m->timer(), SleepTimer::m15);
    EXPECT_EQ(m->timerLeft(), 0.0);
    EXPECT_EQ(m->timerMinutes(), 0);
    m->play();
    const auto volumes = runToTheEnd();
    EXPECT_EQ(volumes.size(), 201);
    EXPECT_EQ(m->pausedBy(), PauseReason::timer);
    EXPECT_EQ(m->timer(), SleepTimer::off);
}

TEST_F(MixerSleepTimer, OfflineTheTimerPausesAtOnceWithoutChime)
{
    load(false);
    play();
    m->setTimer(SleepTimer::m15);
    h.clock.advance(899s);
    h.out.clear();
    const auto end = h.clock.now().addSecs(1);
    while (m->isPlaying() && h.clock.now() < end.addSecs(5))
        h.run(10ms);
    EXPECT_LE(h.clock.now(), end.addMSecs(10));
    EXPECT_EQ(m->pausedBy(), PauseReason::timer);
    EXPECT_EQ(m->timer(), SleepTimer::off);
    EXPECT_EQ(m->timerMinutes(), std::nullopt);
    EXPECT_EQ(m->soundBus().outputVolume(), float(0.7 * 0.7));
    const auto [first, last] = heard(h.out);
    EXPECT_EQ(first, h.out.size()); // silence: no chime
}

} // namespace
