/*
 * Computes each sound by pulling stereo frames one at a time from a closure and packing them into
 * PCM bytes. Each public function seeds its own random source, builds a generator that owns copies
 * of its filters, envelopes and phases, and hands it to loop for repeating backgrounds or to once
 * for the birds and the two music tracks. Those two call the generator strictly in frame order,
 * because it carries state from one call to the next, and then pass the frames to encode. No state
 * is shared between sounds.
 */
#include "Sounds.h"

#include "Deterministic.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Sounds {

namespace {

using Det::clamp;
using Det::sinTurns;

struct Frame
{
    double left = 0;
    double right = 0;
};

// A generator gives the next stereo frame each time it is called.
using Generator = std::function<Frame()>;

// Rounds to the nearest frame for lengths of zero or more: 0.75 s gives 33075. The generators take
// their period from here too, so it matches the frame count that loop keeps.
qint64 framesFor(double seconds)
{
    return static_cast<qint64>(seconds * kRate + 0.5);
}

// Clamps first so that a loud mix cannot overflow 16 bits, then rounds halves away from zero on
// both sides. The scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767, so -32768 never
// occurs.
std::int16_t toSample(double v)
{
    const double x = clamp(v, -1.0, 1.0) * 32767.0;
    return static_cast<std::int16_t>(x >= 0 ? static_cast<int>(x + 0.5) : -static_cast<int>(-x + 0.5));
}

Pcm encode(const std::vector<Frame> &frames)
{
    Pcm pcm;
    pcm.frames = qint64(frames.size());
    pcm.s16le.resize(qsizetype(frames.size() * kChannels * 2));
    auto *out = reinterpret_cast<unsigned char *>(pcm.s16le.data());
    for (const auto &f : frames) {
        for (const double v : {f.left, f.right}) {
            // The unsigned type keeps the bit pattern and makes the shift bring in zeros: -2
            // becomes 0xFFFE, stored as FE then FF whatever the byte order of the host.
            const auto s = static_cast<std::uint16_t>(toSample(v));
            *out++ = static_cast<unsigned char>(s & 0xff);
            *out++ = static_cast<unsigned char>(s >> 8);
        }
    }
    return pcm;
}

// A sound that repeats without a seam: generate a little more than asked and
// fade the extra tail into the head with equal power.
Pcm loop(double seconds, Generator next)
{
    // Needs seconds of at least 0.5, because the fade rewrites the first 22050 frames of out.
    const qint64 n = framesFor(seconds);
    const qint64 fade = kRate / 2;
    std::vector<Frame> raw(std::size_t(n + fade));
    for (auto &f : raw)
        f = next();
    std::vector<Frame> out(raw.begin(), raw.begin() + n);
    for (qint64 i = 0; i < fade; ++i) {
        const double t = double(i) / double(fade);
        const double in = std::sqrt(t);
        const double outGain = std::sqrt(1.0 - t);
        // At i = 0 the head gain is 0 and the tail gain is 1, so the first frame is raw[n], the
        // one generated right after the last frame kept. This is what hides the seam. The squares
        // of both gains add up to 1, which keeps the loudness of unrelated noise steady through
        // the fade.
        out[std::size_t(i)].left = raw[std::size_t(i)].left * in + raw[std::size_t(n + i)].left * outGain;
        out[std::size_t(i)].right = raw[std::size_t(i)].right * in + raw[std::size_t(n + i)].right * outGain;
    }
    return encode(out);
}

// A sound played once, faded in and out so it starts and ends in silence.
Pcm once(double seconds, Generator next)
{
    const qint64 n = framesFor(seconds);
    const qint64 edge = kRate / 50;
    std::vector<Frame> out(static_cast<std::size_t>(n));
    for (qint64 i = 0; i < n; ++i) {
        Frame f = next();
        // The gain follows the distance to the nearer end over 882 frames (20 ms): 0 on the first
        // and last frame, 0.5 on frame 441 of a long sound.
        const double g = clamp(std::min(double(i), double(n - 1 - i)) / double(edge), 0.0, 1.0);
        f.left *= g;
        f.right *= g;
        out[std::size_t(i)] = f;
    }
    return encode(out);
}

// Low-pass filter: each call moves y towards the input by the fraction a, so a smaller a gives a
// duller sound. From rest with a = 0.35, a steady input of 1 gives 0.35, then 0.5775.
struct OnePole
{
    double a;
    double y = 0;
    double operator()(double x) { return y += a * (x - y); }
};

// Exponential envelope. It stays silent at level 0 until a generator sets level, and it multiplies
// before returning, so the first value is already one step down.
struct Decay
{
    double level = 0;
    double factor = 0.999;
    double operator()()
    {
        level *= factor;
        return level;
    }
};

// frequency of a MIDI note, from a table of semitone ratios (no pow())
double noteFrequency(int midi)
{
    static constexpr double kRatio[12] = {
        1.0, 1.0594630943592953, 1.122462048309373, 1.189207115002721,
        1.2599210498948732, 1.3348398541700344, 1.4142135623730951, 1.4983070768766815,
        1.5874010519681994, 1.681792830507429, 1.7817974362806785, 1.8877486253633868,
    };
    // Whole octaves are folded away until k is a valid table index from 0 to 11. Note 60 starts at
    // k = -9, becomes 3 with f = 220, and gives about 261.6 Hz.
    int k = midi - 69;
    double f = 440.0;
    while (k < 0) {
        k += 12;
        f /= 2.0;
    }
    while (k >= 12) {
        k -= 12;
        f *= 2.0;
    }
    return f * kRatio[k];
}

} // namespace

