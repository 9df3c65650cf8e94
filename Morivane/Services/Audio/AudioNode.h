#pragma once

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
