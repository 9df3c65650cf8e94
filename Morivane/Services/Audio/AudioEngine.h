#pragma once

#include "Services/Audio/MixerNode.h"
#include "Services/Audio/PlayerNode.h"

#include <atomic>
#include <memory>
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
