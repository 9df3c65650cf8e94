#pragma once

#include <cstdint>

// Arithmetic that gives the same bits on every x86-64 machine: the sample
// content must not depend on which libm variant or CPU the tool runs on, so
// nothing here calls into the C library's transcendental functions. Only
// +, -, *, / and sqrt are used, which IEEE 754 rounds exactly.
namespace Det {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

inline double floor(double x)
{
    const auto i = static_cast<double>(static_cast<std::int64_t>(x));
    return i > x ? i - 1.0 : i;
}

inline double fract(double x)
{
    return x - floor(x);
}

inline double clamp(double x, double lo, double hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}

inline double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

inline double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// sin(2π·turns), from a Taylor series on [-π/2, π/2]; error below 1e-12.
inline double sinTurns(double turns)
{
    double t = fract(turns); // [0, 1)
    // fold into [-0.25, 0.25] using sin's symmetries
    if (t > 0.75)
        t -= 1.0;
    else if (t > 0.25)
        t = 0.5 - t;
    const double x = t * kTwoPi;
    const double x2 = x * x;
    // Horner form of x - x³/3! + x⁵/5! - … up to x¹⁹
    double p = 1.0 / 121645100408832000.0;
    p = p * -x2 + 1.0 / 355687428096000.0;
    p = p * -x2 + 1.0 / 1307674368000.0;
    p = p * -x2 + 1.0 / 6227020800.0;
    p = p * -x2 + 1.0 / 39916800.0;
    p = p * -x2 + 1.0 / 362880.0;
    p = p * -x2 + 1.0 / 5040.0;
    p = p * -x2 + 1.0 / 120.0;
    p = p * -x2 + 1.0 / 6.0;
    p = p * -x2 + 1.0;
    return x * p;
}

inline double cosTurns(double turns)
{
    return sinTurns(turns + 0.25);
}

// SplitMix64: small, fast and fully specified.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // uniform in [0, 1)
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // uniform in [-1, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_state;
};

// A stable 64-bit hash of a text, to seed per-artwork generators.
inline std::uint64_t seedOf(const char *text)
{
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (; *text; ++text) {
        h ^= static_cast<unsigned char>(*text);
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace Det
