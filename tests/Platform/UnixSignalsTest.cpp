#include "Platform/UnixSignals.h"

#include "Await.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using Platform::UnixSignals;

TEST(UnixSignals, ATerminationSignalArrivesOnTheEventLoopAndLeavesErrnoAsItWas)
{
    UnixSignals signals_;
    QSignalSpy requested(&signals_, &UnixSignals::terminationRequested);

    ::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return !requested.isEmpty(); }));
    EXPECT_EQ(requested.constFirst().constFirst().toInt(), SIGTERM);

    // The handler may interrupt code between a failing call and its reading
    // of errno; even when the handler's own write fails (the queue of
    // signals is full), errno must read as the interrupted code left it.
    int changed = 0;
    for (int i = 0; i < 5000; ++i) {
        errno = EILSEQ;
        ::raise(SIGHUP);
        if (errno != EILSEQ)
            ++changed;
    }
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(waitUntil([&] { return requested.count() > 1; }));
    spin(); // the queue is drained before the handler goes
}

TEST(UnixSignals, ASignalCaughtBeforeTheObjectExistsIsToldOnceItDoes)
{
    UnixSignals::catchNow();
    ::raise(SIGINT); // would end the test program, were it not caught
    UnixSignals signals_;
    QSignalSpy requested(&signals_, &UnixSignals::terminationRequested);
    ASSERT_TRUE(waitUntil([&] { return !requested.isEmpty(); }));
    EXPECT_EQ(requested.constFirst().constFirst().toInt(), SIGINT);
}

TEST(UnixSignals, ASecondObjectCatchesAgainAfterTheFirstLetGo)
{
    { UnixSignals first; }
    UnixSignals second;
    QSignalSpy requested(&second, &UnixSignals::terminationRequested);
    ::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return !requested.isEmpty(); }));
}
