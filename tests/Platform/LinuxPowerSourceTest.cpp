#include "Platform/Linux/LinuxPowerSource.h"

#include "Await.h"
#include "MainThreadWatch.h"
#include "PrivateBus.h"
#include "SlowBusObject.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::LinuxPowerSource;
using Platform::PowerReading;
using Platform::PowerSourceInfo;

namespace {

const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDisplayDevice = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kProfiles = QStringLiteral("net.hadess.PowerProfiles");
const QString kProfilesPath = QStringLiteral("/net/hadess/PowerProfiles");

// UPower's device states
enum : uint { Unknown = 0, Charging = 1, Discharging = 2, Empty = 3, Full = 4, PendingCharge = 5, PendingDischarge = 6 };

// Calls the standard Properties.Set and waits for the reply; false means that the service refused
// or did not answer.
bool setProperty(QDBusConnection bus, const QString &service, const QString &path, const QString &interface,
                 const QString &name, const QVariant &value)
{
    auto message = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                  QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant, so the value is wrapped in QDBusVariant. Without the
    // wrapper it would go out as a plain bool, uint or double and the signature would not match.
    message << interface << name << QVariant::fromValue(QDBusVariant(value));
    return bus.call(message).type() == QDBusMessage::ReplyMessage;
}


// A power-supply folder like the kernel's: one sub-folder per supply, one
// file per fact.
class PowerSupplyTree
{
public:
    // The path is the same for each tree, so the constructor clears what an earlier one left;
    // otherwise a battery from one case would show up in the next. Two trees alive at once would
    // share, and wipe, the same folder.
    PowerSupplyTree()
        : m_root(TestEnvironment::path(QStringLiteral("power_supply")))
    {
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
    }
    QString root() const { return m_root; }
    // Each fact becomes a file under the supply's folder: the fact capacity with value 20 for BAT0
    // ends up in BAT0/capacity below the root. Calling it again for the same supply with other
    // names adds to that folder.
    void add(const QString &supply, const QList<std::pair<const char *, QByteArray>> &facts)
    {
        for (const auto &[name, value] : facts)
            writeLine(m_root + QLatin1Char('/') + supply + QLatin1Char('/') + QLatin1String(name), value);
    }

private:
    QString m_root;
};

} // namespace

TEST(LinuxPowerSource, ReadsUPowersDisplayDevice)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startMock(QStringLiteral("upower"), kUPower));
    // A connection of its own for the changes, so that they reach the source over the bus, as they
    // would from another program.
    auto control = bus.connect(QStringLiteral("control"));
    // the kernel's folders say something else: UPower must win
    PowerSupplyTree tree;
    tree.add(QStringLiteral("BAT0"), {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "3"}});
    LinuxPowerSource source(bus.connect(QStringLiteral("power")), tree.root());

    // One state of UPower and the reading it must lead to. The reading holds the on-battery flag,
    // then for each battery a flag that is true on mains, whether it is charging, and its level in
    // whole percent.
    struct Case
    {
        const char *name;
        bool onBattery;
        bool present;
        uint state;
        double percentage;
        PowerReading reading;
    };
    // Levels are cut, not rounded: 55.6 gives 55 and 20.9 gives 20. Full and PendingCharge count
    // as not charging, while Unknown leaves the charging flag without a value. The mains flag
    // follows OnBattery, so Unknown at 42 % gives true or false there depending on the daemon
    // alone. An absent device gives an empty battery list, not a battery at 0 %.
    const Case cases[] = {
        {"unplugged at 20 %", true, true, Discharging, 20.0, {true, {{false, false, 20}}}},
        {"charging", false, true, Charging, 55.6, {false, {{true, true, 55}}}},
        {"20.9 % counts as 20", true, true, Discharging, 20.9, {true, {{false, false, 20}}}},
        {"full on mains", false, true, Full, 100.0, {false, {{true, false, 100}}}},
        {"held below full on mains", false, true, PendingCharge, 80.0, {false, {{true, false, 80}}}},
        {"empty", true, true, Empty, 0.0, {true, {{false, false, 0}}}},
        {"about to discharge", true, true, PendingDischarge, 99.0, {true, {{false, false, 99}}}},
        {"state unknown on mains", false, true, Unknown, 42.0, {false, {{true, std::nullopt, 42}}}},
        {"state unknown on battery", true, true, Unknown, 42.0, {true, {{false, std::nullopt, 42}}}},
        {"no battery", false, false, Unknown, 0.0, {false, {}}},
    };
    // One source lives through all the rows, so each row sets all five properties and inherits
    // nothing from the row before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(setProperty(control, kUPower, kUPowerPath, kUPower, QStringLiteral("OnBattery"), c.onBattery));
        const auto device = QStringLiteral("org.freedesktop.UPower.Device");
        ASSERT_TRUE(setProperty(control, kUPower, kDisplayDevice, device, QStringLiteral("IsPresent"), c.present));
        ASSERT_TRUE(setProperty(control, kUPower, kDisplayDevice, device, QStringLiteral("Type"), uint(c.present ? 2 : 0)));
        ASSERT_TRUE(setProperty(control, kUPower, kDisplayDevice, device, QStringLiteral("State"), c.state));
        ASSERT_TRUE(setProperty(control, kUPower, kDisplayDevice, device, QStringLiteral("Percentage"), c.percentage));
        // UPower tells of each change; the reading follows without anyone waiting
        waitUntil([&] { return source.read() == c.reading; });
        // The result of the wait is left unchecked on purpose of this comparison: after a time-out
        // it fails with the two readings side by side, and the remaining rows still run.
        EXPECT_EQ(source.read(), c.reading);
    }
}

