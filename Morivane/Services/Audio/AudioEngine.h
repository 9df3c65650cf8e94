#pragma once

#include "Services/Audio/AudioFeeder.h"
#include "Services/Audio/MixerNode.h"
#include "Services/Audio/PlayerNode.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class AudioOutput;
class Clock;
class ClockTimer;
} // namespace Platform

// The sound graph: players and mixers feeding the main mixer, at 44100 Hz in
// float stereo. It renders either for an output device (`renderInto`, on the
// device's thread) or offline (`render`, on the caller's thread). Building
// and changing the graph, starting and stopping run on the main thread.
class AudioEngine
{
public:
    // An engine that only renders offline.
    AudioEngine();
    // An engine that plays through `output` once started (offline only when
    // `output` is null); the clock paces the hand-over of completions.
    AudioEngine(Platform::AudioOutput *output, Platform::Clock &clock);
    ~AudioEngine();
    AudioEngine(const AudioEngine &) = delete;
    AudioEngine &operator=(const AudioEngine &) = delete;

    bool isRunning() const { return m_running; }
    // Running, and what it renders is heard: the device took the stream (or
    // the engine renders offline).
    bool isHeard() const { return m_running && (m_manual || m_outputStarted); }
    // Starts playing through the output, or, with manual rendering, lets
    // `render` drive the graph. None on success, else why it cannot start.
    std::optional<QString> start();
    void stop();
    // From now on the engine renders only offline; a running output stops.
    void enableManualRendering();
    // Back to playing through the output at the next start.
    void disableManualRendering();
    bool isManualRendering() const { return m_manual; }
    // Called after the engine stopped because the output device changed or
    // went away, or the stream broke.
    std::function<void()> onConfigurationChange;

    MixerNode &mainMixer() { return m_main; }
    // Where streams opened for this engine's players are fed from.
    AudioFeeder &feeder() { return m_feeder; }

    // A new player or mixer owned by the engine, connected to `into`.
    PlayerNode *addPlayer(MixerNode &into);
    MixerNode *addMixer(MixerNode &into);
    // Disconnects the player from every mixer and frees it once no render
    // pass can still read it; its completions are dropped.
    void removePlayer(PlayerNode *player);

    // Rendering thread: overwrites `out` with the next `frames` frames.
    void renderInto(float *out, int frames);
    // Offline: the next `frames` frames, then the completions they caused;
    // streams are fed on the caller's thread. Not while a device plays.
    std::vector<float> render(qint64 frames);

    // Main thread: the completions of every player, and frees retired nodes.
    void deliverCompletions();

private:
    void collectRetired();
    void halt();
    void outputStopped(std::optional<QString> failure);

    Platform::AudioOutput *m_output = nullptr;
    Platform::ClockTimer *m_pump = nullptr;
    QObject m_context; // receives the output's reports, owns the pump
    bool m_running = false;
    bool m_manual = false;
    // why the output stopped by itself, told by the next start
    std::optional<QString> m_failure;
    bool m_outputStarted = false;

    AudioFeeder m_feeder;
    MixerNode m_main;
    std::vector<std::unique_ptr<MixerNode>> m_mixers;
    std::vector<std::unique_ptr<PlayerNode>> m_players;
    struct Retired
    {
        std::unique_ptr<PlayerNode> node;
        quint64 pass;
    };
    std::vector<Retired> m_retired;
    // odd while a render pass runs
    std::atomic<quint64> m_passes{0};
};
