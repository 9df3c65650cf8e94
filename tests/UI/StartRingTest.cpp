#include "DesignFixture.h"

#include "Await.h"

using namespace std::chrono_literals;

class StartRingTest : public DesignFixture
{
protected:
    QQuickItem *ring(const QString &extra = {})
    {
        auto *root = load(QStringLiteral("StartRing { width: 48; height: 48; %1 }").arg(extra));
        if (root)
            arc = child(root, QStringLiteral("arc"));
        return root;
    }
    double angle() const { return arc->rotation(); }

    QQuickItem *arc = nullptr;
};

TEST_F(StartRingTest, TurnsOnceASecondOnTheInterfaceClock)
{
    auto *root = ring();
    ASSERT_TRUE(root && arc);
    EXPECT_TRUE(root->property("turning").toBool());
    EXPECT_EQ(angle(), 0);
    // frames come every 16 ms of the clock; the angle is the time since start
    const std::pair<std::chrono::milliseconds, double> steps[] = {{256ms, 92.16}, {240ms, 178.56}, {512ms, 2.88}, {112ms, 43.2}};
    for (const auto &[by, expected] : steps) {
        clock.advance(by);
        EXPECT_NEAR(angle(), expected, 0.01) << by.count();
    }
    // the real time passing does not move it
    spin(100ms);
    EXPECT_NEAR(angle(), 43.2, 0.01);

    // hidden, it stops at its starting angle and asks for no more frames
    root->setVisible(false);
    EXPECT_FALSE(root->property("turning").toBool());
    EXPECT_EQ(angle(), 0);
    EXPECT_TRUE(clock.activeTimers().isEmpty());
    root->setVisible(true);
    clock.advance(128ms);
    EXPECT_NEAR(angle(), 46.08, 0.01);
}

TEST_F(StartRingTest, StillItIsShownAtItsStartingAngle)
{
    auto *root = ring(QStringLiteral("still: true"));
    ASSERT_TRUE(root && arc);
    EXPECT_TRUE(arc->isVisible());
    EXPECT_FALSE(root->property("turning").toBool());
    clock.advance(750ms);
    EXPECT_EQ(angle(), 0);
    EXPECT_TRUE(clock.activeTimers().isEmpty());
    // motion allowed again: it starts turning from the top of a turn
    root->setProperty("still", false);
    clock.advance(250ms);
    EXPECT_NEAR(angle(), 86.4, 0.01);
}

TEST_F(StartRingTest, DrawsAThinAccentArcThatTurnsAboutItsCentre)
{
    // a quarter of the circle's length past three o'clock, clockwise
    auto *root = load(QStringLiteral("Rectangle { width: 120; height: 120; color: \"black\"; "
                                     "StartRing { objectName: \"ring\"; x: 20; y: 20; width: 80; height: 80 } }"),
                      {120, 120});
    ASSERT_TRUE(root);
    const auto accent = theme->colors()->accent();
    // the circle of radius 40 about (60, 60), read at a few angles: the
    // stroke is 2 px wide and smoothed, so a pixel next to the point counts
    const auto at = [&](const QImage &shot, double degrees) {
        const double a = qDegreesToRadians(degrees);
        const QPoint p(int(std::lround(60 + 40 * std::cos(a))), int(std::lround(60 + 40 * std::sin(a))));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (near(shot.pixelColor(p + QPoint(dx, dy)), accent, 40))
                    return accent;
        return shot.pixelColor(p);
    };
    const auto lit = [&](QColor c) { return c == accent; };
    auto shot = grab();
    EXPECT_TRUE(lit(at(shot, 10)));
    EXPECT_TRUE(lit(at(shot, 90)));
    EXPECT_FALSE(lit(at(shot, 135)));
    EXPECT_FALSE(lit(at(shot, 190)));
    EXPECT_FALSE(lit(at(shot, 270)));
    EXPECT_FALSE(lit(shot.pixelColor(60, 60)));
    // half a turn later the arc lies opposite
    clock.advance(std::chrono::milliseconds(496));
    spin();
    shot = grab();
    EXPECT_FALSE(lit(at(shot, 10)));
    EXPECT_TRUE(lit(at(shot, 190)));
    EXPECT_TRUE(lit(at(shot, 265)));
}
