#include "Await.h"
#include "MainThreadWatch.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The watch the "never holds up the main thread" tests rely on sees a main
// thread that sleeps in a call or keeps working, and not one that turns.
TEST(MainThreadWatch, SeesAMainThreadThatWaitsOrWorksAndNotOneThatTurns)
{
    {
        MainThreadWatch watch;
        spin(300ms);
        EXPECT_LT(watch.longestGap(), 50ms);
        EXPECT_GE(watch.ticks(), 10);
    }
    {
        MainThreadWatch watch;
        spin(30ms);
        QThread::msleep(200); // a blocking call
        spin(30ms);
        EXPECT_GE(watch.longestGap(), 190ms);
    }
    {
        MainThreadWatch watch;
        spin(30ms);
        QElapsedTimer busy; // heavy work on the main thread
        busy.start();
        volatile quint64 sum = 0;
        while (busy.elapsed() < 200)
            sum = sum + 1;
        EXPECT_GE(watch.longestGap(), 150ms) << "a little of it may have waited for a processor";
    }
}
