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
#include <utility>
#include <vector>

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

    // Frames decoded ahead of the one on screen, at most; past the first two,
    // only while they hold less than `kAheadBytes` (a frame for a 4K display
    // is 33 MB).
    static constexpr int kAhead = 6;
    static constexpr qint64 kAheadBytes = 48 * 1024 * 1024;
    // The decoder's threads: four keep a 4K loop in real time on a loaded
    // machine.
    static constexpr int kDecodeThreads = 4;

    // How the decoder shares a loop's work among its threads. Frame threads
    // each decode a picture of their own and keep their own pictures and
    // tables: about 110 MB more than slice threads for a 4K loop, for some
    // 15 % less CPU. Slice threads share the rows of one picture, which an
    // HEVC stream allows when it codes its rows as wavefronts (as most
    // encoders do); without them, slice threads would decode on one thread
    // only.
    enum class Threading { Frames, Slices };
    // What a file is decoded with; frames when it cannot be read.
    static Threading threading(const QString &path);
    // Whether every picture parameter set among an HEVC stream's headers
    // (`hvcC` or Annex B) codes its rows as wavefronts.
    static bool hasWavefronts(const QByteArray &hevcHeaders);

    // A decoded picture, made once for each size the sinks show it at.
    struct Frame
    {
        std::vector<std::pair<QSize, QVideoFrame>> made;
        qint64 timeUs = 0; // on the looper's endless timeline
        qint64 bytes = 0;  // of the frames made
    };

    // What the decode thread and the main thread share.
    struct Queue
    {
        std::mutex mutex;
        std::condition_variable space;
        std::deque<Frame> frames;
        qint64 bytes = 0; // of the frames queued

        bool hasRoom() const
        {
            return frames.size() < 2 || (int(frames.size()) < kAhead && bytes < kAheadBytes);
        }
        QList<QSize> wanted; // the sizes frames are made at; none: as decoded
        bool stop = false;
    };

private:
    void startDecoder();
    void stopDecoder();
    void setStatus(Status status);
    void present();
    void scheduleNext(qint64 inUs);
    void updateWanted();
    static const QVideoFrame &madeFor(const Frame &frame, const QSize &pixels);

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
