/*
 * Checks how several starts of one application settle over D-Bus which of them runs. Each instance
 * gets its own connection to a private bus, so a single process can play the first start, a later
 * one and one that waits. The tests claim the role, hand arguments over and wait for a running
 * instance, with time-outs measured on a manual clock.
 */
#include "Platform/Linux/DBusAppInstance.h"
#include "Platform/Testing/ManualClock.h"

#include "Await.h"
#include "PrivateBus.h"
#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::AppInstance;
using Platform::DBusAppInstance;
using namespace std::chrono_literals;

namespace {

const QString kName = QStringLiteral("com.example.Instance");

class DBusAppInstanceTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // bus.
    void SetUp() override { ASSERT_TRUE(bus.isRunning()); }

    std::unique_ptr<DBusAppInstance> make(const QString &connection)
    {
        return std::make_unique<DBusAppInstance>(kName, clock, bus.connect(connection));
    }

    PrivateBus bus;
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC)};
};

} // namespace

TEST_F(DBusAppInstanceTest, TheFirstClaimRunsAndLaterOnesHandTheirArgumentsToIt)
{
    auto first = make(QStringLiteral("first"));
    EXPECT_FALSE(await(first->isRunning()));
    ASSERT_EQ(await(first->claim()), AppInstance::Role::Primary);
    EXPECT_TRUE(await(first->isRunning()));

    auto later = make(QStringLiteral("later"));
    ASSERT_EQ(await(later->claim()), AppInstance::Role::Secondary);
    QSignalSpy handedOver(first.get(), &AppInstance::handedOver);
    // The empty last argument checks that it is neither dropped nor merged on the way.
    const QStringList arguments = {QStringLiteral("morivane://page/home"), QStringLiteral("--login-item"), QString()};
    EXPECT_EQ(await(later->handOver(arguments)), std::nullopt);
    ASSERT_EQ(handedOver.size(), 1);
    EXPECT_EQ(handedOver[0][0].toStringList(), arguments);
    // An empty list still has to be announced: starting the application again without arguments is
    // a request too.
    EXPECT_EQ(await(later->handOver({})), std::nullopt);
    EXPECT_EQ(handedOver.size(), 2);
    EXPECT_EQ(await(later->claim()), AppInstance::Role::Secondary);
    EXPECT_EQ(await(first->claim()), AppInstance::Role::Primary);
}

TEST_F(DBusAppInstanceTest, WaitingForTheRunningInstanceEndsWhenItClaimsOrAtTheTimeOut)
{
    auto waiter = make(QStringLiteral("waiter"));
    auto waiting = waiter->waitUntilRunning(30s);
    ASSERT_TRUE(waitUntil([&] { return !waiting.isReady(); }));
    std::unique_ptr<DBusAppInstance> starting;
    QString connection;
    {
        auto startingBus = bus.connect(QStringLiteral("starting"));
        connection = startingBus.name();
        starting = std::make_unique<DBusAppInstance>(kName, clock, startingBus);
    }
    ASSERT_EQ(await(starting->claim()), AppInstance::Role::Primary);
    EXPECT_TRUE(await(std::move(waiting)));
    // running already: at once
    EXPECT_TRUE(await(waiter->waitUntilRunning(0ms)));

    // the running instance's process goes, and its name with it
    starting.reset();
    // Qt closes a named connection only once the last QDBusConnection object for it is gone. That
    // is why `startingBus` lives in a block of its own and the instance is reset first; otherwise
    // the name would stay owned.
    QDBusConnection::disconnectFromBus(connection);
    ASSERT_TRUE(waitUntil([&] { return !await(waiter->isRunning()); }));
    auto nobody = waiter->waitUntilRunning(30s);
    spin(100ms);
    // The 100 ms are real time, while the time-out counts on the manual clock, which has not moved
    // yet.
    EXPECT_FALSE(nobody.isReady());
    clock.advance(30s);
    EXPECT_FALSE(await(std::move(nobody)));
}

TEST_F(DBusAppInstanceTest, WithoutABusTheApplicationRunsAlone)
{
    DBusAppInstance instance(kName, clock, QDBusConnection(QStringLiteral("not connected")));
    EXPECT_EQ(await(instance.claim()), AppInstance::Role::Alone);
    EXPECT_FALSE(await(instance.isRunning()));
    // Nobody advances the clock here, so the wait has to end by itself when there is no bus.
    EXPECT_FALSE(await(instance.waitUntilRunning(1s)));
}
