/*
 * Passes decoded audio from a feeding thread to the rendering thread through a ring with one
 * writer and one reader. `feed` decodes into the free part and advances `m_written`; `mixInto`
 * adds what is ready to the output and advances `m_read`. Both counts only grow and are reduced
 * modulo the capacity to find a slot. The mutex covers the feeding side, while the rendering
 * relies on the atomics alone.
 */
#include "Services/Audio/AudioStream.h"

#include "Platform/AudioFile.h"
#include "Services/Audio/AudioFeeder.h"
#include "Services/Audio/AudioNode.h"

#include <algorithm>

namespace {
// decoding in small slices costs more than it saves
constexpr qint64 kFeedAtLeast = 16384;
} // namespace

AudioStream::AudioStream(std::shared_ptr<Platform::AudioFile> file, qint64 frames)
    : m_file(std::move(file))
    , m_left(frames)
    , m_ring(size_t(kCapacity) * AudioNode::kChannels)
{
}

AudioStream::~AudioStream() = default;

std::shared_ptr<AudioStream> AudioStream::open(AudioFeeder &feeder, std::shared_ptr<Platform::AudioFile> file,
                                               qint64 from, qint64 frames)
{
    auto stream = open(std::move(file), from, frames);
    if (stream)
        feeder.add(stream);
    return stream;
}

std::shared_ptr<AudioStream> AudioStream::open(std::shared_ptr<Platform::AudioFile> file, qint64 from, qint64 frames)
{
    if (!file)
        return nullptr;
    std::shared_ptr<AudioStream> stream(new AudioStream(std::move(file), frames));
    // A file that ends before `from` gives a stream already ended and empty, not a null one; the
    // `feed` below then returns at once.
    if (from > 0 && stream->m_file->skip(from) < from) {
        stream->m_error = stream->m_file->error();
        stream->m_ended.store(true, std::memory_order_release);
    }
    // Fills the ring before the stream is handed out, so that the rendering finds frames at its
    // first call.
    stream->feed();
    return stream;
}

void AudioStream::feed()
{
    const std::lock_guard lock(m_feeding);
    if (m_ended.load(std::memory_order_relaxed))
        return;
    const quint64 written = m_written.load(std::memory_order_relaxed);
    // With 400000 frames written and 290000 read, 110000 still wait and 21072 of the 131072 are
    // free, enough to decode.
    qint64 room = kCapacity - qint64(written - m_read.load(std::memory_order_acquire));
    if (room < kFeedAtLeast && m_left != 0)
        return;
    quint64 at = written;
    bool ended = m_left == 0;
    while (room > 0 && !ended) {
        // up to the end of the ring, then from its start
        const qint64 slot = qint64(at % quint64(kCapacity));
        // With 21072 frames free from slot 130000, the first pass asks for 1072 up to the end of
        // the ring and the second for 20000 from slot 0.
        qint64 want = std::min(room, kCapacity - slot);
        if (m_left > 0)
            want = std::min(want, m_left);
        const qint64 got = m_file->read(m_ring.data() + slot * AudioNode::kChannels, want);
        at += quint64(got);
        room -= got;
        if (m_left > 0)
            m_left -= got;
        // A short read ends the stream, whether by the end of the file or by a failure; `error`
        // tells them apart.
        if (got < want || m_left == 0) {
            ended = true;
            if (got < want)
                m_error = m_file->error();
        }
    }
    // Stored after the samples, with release order, so that a reader who sees the new count also
    // sees the frames it covers.
    m_written.store(at, std::memory_order_release);
    if (ended) {
        // The file can go now, because later calls to `feed` return on `m_ended` before reaching
        // it.
        m_file.reset();
        m_ended.store(true, std::memory_order_release);
    }
}

QString AudioStream::error() const
{
    const std::lock_guard lock(m_feeding);
    return m_error;
}

int AudioStream::mixInto(float *out, int frames, float gain)
{
    const quint64 read = m_read.load(std::memory_order_relaxed);
    const quint64 written = m_written.load(std::memory_order_acquire);
    // The rest of `out` is left as it is when fewer frames are ready.
    const int n = int(std::min<quint64>(quint64(frames), written - read));
    for (int i = 0; i < n;) {
        const qint64 slot = qint64((read + quint64(i)) % quint64(kCapacity));
        const int run = int(std::min<qint64>(n - i, kCapacity - slot));
        mixAdd(out + i * AudioNode::kChannels, m_ring.data() + slot * AudioNode::kChannels, run * AudioNode::kChannels,
               gain);
        i += run;
    }
    // Frees the slots only once they are mixed, so the feeder cannot overwrite frames still being
    // read.
    m_read.store(read + quint64(n), std::memory_order_release);
    // Running short at the end of the part is normal and does not count as an underrun.
    if (n < frames && !isFinished())
        m_underruns.fetch_add(1, std::memory_order_relaxed);
    return n;
}

bool AudioStream::isFinished() const
{
    // the end is told after the last frames were written
    return m_ended.load(std::memory_order_acquire)
        && m_read.load(std::memory_order_relaxed) == m_written.load(std::memory_order_acquire);
}
