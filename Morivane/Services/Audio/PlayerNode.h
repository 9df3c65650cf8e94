#pragma once

#include "Services/Audio/AudioBuffer.h"
#include "Services/Audio/AudioNode.h"
#include "Services/Audio/AudioStream.h"
#include "Services/Audio/SpscRing.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Plays a queue of scheduled sound segments one after the other, at its own
// volume. A looped segment repeats without a gap until the player stops. The
// sample time counts output frames since the player last started, and there
// is none while it does not play. Scheduling and the transport run on the
// main thread; the completions of finished segments are handed back to it by
// `deliverCompletions`, the graph's owner calling it.
class PlayerNode : public AudioNode
{
public:
    enum class Ending { played, stopped };
    using Completion = std::function<void(Ending)>;
    // segments scheduled and not yet delivered, at the most
    static constexpr int kMaxSegments = 256;

    PlayerNode() = default;
    ~PlayerNode() override;

    // The part of `buffer` from `from` (frames), `frames` long (to its end
    // when negative). False when the queue is full: `kMaxSegments` are
    // scheduled and not yet delivered.
    bool schedule(std::shared_ptr<const AudioBuffer> buffer, Completion done = {}, bool loop = false, qint64 from = 0,
                  qint64 frames = -1);
    // A streamed part of a file (where it starts and ends is the stream's).
    // While its decoding is behind, the player is silent. False when the
    // queue is full.
    bool schedule(std::shared_ptr<AudioStream> stream, Completion done = {});
    void play();
    void pause();
    // Drops every scheduled segment; their completions say `stopped`.
    void stop();
    bool isPlaying() const { return m_playing.load(std::memory_order_relaxed); }

    void setVolume(float volume) { m_volume.store(volume, std::memory_order_relaxed); }
    float volume() const { return m_volume.load(std::memory_order_relaxed); }
    std::optional<qint64> sampleTime() const;

    // Main thread: runs the completions of the segments the rendering has finished.
    void deliverCompletions();

    void renderAdd(float *out, int frames) override;

private:
    struct Segment
    {
        std::shared_ptr<const AudioBuffer> buffer;
        std::shared_ptr<AudioStream> stream;
        Completion done;
        qint64 from = 0;
        qint64 end = 0;
        qint64 at = 0; // rendering thread only
        bool loop = false;
        quint64 generation = 0;
        Ending ending = Ending::played;
    };

    bool enqueue(Segment *segment);

    SpscRing<Segment *, kMaxSegments> m_queued;   // main → rendering
    SpscRing<Segment *, kMaxSegments> m_finished; // rendering → main
    std::atomic<bool> m_playing{false};
    std::atomic<float> m_volume{1.0f};
    std::atomic<qint64> m_sampleTime{0};
    std::atomic<quint64> m_generation{0};
    int m_outstanding = 0; // main thread: segments scheduled and not delivered
};
