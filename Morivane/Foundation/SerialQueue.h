#pragma once

#include <QObject>
#include <QPromise>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <memory>

// Runs coroutine jobs one after another on the thread that owns it: a job
// starts only after the previous one has ended, whatever its outcome. Nothing
// is merged, skipped or cancelled, and a job never runs inside the call that
// enqueued it.
class SerialQueue : public QObject
{
    Q_OBJECT
public:
    using Job = std::function<QCoro::Task<>()>;

    explicit SerialQueue(QObject *parent = nullptr);
    ~SerialQueue() override;

    // Appends a job; the task completes when that job has ended.
    QCoro::Task<> enqueue(Job job);
    // Appends a job without waiting for it.
    void post(Job job);

    bool isBusy() const { return m_draining || !m_jobs.empty(); }

Q_SIGNALS:
    // Every queued job has ended.
    void idle();

private:
    struct Pending
    {
        Job job;
        std::shared_ptr<QPromise<void>> done;
    };

    std::shared_ptr<QPromise<void>> append(Job job);
    QCoro::Task<> drain();

    std::deque<Pending> m_jobs;
    bool m_draining = false;
    bool m_scheduled = false;
};
