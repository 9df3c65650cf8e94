#pragma once

#include "Services/Audio/MixerNode.h"
#include "Services/Audio/PlayerNode.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The sound graph: players and mixers feeding the main mixer, at 44100 Hz in
// float stereo. It renders either for an output device (`renderInto`, on the
// device's thread) or offline (`render`, on the caller's thread). Building
// and changing the graph runs on the main thread.
class AudioEngine
{
public:
    AudioEngine() = default;
    ~AudioEngine();

    MixerNode &mainMixer() { return m_main; }

    // Running: the graph is rendered, for the device or offline. Without
    // offline rendering a start needs an output device; none is built in
    // here, so such a start fails and says why.
    bool isRunning() const { return m_running; }
    std::optional<QString> start();
    void stop();
    // The graph renders offline only, through `render`.
    void enableManualRendering() { m_manualRendering = true; }
    void disableManualRendering() { m_manualRendering = false; }
    bool isManualRendering() const { return m_manualRendering; }
    // Told when the output stopped the engine on its own (a device change).
    std::function<void()> onConfigurationChange;

    // A new player or mixer owned by the engine, connected to `into`.
    PlayerNode *addPlayer(MixerNode &into);
    MixerNode *addMixer(MixerNode &into);
    // Disconnects the player from every mixer and frees it once no render
    // pass can still read it; its completions are dropped.
    void removePlayer(PlayerNode *player);

    // Rendering thread: overwrites `out` with the next `frames` frames.
    void renderInto(float *out, int frames);
    // Offline: the next `frames` frames, then the completions they caused.
    std::vector<float> render(qint64 frames);

    // Main thread: the completions of every player, and frees retired nodes.
    void deliverCompletions();

private:
    void collectRetired();

    MixerNode m_main;
    bool m_running = false;
    bool m_manualRendering = false;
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
