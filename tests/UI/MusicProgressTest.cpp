/*
 * Checks the playback progress bar's model and the small moving bars that show music is playing.
 * The progress tests attach the model to a real mixer, move the harness clock by hand and compare
 * labels, knob place and heard position. Seeks finish asynchronously, so those tests wait for the
 * model to settle before they read the mixer. The waveform tests drive the motion object on a
 * manual clock, then load the drawn item to see that it obeys reduced motion.
 */
#include "MixerFixtures.h"
#include "DesignFixture.h"

#include "UI/Audio/MusicProgressModel.h"
#include "UI/Audio/SoundStyle.h"
#include "UI/Audio/WaveformMotion.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

using namespace MixerFixtures;
using namespace std::chrono_literals;

// The progress model over a real mixer that renders on the test's clock,
// which is also the interface clock its refresh runs on.
class MusicProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // the catalogue gives the length; the file only has to outlast the test
        h.sound(QStringLiteral("musique/long.wav"), QStringLiteral("0.1*sin(2*PI*200*t)"), 45.0);
        // Lengths are in seconds: 125 reads as 2:05 and 200 as 3:20. The two styles differ, so
        // asking for a style picks the track.
        h.load({}, {track(QStringLiteral("long"), QStringLiteral("synthwave"), 125),
                    track(QStringLiteral("up"), QStringLiteral("piano"), 200)});
        // The mixer is not attached here: each test does it after preparing the state the model
        // should find.
        p.setClock(&clock);
        p.setTrackWidth(158);
        p.setSeekable(true);
    }
    // Gives -1 when there is no position. That is below every upper bound used here, so the waits
    // that have one also ask for interactive().
    double heard() { return h.mixer->musicElapsed().value_or(-1); }
    // Plays the long track and runs it to `seconds`.
    void playTo(double seconds)
    {
        // Starts the track first, then advances in 50 ms steps; 29.5 becomes 29500 ms.
        h.playStyle(MusicStyle::synthwave);
        h.run(std::chrono::milliseconds(qint64(seconds * 1000)), 50ms);
    }

    // The order counts: the interface clock is built on the harness clock, and the model, declared
    // last, is destroyed before the clock and mixer it points to.
    Harness h;
    InterfaceClock clock{h.clock};
    MusicProgressModel p;
};

TEST_F(MusicProgressTest, NothingPlayingNorLinedUpShowsDashesAndSeeksNothing)
{
    // With music off the piano ambiance lines nothing up, although the catalogue has a piano
    // track.
    h.mixer->setMusicOn(false);
    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::piano, {}, start()));
    p.setMixer(h.mixer.get());
    EXPECT_EQ(p.length(), 0);
    EXPECT_EQ(p.positionLabel(), QStringLiteral("–"));
    EXPECT_EQ(p.lengthLabel(), QStringLiteral("–"));
    EXPECT_EQ(p.accessibleValue(), QStringLiteral("– sur –"));
    EXPECT_FALSE(p.hasKnob());
    EXPECT_FALSE(p.hasUpcoming());
    EXPECT_EQ(p.playedWidth(), 0);
    p.setHovering(true);
    // Hovering thickens the bar only when it can be used, so it stays at its thin 3.5 here.
    EXPECT_EQ(p.thickness(), 3.5);
    p.dragTo(80);
    EXPECT_FALSE(p.dragging());
    p.endDrag(80);
    EXPECT_FALSE(p.dragging());
    // False tells the caller that the key was not used.
    EXPECT_FALSE(p.key(Qt::Key_Right));
}

TEST_F(MusicProgressTest, AnUpcomingTrackShowsItsLengthWithoutSeeking)
{
    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::piano, {}, start()));
    p.setMixer(h.mixer.get());
    EXPECT_TRUE(p.hasUpcoming());
    EXPECT_EQ(p.positionLabel(), QStringLiteral("0:00"));
    // 200 seconds is 3 × 60 + 20. The length comes from the catalogue entry, before anything
    // plays.
    EXPECT_EQ(p.lengthLabel(), QStringLiteral("3:20"));
    EXPECT_FALSE(p.interactive());
    EXPECT_TRUE(p.hasKnob());
    p.setHovering(true);
    EXPECT_FALSE(p.emphasised());
    p.dragTo(5);
    EXPECT_FALSE(p.dragging());
    // Nothing moves until the track starts, so no refresh runs.
    EXPECT_FALSE(p.refreshing());
}

