/*
 * Checks the play, previous and next controls at three levels: the size arithmetic, the model that
 * turns mixer state into enabled states and a tooltip, and the QML row with real mouse events. The
 * model and row tests share a harness loaded with two jazz tracks, and both begin with the music
 * off and an ambiance without sounds, so that nothing can play. They then turn the music on and
 * follow the same path through play and pause. The last test needs no mixer and looks at the ring
 * shown while playback starts.
 */
#include "MixerFixtures.h"
#include "DesignFixture.h"

#include "UI/Audio/AudioControlSizes.h"
#include "UI/Audio/TransportModel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace MixerFixtures;
using namespace std::chrono_literals;

TEST(AudioControlSizesTest, EverySizeComesFromThePlaySizeRoundedHalfAwayFromZero)
{
    struct Row
    {
        double size;
        int disc, glyph;
        double shift;
        int square, skipGlyph, spacing;
    };
    // Size 12.5 lands on a half: its disc must round up to 13. The glyph shift is not rounded and
    // is 0.033 of the size in each row, as in 44 × 0.033 = 1.452.
    for (const auto &r : {Row{44, 44, 23, 1.452, 35, 17, 9}, Row{34, 34, 18, 1.122, 27, 13, 7},
                          Row{12.5, 13, 7, 0.4125, 10, 5, 3}}) {
        SCOPED_TRACE(r.size);
        EXPECT_EQ(AudioControlSizes::disc(r.size), r.disc);
        EXPECT_EQ(AudioControlSizes::playGlyph(r.size), r.glyph);
        EXPECT_DOUBLE_EQ(AudioControlSizes::glyphShift(r.size, false), r.shift);
        // With the flag set the glyph sits dead centre; the row test below sees the same zero
        // offset once the pause glyph shows.
        EXPECT_EQ(AudioControlSizes::glyphShift(r.size, true), 0);
        EXPECT_EQ(AudioControlSizes::skipSquare(r.size), r.square);
        EXPECT_EQ(AudioControlSizes::skipGlyph(r.size), r.skipGlyph);
        EXPECT_EQ(AudioControlSizes::spacing(r.size), r.spacing);
    }
    // Rounding halves upward would give -2 here; away from zero gives -3.
    EXPECT_EQ(AudioControlSizes::rounded(-2.5), -3);
}

namespace {

// A sound catalogue with two jazz tracks on disk, the mixer over it.
void loadJazz(Harness &h)
{
    h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.2*sin(2*PI*220*t)"), 12.0);
    h.sound(QStringLiteral("musique/j2.wav"), QStringLiteral("0.2*sin(2*PI*330*t)"), 12.0);
    // The sound pluie is listed without a file being made for it here; the tests using this
    // catalogue pass an ambiance with no sounds.
    h.load({sound(QStringLiteral("pluie"))},
           {track(QStringLiteral("j1"), QStringLiteral("jazz"), 12), track(QStringLiteral("j2"), QStringLiteral("jazz"), 12)});
}

} // namespace

class TransportModelTest : public ::testing::Test
{
protected:
    void SetUp() override { loadJazz(h); }
    Harness h;
};

TEST_F(TransportModelTest, EnabledStatesTooltipAndPlayPauseFollowTheMixer)
{
    auto &m = *h.mixer;
    m.setMusicOn(false);
    // The empty sound list matters: with the music off as well, the mixer has nothing left to
    // play.
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::jazz, {}, start()));
    TransportModel t;
    t.setMixer(&m);
    // music off and no sound: nothing can play, no track to go back in
    EXPECT_FALSE(t.canPlay());
    EXPECT_FALSE(t.canGoBack());
    EXPECT_FALSE(t.canSkip());
    EXPECT_EQ(t.playTooltip(), QStringLiteral("Allume la musique pour écouter."));
    // Calls made in the disabled state must leave the mixer stopped, not just look disabled.
    t.toggle();
    t.previous();
    EXPECT_FALSE(m.isPlaying());

    m.setMusicOn(true);
    EXPECT_TRUE(t.canPlay());
    EXPECT_TRUE(t.canSkip());
    EXPECT_EQ(t.playTooltip(), QString());
    t.toggle();
    EXPECT_TRUE(m.isPlaying());
    EXPECT_TRUE(t.playing());
    EXPECT_EQ(t.starting(), m.musicStarting());
    // Going back needs a track that has really begun, which happens some time after the toggle,
    // hence the wait. By then the starting state must be over.
    ASSERT_TRUE(waitUntil([&] { return t.canGoBack(); }));
    EXPECT_FALSE(t.starting());

    // while music plays on, the row has nothing new to say
    QSignalSpy told(&t, &TransportModel::stateChanged);
    // The spy is created after the start has settled, so the changes made by starting are not
    // counted against this stretch of playback.
    h.run(1500ms, 50ms);
    EXPECT_TRUE(told.isEmpty());

    // playing: a click pauses, for the user; paused for any reason: it plays
    t.toggle();
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(m.pausedBy(), PauseReason::user);
    t.toggle();
    m.pause(PauseReason::call);
    // The pause came from a call and not from the user, yet the toggle still resumes.
    t.toggle();
    EXPECT_TRUE(m.isPlaying());
}

