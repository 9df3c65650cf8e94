/*
 * Moves a manual clock through a June day and checks when the lantern is lit. Without a place, or
 * where the sun does not rise, fixed hours decide; otherwise sunrise does.
 */
#include "Services/Sky/LanternClock.h"

#include "Model/SolarClock.h"

#include "Platform/Testing/ManualClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::Testing::ManualClock;

namespace {

// Local time, as no zone is given.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 6, 21), QTime(hour, minute));
}

} // namespace

TEST(LanternClock, WithoutAPlaceItIsDarkFromEightToSixAndTellsOnlyOfChanges)
{
    ManualClock clock(at(7, 30));
    LanternClock lantern(clock, [] { return std::optional<Coordinate>(); });
    EXPECT_TRUE(lantern.isLit());
    EXPECT_EQ(lantern.imageName(), QStringLiteral("MenuBarIconOn"));

    QSignalSpy changed(&lantern, &LanternClock::isLitChanged);
    // From 07:30 to noon is 270 minutes, so 27 looks yield a single signal.
    clock.advanceTo(at(12, 0)); // a look every 600 s, one change at 08:00
    EXPECT_FALSE(lantern.isLit());
    EXPECT_EQ(lantern.imageName(), QStringLiteral("MenuBarIcon"));
    EXPECT_EQ(changed.count(), 1);

    lantern.refresh();
    EXPECT_EQ(changed.count(), 1);

    clock.advanceTo(at(17, 59));
    EXPECT_FALSE(lantern.isLit());
    // The evening limit is inclusive: dark at 17:59, lit at 18:00.
    clock.advanceTo(at(18, 0));
    EXPECT_TRUE(lantern.isLit());
    EXPECT_EQ(changed.count(), 2);
}

TEST(LanternClock, WithAPlaceItFollowsTheSunAndAPlaceBecomingKnownCountsAtTheNextLook)
{
    const Coordinate paris{48.8566, 2.3522};
    const auto sun = SolarClock::times(at(12, 0), paris.latitude, paris.longitude);
    ASSERT_TRUE(sun);
    // Half an hour after sunrise still counts as dawn; at 90 minutes the light is off.
    ManualClock clock(sun->sunrise.addSecs(30 * 60));
    std::optional<Coordinate> place = paris;
    LanternClock lantern(clock, [&] { return place; });
    EXPECT_TRUE(lantern.isLit()) << "still dawn";

    clock.advanceTo(sun->sunrise.addSecs(90 * 60));
    EXPECT_FALSE(lantern.isLit());

    // Polar summer: no sunrise, the hour decides.
    place = Coordinate{69.6492, 18.9553};
    clock.advanceTo(QDateTime(QDate(2024, 6, 21), QTime(23, 0)));
    EXPECT_TRUE(lantern.isLit());
}
