#include "PoolRun.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

int sumOf(const std::vector<int> &values, int extra)
{
    int sum = extra;
    for (const int v : values)
        sum += v;
    return sum;
}

} // namespace

// A task takes its arguments and gives its result as QtConcurrent::run does,
// and what the caller wrote just before reaches the pool's threads: under
// the thread sanitizer, a hand-off it cannot see makes this program's exit
// status 66 (tools/sanitize.sh thread).
TEST(PoolRun, TasksSeeWhatTheCallerWroteAndReturnTheirResults)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    std::vector<QFuture<int>> sums;
    std::vector<std::unique_ptr<int>> written;
    for (int i = 0; i < 200; ++i) {
        // written here, read there: never handed over by anything but the pool
        written.push_back(std::make_unique<int>(i));
        const int *value = written.back().get();
        sums.push_back(Platform::runOn(pool, [value] { return *value; }));
        // a plain function with arguments, moved into the task
        sums.push_back(Platform::runOn(pool, sumOf, std::vector<int>(size_t(i % 5), 1), i));
    }
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(sums[size_t(2 * i)].result(), i);
        EXPECT_EQ(sums[size_t(2 * i + 1)].result(), i + i % 5);
    }
    int ran = 0;
    auto done = Platform::runOn(pool, [&ran] { ran = 1; });
    done.waitForFinished();
    pool.waitForDone();
    EXPECT_EQ(ran, 1);
}
