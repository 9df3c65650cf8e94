/*
 * Runs the mixer's music over short generated tones and checks how tracks start, cross-fade into
 * each other, begin at a given position and fade out. The fixture builds a small library with two
 * jazz tracks, one piano track and a long synthwave one, and each test then drives the mixer
 * through the harness. Two kinds of time are mixed: h.run moves playback on, while files open on
 * worker threads in real time. A test therefore has to wait for an opening with waitUntil before
 * it runs on to a point that depends on it.
 */
#include "MixerFixtures.h"

#include "Services/Audio/PlayerNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MixerFixtures;
using namespace std::chrono_literals;

namespace {

class MixerMusic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 10 s length sets the times used below: with a 4 s cross-fade, the next track enters
        // at 6 s.
        h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.3*sin(2*PI*220*t)"), 10.0);
        h.sound(QStringLiteral("musique/j2.wav"), QStringLiteral("0.3*sin(2*PI*330*t)"), 10.0);
        h.sound(QStringLiteral("musique/p1.wav"), QStringLiteral("0.3*sin(2*PI*262*t)"), 10.0);
        // Silence is enough here, since only positions in this track are checked, not its sound.
        h.sound(QStringLiteral("musique/long.wav"), QStringLiteral("0"), 130.0);
        h.load({}, {track(QStringLiteral("j1"), QStringLiteral("jazz")), track(QStringLiteral("j2"), QStringLiteral("jazz")),
                    track(QStringLiteral("p1"), QStringLiteral("piano")),
                    track(QStringLiteral("long"), QStringLiteral("synthwave"), 130)});
        // Borrowed from the harness, which owns the mixer, so it holds only while h keeps that
        // same mixer.
        m = h.mixer.get();
    }
    float deck(int i) const { return m->decks()[i]->volume(); }

    Harness h;
    AudioMixer *m = nullptr;
};

TEST_F(MixerMusic, TracksFadeInThenCrossFadeWithEqualPowerAndSwapDecksAtTheEnd)
{
    h.playStyle(MusicStyle::jazz);
    EXPECT_EQ(m->nowPlaying()->id, QStringLiteral("j1"));
    // a 10 s track is shorter than the 19 s of preparation: the next opens at once
    ASSERT_TRUE(waitUntil([&] { return m->queued().has_value(); }));
    EXPECT_EQ(m->queued()->track.id, QStringLiteral("j2"));
    // In frames of the running track: 10 s less the 4 s cross-fade leaves 6 s, or 264600 frames.
    EXPECT_EQ(m->queued()->start, 6 * 44100);

    double at = 0; // seconds into the track
    // Takes a time on the track's scale and runs only the difference from the last one. Rounding
    // matters because 5.95 - 0.75 may fall just under 5.2, and plain truncation would lose a
    // millisecond.
    const auto runTo = [&](double seconds) {
        h.run(std::chrono::milliseconds(std::llround((seconds - at) * 1000)));
        at = seconds;
    };
    runTo(0.75);
    EXPECT_NEAR(deck(0), std::sin(0.5 * M_PI / 2), 0.02); // half way through the fade-in
    runTo(5.95);
    // Exact values are possible here: the 1.5 s fade-in is over and the cross-fade is still 0.05 s
    // away.
    EXPECT_EQ(deck(0), 1.0f);
    EXPECT_EQ(deck(1), 0.0f);
    EXPECT_FALSE(m->queued()->started);
    for (const double point : {7.0, 8.0, 9.0}) {
        runTo(point);
        // The 4 s of cross-fade map to a quarter turn. At 8 s theta is π/4 and both decks stand
        // near 0.707; at any point the squares of the two gains add up to 1, which keeps the power
        // level.
        const double theta = (point - 6.0) / 4.0 * M_PI / 2;
        EXPECT_NEAR(deck(0), std::cos(theta), 0.02) << point;
        EXPECT_NEAR(deck(1), std::sin(theta), 0.02) << point;
        // The outgoing track stays the current one until the cross-fade has ended, even once it is
        // the quieter of the two.
        EXPECT_EQ(m->nowPlaying()->id, QStringLiteral("j1"));
    }
    runTo(10.05);
    EXPECT_EQ(m->active(), 1);
    EXPECT_EQ(m->nowPlaying()->id, QStringLiteral("j2"));
    EXPECT_EQ(deck(1), 1.0f);
    EXPECT_EQ(deck(0), 0.0f);
    EXPECT_NEAR(*m->musicElapsed(), 4.05, 0.04) << "the time since the cross-fade began";
    EXPECT_EQ(m->history(), (QStringList{QStringLiteral("j1"), QStringLiteral("j2")}));
    // files open on worker threads, in real time
    ASSERT_TRUE(waitUntil([&] { return m->queued().has_value(); }));

    // after the last track of the pool comes the first
    h.run(10s);
    // j2 began at 6 s, so j1 comes back in at 12 s and takes over at 16 s. The run stops at 20.05
    // s, before the following cross-fade ends at 22 s, so j1 is still current.
    EXPECT_EQ(m->nowPlaying()->id, QStringLiteral("j1"));
    EXPECT_EQ(m->active(), 0);
    EXPECT_EQ(m->history(), (QStringList{QStringLiteral("j1"), QStringLiteral("j2"), QStringLiteral("j1")}));
}