TEST(LinuxPowerSource, FallsBackToTheKernelWhenUPowerIsAbsent)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    PowerSupplyTree tree;
    tree.add(QStringLiteral("AC"), {{"type", "Mains"}, {"online", "0"}});
    tree.add(QStringLiteral("BAT0"), {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "20"}, {"present", "1"}});
    // Nobody owns UPower's name on this bus, so the first read() has to come from the folders,
    // without any waiting: mains offline, battery discharging at 20 %.
    LinuxPowerSource source(bus.connect(QStringLiteral("power")), tree.root());
    EXPECT_EQ(source.read(), (PowerReading{true, {{false, false, 20}}}));

    // and once UPower comes, it answers
    ASSERT_TRUE(bus.startMock(QStringLiteral("upower"), kUPower, {{QStringLiteral("OnBattery"), false}}));
    // The mock is given no battery while the tree still holds BAT0 at 20 %. An empty battery list
    // therefore shows that UPower has taken over, and that the two sources are not merged.
    waitUntil([&] { return source.read() == PowerReading{false, {}}; });
    EXPECT_EQ(source.read(), (PowerReading{false, {}}));
}

// Runs the folder reading alone, with no bus behind it, over layouts of supplies found on
// different machines.
TEST(LinuxPowerSource, ReadsThePowerSupplyClass)
{
    using Facts = QList<std::pair<const char *, QByteArray>>;
    // A folder name and the files in it; a fact left out of the list means that its file does not
    // exist.
    struct Supply
    {
        const char *name;
        Facts facts;
    };
    struct Case
    {
        const char *name;
        QList<Supply> supplies;
        PowerReading reading;
    };
    const Facts mainsOn{{"type", "Mains"}, {"online", "1"}};
    const Facts mainsOff{{"type", "Mains"}, {"online", "0"}};
    // A missing capacity is worked out from energy or charge and cut: 24975000 of 50000000 is
    // 49.95 %, so 49, and 209 of 1000 is 20.9 %, so 20. With no line supply listed the battery's
    // status decides: Discharging means on battery, Full means on mains. A battery without status
    // or capacity stays in the list with empty values, whereas one with scope Device or present 0
    // is left out. The last row writes BAT1 before BAT0, so name order cannot come from the order
    // of creation.
    const Case cases[] = {
        {"nothing at all", {}, {false, {}}},
        {"charging on mains", {{"AC", mainsOn}, {"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "55"}}}},
         {false, {{true, true, 55}}}},
        {"unplugged", {{"AC", mainsOff}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "20"}}}},
         {true, {{false, false, 20}}}},
        {"unplugged, battery says nothing", {{"AC", mainsOff}, {"BAT0", {{"type", "Battery"}}}},
         {true, {{false, std::nullopt, std::nullopt}}}},
        {"held on mains", {{"ADP1", mainsOn}, {"BAT1", {{"type", "Battery"}, {"status", "Not charging"}, {"capacity", "80"}}}},
         {false, {{true, false, 80}}}},
        {"usb-c charger", {{"ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "1"}}},
                           {"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "30"}}}},
         {false, {{true, true, 30}}}},
        {"no line supply listed", {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "64"}}}},
         {true, {{false, false, 64}}}},
        {"full, no line supply listed", {{"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}}},
         {false, {{true, false, 100}}}},
        {"level from energy", {{"AC", mainsOff}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"},
                                                          {"energy_now", "24975000"}, {"energy_full", "50000000"}}}},
         {true, {{false, false, 49}}}},
        {"level from charge", {{"AC", mainsOff}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"},
                                                          {"charge_now", "1000"}, {"charge_full", "4000"}}}},
         {true, {{false, false, 25}}}},
        {"20 of 100", {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"charge_now", "20"}, {"charge_full", "100"}}}},
         {true, {{false, false, 20}}}},
        {"209 of 1000 is still 20", {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"},
                                               {"energy_now", "209"}, {"energy_full", "1000"}}}},
         {true, {{false, false, 20}}}},
        {"21 of 100", {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"charge_now", "21"}, {"charge_full", "100"}}}},
         {true, {{false, false, 21}}}},
        {"a mouse's battery is not the machine's",
         {{"AC", mainsOn}, {"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}, {"capacity", "5"}}}},
         {false, {}}},
        {"an empty bay", {{"AC", mainsOn}, {"BAT1", {{"type", "Battery"}, {"present", "0"}}}}, {false, {}}},
        {"batteries in name order", {{"AC", mainsOff},
                                     {"BAT1", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "90"}}},
                                     {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "10"}}}},
         {true, {{false, false, 10}, {false, false, 90}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PowerSupplyTree tree;
        for (const auto &supply : c.supplies)
            tree.add(QString::fromLatin1(supply.name), supply.facts);
        // No connection was opened under this name, so the object is a disconnected one and UPower
        // cannot answer in place of the folders.
        LinuxPowerSource source(QDBusConnection(QStringLiteral("no bus")), tree.root());
        EXPECT_EQ(source.read(), c.reading);
    }

    // no folder at all
    LinuxPowerSource missing(QDBusConnection(QStringLiteral("no bus")), TestEnvironment::path(QStringLiteral("nowhere")));
    // A folder that does not exist reads like an empty one: on mains, no batteries. With no
    // profiles daemon either, low power mode is off and the thermal state is Nominal.
    EXPECT_EQ(missing.read(), (PowerReading{false, {}}));
    EXPECT_FALSE(missing.lowPowerMode());
    EXPECT_EQ(missing.thermalState(), Platform::ThermalState::Nominal);
}

