/*
 * Loads small QML snippets of LineSlider, VolumeControl and Rail into a real window, sends them
 * mouse, key and wheel events, and checks the properties, geometry and accessible texts that
 * result. A test loads its snippet, finds items by object name with child(), and aims through
 * centerOf() or at(), which turn an item's own coordinates into window pixels. The rail tests
 * build on the slider fixture: rail() gives a strip of known size, and press() clicks an arrow and
 * lets the strip come to rest. Where motion or a fade is involved, a test waits before it reads.
 */
#include "DesignFixture.h"

#include "Await.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// QTest takes whole pixels in window coordinates, so the scene position is rounded and can be half
// a pixel off the true centre.
QPoint centerOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

class ControlsOnScreenTest : public DesignFixture
{
protected:
    // Here x is in the item's own coordinates and may lie outside it. On a slider at x 20, an x of
    // 300 lands on 320, beyond a window 300 wide, which is how a drag is pulled past the end.
    QPoint at(QQuickItem *item, double x) { return item->mapToScene(QPointF(x, item->height() / 2)).toPoint(); }
};

// The width of 111 keeps the sums plain: the level runs over 100 pixels, from 0 at x 5.5 to 1 at x
// 105.5, so one pixel is worth 0.01.
TEST_F(ControlsOnScreenTest, TheSliderFollowsThePointerAndTheArrows)
{
    auto *root = load(QStringLiteral(R"(
Item {
    width: 300; height: 100
    property int moves: 0
    LineSlider { objectName: "first"; x: 20; y: 20; width: 111; label: "Instant"; value: 0.2; onMoved: parent.moves++ }
    LineSlider { objectName: "second"; x: 20; y: 60; width: 111; label: "Autre"; value: 0.5 }
})"),
                      {300, 100});
    ASSERT_TRUE(root);
    // Active focus needs a window that has the keyboard focus, so without this the focus checks
    // and the Tab step below could not hold.
    window->requestActivate();
    auto *slider = child(root, QStringLiteral("first"));
    auto *ring = child(slider, QStringLiteral("ring"));
    const auto level = [&] { return slider->property("value").toDouble(); };

    // a click without movement sets the level at once
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(slider, 55.5));
    // The 55.5 in the slider is 75.5 in the window and rounds to 76, so the level comes out as
    // 0.505 and not as exactly 0.5.
    EXPECT_NEAR(level(), 0.5, 0.01) << "the pointer lands on a whole pixel";
    // The press and the release of one click count as a single move.
    EXPECT_EQ(root->property("moves").toInt(), 1);
    // dragging past either end gives exactly 0 or 1
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at(slider, 50));
    QTest::mouseMove(window.get(), at(slider, 300));
    EXPECT_EQ(level(), 1.0);
    EXPECT_TRUE(slider->property("dragging").toBool());
    QTest::mouseMove(window.get(), at(slider, -80));
    EXPECT_EQ(level(), 0.0);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at(slider, -80));
    EXPECT_FALSE(slider->property("dragging").toBool());

    // focused after the drag, the ring stays hidden until an arrow moves it
    ASSERT_TRUE(slider->hasActiveFocus());
    EXPECT_EQ(ring->opacity(), 0);
    QTest::keyClick(window.get(), Qt::Key_Right);
    // An arrow moves the level by 0.05. The drag left it at exactly 0, so one step right gives
    // 0.05 and one step down returns to 0.
    EXPECT_DOUBLE_EQ(level(), 0.05);
    EXPECT_EQ(ring->opacity(), 1);
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(level(), 0.0);
    // the next drag hides it again
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(slider, 105.5));
    // Rounding puts the pointer half a pixel past 105.5. The level is held at 1 there, so an exact
    // comparison works where the middle of the track needed a tolerance.
    EXPECT_EQ(level(), 1.0);
    EXPECT_EQ(ring->opacity(), 0);

    // focus from the keyboard shows the ring at once
    QTest::keyClick(window.get(), Qt::Key_Tab);
    auto *second = child(root, QStringLiteral("second"));
    ASSERT_TRUE(second->hasActiveFocus());
    EXPECT_EQ(child(second, QStringLiteral("ring"))->opacity(), 1);

    // geometry: the thumb at the nearest whole pixel, the fill to its centre
    slider->setProperty("value", 0.456);
    // 0.456 of 100 pixels is 45.6, which rounds to 46. The fill then ends half a thumb further, at
    // 46 + 5.5 = 51.5.
    EXPECT_EQ(child(slider, QStringLiteral("thumb"))->x(), 46);
    EXPECT_EQ(child(slider, QStringLiteral("fill"))->width(), 51.5);
    EXPECT_EQ(evaluate(slider, QStringLiteral("Accessible.description")).toString(), QStringLiteral("46 %"));
    EXPECT_EQ(evaluate(slider, QStringLiteral("Accessible.name")).toString(), QStringLiteral("Instant"));
    slider->setProperty("valueText", QStringLiteral("12 s"));
    // A valueText replaces the percentage in the spoken description, while the level itself stays
    // as it was.
    EXPECT_EQ(evaluate(slider, QStringLiteral("Accessible.description")).toString(), QStringLiteral("12 s"));
}

