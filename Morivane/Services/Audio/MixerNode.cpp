/*
 * Keeps its inputs in a fixed array of atomic slots, so the graph can change without a lock while
 * `renderAdd` walks it. Each pass sums the inputs into `m_mix`, then adds that sum, scaled by the
 * volume, to the output.
 */
#include "Services/Audio/MixerNode.h"

#include <algorithm>

MixerNode::MixerNode()
    : m_mix(size_t(kMaxFrames) * kChannels)
{
}

bool MixerNode::connect(AudioNode *input)
{
    // Connecting twice succeeds without taking a second slot, which would make the input sound
    // twice.
    if (!input || isConnected(input))
        return input != nullptr;
    for (auto &slot : m_inputs) {
        // A failed exchange overwrites `empty` with the slot's content, hence a new null for each
        // slot.
        AudioNode *empty = nullptr;
        if (slot.compare_exchange_strong(empty, input, std::memory_order_acq_rel))
            return true;
    }
    // All slots are taken.
    return false;
}

void MixerNode::disconnect(AudioNode *input)
{
    for (auto &slot : m_inputs) {
        AudioNode *expected = input;
        slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }
}

bool MixerNode::isConnected(const AudioNode *input) const
{
    return std::any_of(m_inputs.begin(), m_inputs.end(),
                       [input](const auto &slot) { return slot.load(std::memory_order_acquire) == input; });
}

void MixerNode::renderAdd(float *out, int frames)
{
    frames = std::min(frames, kMaxFrames);
    std::fill_n(m_mix.begin(), frames * kChannels, 0.0f);
    for (auto &slot : m_inputs) {
        if (AudioNode *input = slot.load(std::memory_order_acquire))
            input->renderAdd(m_mix.data(), frames);
    }
    const float gain = m_volume.load(std::memory_order_relaxed);
    mixAdd(out, m_mix.data(), frames * kChannels, gain);
}
