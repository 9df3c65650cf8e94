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