TEST_F(MixerMusic, AOneTrackPoolCrossFadesIntoItselfWithoutGrowingTheHistory)
{
    h.playStyle(MusicStyle::piano);
    ASSERT_TRUE(waitUntil([&] { return m->queued().has_value(); }));
    EXPECT_EQ(m->queued()->track.id, QStringLiteral("p1"));
    h.run(10050ms);
    EXPECT_EQ(m->nowPlaying()->id, QStringLiteral("p1"));
    // The track id is the same before and after, so the deck number is what shows that the change
    // took place.
    EXPECT_EQ(m->active(), 1);
    EXPECT_EQ(m->history(), QStringList{QStringLiteral("p1")});
}

TEST_F(MixerMusic, AStartPositionIsCountedInFramesAndKeptInsideTheFile)
{
    const auto song = h.library.music(MusicStyle::synthwave).first();
    m->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::synthwave, {}, start()));
    m->play();
    auto starting = m->startMusic(song, 125.7, false);
    // The offset tells this start from the one play() asks for, which begins at 0.
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->headOffset() > 0; }));
    EXPECT_EQ(std::llround(m->headOffset() * 44100), 5543370);
    // 5733000 frames in the file less 5543370 leaves 189630, or 4.3 s to play.
    EXPECT_EQ(m->headLength(), 130 * 44100 - 5543370);
    EXPECT_DOUBLE_EQ(*m->lastElapsed(), 125.7);
    h.run(1s);
    EXPECT_NEAR(*m->musicElapsed(), 126.7, 0.011);

    // beyond the end: the last frame
    auto late = m->startMusic(song, 500, false);
    // A track is already playing from the first start, so the wait needs the length of 1 to
    // recognise the second.
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying() && m->headLength() == 1; }));
    EXPECT_EQ(std::llround(m->headOffset() * 44100), 130 * 44100 - 1);
    EXPECT_TRUE(m->history().isEmpty());
}

TEST_F(MixerMusic, MusicSwitchedOffWhileATrackOpensStaysSilent)
{
    m->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::jazz, {}, start()));
    m->play();
    EXPECT_TRUE(m->musicStarting());
    m->setMusicOn(false);
    EXPECT_EQ(m->pendingTrack(), std::nullopt);
    // Something that must not happen cannot be waited for, so the opening gets a fixed time in
    // which it could still arrive.
    spin(300ms);
    EXPECT_EQ(m->nowPlaying(), std::nullopt);
    EXPECT_EQ(m->decks()[0]->sampleTime(), std::nullopt);

    // switched on again while playing: the opening track starts
    m->setSoundsOn(false);
    m->setMusicOn(true);
    ASSERT_TRUE(waitUntil([&] { return m->nowPlaying().has_value(); }));
    EXPECT_EQ(m->nowPlaying()->id, QStringLiteral("j1"));
}

TEST_F(MixerMusic, AFadeOutLowersBothDecksInStepsOfFiftyMilliseconds)
{
    // At 50 ms a step, 2 s make 40 steps and 3 s make 60.
    for (const auto &[seconds, steps] : QList<std::pair<double, int>>{{2, 40}, {3, 60}}) {
        SCOPED_TRACE(seconds);
        auto fading = m->fadeOutMusic(seconds);
        // The first step is taken within the call itself: for 2 s the gain already reads 1 - 1/40
        // = 0.975 here.
        QList<float> gains{m->outroGain()};
        // The bound of 100 ends the loop if the gain never reaches zero; the size check below then
        // fails.
        while (gains.last() > 0 && gains.size() < 100) {
            h.run(50ms, 50ms);
            gains << m->outroGain();
        }
        // One value from the call and 39 from the loop make 40, the last of them zero.
        ASSERT_EQ(gains.size(), steps);
        EXPECT_EQ(gains[0], 1.0f - 1.0f / float(steps));
        EXPECT_EQ(gains[1], 1.0f - 2.0f / float(steps));
        EXPECT_EQ(gains.last(), 0.0f);
        h.clock.advance(50ms);
        // a new start sets the gain back
        auto start = m->startMusic(std::nullopt, 0, false);
        // Read without waiting for any file, so the gain has to be back as soon as the call
        // returns. The next round also relies on it, as this one left the gain at zero.
        EXPECT_EQ(m->outroGain(), 1.0f);
    }
}

} // namespace
