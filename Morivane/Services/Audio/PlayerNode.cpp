#include "Services/Audio/PlayerNode.h"

#include <algorithm>

PlayerNode::~PlayerNode()
{
    // the graph no longer renders this node: everything left is ours
    while (auto s = m_queued.pop())
        delete *s;
    while (auto s = m_finished.pop())
        delete *s;
}

bool PlayerNode::schedule(std::shared_ptr<const AudioBuffer> buffer, Completion done, bool loop, qint64 from, qint64 frames)
{
    if (!buffer)
        return false;
    from = std::clamp<qint64>(from, 0, buffer->frames());
    const qint64 end = frames < 0 ? buffer->frames() : std::min(buffer->frames(), from + frames);
    return enqueue(new Segment{std::move(buffer), nullptr, std::move(done), from, end, from, loop,
                               m_generation.load(std::memory_order_relaxed), Ending::played});
}

bool PlayerNode::schedule(std::shared_ptr<AudioStream> stream, Completion done)
{
    if (!stream)
        return false;
    return enqueue(new Segment{nullptr, std::move(stream), std::move(done), 0, 0, 0, false,
                               m_generation.load(std::memory_order_relaxed), Ending::played});
}

bool PlayerNode::enqueue(Segment *segment)
{
    // every segment not yet delivered fits in the ring of finished ones, so
    // the rendering never loses a completion
    if (m_outstanding >= kMaxSegments || !m_queued.push(segment)) {
        delete segment;
        return false;
    }
    ++m_outstanding;
    return true;
}

void PlayerNode::play()
{
    if (!m_playing.load(std::memory_order_relaxed)) {
        m_sampleTime.store(0, std::memory_order_relaxed);
        m_playing.store(true, std::memory_order_release);
    }
}

void PlayerNode::pause()
{
    m_playing.store(false, std::memory_order_release);
}

void PlayerNode::stop()
{
    m_playing.store(false, std::memory_order_release);
    // the rendering drops the segments of older generations as it meets them
    m_generation.fetch_add(1, std::memory_order_acq_rel);
}

std::optional<qint64> PlayerNode::sampleTime() const
{
    if (!m_playing.load(std::memory_order_acquire))
        return std::nullopt;
    return m_sampleTime.load(std::memory_order_relaxed);
}

void PlayerNode::deliverCompletions()
{
    while (auto s = m_finished.pop()) {
        std::unique_ptr<Segment> segment(*s);
        --m_outstanding;
        if (segment->done)
            segment->done(segment->ending);
    }
}

void PlayerNode::renderAdd(float *out, int frames)
{
    const quint64 generation = m_generation.load(std::memory_order_acquire);
    // dropped segments go back even while paused, so that stop() completes;
    // only older ones: a segment scheduled right after a stop that came once
    // this pass had begun belongs to a newer generation, and plays
    while (auto s = m_queued.front()) {
        if ((*s)->generation >= generation)
            break;
        (*s)->ending = Ending::stopped;
        m_queued.pop();
        m_finished.push(*s);
    }
    if (!m_playing.load(std::memory_order_acquire))
        return;
    const float gain = m_volume.load(std::memory_order_relaxed);
    int done = 0;
    while (done < frames) {
        auto s = m_queued.front();
        if (!s)
            break;
        Segment &segment = **s;
        if (segment.stream) {
            done += segment.stream->mixInto(out + done * kChannels, frames - done, gain);
            if (done < frames) {
                if (!segment.stream->isFinished())
                    break; // the decoding is behind: silence until it catches up
                m_queued.pop();
                m_finished.push(&segment);
            }
            continue;
        }
        const qint64 left = segment.end - segment.at;
        if (left <= 0) {
            if (segment.loop && segment.end > segment.from) {
                segment.at = segment.from;
                continue;
            }
            m_queued.pop();
            m_finished.push(&segment);
            continue;
        }
        const int n = int(std::min<qint64>(left, frames - done));
        mixAdd(out + done * kChannels, segment.buffer->samples.data() + segment.at * kChannels, n * kChannels, gain);
        segment.at += n;
        done += n;
    }
    m_sampleTime.fetch_add(frames, std::memory_order_relaxed);
}
