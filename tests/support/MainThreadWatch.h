#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>

// Tells whether the main thread kept turning its event loop: a precise timer
// ticks every `interval` and the longest time between two ticks (or since the
// last one) is kept. A call that waits on another process on the main thread
// shows as a gap as long as the wait.
//
// Time the thread spent ready to run but waiting for a processor (a loaded
// machine running the whole test suite) is not counted: the kernel tells it
// per thread in /proc/thread-self/schedstat. A thread that sleeps in a call
// or keeps working is counted in full.
class MainThreadWatch
{
public:
    // The longest gap a main thread that keeps turning may show. Under a
    // heavily loaded machine (a load of 40 on 8 cores) a turning loop still
    // shows gaps near 100 ms that the kernel does not count as waiting for a
    // processor (page faults, memory reclaim); the slow services of the tests
    // make a blocking call last 300 ms or more, which stays above it.
    static constexpr std::chrono::milliseconds kHeldUp{250};

    explicit MainThreadWatch(std::chrono::milliseconds interval = std::chrono::milliseconds(10))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, sinceTick());
            m_sinceTick.restart();
            m_queuedAtTick = queuedNs();
            ++m_ticks;
        });
        m_sinceTick.start();
        m_queuedAtTick = queuedNs();
        m_watched.start();
        m_timer.start();
    }

    // Read on the main thread.
    std::chrono::milliseconds longestGap() const { return std::chrono::milliseconds(std::max(m_longest, sinceTick())); }
    std::chrono::milliseconds watched() const { return std::chrono::milliseconds(m_watched.elapsed()); }
    int ticks() const { return m_ticks; }

private:
    // Nanoseconds this thread has waited for a processor so far; 0 where the kernel does not tell.
    static qint64 queuedNs()
    {
        QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stats.open(QIODevice::ReadOnly))
            return 0;
        const auto fields = stats.readAll().split(' ');
        return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
    }

    qint64 sinceTick() const
    {
        const auto queuedMs = (queuedNs() - m_queuedAtTick) / 1'000'000;
        return std::max<qint64>(0, m_sinceTick.elapsed() - queuedMs);
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_watched;
    qint64 m_queuedAtTick = 0;
    qint64 m_longest = 0;
    int m_ticks = 0;
};
