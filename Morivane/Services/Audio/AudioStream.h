#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {
class AudioFile;
}
class AudioFeeder;

// A long sound played as it is decoded: the feeder decodes ahead into a ring
// of about three seconds that the rendering reads, so that a track is never
// decoded whole and the rendering never decodes. One player reads it.
class AudioStream
{
public:
    static constexpr qint64 kCapacity = qint64(1) << 17; // frames

    // The part of `file` from frame `from`, `frames` long (to its end when
    // negative), its first seconds decoded, fed by `feeder` from then on.
    // Decodes up to `from` first: call it on a worker thread.
    static std::shared_ptr<AudioStream> open(AudioFeeder &feeder, std::shared_ptr<Platform::AudioFile> file,
                                             qint64 from = 0, qint64 frames = -1);
    // The same, not yet fed: the caller hands it to a feeder (on a worker
    // thread, the feeder may be gone by the time the stream is ready).
    static std::shared_ptr<AudioStream> open(std::shared_ptr<Platform::AudioFile> file, qint64 from = 0,
                                             qint64 frames = -1);
    ~AudioStream();
    AudioStream(const AudioStream &) = delete;
    AudioStream &operator=(const AudioStream &) = delete;

    // Feeder: decodes into the free part of the ring, when enough is free.
    void feed();
    // Why the decoding stopped before the end, if it did.
    QString error() const;

    // Rendering thread: adds up to `frames` decoded frames × `gain` into
    // `out`; fewer when the decoding is behind or at the end.
    int mixInto(float *out, int frames, float gain);
    // Rendering thread: every frame of the part was read.
    bool isFinished() const;
    // How often the rendering found the decoding behind.
    int underruns() const { return m_underruns.load(std::memory_order_relaxed); }

private:
    AudioStream(std::shared_ptr<Platform::AudioFile> file, qint64 frames);

    mutable std::mutex m_feeding; // the feeding side only, never the rendering
    std::shared_ptr<Platform::AudioFile> m_file;
    qint64 m_left; // frames still to decode, negative for all
    QString m_error;

    std::vector<float> m_ring;
    std::atomic<quint64> m_written{0}; // frames
    std::atomic<quint64> m_read{0};
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_underruns{0};
};
