#pragma once

#include "Services/Audio/AudioNode.h"

#include <array>
#include <atomic>
#include <vector>

// Sums its inputs and scales the sum by its output volume. Inputs are
// connected and disconnected on the main thread while the graph renders; a
// disconnected node may still be read by the render pass under way, so its
// owner keeps it until that pass ends (`AudioEngine` does).
class MixerNode : public AudioNode
{
public:
    static constexpr int kMaxInputs = 64;

    MixerNode();

    bool connect(AudioNode *input);
    void disconnect(AudioNode *input);
    bool isConnected(const AudioNode *input) const;

    void setOutputVolume(float volume) { m_volume.store(volume, std::memory_order_relaxed); }
    float outputVolume() const { return m_volume.load(std::memory_order_relaxed); }

    void renderAdd(float *out, int frames) override;

private:
    std::array<std::atomic<AudioNode *>, kMaxInputs> m_inputs{};
    std::atomic<float> m_volume{1.0f};
    std::vector<float> m_mix; // rendering thread only, sized once
};
