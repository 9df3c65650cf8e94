#include "Platform/Linux/LinuxDisplaySleep.h"

#include "Await.h"
#include "PrivateBus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::LinuxDisplaySleep;
using namespace std::chrono_literals;

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// A screen saver on the test bus that answers GetActive.
class ScreenSaverStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit ScreenSaverStandIn(bool active)
        : m_active(active)
    {
    }
public Q_SLOTS:
    bool GetActive() { return m_active; }

private:
    bool m_active;
};

// The signal carries the unique name of the connection that sends it, so the same call serves for
// the real saver and for the forger. The service name doubles as the interface name.
bool sendActive(QDBusConnection bus, bool active)
{
    auto signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActiveChanged"));
    signal << active;
    return bus.send(signal);
}

} // namespace

TEST(LinuxDisplaySleep, FollowsTheScreenSaverAndNobodyElse)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto saverBus = bus.connect(QStringLiteral("saver"));
    ScreenSaverStandIn saver(true);
    ASSERT_TRUE(saverBus.registerObject(kPath, &saver, QDBusConnection::ExportAllSlots));
    // The object is registered before the name, so whoever sees the name can already call
    // GetActive.
    ASSERT_TRUE(saverBus.registerService(kService));

    LinuxDisplaySleep sleep(bus.connect(QStringLiteral("watcher")), nullptr);
    EXPECT_FALSE(sleep.asleep()) << "nothing is waited for at start";
    ASSERT_TRUE(waitUntil([&] { return sleep.asleep(); })) << "the answer to GetActive";

    // Made after the first answer has arrived, so the count starts with the signals sent below.
    QSignalSpy changes(&sleep, &LinuxDisplaySleep::asleepChanged);
    ASSERT_TRUE(sendActive(saverBus, false));
    ASSERT_TRUE(waitUntil([&] { return changes.count() == 1; }));
    EXPECT_FALSE(sleep.asleep());

    auto forger = bus.connect(QStringLiteral("forger"));
    ASSERT_TRUE(sendActive(forger, true));
    // That nothing happens cannot be waited for, so the test gives the signal a fixed time to
    // arrive.
    spin(300ms);
    EXPECT_FALSE(sleep.asleep()) << "another program is not the screen saver";

    ASSERT_TRUE(sendActive(saverBus, true));
    // A count of exactly 2 also shows that the forged signal added no change of its own.
    ASSERT_TRUE(waitUntil([&] { return changes.count() == 2; }));
    EXPECT_TRUE(sleep.asleep());
}

#include "LinuxDisplaySleepTest.moc"
