#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// Runs a coroutine to its end while the event loop turns.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

// Turns the event loop until `predicate` holds or `timeout` passes.
template<typename Predicate>
bool waitUntil(Predicate predicate, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return QTest::qWaitFor(predicate, int(timeout.count()));
}

// Turns the event loop for a while.
inline void spin(std::chrono::milliseconds duration = std::chrono::milliseconds(50))
{
    QTest::qWait(int(duration.count()));
}
