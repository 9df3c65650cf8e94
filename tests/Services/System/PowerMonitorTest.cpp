/*
 * Checks how readings from a platform power source become the state callers see, and when a
 * sampled answer may be reused. The fixture installs a hand-moved clock and a scripted source, so
 * a test sets a reading, moves time and counts how often the source was read. The stored answer
 * outlives a single call, so its age and the installed clock and source decide whether the next
 * call reads again. The last test swaps in the Linux source and feeds it plain files.
 */
#include "Services/System/PowerMonitor.h"

#include "Platform/Facility.h"
#include "Platform/Linux/LinuxPowerSource.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestPowerSource.h"

#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using Platform::PowerReading;
using Platform::PowerSourceInfo;
using PowerMonitor::State;

namespace {

// The outer flag means running on battery; the inner entry holds mains, charging and level. All of
// them differ from the reading below, so a stale answer cannot pass for a new one.
const PowerReading kPluggedIn{false, {{true, true, 80}}};
const PowerReading kUnplugged{true, {{false, false, 79}}};

// Moves the installed clock by hand.
class PowerMonitorTest : public ::testing::Test
{
protected:
    void advance(qint64 ms) { m_clock.setNow(m_clock.now().addMSecs(ms)); }

    Platform::Testing::ManualClock m_clock{QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC)};
    // Both guards point at the member declared just before them. Members are destroyed in reverse
    // order, so each facility is uninstalled before its object dies.
    Platform::ScopedFacility<Platform::Clock> m_clockInstalled{&m_clock};
    Platform::Testing::TestPowerSource m_source;
    Platform::ScopedFacility<Platform::PowerSource> m_installed{&m_source};
};


} // namespace

TEST_F(PowerMonitorTest, ReadsTheFirstSourceAndFallsBackWithoutOne)
{
    struct Case
    {
        const char *name;
        PowerReading reading;
        State state;
    };
    // A missing mains flag gives way to charging: {nullopt, true, 50} counts as plugged in. With
    // neither, the on-battery flag decides, as in the two cases without a source. The level is not
    // clamped, so 130 stays 130.
    const Case cases[] = {
        {"desktop on mains, no battery", {false, {}}, {false, true, std::nullopt}},
        {"on battery without a readable battery", {true, {}}, {true, false, std::nullopt}},
        {"unplugged at 20 %", {true, {{false, false, 20}}}, {true, false, 20}},
        {"plugged in, full, not charging", {false, {{true, false, 100}}}, {false, true, 100}},
        {"charging without a mains report", {false, {{std::nullopt, true, 50}}}, {false, true, 50}},
        {"nothing reported but the level", {true, {{std::nullopt, std::nullopt, 130}}}, {true, false, 130}},
        {"no level", {true, {{false, std::nullopt, std::nullopt}}}, {true, false, std::nullopt}},
        {"the first source counts", {true, {{false, false, 20}, {true, true, 90}}}, {true, false, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_source.setReading(c.reading);
        EXPECT_EQ(PowerMonitor::query(), c.state);
    }
}

TEST_F(PowerMonitorTest, ServesOneAnswerFor15SecondsUnlessForced)
{
    m_source.setReading(kPluggedIn);
    const auto first = PowerMonitor::sample();
    EXPECT_EQ(first, (State{false, true, 80}));
    EXPECT_EQ(m_source.reads(), 1);

    m_source.setReading(kUnplugged);
    advance(5'000);
    EXPECT_EQ(PowerMonitor::sample(), first);
    // 5 000 + 9 999 = 14 999 ms, one short of the limit.
    advance(9'999);
    EXPECT_EQ(PowerMonitor::sample(), first);
    EXPECT_EQ(m_source.reads(), 1);

    const auto forced = PowerMonitor::sample(true);
    EXPECT_EQ(forced, (State{true, false, 79}));
    EXPECT_EQ(m_source.reads(), 2);

    // a forced read starts a new 15 s
    m_source.setReading(kPluggedIn);
    advance(14'999);
    EXPECT_EQ(PowerMonitor::sample(), forced);
    // The age is now exactly 15 000 ms, which already counts as expired.
    advance(1);
    EXPECT_EQ(PowerMonitor::sample(), (State{false, true, 80}));
    EXPECT_EQ(m_source.reads(), 3);
}

TEST_F(PowerMonitorTest, AClockSetBackOrAnotherSourceOrClockReadsAfresh)
{
    m_source.setReading(kPluggedIn);
    PowerMonitor::sample();
    m_source.setReading(kUnplugged);
    // The stored answer now lies an hour in the future; judged by age alone it would be served
    // until the clock caught up.
    advance(-3'600'000);
    EXPECT_EQ(PowerMonitor::sample(), (State{true, false, 79}));

    Platform::Testing::TestPowerSource other;
    other.setReading({false, {}});
    const Platform::ScopedFacility<Platform::PowerSource> installed(&other);
    EXPECT_EQ(PowerMonitor::sample(), (State{false, true, std::nullopt}));
    EXPECT_EQ(other.reads(), 1);

    // another clock, even at the same time
    Platform::Testing::ManualClock sameTime(m_clock.now());
    const Platform::ScopedFacility<Platform::Clock> clockInstalled(&sameTime);
    // Time and source stay as they were, so the read below can only come from the exchanged clock
    // object.
    other.setReading(kUnplugged);
    EXPECT_EQ(PowerMonitor::sample(), (State{true, false, 79}));
    EXPECT_EQ(other.reads(), 2);
}

// The machine's own power-supply folders, without UPower.
TEST_F(PowerMonitorTest, ReadsTheKernelsPowerSupplyFolders)
{
    const auto root = TestEnvironment::path(QStringLiteral("power_supply"));
    QDir().mkpath(root);
    Platform::LinuxPowerSource kernel(QDBusConnection(QStringLiteral("no bus")), root);
    const Platform::ScopedFacility<Platform::PowerSource> installed(&kernel);

    // no power supply at all: a desktop on mains
    EXPECT_EQ(PowerMonitor::sample(true), (State{false, true, std::nullopt}));

    writeLine(root + QStringLiteral("/AC/type"), "Mains");
    writeLine(root + QStringLiteral("/AC/online"), "0");
    writeLine(root + QStringLiteral("/BAT0/type"), "Battery");
    writeLine(root + QStringLiteral("/BAT0/status"), "Discharging");
    writeLine(root + QStringLiteral("/BAT0/capacity"), "20");
    // Forced, because neither the time nor the source changed since the sample above, and the
    // stored desktop answer would still be fresh.
    EXPECT_EQ(PowerMonitor::sample(true), (State{true, false, 20}));
}
