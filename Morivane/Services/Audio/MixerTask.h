#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace Platform {
class Clock;
}

// A cancellable piece of work of the audio mixer. The coroutine doing the
// work keeps the handle alive, waits through it and ends at its next check
// once it was cancelled; cancelling wakes a wait at once. Main thread only.
class MixerTask : public QObject
{
    Q_OBJECT
public:
    // Deleted later, never from inside one of its own signals.
    static std::shared_ptr<MixerTask> make(Platform::Clock &clock);

    void cancel();
    bool isCancelled() const { return m_cancelled; }

    // Waits `interval` on the clock; false when the task was cancelled.
    QCoro::Task<bool> sleep(std::chrono::milliseconds interval);
    // Waits for `wake()`; false when the task was cancelled.
    QCoro::Task<bool> waitWoken();
    // Wakes the wait under way, if any, once: a timer and a cancel falling
    // in the same turn of the event loop must not resume it twice.
    void wake();

Q_SIGNALS:
    void woken();

private:
    explicit MixerTask(Platform::Clock &clock)
        : m_clock(clock)
    {
    }

    Platform::Clock &m_clock;
    bool m_cancelled = false;
    bool m_waiting = false;
};