Pcm rain(double seconds)
{
    Det::Rng r(Det::seedOf("pluie"));
    OnePole hissL{0.35}, hissR{0.35}, bodyL{0.04}, bodyR{0.04};
    Decay drop;
    double pan = 0.5;
    return loop(seconds, [=]() mutable {
        const double nl = r.signedUnit();
        const double nr = r.signedUnit();
        // Subtracting the slower filter of the same noise takes out part of the low end and leaves
        // a hiss.
        const double l = hissL(nl) - bodyL(nl) * 0.6;
        const double rr = hissR(nr) - bodyR(nr) * 0.6;
        if (r.unit() < 0.0009) {
            drop.level = 0.3 + 0.5 * r.unit();
            drop.factor = 0.985 + r.unit() * 0.01;
            pan = r.unit();
        }
        const double d = drop() * r.signedUnit();
        return Frame{0.35 * l + d * (1.0 - pan), 0.35 * rr + d * pan};
    });
}

Pcm wind(double seconds)
{
    Det::Rng r(Det::seedOf("vent"));
    const qint64 period = framesFor(seconds);
    qint64 i = 0;
    OnePole gustL{0.02}, gustR{0.02};
    return loop(seconds, [=]() mutable {
        // Past the period t runs above 1 while loop collects its tail. The multipliers of t are
        // whole numbers, so the swell there matches the head it is faded into.
        const double t = double(i++) / double(period);
        const double swell = 0.55 + 0.3 * sinTurns(t * 2.0) + 0.15 * sinTurns(t * 5.0 + 0.2);
        gustL.a = 0.008 + 0.03 * swell;
        gustR.a = 0.008 + 0.03 * (1.0 - 0.3 * sinTurns(t * 3.0));
        return Frame{gustL(r.signedUnit()) * 2.6 * swell, gustR(r.signedUnit()) * 2.6 * swell};
    });
}

Pcm waves(double seconds)
{
    Det::Rng r(Det::seedOf("vagues"));
    const qint64 period = framesFor(seconds);
    qint64 i = 0;
    OnePole rollL{0.06}, rollR{0.06}, foamL{0.5}, foamR{0.5};
    return loop(seconds, [=]() mutable {
        const double t = double(i++) / double(period);
        // two waves per loop: a slow rise, a break, a long wash back
        const double swellA = 0.5 + 0.5 * sinTurns(t * 2.0);
        // Squaring narrows the crest and lengthens the lull: a half-way 0.5 becomes 0.25.
        const double swell = swellA * swellA;
        const double wash = 0.5 + 0.5 * sinTurns(t * 2.0 - 0.15);
        const double l = rollL(r.signedUnit()) * 1.8 * swell + foamL(r.signedUnit()) * 0.12 * wash * wash;
        const double rr = rollR(r.signedUnit()) * 1.8 * swell + foamR(r.signedUnit()) * 0.12 * wash * wash;
        return Frame{l * 0.8, rr * 0.8};
    });
}

