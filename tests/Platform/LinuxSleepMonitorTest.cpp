#include "Platform/Linux/LinuxSleepMonitor.h"

#include "Await.h"
#include "PrivateBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::LinuxSleepMonitor;
using namespace std::chrono_literals;

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

bool emitFromLogind(QDBusConnection bus, bool sleeping)
{
    auto message = QDBusMessage::createMethodCall(kLogind, kPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                  QStringLiteral("EmitSignal"));
    message << kManager << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
            << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(sleeping))});
    return bus.call(message).type() == QDBusMessage::ReplyMessage;
}
} // namespace

TEST(LinuxSleepMonitorTest, FollowsLogindAndNobodyElse)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startMock(QStringLiteral("logind"), kLogind));

    LinuxSleepMonitor monitor(bus.connect(QStringLiteral("monitor")));
    ASSERT_TRUE(monitor.isWatching());
    QSignalSpy sleeping(&monitor, &LinuxSleepMonitor::aboutToSleep);
    QSignalSpy woke(&monitor, &LinuxSleepMonitor::woke);

    auto control = bus.connect(QStringLiteral("control"));
    ASSERT_TRUE(emitFromLogind(control, true));
    ASSERT_TRUE(waitUntil([&] { return sleeping.count() == 1; }));
    ASSERT_TRUE(emitFromLogind(control, false));
    ASSERT_TRUE(waitUntil([&] { return woke.count() == 1; }));

    // Another program sending the same signal is not logind.
    auto forger = bus.connect(QStringLiteral("forger"));
    auto forged = QDBusMessage::createSignal(kPath, kManager, QStringLiteral("PrepareForSleep"));
    forged << false;
    ASSERT_TRUE(forger.send(forged));
    spin(300ms);
    EXPECT_EQ(woke.count(), 1);
    EXPECT_EQ(sleeping.count(), 1);
}
