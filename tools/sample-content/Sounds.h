#pragma once

#include <QByteArray>

// Synthesises the sample sounds and music as 16-bit stereo PCM at 44.1 kHz.
// Everything is computed from fixed seeds with plain arithmetic, so a sound
// always gives the same samples. Loops end where they begin: their tail is
// cross-faded into their head.
namespace Sounds {

inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;

struct Pcm
{
    QByteArray s16le; // interleaved left/right, little-endian
    qint64 frames = 0;
    double seconds() const { return double(frames) / kRate; }
};

Pcm rain(double seconds);
Pcm wind(double seconds);
Pcm waves(double seconds);
Pcm fire(double seconds);
Pcm cityNight(double seconds);
// one bird call, played now and then by the sound layer
Pcm birds(double seconds);
Pcm lofiTrack(double seconds);
Pcm ambientTrack(double seconds);

} // namespace Sounds
