#include "MixerFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MixerFixtures;
using namespace std::chrono_literals;

namespace {

class MixerNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *id : {"a", "b", "c", "solo"})
            h.sound(QStringLiteral("musique/%1.wav").arg(QLatin1String(id)), QStringLiteral("0.2*sin(2*PI*220*t)"), 10.0);
        // the level tells where in the track the sound comes from
        h.sound(QStringLiteral("musique/long.wav"), QStringLiteral("t/400"), 180.0);
        h.load({}, {track(QStringLiteral("a"), QStringLiteral("jazz")), track(QStringLiteral("b"), QStringLiteral("jazz")),
                    track(QStringLiteral("c"), QStringLiteral("jazz")), track(QStringLiteral("solo"), QStringLiteral("piano")),
                    track(QStringLiteral("long"), QStringLiteral("synthwave"), 180)});
        m = h.mixer.get();
    }
    QString playing() const { return m->nowPlaying() ? m->nowPlaying()->id : QString(); }
    static QStringList ids(const char *list) { return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts); }

    Harness h;
    AudioMixer *m = nullptr;
};

TEST_F(MixerNavigation, PreviousWalksBackThroughTheHistoryThenWrapsInThePool)
{
    h.playStyle(MusicStyle::jazz);
    await(m->skipMusic());
    await(m->skipMusic());
    EXPECT_EQ(playing(), QStringLiteral("c"));
    EXPECT_EQ(m->history(), ids("a,b,c"));

    struct Step
    {
        const char *playing;
        const char *history;
    };
    // the last one finds a single entry: it goes, and the track before a in the pool plays
    for (const Step step : {Step{"b", "a,b"}, Step{"a", "a"}, Step{"c", "c"}}) {
        const int generation = m->musicGeneration();
        await(m->previousMusic());
        EXPECT_EQ(playing(), QLatin1String(step.playing));
        EXPECT_EQ(m->history(), ids(step.history));
        // every command is a fresh start with its fade-in, never a cross-fade
        EXPECT_GT(m->musicGeneration(), generation);
        EXPECT_TRUE(m->introFade());
        EXPECT_EQ(m->active(), 0);
        EXPECT_FALSE(m->queued() && m->queued()->started);
    }
}

TEST_F(MixerNavigation, PreviousAfterThreeSecondsRestartsTheTrack)
{
    h.playStyle(MusicStyle::jazz);
    await(m->skipMusic());
    ASSERT_EQ(m->history(), ids("a,b"));

    // at 3.0 s exactly, still the track before
    h.run(3000ms);
    EXPECT_DOUBLE_EQ(*m->musicElapsed(), 3.0);
    await(m->previousMusic());
    EXPECT_EQ(playing(), QStringLiteral("a"));
    EXPECT_EQ(m->history(), ids("a"));

    // at 3.01 s the same track from its start, the history left as it is
    h.run(3010ms);
    await(m->previousMusic());
    EXPECT_EQ(playing(), QStringLiteral("a"));
    EXPECT_EQ(*m->musicElapsed(), 0.0);
    EXPECT_EQ(m->history(), ids("a"));

    // paused, the time frozen at the pause decides
    h.run(4s);
    m->pause(PauseReason::user);
    h.clock.advance(10s);
    await(m->previousMusic());
    EXPECT_EQ(playing(), QStringLiteral("a"));
    EXPECT_EQ(*m->musicElapsed(), 0.0);
}

TEST_F(MixerNavigation, SeekStaysInsideTheTrackAndLeavesTheHistory)
{
    // nothing plays: nothing to seek in
    await(m->seek(10));
    EXPECT_EQ(m->musicGeneration(), 0);

    h.playStyle(MusicStyle::synthwave);
    const QStringList history = m->history();
    ASSERT_EQ(history, ids("long"));
    for (const auto &[asked, expected] : QList<std::pair<double, double>>{{500, 179}, {-5, 0}, {42.5, 42.5}}) {
        SCOPED_TRACE(asked);
        await(m->seek(asked));
        EXPECT_EQ(playing(), QStringLiteral("long"));
        EXPECT_DOUBLE_EQ(m->headOffset(), expected);
        EXPECT_EQ(m->history(), history);
    }

    // what sounds after the jump is the file from there on, once faded in
    await(m->seek(100));
    h.out.clear();
    h.run(2s);
    ASSERT_EQ(h.out.size(), size_t(2 * 2 * 44100));
    const double at = 100 + double(2 * 44100 - 1) / 44100;
    EXPECT_NEAR(h.out[h.out.size() - 2], at / 400 * 0.25, 1e-4);
    EXPECT_NEAR(h.out[h.out.size() - 1], at / 400 * 0.25, 1e-4);
}