TEST_F(MusicProgressTest, ACatalogueReloadThatTakesTheTrackAwayOrBringsItBackShowsAtOnce)
{
    h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::piano, {}, start()));
    p.setMixer(h.mixer.get());
    ASSERT_TRUE(p.hasUpcoming());

    // Rewrites the catalogue in place and loads the same folder again. The model must follow the
    // library itself, since neither the mixer nor its ambiance is touched.
    writeFile(h.file(QStringLiteral("audio.json")), catalogue({}, {}));
    await(h.library.load(QUrl::fromLocalFile(h.folder())));
    EXPECT_FALSE(p.hasUpcoming());
    EXPECT_EQ(p.lengthLabel(), QStringLiteral("–"));

    writeFile(h.file(QStringLiteral("audio.json")), catalogue({}, {track(QStringLiteral("up"), QStringLiteral("piano"), 200)}));
    await(h.library.load(QUrl::fromLocalFile(h.folder())));
    EXPECT_TRUE(p.hasUpcoming());
    EXPECT_EQ(p.lengthLabel(), QStringLiteral("3:20"));
}

TEST_F(MusicProgressTest, FollowsThePlayingTrackTwiceASecondAndRestsWhilePaused)
{
    // The track is already under way when the mixer is attached, so the model has to pick up a
    // position in the middle.
    playTo(29.5);
    p.setMixer(h.mixer.get());
    EXPECT_TRUE(p.refreshing());
    // Stops at the first reading of 30 or more, with a limit of 100 steps, or 5 seconds, so that a
    // stuck model fails instead of hanging.
    for (int i = 0; i < 100 && p.elapsed() < 30; ++i)
        h.run(50ms, 50ms);
    EXPECT_EQ(p.accessibleValue(), QStringLiteral("0:30 sur 2:05"));
    EXPECT_EQ(p.positionLabel(), QStringLiteral("0:30"));
    EXPECT_EQ(p.lengthLabel(), QStringLiteral("2:05"));
    EXPECT_TRUE(p.interactive());
    // the geometry in a 158-wide area: 148 usable, knob at the fraction
    EXPECT_EQ(p.knobOffset(), std::round(p.elapsed() / 125 * 148));
    // At 30 s the knob is at 30 / 125 × 148 = 35.52, rounded to 36, and the played part reaches
    // 41: 5 further, the same margin that separates 158 from 148.
    EXPECT_EQ(p.playedWidth(), p.knobOffset() + 5);
    EXPECT_EQ(p.thickness(), 3.5);
    p.setHovering(true);
    EXPECT_TRUE(p.emphasised());
    EXPECT_EQ(p.thickness(), 5);
    // The pointer is still over the bar, so this shows that seekable alone removes the emphasis.
    p.setSeekable(false);
    EXPECT_FALSE(p.emphasised());
    EXPECT_EQ(p.thickness(), 3.5);
    EXPECT_FALSE(p.key(Qt::Key_Left));
    p.decrease();
    p.setSeekable(true);

    // the position is read at each half second of the clock, and told
    // only when its text or the knob's pixel moves
    QSignalSpy told(&p, &MusicProgressModel::progressChanged);
    const double before = p.elapsed();
    QString label = p.positionLabel();
    double knob = p.knobOffset();
    int moved = 0;
    // Eight half seconds make 4 s. The text changes about once a second and the knob travels 148 /
    // 125, about 1.2 pixels a second, so some readings change nothing visible.
    for (int i = 0; i < 8; ++i) {
        h.run(500ms, 500ms);
        if (p.positionLabel() != label || p.knobOffset() != knob)
            ++moved;
        label = p.positionLabel();
        knob = p.knobOffset();
    }
    EXPECT_GT(p.elapsed(), before + 3);
    EXPECT_GE(moved, 3);
    // Exactly one signal for each visible change: none missing, and none for a reading that looks
    // the same.
    EXPECT_EQ(told.count(), moved);

    h.mixer->pause(PauseReason::user);
    EXPECT_FALSE(p.refreshing());
    told.clear();
    // Moves the clock without rendering sound, so a refresh left running would have its chance to
    // signal.
    h.clock.advance(5s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(MusicProgressTest, APressTheArrowsAndTheAdjustActionsSeekInTheTrack)
{
    playTo(20);
    p.setMixer(h.mixer.get());
    // a click at the far left is a drag of no length: back to the start
    p.endDrag(0);
    // No dragTo came before, yet the release counts as a drag until its seek returns.
    EXPECT_TRUE(p.dragging());
    EXPECT_EQ(p.positionLabel(), QStringLiteral("0:00"));
    ASSERT_TRUE(waitUntil([&] { return !p.dragging(); }));
    EXPECT_LT(heard(), 1);

    h.run(5s, 50ms);
    EXPECT_TRUE(p.key(Qt::Key_Left)); // 5 s − 10 s stops at 0
    // the track plays again from 0 before the clock moves on: the next step is from about 1 s
    ASSERT_TRUE(waitUntil([&] { return heard() < 1 && p.interactive(); }));
    h.run(1s, 50ms);
    // Guards the next bound: ten seconds from a position near 1 s must land between 10 and 12.
    ASSERT_GT(heard(), 0.5);
    EXPECT_TRUE(p.key(Qt::Key_Up));
    ASSERT_TRUE(waitUntil([&] { return heard() > 10 && p.interactive(); }));
    EXPECT_LT(heard(), 12);
    // The expected path is about 1, 11, 21 and back to 11 seconds. Each step waits for the one
    // before, because it starts from the heard position.
    p.increase();
    ASSERT_TRUE(waitUntil([&] { return heard() > 20 && p.interactive(); }));
    p.decrease();
    ASSERT_TRUE(waitUntil([&] { return heard() < 12 && p.interactive(); }));
    EXPECT_FALSE(p.key(Qt::Key_Home));

    // a drag shows where it is, then seeks there on release
    p.dragTo(5 + 0.25 * 148);
    // The 5 is the left margin, so the fraction is 0.25 and the place 0.25 × 125 = 31.25 s, shown
    // as 0:31.
    EXPECT_EQ(p.positionLabel(), QStringLiteral("0:31"));
    // The pointer never hovered in this test: dragging is enough to emphasise the bar.
    EXPECT_TRUE(p.emphasised());
    p.endDrag(5 + 0.25 * 148);
    // the bar keeps the dragged place until the seek has returned
    EXPECT_TRUE(p.dragging());
    EXPECT_EQ(p.positionLabel(), QStringLiteral("0:31"));
    ASSERT_TRUE(waitUntil([&] { return !p.dragging(); }));
    EXPECT_NEAR(heard(), 31.25, 1);
}

TEST(AudioWaveformTest, BarHeightsAtRestAndWithinTheirRanges)
{
    struct Row
    {
        // The indicator's full height, followed by the pixel heights of its three bars at rest and
        // at both ends of their ranges.
        double height;
        std::array<int, 3> rest, low, high;
    };
    for (const auto &r : {Row{16, {5, 7, 5}, {6, 8, 6}, {12, 16, 13}}, Row{12, {4, 6, 4}, {5, 7, 5}, {9, 12, 9}}}) {
        for (int bar = 0; bar < 3; ++bar) {
            SCOPED_TRACE(testing::Message() << r.height << " bar " << bar);
            // The last argument is a phase. For height 16 the middle bar gives 7 at rest and goes
            // from 8 to 16 while playing.
            EXPECT_EQ(WaveformMotion::barHeight(bar, r.height, WaveformMotion::rest[size_t(bar)]), r.rest[size_t(bar)]);
            EXPECT_EQ(WaveformMotion::barHeight(bar, r.height, WaveformMotion::ranges[size_t(bar)].first), r.low[size_t(bar)]);
            EXPECT_EQ(WaveformMotion::barHeight(bar, r.height, WaveformMotion::ranges[size_t(bar)].second), r.high[size_t(bar)]);
        }
    }
    // never below 3
    EXPECT_EQ(WaveformMotion::barHeight(0, 2, 0.5), 3);
}

TEST(AudioWaveformTest, WhilePlayingEachBarMovesWithinItsRangeOnTheClock)
{
    Platform::Testing::ManualClock manual(start());
    InterfaceClock clock(manual);
    WaveformMotion w;
    w.setClock(&clock);
    EXPECT_EQ(w.phase1(), 0.35);
    // Resting takes no timer, even once the component is complete and has a clock.
    w.componentComplete();
    EXPECT_EQ((std::array{w.phase1(), w.phase2(), w.phase3()}), WaveformMotion::rest);
    EXPECT_TRUE(manual.activeTimers().isEmpty());

    w.setPlaying(true);
    std::array<std::set<double>, 3> seen;
    // Created after playing starts, so it counts the poses that come with the beat and not one
    // given at the start.
    QSignalSpy told(&w, &WaveformMotion::phasesChanged);
    for (int step = 0; step < 200; ++step) {
        manual.advance(100ms);
        manual.advance(100ms);
        // After 200 ms of the 260 the count is still that of the finished steps; the 60 ms below
        // completes the beat.
        EXPECT_EQ(told.count(), step) << "a new pose every 0.26 s, not before";
        manual.advance(60ms);
        const std::array phases{w.phase1(), w.phase2(), w.phase3()};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_GE(phases[i], WaveformMotion::ranges[i].first);
            EXPECT_LE(phases[i], WaveformMotion::ranges[i].second);
            seen[i].insert(phases[i]);
        }
    }
    // More than 150 different values in 200 poses rules out a short repeating pattern.
    for (const auto &values : seen)
        EXPECT_GT(values.size(), 150u);

    w.setPlaying(false);
    EXPECT_EQ((std::array{w.phase1(), w.phase2(), w.phase3()}), WaveformMotion::rest);
    EXPECT_TRUE(manual.activeTimers().isEmpty());
}

// Every indicator on one clock poses on the same beat of one timer, so the
// window draws them in the same picture, however late one started.
TEST(AudioWaveformTest, IndicatorsOnOneClockPoseOnOneBeat)
{
    Platform::Testing::ManualClock manual(start());
    InterfaceClock clock(manual);
    std::array<WaveformMotion, 3> indicators;
    for (auto &w : indicators) {
        w.setClock(&clock);
        w.componentComplete();
    }
    // The first to play sets the beat. The others join 100 and 200 ms later and must not start
    // timers of their own.
    indicators[0].setPlaying(true);
    manual.advance(100ms);
    indicators[1].setPlaying(true);
    manual.advance(100ms);
    indicators[2].setPlaying(true);
    EXPECT_EQ(manual.activeTimers().size(), 1);

    QSignalSpy first(&indicators[0], &WaveformMotion::phasesChanged);
    QSignalSpy second(&indicators[1], &WaveformMotion::phasesChanged);
    QSignalSpy third(&indicators[2], &WaveformMotion::phasesChanged);
    // 100 + 100 + 59 = 259 ms since the first start, one short of the beat.
    manual.advance(59ms);
    EXPECT_EQ(first.count() + second.count() + third.count(), 0);
    for (int beat = 1; beat <= 5; ++beat) {
        manual.advance(1ms);
        EXPECT_EQ(first.count(), beat);
        EXPECT_EQ(second.count(), beat);
        EXPECT_EQ(third.count(), beat);
        // Stops one millisecond before the next beat, so the advance at the top of the loop lands
        // on it exactly.
        manual.advance(WaveformMotion::step - 1ms);
    }

    // one leaving stops nothing for the others; the last one stops the beat
    indicators[0].setPlaying(false);
    EXPECT_EQ(manual.activeTimers().size(), 1);
    indicators[1].setPlaying(false);
    indicators[2].setPlaying(false);
    EXPECT_TRUE(manual.activeTimers().isEmpty());
    // The beat can start again after it stopped, with one timer as before.
    indicators[2].setPlaying(true);
    EXPECT_EQ(manual.activeTimers().size(), 1);
}

// Draws the waveform item inside the design fixture, which supplies the loader, the clock and the
// motion preference.
class AudioWaveformViewTest : public DesignFixture
{
};

TEST_F(AudioWaveformViewTest, RestsUnderReducedMotionEvenWhilePlaying)
{
    // Set before loading, so the item never has a chance to start moving.
    motion.setReduceMotion(true);
    auto *root = load(QStringLiteral("AudioWaveform { isPlaying: true; indicatorHeight: 16 }"), {50, 50});
    ASSERT_TRUE(root);
    // Looks the bars up on each call, so the same lambda serves before and after the clock moves.
    const auto heights = [&] {
        return std::array{child(root, QStringLiteral("bar1"))->height(), child(root, QStringLiteral("bar2"))->height(),
                          child(root, QStringLiteral("bar3"))->height()};
    };
    spin(50ms);
    EXPECT_EQ(heights(), (std::array{5.0, 7.0, 5.0}));
    EXPECT_EQ(root->width(), 10);
    // Two seconds would hold seven beats of 0.26 s, so a running motion would have changed the
    // heights.
    clock.advance(2s);
    EXPECT_EQ(heights(), (std::array{5.0, 7.0, 5.0}));

    // motion allowed: the bars leave their rest
    motion.setReduceMotion(false);
    spin(50ms);
    // Reads the phases from inside the loaded item. The list counts from zero, so phases[1]
    // belongs to the middle bar.
    const auto phases = evaluate(root, QStringLiteral("[motion.phase1, motion.phase2, motion.phase3]")).toList();
    EXPECT_GE(phases[1].toDouble(), 0.4);
}
