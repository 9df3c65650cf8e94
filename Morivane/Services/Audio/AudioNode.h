#pragma once

#include <cstring>

// A node of the sound graph. `renderAdd` runs on the rendering thread (or the
// caller's, when rendering offline): it adds the node's next `frames` frames
// of interleaved stereo float into `out`, and never decodes, allocates,
// locks or waits.
class AudioNode
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kRate = 44100;
    // the most frames asked of a node in one call
    static constexpr int kMaxFrames = 4096;

    virtual ~AudioNode() = default;
    virtual void renderAdd(float *out, int frames) = 0;
};

// out[i] += in[i] × gain for `count` floats, four at a time: the mixing
// loops are most of the rendering, and the compiler does not vectorise them
// at our optimisation level.
inline void mixAdd(float *out, const float *in, int count, float gain)
{
    using Four = float __attribute__((vector_size(16)));
    const Four g = {gain, gain, gain, gain};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Four a, b;
        std::memcpy(&a, out + i, sizeof a);
        std::memcpy(&b, in + i, sizeof b);
        a += b * g;
        std::memcpy(out + i, &a, sizeof a);
    }
    for (; i < count; ++i)
        out[i] += in[i] * gain;
}