TEST_F(MixerNavigation, SkipMovesOnThroughThePoolUnlessItHoldsOneTrack)
{
    // a pool of one: no skip, and previous restarts that track
    h.playStyle(MusicStyle::piano);
    EXPECT_FALSE(m->canSkipMusic());
    int generation = m->musicGeneration();
    await(m->skipMusic());
    EXPECT_EQ(m->musicGeneration(), generation);
    await(m->previousMusic());
    EXPECT_EQ(playing(), QStringLiteral("solo"));
    EXPECT_GT(m->musicGeneration(), generation);
    EXPECT_EQ(m->history(), ids("solo"));

    // after a change of style, previous goes back to the former style's track
    const Ambiance piano = m->sceneAmbiance();
    m->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::jazz, {}, start()));
    m->apply(piano, true);
    ASSERT_TRUE(waitUntil([&] { return playing() == QStringLiteral("a"); }));
    await(m->previousMusic());
    EXPECT_EQ(playing(), QStringLiteral("solo"));
    EXPECT_EQ(m->history(), ids("solo"));

    // while the first track still opens, skipping starts the one after it
    m->stop();
    m->play();
    ASSERT_EQ(m->pendingTrack()->id, QStringLiteral("a"));
    await(m->skipMusic());
    EXPECT_EQ(playing(), QStringLiteral("b"));
    EXPECT_EQ(m->history(), ids("solo,b"));
    // the last track wraps to the first
    await(m->skipMusic());
    await(m->skipMusic());
    EXPECT_EQ(playing(), QStringLiteral("a"));

    // with music off, no command starts anything
    m->setMusicOn(false);
    generation = m->musicGeneration();
    await(m->skipMusic());
    await(m->previousMusic());
    await(m->seek(2));
    EXPECT_EQ(m->musicGeneration(), generation);
    EXPECT_EQ(m->nowPlaying(), std::nullopt);
}

TEST_F(MixerNavigation, AChosenTrackBringsItsStyleIntoTheDraftAndStartsPlayback)
{
    const auto chosen = [&](const char *id) {
        for (const auto &t : h.library.music())
            if (t.id == QLatin1String(id))
                return t;
        ADD_FAILURE() << id;
        return MusicTrack{};
    };
    // music off, stopped, the scene playing another style
    m->setMusicOn(false);
    m->setSceneAmbiance(Ambiance::make(QStringLiteral("Scène"), MusicStyle::jazz, {}, start()));
    m->playTrack(chosen("solo"));
    EXPECT_TRUE(m->musicOn());
    EXPECT_EQ(m->pendingTrack()->id, QStringLiteral("solo"));
    EXPECT_TRUE(m->isDraft());
    EXPECT_EQ(m->current().style, MusicStyle::piano);
    // playback starts once the track is open, at once when a worker was quicker
    ASSERT_TRUE(waitUntil([&] { return m->isPlaying(); }));
    EXPECT_EQ(playing(), QStringLiteral("solo"));
    EXPECT_EQ(m->history(), ids("solo"));

    // the draft that already has the style is left as it is
    const auto draft = m->draft();
    m->playTrack(chosen("solo"));
    ASSERT_TRUE(waitUntil([&] { return !m->pendingTrack(); }));
    EXPECT_EQ(m->draft(), draft);
    EXPECT_EQ(m->history(), ids("solo"));

    // another style: the draft takes it and the chosen track plays, not the style's opening one
    m->playTrack(chosen("b"));
    ASSERT_TRUE(waitUntil([&] { return playing() == QStringLiteral("b"); }));
    EXPECT_EQ(m->draft()->id, draft->id);
    EXPECT_EQ(m->current().style, MusicStyle::jazz);
    EXPECT_EQ(m->history(), ids("solo,b"));

    // from the scene, even of the same style, what plays becomes a draft
    m->select(AudioMixer::Source::scene());
    ASSERT_FALSE(m->isDraft());
    m->playTrack(chosen("c"));
    EXPECT_TRUE(m->isDraft());
    ASSERT_TRUE(waitUntil([&] { return playing() == QStringLiteral("c"); }));
    EXPECT_EQ(m->musicPool(DayMoment::jour), h.library.music(MusicStyle::jazz));
}

} // namespace