class TransportRowTest : public DesignFixture
{
protected:
    void SetUp() override { loadJazz(h); }
    QQuickItem *row()
    {
        // The mixer is assigned after loading, and a failed load returns null, which callers must
        // check before they look up children.
        auto *root = load(QStringLiteral("TransportControls { playSize: 44 }"), {300, 100});
        if (root)
            root->setProperty("mixer", QVariant::fromValue<QObject *>(h.mixer.get()));
        spin(30ms);
        return root;
    }
    void click(QQuickItem *item)
    {
        // Mouse events take window coordinates, so the item's centre is mapped to the scene first.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        spin(30ms);
    }
    void hover(QQuickItem *item)
    {
        QTest::mouseMove(window.get(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        spin(250ms); // the hover colour eases in
    }
    Harness h;
};

TEST_F(TransportRowTest, SizesStatesAndClicksAtPlaySize44)
{
    auto &m = *h.mixer;
    // The mixer is put in its disabled state before the row is loaded, so the first checks see how
    // the row looks from the start.
    m.setMusicOn(false);
    m.setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::jazz, {}, start()));
    auto *root = row();
    ASSERT_TRUE(root);
    auto *play = child(root, QStringLiteral("playButton"));
    auto *previous = child(root, QStringLiteral("previousButton"));
    auto *next = child(root, QStringLiteral("nextButton"));
    ASSERT_TRUE(play && previous && next);

    EXPECT_EQ(play->width(), 44);
    EXPECT_EQ(child(play, QStringLiteral("disc"))->width(), 44);
    auto *glyph = child(play, QStringLiteral("glyph"));
    EXPECT_EQ(glyph->property("side").toInt(), 23);
    // The offset belongs to the grouped anchors property, which a plain property() lookup by name
    // does not reach, so it is read through a QML expression.
    EXPECT_DOUBLE_EQ(evaluate(glyph, QStringLiteral("anchors.horizontalCenterOffset")).toDouble(), 1.452);
    EXPECT_EQ(previous->width(), 35);
    EXPECT_EQ(child(previous, QStringLiteral("glyph"))->property("side").toInt(), 17);
    EXPECT_EQ(root->property("spacing").toInt(), 9);

    // nothing can play and no track plays: both dimmed, the hint under play
    EXPECT_DOUBLE_EQ(previous->opacity(), 0.35);
    EXPECT_DOUBLE_EQ(play->opacity(), 0.35);
    // The tip is held two levels above the button; a change in the nesting of the QML breaks this
    // lookup.
    EXPECT_EQ(evaluate(play->parentItem()->parentItem(), QStringLiteral("tip")).toString(),
              QStringLiteral("Allume la musique pour écouter."));
    EXPECT_EQ(evaluate(previous->parentItem()->parentItem(), QStringLiteral("tip")).toString(), QStringLiteral("Morceau précédent"));
    hover(previous);
    // A disabled button must not light up under the pointer; next, once enabled, does so further
    // down.
    EXPECT_EQ(child(previous, QStringLiteral("hoverDisc"))->opacity(), 0);
    click(previous);
    click(play);
    EXPECT_FALSE(m.isPlaying());
    EXPECT_TRUE(m.history().isEmpty());

    // music on: play works and its tooltip goes
    m.setMusicOn(true);
    // There is no spin between turning the music on and this check, so the opacity must follow the
    // mixer at once, without easing.
    EXPECT_DOUBLE_EQ(play->opacity(), 1);
    EXPECT_EQ(evaluate(play->parentItem()->parentItem(), QStringLiteral("tip")).toString(), QString());
    // only the disc takes clicks, not the corners of its square
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, play->mapToScene(QPointF(2, 2)).toPoint());
    spin(30ms);
    // The point (2, 2) is about 28 pixels from the centre (22, 22) while the disc's radius is 22,
    // so that click falls outside it.
    EXPECT_FALSE(m.isPlaying());
    click(play);
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(glyph->property("name").toString(), QStringLiteral("pause.fill"));
    EXPECT_EQ(evaluate(glyph, QStringLiteral("anchors.horizontalCenterOffset")).toDouble(), 0);
    EXPECT_EQ(evaluate(play, QStringLiteral("Accessible.name")).toString(), QStringLiteral("Mettre en pause"));
    ASSERT_TRUE(waitUntil([&] { return m.nowPlaying().has_value(); }));
    spin(30ms);
    EXPECT_DOUBLE_EQ(previous->opacity(), 1);
    hover(next);
    EXPECT_EQ(child(next, QStringLiteral("hoverDisc"))->opacity(), 1);
    click(play);
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(m.pausedBy(), PauseReason::user);
    EXPECT_EQ(evaluate(play, QStringLiteral("Accessible.name")).toString(), QStringLiteral("Écouter"));
}

TEST_F(TransportRowTest, TheStartRingTurnsAroundTheDiscUnlessMotionIsReduced)
{
    auto *button = load(QStringLiteral("PlayButton { size: 44; starting: true }"), {100, 100});
    ASSERT_TRUE(button);
    auto *ring = child(button, QStringLiteral("startRing"));
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());
    // The ring is 52 wide around a disc of 44, so it stands out 4 pixels on each side.
    EXPECT_EQ(ring->width(), 52);
    EXPECT_TRUE(ring->property("turning").toBool());
    // Motion is reduced while the ring is already turning: it must stop but stay visible, as it
    // still tells that playback is starting.
    motion.setReduceMotion(true);
    spin(30ms);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_FALSE(ring->property("turning").toBool());
    button->setProperty("starting", false);
    EXPECT_FALSE(ring->isVisible());
}