// Follows the setting through profile changes and through the daemon leaving and returning. The
// spy's count runs on across the whole test, so each expected number includes the changes before
// it.
TEST(LinuxPowerSource, LowPowerModeFollowsThePowerSaverProfile)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startMock(QStringLiteral("power_profiles_daemon"), kProfiles,
                              {{QStringLiteral("ActiveProfile"), QStringLiteral("power-saver")}}));
    auto control = bus.connect(QStringLiteral("control"));

    LinuxPowerSource source(bus.connect(QStringLiteral("power")), TestEnvironment::path(QStringLiteral("nowhere")));
    // The spy is attached before the event loop turns, so it catches the change from the initial
    // off to on once the daemon's profile is known.
    QSignalSpy changes(&source, &LinuxPowerSource::lowPowerModeChanged);
    ASSERT_TRUE(waitUntil([&] { return source.lowPowerMode(); }));
    EXPECT_EQ(changes.size(), 1);

    const auto setProfile = [&](const char *profile) {
        return setProperty(control, kProfiles, kProfilesPath, kProfiles, QStringLiteral("ActiveProfile"),
                           QString::fromLatin1(profile));
    };
    ASSERT_TRUE(setProfile("balanced"));
    ASSERT_TRUE(waitUntil([&] { return !source.lowPowerMode(); }));
    ASSERT_TRUE(setProfile("performance"));
    ASSERT_TRUE(setProfile("power-saver"));
    ASSERT_TRUE(waitUntil([&] { return source.lowPowerMode(); }));
    // Leaves time for a surplus signal to arrive before counting. On at the start, off with
    // balanced and on again with power-saver make 3.
    spin();
    EXPECT_EQ(changes.size(), 3); // performance after balanced is no change

    // the daemon goes away, then comes back
    bus.stopMock(kProfiles);
    // Without the daemon low power mode counts as off. Its leaving and its return add one change
    // each: 3 + 2 = 5.
    ASSERT_TRUE(waitUntil([&] { return !source.lowPowerMode(); }));
    ASSERT_TRUE(bus.startMock(QStringLiteral("power_profiles_daemon"), kProfiles,
                              {{QStringLiteral("ActiveProfile"), QStringLiteral("power-saver")}}));
    ASSERT_TRUE(waitUntil([&] { return source.lowPowerMode(); }));
    EXPECT_EQ(changes.size(), 5);
}

