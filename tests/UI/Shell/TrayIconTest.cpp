/*
 * Follows the tray icon through a day on a manual clock, then through two clicks. The lantern
 * picks the picture from the time, and a click goes to the coordinator until another activation is
 * set.
 */
#include "UI/Shell/TrayIcon.h"

#include "App/Navigator.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestTray.h"
#include "Services/Sky/LanternClock.h"
#include "UI/Shell/WindowCoordinator.h"

#include <gtest/gtest.h>

TEST(TrayIcon, TheIconFollowsTheLanternAndAClickOpensTheGalleryUntilAPanelTakesIt)
{
    // no place known: lit outside 08:00–18:00, local time
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    LanternClock lantern(clock, [] { return std::optional<Coordinate>(); });
    Navigator navigator;
    WindowCoordinator coordinator(navigator);
    int opened = 0;
    coordinator.registerOpener([&] { ++opened; });
    Platform::Testing::TestTray tray;
    TrayIcon icon(tray, lantern, coordinator);
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.icon, QStringLiteral("MenuBarIcon"));
    EXPECT_EQ(tray.tooltip, QStringLiteral("Morivane"));

    clock.advanceTo(QDateTime(QDate(2026, 3, 10), QTime(19, 0)));
    EXPECT_EQ(tray.icon, QStringLiteral("MenuBarIconOn"));
    clock.advanceTo(QDateTime(QDate(2026, 3, 11), QTime(9, 0)));
    EXPECT_EQ(tray.icon, QStringLiteral("MenuBarIcon"));

    tray.click();
    EXPECT_EQ(opened, 1);
    int panels = 0;
    // The new activation replaces the default one: the second click raises `panels` while `opened`
    // stays at 1.
    icon.setActivation([&] { ++panels; });
    tray.click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(panels, 1);
}