TEST_F(ControlsOnScreenTest, ADisabledSliderIsFadedAndStill)
{
    auto *root = load(QStringLiteral(R"(
Item {
    width: 300; height: 100
    LineSlider { objectName: "on"; x: 20; y: 20; width: 111; label: "A"; value: 0.5 }
    LineSlider { objectName: "off"; x: 20; y: 60; width: 111; label: "B"; value: 0.4; enabled: false }
})"),
                      {300, 100});
    ASSERT_TRUE(root);
    window->requestActivate();
    auto *off = child(root, QStringLiteral("off"));
    EXPECT_DOUBLE_EQ(off->opacity(), 0.4);
    // On an enabled slider x 100 would give about 0.95, so a value still at 0.4 proves that the
    // click was ignored.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(off, 100));
    EXPECT_DOUBLE_EQ(off->property("value").toDouble(), 0.4);
    EXPECT_FALSE(off->hasActiveFocus());
    // Focus starts on the only other slider, so Tab would have to reach this one if it accepted
    // focus.
    child(root, QStringLiteral("on"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_FALSE(off->hasActiveFocus()) << "cannot take focus";
}

TEST_F(ControlsOnScreenTest, TheVolumeRowLabelledAndNot)
{
    auto *root = load(QStringLiteral(R"(
Column {
    width: 320
    spacing: 20
    VolumeControl { objectName: "plain"; width: 320; symbol: "music.note"; label: "Musique"; value: 0.456 }
    VolumeControl { objectName: "labelled"; width: 320; symbol: "waveform"; label: "Sons"; value: 0.456; labelled: true }
    VolumeControl { objectName: "fixed"; symbol: "waveform"; label: "Sons"; value: 0.3; sliderWidth: 72 }
})"),
                      {340, 120});
    ASSERT_TRUE(root);
    auto *plain = child(root, QStringLiteral("plain"));
    auto *labelled = child(root, QStringLiteral("labelled"));
    // The label and the percentage exist even in the plain row and are merely hidden, so child()
    // finds them and visibility is what has to be checked.
    EXPECT_FALSE(child(plain, QStringLiteral("label"))->isVisible());
    EXPECT_FALSE(child(plain, QStringLiteral("percent"))->isVisible());
    // the slider takes the rest of the row: 320 - 18 - 8
    EXPECT_EQ(child(plain, QStringLiteral("slider"))->width(), 294);
    EXPECT_EQ(child(child(root, QStringLiteral("fixed")), QStringLiteral("slider"))->width(), 72);

    EXPECT_TRUE(child(labelled, QStringLiteral("label"))->isVisible());
    EXPECT_EQ(child(labelled, QStringLiteral("label"))->property("text").toString(), QStringLiteral("Sons"));
    EXPECT_EQ(child(labelled, QStringLiteral("percent"))->property("text").toString(), QStringLiteral("46 %"));
    // That leaves 188: the row minus the icon, the label and the percentage, with three gaps of 8
    // between the four parts.
    EXPECT_EQ(child(labelled, QStringLiteral("slider"))->width(), 320 - 18 - 52 - 38 - 3 * 8);
    EXPECT_EQ(child(labelled, QStringLiteral("slider"))->property("label").toString(), QStringLiteral("Volume Sons"));

    auto *mute = child(labelled, QStringLiteral("mute"));
    // The name tells what a click would do, not the present state: "Couper" while the channel is
    // on, "Rallumer" once it is off.
    EXPECT_EQ(evaluate(mute, QStringLiteral("Accessible.name")).toString(), QStringLiteral("Couper Sons"));
    EXPECT_EQ(child(labelled, QStringLiteral("muteIcon"))->property("name").toString(), QStringLiteral("waveform"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(mute));
    EXPECT_FALSE(labelled->property("on").toBool());
    EXPECT_EQ(evaluate(mute, QStringLiteral("Accessible.name")).toString(), QStringLiteral("Rallumer Sons"));
    EXPECT_EQ(child(labelled, QStringLiteral("muteIcon"))->property("name").toString(), QStringLiteral("speaker.slash.fill"));
    auto *slider = child(labelled, QStringLiteral("slider"));
    EXPECT_FALSE(slider->isEnabled()) << "a muted channel's volume is still";
    EXPECT_DOUBLE_EQ(slider->opacity(), 0.4);
    // A click in the middle would set about 0.5 on a live slider, which is far enough from 0.456
    // to show that nothing moved.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(slider));
    EXPECT_DOUBLE_EQ(labelled->property("value").toDouble(), 0.456);
    // the mute button still works
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(mute));
    EXPECT_TRUE(labelled->property("on").toBool());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at(slider, 5.5));
    EXPECT_NEAR(labelled->property("value").toDouble(), 0, 0.01);
    EXPECT_EQ(child(labelled, QStringLiteral("percent"))->property("text").toString(), QStringLiteral("0 %"));
}

class RailOnScreenTest : public ControlsOnScreenTest
{
protected:
    // ten items of 100 with 10 between in a rail of 430: four fit
    QQuickItem *rail()
    {
        auto *root = load(QStringLiteral(R"(
Item {
    width: 470; height: 160
    Rail {
        objectName: "rail"
        x: 20; y: 10; width: 430
        items: 10
        spacing: 10
        padding: 0
        ringRoom: 8
        delegate: Rectangle { required property int index; width: 100; height: 100; radius: 12; color: Qt.hsla(index / 10, 0.5, 0.5, 1) }
    }
})"),
                          {470, 160});
        // Null when the snippet fails to load, so each caller asserts the result before using it.
        return root ? child(root, QStringLiteral("rail")) : nullptr;
    }
    static int index(QQuickItem *r) { return r->property("index").toInt(); }
    static bool left(QQuickItem *r) { return r->property("canScrollLeft").toBool(); }
    static bool right(QQuickItem *r) { return r->property("canScrollRight").toBool(); }
    // Returns void because the ASSERT macros need it. A failed wait therefore ends press() alone,
    // and the test that called it goes on to its own checks.
    void press(QQuickItem *r, const char *arrow)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(child(r, QString::fromLatin1(arrow))));
        ASSERT_TRUE(waitUntil([&] { return !r->property("moving").toBool(); }));
        spin(250ms); // the arrows' fade
    }
};

