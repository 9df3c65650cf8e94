#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <tuple>
#include <utility>

namespace Platform {

// QtConcurrent::run on `pool`. Qt's pool hands a task to its thread under a
// lock of its own library, which the thread sanitizer cannot see: in a
// sanitized build, an atomic flag set before the hand-off and read first on
// the pool's thread tells it that what the caller wrote before is seen
// there. Elsewhere it is QtConcurrent::run itself.
template <typename Function, typename... Args>
auto runOn(QThreadPool &pool, Function &&function, Args &&...args)
{
#if defined(__SANITIZE_THREAD__)
    auto handedOver = std::make_shared<std::atomic<bool>>(false);
    handedOver->store(true, std::memory_order_release);
    return QtConcurrent::run(&pool, [handedOver, function = std::forward<Function>(function),
                                     arguments = std::make_tuple(std::forward<Args>(args)...)]() mutable {
        (void)handedOver->load(std::memory_order_acquire);
        return std::apply(function, std::move(arguments));
    });
#else
    return QtConcurrent::run(&pool, std::forward<Function>(function), std::forward<Args>(args)...);
#endif
}

} // namespace Platform
