/*
 * Keeps jobs in a deque and lets one `drain` coroutine await them in turn. `append` puts a job in
 * line and, unless a drain is running or already scheduled, posts one to the event loop; each job
 * carries a promise that is finished when the job ends, which is what `enqueue` awaits.
 */
#include "Foundation/SerialQueue.h"

#include "Foundation/Log.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <exception>

SerialQueue::SerialQueue(QObject *parent)
    : QObject(parent)
{
}

SerialQueue::~SerialQueue()
{
    // Whoever waits for a job that will never run is released.
    for (auto &pending : m_jobs)
        pending.done->finish();
}

std::shared_ptr<QPromise<void>> SerialQueue::append(Job job)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_jobs.push_back({std::move(job), done});
    if (!m_draining && !m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, [this] {
            m_scheduled = false;
            if (!m_draining)
                drain();
        }, Qt::QueuedConnection);
    }
    return done;
}

void SerialQueue::post(Job job)
{
    append(std::move(job));
}

QCoro::Task<> SerialQueue::enqueue(Job job)
{
    auto future = append(std::move(job))->future();
    co_await future;
}

QCoro::Task<> SerialQueue::drain()
{
    // A job may outlast the queue. `next` lives in the coroutine's own frame, so its promise can
    // still be finished, but no member may be touched once `self` is null.
    QPointer<SerialQueue> self(this);
    m_draining = true;
    while (!m_jobs.empty()) {
        Pending next = std::move(m_jobs.front());
        m_jobs.pop_front();
        try {
            co_await next.job();
        } catch (const std::exception &e) {
            qCWarning(lcApp, "tâche en série échouée : %s", e.what());
        } catch (...) {
            qCWarning(lcApp, "tâche en série échouée");
        }
        // Reached after a failure too: whoever waits is released, and the exception goes only to
        // the log.
        next.done->finish();
        if (!self)
            co_return;
    }
    // Cleared before the signal, so that a slot called directly finds the queue no longer
    // draining.
    m_draining = false;
    Q_EMIT idle();
}
