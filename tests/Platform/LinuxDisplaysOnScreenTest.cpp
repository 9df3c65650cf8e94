/*
 * Follows a monitor's identifier through a restart, an unplugging and a replugging, on a real X
 * display whose monitors and EDID the test sets through RandR. LinuxDisplays reads the displays,
 * and WallpaperService turns each into an identifier and finds it again from that. Three forms of
 * identifier occur: the UUID when there is an EDID, the name with the output's number when there
 * is only an output, and the bare name when there is neither. Each change to the monitors is
 * followed by a wait, since the screen list catches up later.
 */
#include "Linux/LinuxDisplays.h"

#include "Platform/Facility.h"
#include "RandrMonitors.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "TestEdid.h"
#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Gives a copy of the first display with that name, or nothing, so the caller has to check before
// using it.
std::optional<DisplayInfo> named(const QList<DisplayInfo> &displays, const QString &name)
{
    for (const auto &d : displays) {
        if (d.name == name)
            return d;
    }
    return std::nullopt;
}

// The identity these facts give, on any machine and in any run: a change
// here would make every display the engine remembers a stranger.
const QString kDellIdentity = QStringLiteral("CE3413AA-AE48-5C30-81FB-ABA982E2D2B2");

} // namespace

// Two monitors on the test display: LEFT on the output "screen", which
// carries a monitor's EDID, and RIGHT on no output at all.
TEST(LinuxDisplaysOnScreen, AMonitorKeepsItsIdentifierAcrossRestartsAndReplugging)
{
    RandrMonitors randr;
    const auto output = randr.output(QStringLiteral("screen"));
    // RandR uses 0 for no output; everything below hangs on this one.
    ASSERT_NE(output, 0u);
    randr.setEdid(output, TestEdid::block("DEL", 0xa0f3, 0, "DELL U2720Q", "7XQ2Y83"));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("RIGHT"), {1920, 0, 1920, 1080}, {}));
    // LinuxDisplays is made only once both screens are listed, so its first list is already
    // complete.
    ASSERT_TRUE(RandrMonitors::waitForScreens([] { return RandrMonitors::screenNames() == QStringList{"LEFT", "RIGHT"}; }))
        << qPrintable(RandrMonitors::screenNames().join(u','));

    LinuxDisplays displays;
    // WallpaperService's static calls take no display list, so the one under test has to be
    // installed first.
    ScopedFacility<Displays> installed(&displays);
    const auto list = displays.displays();
    ASSERT_EQ(list.size(), 2);
    const auto left = list.at(0);
    EXPECT_EQ(left.name, QStringLiteral("LEFT")) << "the primary display comes first";
    EXPECT_EQ(left.number, output);
    EXPECT_EQ(left.manufacturer, QStringLiteral("DEL"));
    EXPECT_EQ(left.model, QStringLiteral("DELL U2720Q"));
    EXPECT_EQ(left.serialNumber, QStringLiteral("7XQ2Y83"));
    EXPECT_EQ(left.geometry, QRect(0, 0, 1920, 1080));
    ASSERT_TRUE(left.uuid);
    EXPECT_EQ(*left.uuid, kDellIdentity);
    const auto right = list.at(1);
    // Without an output there is no number and no EDID to read, which leaves only the name for the
    // identifier checked below.
    EXPECT_EQ(right.number, std::nullopt);
    EXPECT_EQ(right.uuid, std::nullopt);

    EXPECT_EQ(WallpaperService::id(left), kDellIdentity);
    // The output's number alone leads to the same identifier as the whole DisplayInfo.
    EXPECT_EQ(WallpaperService::displayUUID(output), kDellIdentity);
    EXPECT_EQ(WallpaperService::id(right), QStringLiteral("RIGHT"));
    EXPECT_EQ(displays.snapshot(), list);

    // the program starts again: the same identifiers
    {
        // A fresh object has no memory of the first, so an equal identifier must come from the
        // monitor's own facts.
        LinuxDisplays again;
        ScopedFacility<Displays> reinstalled(&again);
        EXPECT_EQ(WallpaperService::id(again.displays().at(0)), kDellIdentity);
        EXPECT_EQ(WallpaperService::screen(kDellIdentity)->geometry, QRect(0, 0, 1920, 1080));
    }

    // unplugged: the output loses its monitor's EDID; the output alone is
    // known by its number
    QSignalSpy changed(&displays, &Displays::changed);
    // The EDID goes before the monitor does. In the other order, the screen that takes LEFT's
    // place could still be read as the Dell.
    randr.removeEdid(output);
    ASSERT_TRUE(randr.deleteMonitor(QStringLiteral("LEFT")));
    ASSERT_TRUE(RandrMonitors::waitForScreens([] { return !RandrMonitors::screenNames().contains(QStringLiteral("LEFT")); }));
    EXPECT_TRUE(waitUntil([&] { return !changed.isEmpty(); }));
    // An identifier whose display is gone finds nothing; it does not fall back to another screen.
    EXPECT_EQ(WallpaperService::screen(kDellIdentity), std::nullopt);
    const auto bare = named(displays.displays(), QStringLiteral("screen"));
    ASSERT_TRUE(bare) << qPrintable(RandrMonitors::screenNames().join(u','));
    // If the output's number were 66, this would be "screen-66".
    EXPECT_EQ(WallpaperService::id(*bare), QStringLiteral("screen-%1").arg(output));
    // RIGHT must stay findable at its old place while its neighbour goes.
    EXPECT_EQ(WallpaperService::screen(QStringLiteral("RIGHT"))->geometry, QRect(1920, 0, 1920, 1080));

    // plugged in again
    changed.clear();
    // Again the EDID comes first, so that it is there to be read when LEFT appears.
    randr.setEdid(output, TestEdid::block("DEL", 0xa0f3, 0, "DELL U2720Q", "7XQ2Y83"));
    ASSERT_TRUE(randr.setMonitor(QStringLiteral("LEFT"), {0, 0, 1920, 1080}, QStringLiteral("screen"), true));
    ASSERT_TRUE(RandrMonitors::waitForScreens([] { return RandrMonitors::screenNames().contains(QStringLiteral("LEFT")); }));
    EXPECT_TRUE(waitUntil([&] { return !changed.isEmpty(); }));
    // The old identifier finds the display again, with nothing told to the service in between.
    const auto back = WallpaperService::screen(kDellIdentity);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("LEFT"));
    EXPECT_EQ(back->geometry, QRect(0, 0, 1920, 1080));
}
