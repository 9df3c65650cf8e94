/*
 * Checks how NetworkManager's state reaches Connectivity through LinuxNetworkStatus. One test pins
 * what the reachability values mean without touching a bus. The other starts a mock NetworkManager
 * on the process's system bus, then changes its state by D-Bus call and waits for the reports to
 * come back. Its steps build on one another: the mock runs before the status object exists, and
 * the counts at the end cover the whole sequence.
 */
#include "Services/System/Connectivity.h"
#include "Platform/Linux/LinuxNetworkStatus.h"

#include "Await.h"
#include "ProcessSystemBus.h"
#include "TestEnvironment.h"

#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::LinuxNetworkStatus;
using Reachability = QNetworkInformation::Reachability;

namespace {

// Initialised at namespace scope so that use() runs during static initialisation, ahead of the
// test bodies that open the system bus.
const bool kBus = ProcessSystemBus::use();
const QString kNetworkManager = QStringLiteral("org.freedesktop.NetworkManager");

// NetworkManager's states, as its bus interface numbers them.
constexpr uint kDisconnected = 20;
constexpr uint kConnectedLocal = 50;
constexpr uint kConnectedGlobal = 70;

// True means that the mock accepted the new state, not that LinuxNetworkStatus has heard of it, so
// callers wait for the effect afterwards.
bool setState(uint state)
{
    auto message = QDBusMessage::createMethodCall(kNetworkManager, QStringLiteral("/org/freedesktop"),
                                                  QStringLiteral("org.freedesktop.DBus.Mock"),
                                                  QStringLiteral("SetGlobalConnectionState"));
    message << state;
    return QDBusConnection::systemBus().call(message).type() == QDBusMessage::ReplyMessage;
}

} // namespace

TEST(LinuxNetworkStatus, OnlineAndSiteCountAsOnlineAndUnknownSaysNothing)
{
    EXPECT_EQ(LinuxNetworkStatus::isOnline(Reachability::Online), true);
    EXPECT_EQ(LinuxNetworkStatus::isOnline(Reachability::Site), true);
    EXPECT_EQ(LinuxNetworkStatus::isOnline(Reachability::Local), false);
    EXPECT_EQ(LinuxNetworkStatus::isOnline(Reachability::Disconnected), false);
    // Unknown gives no value rather than false, so it can be told apart from being offline.
    EXPECT_EQ(LinuxNetworkStatus::isOnline(Reachability::Unknown), std::nullopt);
}

// Qt loads its network back end once per process: this is the only test that does.
TEST(LinuxNetworkStatus, FollowsNetworkManagerFromItsOwnThread)
{
    auto *bus = ProcessSystemBus::bus();
    ASSERT_TRUE(bus);
    ASSERT_TRUE(bus->startMock(QStringLiteral("networkmanager"), kNetworkManager));

    LinuxNetworkStatus status;
    Connectivity connectivity(status);
    int backOnline = 0;
    connectivity.setOnBackOnline([&] { ++backOnline; });
    QSignalSpy started(&status, &LinuxNetworkStatus::started);
    QSignalSpy reports(&status, &LinuxNetworkStatus::reported);
    ASSERT_TRUE(waitUntil([&] { return !started.isEmpty(); }));
    EXPECT_TRUE(started.first().at(0).toBool());
    // the back end's blocking bus calls never run on the main thread
    ASSERT_TRUE(QNetworkInformation::instance());
    EXPECT_NE(QNetworkInformation::instance()->thread(), QThread::currentThread());
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    EXPECT_TRUE(reports.takeFirst().at(0).toBool());
    EXPECT_TRUE(connectivity.isOnline());

    ASSERT_TRUE(setState(kDisconnected));
    ASSERT_TRUE(waitUntil([&] { return !connectivity.isOnline(); }));
    ASSERT_TRUE(setState(kConnectedLocal)); // a network without a way out is still offline
    // isOnline() is already false here, so waiting for it would prove nothing. The first report
    // was taken out above, which makes this one the second after disconnected.
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    EXPECT_FALSE(connectivity.isOnline());
    ASSERT_TRUE(setState(kConnectedGlobal));
    ASSERT_TRUE(waitUntil([&] { return connectivity.isOnline(); }));
    // Online, offline, offline, online: the first online report does not count as coming back, and
    // the two offline ones lead to a single return.
    EXPECT_EQ(backOnline, 1);
    for (const auto &report : reports)
        EXPECT_EQ(report.size(), 1);
    bus->stopMock(kNetworkManager);
}
