#include "PoolRun.h"

#include <QException>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int sumOf(const std::vector<int> &values, int extra)
{
    int sum = extra;
    for (const int v : values)
        sum += v;
    return sum;
}

class TaskFailed : public QException
{
public:
    explicit TaskFailed(QString why) : why(std::move(why)) {}
    void raise() const override { throw *this; }
    TaskFailed *clone() const override { return new TaskFailed(*this); }
    QString why;
};

} // namespace

// A task takes its arguments and gives its result as QtConcurrent::run does,
// and what the caller wrote just before, the task's own captures included,
// reaches the pool's threads: under the thread sanitizer, a hand-off it cannot
// see makes this program's exit status 66 (tools/sanitize.sh thread).
TEST(PoolRun, TasksSeeWhatTheCallerWroteAndReturnTheirResults)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    std::vector<QFuture<int>> sums;
    std::vector<QFuture<std::string>> texts;
    std::vector<std::unique_ptr<int>> written;
    for (int i = 0; i < 200; ++i) {
        // written here, read there: never handed over by anything but the pool
        written.push_back(std::make_unique<int>(i));
        const int *value = written.back().get();
        sums.push_back(Platform::runOn(pool, [value] { return *value; }));
        // a plain function with arguments, moved into the task
        sums.push_back(Platform::runOn(pool, sumOf, std::vector<int>(size_t(i % 5), 1), i));
        // captures on the heap, built here and moved into the task
        texts.push_back(Platform::runOn(pool, [text = std::string(size_t(40 + i), 'a'),
                                               more = std::make_shared<std::vector<int>>(size_t(i), 2)] {
            return text + std::to_string(more->size());
        }));
    }
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(sums[size_t(2 * i)].result(), i);
        EXPECT_EQ(sums[size_t(2 * i + 1)].result(), i + i % 5);
        EXPECT_EQ(texts[size_t(i)].result(), std::string(size_t(40 + i), 'a') + std::to_string(i));
    }
    int ran = 0;
    auto done = Platform::runOn(pool, [&ran] { ran = 1; });
    done.waitForFinished();
    pool.waitForDone();
    EXPECT_EQ(ran, 1);
}

// A task's exception reaches whoever waits for it, as Qt's own: a QException
// as itself, anything else wrapped.
TEST(PoolRun, ExceptionsReachTheFuture)
{
    QThreadPool pool;
    auto failing = Platform::runOn(pool, [](int n) -> int { throw TaskFailed(QString::number(n)); }, 7);
    try {
        failing.waitForFinished();
        ADD_FAILURE() << "no exception";
    } catch (const TaskFailed &e) {
        EXPECT_EQ(e.why, QStringLiteral("7"));
    }

    auto other = Platform::runOn(pool, [] { throw std::runtime_error("disk gone"); });
    try {
        other.waitForFinished();
        ADD_FAILURE() << "no exception";
    } catch (const QUnhandledException &e) {
        try {
            std::rethrow_exception(e.exception());
        } catch (const std::runtime_error &inner) {
            EXPECT_STREQ(inner.what(), "disk gone");
        }
    }
    pool.waitForDone();
}

// A task cancelled before a thread takes it never runs, and its future ends
// (the pool is busy with another until then).
TEST(PoolRun, ACancelledTaskDoesNotRun)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore started, release;
    auto busy = Platform::runOn(pool, [&] {
        started.release();
        release.acquire();
    });
    started.acquire();
    bool ran = false;
    auto waiting = Platform::runOn(pool, [&ran] { ran = true; });
    waiting.cancel();
    release.release();
    busy.waitForFinished();
    pool.waitForDone();
    EXPECT_TRUE(waiting.isCanceled());
    EXPECT_TRUE(waiting.isFinished());
    EXPECT_FALSE(ran);
}
