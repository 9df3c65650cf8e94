#pragma once

#include "VideoLooper.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace Platform::Testing {

// A looper that decodes nothing: the test reads whether it plays and which
// sinks it feeds, and makes it fail.
class TestVideoLooper : public VideoLooper
{
    Q_OBJECT
public:
    explicit TestVideoLooper(QString path, QObject *parent = nullptr)
        : VideoLooper(parent)
        , m_path(std::move(path))
    {
    }

    QString path() const override { return m_path; }
    Status status() const override { return m_status; }
    bool isPlaying() const override { return m_playing; }
    void setPlaying(bool playing) override { m_playing = playing; }
    void addSink(QVideoSink *sink) override { m_sinks.append(sink); }
    void removeSink(QVideoSink *sink) override { m_sinks.removeAll(sink); }
    void setSinkSize(QVideoSink *, const QSize &) override {}
    void restart() override
    {
        ++restarts;
        setStatus(Status::Loading);
        setStatus(failEveryTime ? Status::Failed : Status::Ready);
    }

    void setStatus(Status status)
    {
        if (m_status == status)
            return;
        m_status = status;
        Q_EMIT statusChanged(status);
    }

    int sinkCount() const { return int(m_sinks.size()); }

    int restarts = 0;
    bool failEveryTime = false;

private:
    QString m_path;
    Status m_status = Status::Ready;
    bool m_playing = false;
    QList<QVideoSink *> m_sinks;
};

// Hands out `TestVideoLooper`s and keeps track of the living ones.
class TestVideoLoopers : public VideoLoopers
{
public:
    std::unique_ptr<VideoLooper> create(const QString &path) override
    {
        auto looper = std::make_unique<TestVideoLooper>(path);
        if (failingPaths.contains(path)) {
            looper->failEveryTime = true;
            looper->setStatus(VideoLooper::Status::Failed);
        } else if (loadingPaths.contains(path)) {
            looper->setStatus(VideoLooper::Status::Loading);
        }
        created.append(path);
        m_living.append(looper.get());
        return looper;
    }

    // The living loopers of a file (a destroyed one drops out).
    QList<TestVideoLooper *> living(const QString &path) const
    {
        QList<TestVideoLooper *> found;
        for (const auto &looper : m_living) {
            if (looper && looper->path() == path)
                found.append(looper.data());
        }
        return found;
    }

    int livingCount() const
    {
        int n = 0;
        for (const auto &looper : m_living)
            n += looper ? 1 : 0;
        return n;
    }

    QStringList created;
    QStringList failingPaths;
    QStringList loadingPaths; // made loading; the test makes them ready

private:
    QList<QPointer<TestVideoLooper>> m_living;
};

} // namespace Platform::Testing
