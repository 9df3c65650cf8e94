#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class QVideoSink;

namespace Platform {

// A muted player that loops one video file without end and hands each frame
// to every sink attached to it: one decoder however many windows show the
// file. It starts paused; `setPlaying` runs it. A file that cannot be read,
// or that does not start on a key frame, makes it `Failed`; `restart`
// rebuilds it from the file.
class VideoLooper : public QObject
{
    Q_OBJECT
public:
    enum class Status { Loading, Ready, Failed };
    Q_ENUM(Status)

    using QObject::QObject;
    ~VideoLooper() override = default;

    virtual QString path() const = 0;
    virtual Status status() const = 0;

    virtual bool isPlaying() const = 0;
    virtual void setPlaying(bool playing) = 0;

    virtual void addSink(QVideoSink *sink) = 0;
    virtual void removeSink(QVideoSink *sink) = 0;
    // The device pixels `sink` shows its frames in. Frames are then made
    // once, just large enough to fill the largest of these sizes; a sink
    // that gives none takes the frames as they come.
    virtual void setSinkSize(QVideoSink *sink, const QSize &pixels) = 0;

    virtual void restart() = 0;

Q_SIGNALS:
    void statusChanged(Platform::VideoLooper::Status status);
};

// Makes the looper of a file.
class VideoLoopers
{
public:
    virtual ~VideoLoopers() = default;
    virtual std::unique_ptr<VideoLooper> create(const QString &path) = 0;
};

} // namespace Platform
