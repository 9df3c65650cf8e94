#pragma once

#include "Clock.h"
#include "VideoLooper.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QVideoFrame>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Platform {

// Loops a video file seamlessly: a decode thread keeps a few frames ready
// ahead of time; at the end of the file it drains the decoder, flushes it,
// seeks back to the start and goes on with timestamps shifted by the loop's
// length, so the loop point is one more frame period. The main thread shows
// each frame at its time on a precise timer and hands it to every sink.
// Players that reach a loop point through their own end-of-file handling
// hold the last frame for a tenth of a second; this does not.
class FfmpegVideoLooper : public VideoLooper
{
    Q_OBJECT
public:
    FfmpegVideoLooper(QString path, Clock &clock, QObject *parent = nullptr);
    ~FfmpegVideoLooper() override;

    QString path() const override { return m_path; }
    Status status() const override { return m_status; }
    bool isPlaying() const override { return m_playing; }
    void setPlaying(bool playing) override;
    void addSink(QVideoSink *sink) override;
    void removeSink(QVideoSink *sink) override;
    void setSinkSize(QVideoSink *sink, const QSize &pixels) override;
    void restart() override;

    // Frames decoded ahead of the one on screen, at most.
    static constexpr int kAhead = 6;
    // The decoder's threads: each frame thread keeps its own pictures, and
    // four keep a 4K loop in real time on a loaded machine at about 110 MB
    // less than one per core.
    static constexpr int kDecodeThreads = 4;

    struct Frame
    {
        QVideoFrame frame;
        qint64 timeUs = 0; // on the looper's endless timeline
    };

    // What the decode thread and the main thread share.
    struct Queue
    {
        std::mutex mutex;
        std::condition_variable space;
        std::deque<Frame> frames;
        QSize wanted; // what the frames must fill; none: as decoded
        bool stop = false;
    };

private:
    void startDecoder();
    void stopDecoder();
    void setStatus(Status status);
    void present();
    void scheduleNext(qint64 inUs);
    void updateWanted();

    QString m_path;
    Status m_status = Status::Loading;
    bool m_playing = false;
    struct Sink
    {
        QPointer<QVideoSink> sink;
        QSize pixels;
    };
    QList<Sink>::iterator findSink(QVideoSink *sink);

    QList<Sink> m_sinks;
    std::shared_ptr<Queue> m_queue;
    std::thread m_thread;
    ClockTimer *m_timer;
    QElapsedTimer m_elapsed;
    // the timeline position shown at `m_anchorNs` of `m_elapsed`; none
    // until the first frame after a start or a pause
    std::optional<qint64> m_anchorUs;
    qint64 m_anchorNs = 0;
};

} // namespace Platform
