#include "Await.h"
#include "MainThreadWatch.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Milliseconds of processor time this thread has used.
qint64 threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Busy threads, twice as many as processors, for as long as it lives: the
// loaded machine of a whole test suite run beside other builds.
class Load
{
public:
    Load()
    {
        const unsigned count = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                volatile quint64 sum = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    sum = sum + 1;
            });
    }
    ~Load()
    {
        m_stop = true;
        for (auto &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

// The watch the "never holds up the main thread" tests rely on sees a main
// thread that sleeps in a call or keeps working, and not one that turns.
TEST(MainThreadWatch, SeesAMainThreadThatWaitsOrWorksAndNotOneThatTurns)
{
    {
        MainThreadWatch watch;
        spin(300ms);
        EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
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
        // heavy work on the main thread: 200 ms of processor time, however
        // long a loaded machine makes it wait for one
        const qint64 start = threadCpuMs();
        volatile quint64 sum = 0;
        while (threadCpuMs() - start < 200)
            sum = sum + 1;
        EXPECT_GE(watch.longestGap(), 190ms);
    }
}

// On a machine loaded far past its processors, a turning main thread still
// passes and one that waits or works still does not.
TEST(MainThreadWatch, HoldsOnAMachineLoadedPastItsProcessors)
{
    const Load load;
    {
        MainThreadWatch watch;
        spin(1000ms);
        EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
    }
    {
        MainThreadWatch watch;
        spin(30ms);
        QThread::msleep(300); // the shortest wait the slow services of the tests make
        spin(30ms);
        EXPECT_GE(watch.longestGap(), MainThreadWatch::kHeldUp);
    }
    {
        MainThreadWatch watch;
        spin(30ms);
        const qint64 start = threadCpuMs();
        volatile quint64 sum = 0;
        while (threadCpuMs() - start < 300)
            sum = sum + 1;
        EXPECT_GE(watch.longestGap(), MainThreadWatch::kHeldUp);
    }
}
