#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>

// Tells whether the main thread kept turning its event loop: a precise timer
// ticks every `interval` and the longest time between two ticks (or since the
// last one) is kept. A call that waits on another process on the main thread
// shows as a gap as long as the wait.
class MainThreadWatch
{
public:
    explicit MainThreadWatch(std::chrono::milliseconds interval = std::chrono::milliseconds(10))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
            ++m_ticks;
        });
        m_sinceTick.start();
        m_watched.start();
        m_timer.start();
    }

    std::chrono::milliseconds longestGap() const
    {
        return std::chrono::milliseconds(std::max(m_longest, m_sinceTick.elapsed()));
    }
    std::chrono::milliseconds watched() const { return std::chrono::milliseconds(m_watched.elapsed()); }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_watched;
    qint64 m_longest = 0;
    int m_ticks = 0;
};