Pcm fire(double seconds)
{
    Det::Rng r(Det::seedOf("feu"));
    OnePole rumble{0.01}, roar{0.12};
    Decay crackle;
    double pan = 0.5;
    return loop(seconds, [=]() mutable {
        const double base = rumble(r.signedUnit()) * 3.0 + roar(r.signedUnit()) * 0.15;
        if (r.unit() < 0.0004) {
            crackle.level = 0.4 + 0.6 * r.unit();
            // Such factors make a click rather than a tone: the level falls to a hundredth in
            // about 44 frames at 0.9 and 113 at 0.96.
            crackle.factor = 0.9 + 0.06 * r.unit();
            pan = r.unit();
        }
        const double c = crackle() * r.signedUnit();
        return Frame{base * 0.5 + c * (1.0 - pan), base * 0.5 + c * pan};
    });
}

Pcm cityNight(double seconds)
{
    Det::Rng r(Det::seedOf("ville-nuit"));
    const qint64 period = framesFor(seconds);
    qint64 i = 0;
    double humPhase = 0;
    OnePole trafficL{0.015}, trafficR{0.015};
    return loop(seconds, [=]() mutable {
        const double t = double(i++) / double(period);
        humPhase += 55.0 / kRate;
        const double hum = 0.03 * sinTurns(humPhase) + 0.015 * sinTurns(humPhase * 2.0);
        // a car passes from left to right once per loop
        const double pass = 0.5 + 0.5 * sinTurns(t - 0.25);
        // The cube keeps the car near silence except around mid-loop. It is also zero at the seam,
        // where the left and right weights below jump between their extremes.
        const double car = pass * pass * pass;
        const double l = trafficL(r.signedUnit()) * (1.2 + 2.0 * car * (1.0 - t));
        const double rr = trafficR(r.signedUnit()) * (1.2 + 2.0 * car * t);
        return Frame{hum + l, hum + rr};
    });
}

Pcm birds(double seconds)
{
    Det::Rng r(Det::seedOf("oiseaux"));
    const qint64 n = framesFor(seconds);
    // a few chirps at fixed places in the call
    struct Chirp
    {
        qint64 start, length;
        double from, to, pan;
    };
    std::vector<Chirp> chirps;
    qint64 at = kRate / 10;
    // A chirp lasts less than 8085 frames, so starting over 8820 before the end leaves room for
    // all of it. A call of 0.3 s or less gets no chirps.
    while (at < n - kRate / 5) {
        const qint64 length = kRate / 12 + qint64(r.unit() * kRate / 10);
        chirps.push_back({at, length, 2600 + r.unit() * 1500, 3200 + r.unit() * 2000, 0.2 + 0.6 * r.unit()});
        // The gap is at least 1470 frames, so chirps never overlap and the generator can return at
        // the first match.
        at += length + qint64(r.unit() * kRate / 4) + kRate / 30;
    }
    qint64 i = 0;
    double phase = 0;
    return once(seconds, [=]() mutable {
        const qint64 k = i++;
        for (const auto &c : chirps) {
            if (k < c.start || k >= c.start + c.length)
                continue;
            const double t = double(k - c.start) / double(c.length);
            // Adding up the phase step by step lets the pitch glide without jumps in the waveform.
            phase += Det::mix(c.from, c.to, t) / kRate;
            const double env = sinTurns(t * 0.5); // a half sine: soft start and end
            const double v = 0.45 * env * (sinTurns(phase) + 0.2 * sinTurns(phase * 2.0));
            return Frame{v * (1.0 - c.pan), v * c.pan};
        }
        return Frame{};
    });
}