// Items start every 110, so the strip is 1090 long and can scroll by 1090 - 430 = 660, which is
// item 6 at the leading edge. A page is one item less than the four visible, giving 0, 3, 6 and
// back.
TEST_F(RailOnScreenTest, ArrowsPageToTheLastLeadingPositionAndBack)
{
    auto *r = rail();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->property("visibleCount").toInt(), 4);
    EXPECT_TRUE(r->property("overflows").toBool());
    EXPECT_FALSE(left(r));
    EXPECT_TRUE(right(r));
    // Visibility follows the fade, so it is read only after the arrows have had time to settle
    // from loading.
    spin(250ms);
    EXPECT_FALSE(child(r, QStringLiteral("leadingArrow"))->isVisible());
    EXPECT_TRUE(child(r, QStringLiteral("trailingArrow"))->isVisible());

    press(r, "trailingArrow");
    EXPECT_EQ(index(r), 3);
    EXPECT_TRUE(left(r));
    EXPECT_TRUE(child(r, QStringLiteral("leadingArrow"))->isVisible());
    press(r, "trailingArrow");
    EXPECT_EQ(index(r), 6);
    EXPECT_FALSE(right(r)) << "the last leading position";
    EXPECT_FALSE(child(r, QStringLiteral("trailingArrow"))->isVisible());
    press(r, "leadingArrow");
    EXPECT_EQ(index(r), 3);
    press(r, "leadingArrow");
    EXPECT_EQ(index(r), 0);
    EXPECT_FALSE(left(r));
}

