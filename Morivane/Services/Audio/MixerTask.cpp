/*
 * Lets a coroutine wait until a timer, `wake` or `cancel` ends the wait, all through the `woken`
 * signal. The awaited result is false once the task is cancelled.
 */
#include "Services/Audio/MixerTask.h"

#include "Platform/Clock.h"

#include <QCoro/QCoroSignal>

std::shared_ptr<MixerTask> MixerTask::make(Platform::Clock &clock)
{
    // `deleteLater` puts off the deletion, so the last pointer may be dropped while `woken` is
    // still being emitted.
    return std::shared_ptr<MixerTask>(new MixerTask(clock), [](MixerTask *task) { task->deleteLater(); });
}

void MixerTask::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    wake();
}

void MixerTask::wake()
{
    // A wake with nobody waiting is not remembered for the next wait.
    if (!std::exchange(m_waiting, false))
        return;
    Q_EMIT woken();
}

QCoro::Task<bool> MixerTask::sleep(std::chrono::milliseconds interval)
{
    if (m_cancelled)
        co_return false;
    const std::unique_ptr<Platform::ClockTimer> timer(
        m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, nullptr));
    connect(timer.get(), &Platform::ClockTimer::timeout, this, &MixerTask::wake);
    timer->start(interval);
    m_waiting = true;
    auto waking = qCoro(this, &MixerTask::woken);
    co_await std::move(waking);
    co_return !m_cancelled;
}

QCoro::Task<bool> MixerTask::waitWoken()
{
    if (m_cancelled)
        co_return false;
    m_waiting = true;
    auto waking = qCoro(this, &MixerTask::woken);
    co_await std::move(waking);
    co_return !m_cancelled;
}