Pcm lofiTrack(double seconds)
{
    Det::Rng r(Det::seedOf("lofi-nuit-douce"));
    const int chords[4][4] = {{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 52, 55, 59}};
    const double beat = 60.0 / 80.0; // 80 beats per minute
    const qint64 beatFrames = framesFor(beat);
    qint64 i = 0;
    double phases[5] = {};
    double kickPhase = 0;
    // A factor of 1 - 1/(kRate * T) lets the level fall to about 37% in T seconds: 1.2 for the
    // keys, 0.12 for the kick and 0.02 for the hat.
    Decay keys{0, 1.0 - 1.0 / (kRate * 1.2)}, kick{0, 1.0 - 1.0 / (kRate * 0.12)}, hat{0, 1.0 - 1.0 / (kRate * 0.02)};
    OnePole warmth{0.2}, crackleFilter{0.6};
    return once(seconds, [=]() mutable {
        const qint64 k = i++;
        const qint64 beatIndex = k / beatFrames;
        const qint64 inBeat = k % beatFrames;
        // Each chord holds for two beats, so the four take 8 beats, or 6 seconds. The keys are
        // struck on the same even beats, which puts every change under a new attack.
        const int chord = int((beatIndex / 2) % 4);
        if (inBeat == 0) {
            if (beatIndex % 2 == 0)
                keys.level = 1.0;
            if (beatIndex % 2 == 0) {
                kick.level = 1.0;
                // Restarting at phase zero gives every kick the same attack, beginning at a zero
                // crossing.
                kickPhase = 0;
            }
        }
        if (inBeat == 0 || inBeat == beatFrames / 2)
            hat.level = 0.5;
        double v = 0;
        const double keyEnv = keys();
        for (int n = 0; n < 4; ++n) {
            phases[n] += noteFrequency(chords[chord][n]) / kRate;
            v += keyEnv * 0.09 * (sinTurns(phases[n]) + 0.25 * sinTurns(phases[n] * 2.0));
        }
        phases[4] += noteFrequency(chords[chord][0] - 12) / kRate;
        v += 0.12 * sinTurns(phases[4]);
        const double kickEnv = kick();
        // The pitch drops with the envelope, from nearly 120 Hz at the strike towards 50 Hz.
        kickPhase += (50.0 + 70.0 * kickEnv) / kRate;
        v += 0.35 * kickEnv * sinTurns(kickPhase);
        const double noise = r.signedUnit();
        v += hat() * 0.12 * (noise - crackleFilter(noise));
        v = warmth(v);
        // Added after the warmth filter so that the clicks stay sharp.
        const double dust = r.unit() < 0.0003 ? 0.05 * r.signedUnit() : 0.0;
        return Frame{v + dust, v * 0.96 + dust};
    });
}

Pcm ambientTrack(double seconds)
{
    Det::Rng r(Det::seedOf("ambient-aube"));
    const int chords[2][3] = {{57, 64, 71}, {53, 60, 69}};
    const qint64 n = framesFor(seconds);
    qint64 i = 0;
    // Indexed by chord, note and channel. Every phase advances even while its chord has zero gain,
    // so the fade only changes loudness.
    double phases[2][3][2] = {};
    OnePole airL{0.01}, airR{0.01};
    return once(seconds, [=]() mutable {
        const double t = double(i++) / double(n);
        // the first chord fades into the second half way through
        const double toSecond = Det::smoothstep(0.35, 0.65, t);
        double l = 0, rr = 0;
        for (int c = 0; c < 2; ++c) {
            const double gain = c == 0 ? 1.0 - toSecond : toSecond;
            for (int k = 0; k < 3; ++k) {
                const double f = noteFrequency(chords[c][k]);
                // Left is tuned 0.2% down and right 0.2% up, so the channels drift slowly apart:
                // 220 Hz becomes 219.56 and 220.44.
                phases[c][k][0] += f * 0.998 / kRate;
                phases[c][k][1] += f * 1.002 / kRate;
                l += gain * 0.09 * sinTurns(phases[c][k][0]);
                rr += gain * 0.09 * sinTurns(phases[c][k][1]);
            }
        }
        const double swell = 0.7 + 0.3 * sinTurns(t * 2.0);
        return Frame{l * swell + airL(r.signedUnit()) * 0.4, rr * swell + airR(r.signedUnit()) * 0.4};
    });
}

} // namespace Sounds
