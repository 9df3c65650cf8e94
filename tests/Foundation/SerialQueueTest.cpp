/*
 * Checks that a queue of coroutine jobs runs them one at a time, in the order they were handed in.
 * post() hands in a job and moves on, while enqueue() can be awaited until that job has ended.
 * Jobs append to a log, waitUntil() waits for the log to fill, and the order of its entries is
 * then compared.
 */
#include "Foundation/SerialQueue.h"

#include "Await.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Suspends the calling job without blocking the thread; the event loop must run for the timer to
// resume it. The timer lives in the coroutine frame, so it survives the suspension.
QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

} // namespace

TEST(SerialQueue, JobsEnqueuedTogetherRunStrictlyInOrder)
{
    SerialQueue queue;
    QStringList log;
    // name and ms are copied into the returned closure because the parameters are gone when the
    // job runs. A coroutine lambda reads its captures from the closure, so the queue must keep
    // that closure until the job ends.
    const auto job = [&](QString name, int ms) {
        return [&log, name, ms]() -> QCoro::Task<> {
            log << name + ":start";
            co_await pause(ms);
            log << name + ":end";
        };
    };
    // the first job takes longest: a queue that ran jobs side by side would interleave
    queue.post(job("a", 60));
    queue.post(job("b", 5));
    queue.post(job("c", 20));
    EXPECT_TRUE(log.isEmpty()) << "a job never runs inside the call that enqueued it";

    ASSERT_TRUE(waitUntil([&] { return log.size() == 6; }));
    EXPECT_EQ(log, (QStringList{"a:start", "a:end", "b:start", "b:end", "c:start", "c:end"}));
    EXPECT_FALSE(queue.isBusy());
}

TEST(SerialQueue, AJobEnqueuedFromInsideAJobRunsAfterIt)
{
    SerialQueue queue;
    QStringList log;
    queue.post([&]() -> QCoro::Task<> {
        log << "outer:start";
        queue.post([&]() -> QCoro::Task<> {
            log << "inner";
            co_return;
        });
        co_await pause(20);
        log << "outer:end";
    });
    // Posted before "outer" has started, so it is already in line when "outer" posts "inner",
    // which therefore comes last.
    queue.post([&]() -> QCoro::Task<> {
        log << "second";
        co_return;
    });
    ASSERT_TRUE(waitUntil([&] { return log.size() == 4; }));
    EXPECT_EQ(log, (QStringList{"outer:start", "outer:end", "second", "inner"}));
}

TEST(SerialQueue, AFailingJobDoesNotBlockTheNext)
{
    SerialQueue queue;
    QStringList log;
    queue.post([&]() -> QCoro::Task<> {
        co_await pause(5);
        log << "failing";
        // Thrown after a suspension, so the exception arrives through the awaited task and not
        // from the call that started the job.
        throw std::runtime_error("boom");
    });
    queue.post([&]() -> QCoro::Task<> {
        log << "next";
        co_return;
    });
    ASSERT_TRUE(waitUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (QStringList{"failing", "next"}));
}

TEST(SerialQueue, EnqueueCompletesWhenItsOwnJobHasEnded)
{
    SerialQueue queue;
    QStringList log;
    queue.post([&]() -> QCoro::Task<> {
        co_await pause(30);
        log << "first";
    });
    // The temporary closure lives until the end of this full expression, so its captures stay
    // valid while await() waits.
    await([&]() -> QCoro::Task<> {
        co_await queue.enqueue([&]() -> QCoro::Task<> {
            co_await pause(5);
            log << "mine";
        });
        log << "awaited";
    }());
    EXPECT_EQ(log, (QStringList{"first", "mine", "awaited"}));
}

TEST(SerialQueue, DestroyingTheQueueReleasesWhoeverWaits)
{
    auto queue = std::make_unique<SerialQueue>();
    bool released = false;
    // the closure must outlive its coroutine
    const auto wait = [&]() -> QCoro::Task<> {
        co_await queue->enqueue([]() -> QCoro::Task<> { co_return; });
        released = true;
    };
    // QCoro tasks start at once, so the coroutine has already reached its co_await on the queue
    // when wait() returns.
    auto waiter = wait();
    queue.reset(); // the job never got to run
    EXPECT_TRUE(waitUntil([&] { return released; }));
}
