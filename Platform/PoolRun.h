#pragma once

#include "HandOff.h"

#include <QException>
#include <QFuture>
#include <QFutureInterface>
#include <QRunnable>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>


namespace Platform {

namespace PoolRunDetail {

template <typename Result, typename Call>
class Task final : public QRunnable
{
public:
    explicit Task(Call &&call) : m_call(std::move(call)) {}

    QFuture<Result> start(QThreadPool &pool)
    {
        m_promise.setThreadPool(&pool);
        m_promise.setRunnable(this);
        m_promise.reportStarted();
        QFuture<Result> future = m_promise.future();
        handOver(this);
        pool.start(this);
        return future;
    }

    void run() override
    {
        takeOver(this);
        if (m_promise.isCanceled()) {
            m_promise.reportFinished();
            return;
        }
        try {
            // As QtConcurrent::run: the function gets its stored arguments as
            // lvalues, and they are gone before its result is reported.
            const auto call = [](Call stored) -> Result {
                return std::apply([](auto &function, auto &...arguments) -> Result {
                    return std::invoke(function, arguments...);
                }, stored);
            };
            if constexpr (std::is_void_v<Result>) {
                call(std::move(*m_call));
                m_call.reset();
            } else {
                Result result = call(std::move(*m_call));
                m_call.reset();
                m_promise.reportAndMoveResult(std::move(result));
            }
        } catch (QException &e) {
            m_promise.reportException(e);
        } catch (...) {
            m_promise.reportException(QUnhandledException(std::current_exception()));
        }
        m_promise.reportFinished();
    }

private:
    std::optional<Call> m_call;
    QFutureInterface<Result> m_promise;
};

} // namespace PoolRunDetail

// QtConcurrent::run on `pool`: `function` is called there with copies of
// `args`, and its result or exception reaches the future. Unlike Qt's own
// task, this one tells the thread sanitizer of its hand-off to the pool's
// thread before anything of it is read there (HandOff.h), so a race it
// reports inside a task is a real one. (A lock of ours taken on both sides
// would not do: the sanitizer misses the locks of a thread that has started
// a program with QProcess.)
template <typename Function, typename... Args>
auto runOn(QThreadPool &pool, Function &&function, Args &&...args)
{
    using Call = std::tuple<std::decay_t<Function>, std::decay_t<Args>...>;
    using Result = std::invoke_result_t<std::decay_t<Function> &, std::decay_t<Args> &...>;
    auto *task = new PoolRunDetail::Task<Result, Call>(
        Call(std::forward<Function>(function), std::forward<Args>(args)...));
    return task->start(pool);
}

} // namespace Platform
