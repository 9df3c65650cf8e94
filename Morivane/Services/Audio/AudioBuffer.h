#pragma once

#include <QtGlobal>

#include <vector>

// Decoded sound: interleaved stereo float at 44100 Hz. Shared read-only
// between the main thread and the rendering thread once scheduled.
struct AudioBuffer
{
    std::vector<float> samples;
    qint64 frames() const { return qint64(samples.size() / 2); }
};