// Puts services that take 3 seconds to answer behind the source, first with a call time-out that
// outlasts them and then with one that does not, and measures the main thread's longest pause in
// both.
TEST(LinuxPowerSource, ASlowUPowerAndProfilesDaemonNeverHoldUpTheMainThread)
{
    using namespace std::chrono_literals;
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto services = bus.connect(QStringLiteral("slow-services"));
    const QVariantMap daemon{{QStringLiteral("OnBattery"), true}};
    const QVariantMap device{{QStringLiteral("IsPresent"), true}, {QStringLiteral("Type"), uint(2)},
                             {QStringLiteral("State"), uint(Discharging)}, {QStringLiteral("Percentage"), 42.0}};
    // Stands for the daemon and its display device together, telling them apart by the path of the
    // call. Properties are served through GetAll alone; another method gets an error reply.
    SlowBusObject upower(3s, [&](const QDBusMessage &call) {
        if (call.member() != QLatin1String("GetAll"))
            return call.createErrorReply(QDBusError::UnknownMethod, call.member());
        return call.createReply(QVariant::fromValue(call.path() == kUPowerPath ? daemon : device));
    });
    // Answers whatever is asked with one string in a variant, the form in which a Properties.Get
    // call returns its value.
    SlowBusObject profiles(3s, [](const QDBusMessage &call) {
        return call.createReply(QVariant::fromValue(QDBusVariant(QStringLiteral("power-saver"))));
    });
    // SubPath passes calls for paths below this one to the same object; without it the display
    // device's path would have no object behind it.
    ASSERT_TRUE(services.registerVirtualObject(kUPowerPath, &upower, QDBusConnection::SubPath));
    ASSERT_TRUE(services.registerVirtualObject(kProfilesPath, &profiles));
    // The names are claimed after the objects are in place, so a client that finds the name also
    // finds something to answer it.
    ASSERT_TRUE(services.registerService(kUPower));
    ASSERT_TRUE(services.registerService(kProfiles));
    // the kernel says mains: until UPower answers, that is the reading
    PowerSupplyTree tree;
    tree.add(QStringLiteral("AC"), {{"type", "Mains"}, {"online", "1"}});

    // Started before the source is built, so that a blocking call in the constructor would count
    // as well.
    MainThreadWatch watch;
    LinuxPowerSource source(bus.connect(QStringLiteral("power")), tree.root());
    EXPECT_EQ(source.read(), (PowerReading{false, {}}));
    // Longer than the services' 3 seconds, so the refresh ends with an answer and not with the
    // time-out.
    source.setCallTimeout(8s);
    const auto reading = await(source.refresh());
    // Close to the full 3 seconds must have passed, with 100 ms of slack. A shorter time would
    // mean that the slow service was not waited for, and the pause measured below would prove
    // nothing.
    EXPECT_GE(watch.watched(), 2900ms);
    EXPECT_EQ(reading, (PowerReading{true, {{false, false, 42}}}));
    // The awaited answer is also kept: read() now gives the same reading instead of the kernel's.
    EXPECT_EQ(source.read(), (PowerReading{true, {{false, false, 42}}}));
    ASSERT_TRUE(waitUntil([&] { return source.lowPowerMode(); }));
    EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);

    // a time-out shorter than the wait: no answer at the time-out, and the kernel's view again
    source.setCallTimeout(1s);
    MainThreadWatch second;
    EXPECT_EQ(await(source.refresh()), std::nullopt);
    // The bounds lie around the 1 second time-out and below the 3 seconds of the service, so it
    // was the time-out that ended the wait.
    EXPECT_GE(second.watched(), 950ms);
    EXPECT_LT(second.watched(), 2500ms);
    EXPECT_LT(second.longestGap(), MainThreadWatch::kHeldUp);
    // The 42 % read earlier is not held on to after the failed refresh; the reading is mains
    // without a battery again, as the tree has it.
    EXPECT_EQ(source.read(), (PowerReading{false, {}}));
}