TEST_F(RailOnScreenTest, AScrollOfMoreThanFourPointsShowsTheLeadingArrow)
{
    auto *r = rail();
    ASSERT_TRUE(r);
    auto *flick = r->property("flickable").value<QQuickItem *>();
    // Setting contentX directly leaves out the animation and tests the threshold itself: 4 still
    // counts as the start, 5 does not, although item 0 is still the leading one.
    flick->setProperty("contentX", 4);
    EXPECT_FALSE(left(r));
    flick->setProperty("contentX", 5);
    EXPECT_EQ(index(r), 0);
    EXPECT_TRUE(left(r)) << "before the leading item changes";
}

// The up-and-down wheel moves the strip sideways, over its items too.
TEST_F(RailOnScreenTest, AWheelTurnedUpOrDownScrollsSideways)
{
    auto *r = rail();
    ASSERT_TRUE(r);
    auto *flick = r->property("flickable").value<QQuickItem *>();
    const QPointF over = r->mapToScene(QPointF(r->width() / 2, r->height() / 2));
    // A delta of 120 is one notch of an ordinary wheel. The four turns are purely vertical, so any
    // change in contentX comes from the rail turning them sideways.
    for (int notch = 0; notch < 4; ++notch) {
        QWheelEvent wheel(over, window->mapToGlobal(over.toPoint()), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized);
        QCoreApplication::sendEvent(window.get(), &wheel);
    }
    spin(100ms);
    // A lower bound is enough here: it asks for clear movement without tying the test to an exact
    // distance per notch.
    EXPECT_GT(flick->property("contentX").toDouble(), 30);
    EXPECT_TRUE(left(r));
}

TEST_F(RailOnScreenTest, ReduceMotionJumps)
{
    // Set before the rail is built, so the preference already holds when its first movement
    // starts.
    motion.setReduceMotion(true);
    auto *r = rail();
    ASSERT_TRUE(r);
    auto *flick = r->property("flickable").value<QQuickItem *>();
    // Clicks directly instead of through press(), whose waiting would hide an animation. The strip
    // must already be at its target, 3 × 110 = 330, when the click returns.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(child(r, QStringLiteral("trailingArrow"))));
    EXPECT_FALSE(r->property("moving").toBool());
    EXPECT_EQ(flick->property("contentX").toDouble(), 330);
    EXPECT_EQ(index(r), 3);
}

TEST_F(RailOnScreenTest, NoArrowsWhenEverythingFits)
{
    auto *root = load(QStringLiteral(R"(
Rail {
    width: 430
    items: 3
    spacing: 10
    delegate: Rectangle { width: 100; height: 100 }
})"),
                      {470, 160});
    ASSERT_TRUE(root);
    // Three items need 3 × 100 + 2 × 10 = 320, which fits in 430. The Rail is the root here, so
    // the helpers take it directly.
    EXPECT_FALSE(root->property("overflows").toBool());
    EXPECT_FALSE(left(root));
    EXPECT_FALSE(right(root));
    root->setProperty("items", 0);
    EXPECT_FALSE(right(root));
    // The visible count never falls below 1, even for an empty rail.
    EXPECT_EQ(root->property("visibleCount").toInt(), 1);
}
