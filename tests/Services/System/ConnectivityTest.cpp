/*
 * Feeds scripted online and offline reports to a Connectivity through a test network source, then
 * compares the handler calls, the final flag and the number of isOnlineChanged signals. The flag
 * starts as true before any report, so the handler is expected only on a step from offline to
 * online.
 */
#include "Services/System/Connectivity.h"

#include "Platform/Testing/TestNetworkStatus.h"

#include "TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using Platform::Testing::TestNetworkStatus;

TEST(Connectivity, CallsTheHandlerOnlyWhenTheNetworkComesBack)
{
    struct Case
    {
        const char *what;
        std::vector<bool> reports;
        int calls;
        bool online;
        int flagChanges;
    };
    // Repeated reports count for nothing. In "two outages" the reports false, true, false, false,
    // true flip the flag four times, as the second false in a row changes nothing, and the two
    // returns give two calls.
    const Case cases[] = {
        {"online at start", {true}, 0, true, 0},
        {"offline at start, back later", {false, true}, 1, true, 2},
        {"a change that stays online", {true, true, true}, 0, true, 0},
        {"two outages", {false, true, false, false, true}, 2, true, 4},
        {"still offline", {true, false, false}, 0, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestNetworkStatus status;
        Connectivity connectivity(status);
        EXPECT_TRUE(connectivity.isOnline());
        int calls = 0;
        connectivity.setOnBackOnline([&] {
            EXPECT_TRUE(connectivity.isOnline()); // the flag is already set when the handler runs
            ++calls;
        });
        QSignalSpy changes(&connectivity, &Connectivity::isOnlineChanged);
        for (const bool online : c.reports)
            status.report(online);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(connectivity.isOnline(), c.online);
        EXPECT_EQ(changes.size(), c.flagChanges);
    }
}

TEST(Connectivity, ANetworkBackBeforeTheHandlerIsSetOnlyTurnsTheFlag)
{
    TestNetworkStatus status;
    Connectivity connectivity(status);
    status.report(false);
    status.report(true);
    EXPECT_TRUE(connectivity.isOnline());

    // The return above is not replayed to a handler set later, so only the second outage counts: 1
    // call, not 2.
    int calls = 0;
    connectivity.setOnBackOnline([&] { ++calls; });
    status.report(false);
    status.report(true);
    EXPECT_EQ(calls, 1);
}
