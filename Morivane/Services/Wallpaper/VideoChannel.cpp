/*
 * Owns the looper of one file and retries it after failures. onStatus starts the recovery timer,
 * whose timeout restarts the looper and tells the owner through m_onRecovered; a Ready status
 * resets the failure count.
 */
#include "VideoChannel.h"

VideoChannel::VideoChannel(QUrl url, Platform::VideoLoopers &loopers, Platform::Clock &clock,
                           std::function<void()> onRecovered, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_looper(loopers.create(m_url.toLocalFile()))
    , m_recovery(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
    , m_onRecovered(std::move(onRecovered))
{
    connect(m_looper.get(), &Platform::VideoLooper::statusChanged, this, &VideoChannel::onStatus, Qt::QueuedConnection);
    connect(m_recovery, &Platform::ClockTimer::timeout, this, [this] {
        m_looper->restart();
        if (m_onRecovered)
            m_onRecovered();
    });
    // A failure during creation was signalled before the connection existed, so it is replayed
    // through the event loop.
    if (m_looper->status() == Platform::VideoLooper::Status::Failed)
        QMetaObject::invokeMethod(this, [this] { onStatus(m_looper->status()); }, Qt::QueuedConnection);
}

VideoChannel::~VideoChannel()
{
    m_looper->setPlaying(false);
}

bool VideoChannel::failed() const
{
    return m_looper->status() == Platform::VideoLooper::Status::Failed;
}

bool VideoChannel::isPlaying() const
{
    return m_looper->isPlaying();
}

void VideoChannel::setPlaying(bool playing)
{
    m_looper->setPlaying(playing);
}

void VideoChannel::rebuild()
{
    // Drops a pending retry and the count, so the file gets its full number of tries again.
    m_recovery->stop();
    m_failures = 0;
    m_looper->restart();
}

bool VideoChannel::recovering() const
{
    return m_recovery->isActive();
}

void VideoChannel::onStatus(Platform::VideoLooper::Status status)
{
    if (status == Platform::VideoLooper::Status::Ready) {
        m_failures = 0;
        return;
    }
    // Statuses arrive queued, so a failure counts only if the looper is still in it.
    if (status != Platform::VideoLooper::Status::Failed || m_looper->status() != status)
        return;
    if (m_failures >= kMaxRecoveries)
        return; // given up until a reconciliation asks for the file again
    // The wait doubles with each failure in a row: kFirstRecovery times 1, then 2, then 4, while
    // kMaxRecoveries allows.
    m_recovery->start(kFirstRecovery * (1 << m_failures));
    ++m_failures;
}
