/*
 * Paints a scene as an image from a Look, which gives the motif, the time of day, the season, the
 * weather and a phase within an animation loop. paint() opens the painter, scales it to a 1600 by
 * 900 canvas and builds one Scene, which turns the Look into light levels and sky colours. A motif
 * function paints from back to front through helpers that share this Scene, with lit() tinting
 * surface colours. Layouts come from fixed seeds, so frames differ by phase and light, not chance.
 * The painter's pen and brush carry over between calls, so order matters.
 */
#include "Artwork.h"

#include "Deterministic.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <iterator>

// Only shapes whose rasterisation needs no trigonometry inside Qt are used:
// rectangles, polygons, Bézier paths and ellipses; no rotations, arcs or image
// scaling, whose results could vary with the CPU's vector unit.

namespace Artwork {

namespace {

// Canvas size the whole scene is laid out in. paint() scales x and y separately to the requested
// size, so a size that is not 16 to 9 stretches the picture.
constexpr double W = 1600.0;
constexpr double H = 900.0;

using Det::clamp;
using Det::cosTurns;
using Det::fract;
using Det::mix;
using Det::sinTurns;
using Det::smoothstep;

// Splits 0xRRGGBB into its channels: 0xf4a07a becomes 244, 160, 122. Alpha is a separate argument
// because the top byte of hex is ignored.
QColor rgb(unsigned hex, int alpha = 255)
{
    return QColor(int((hex >> 16) & 0xff), int((hex >> 8) & 0xff), int(hex & 0xff), alpha);
}

// Clamps before rounding, so overshooting arithmetic still gives a valid colour channel: 300
// becomes 255, -4 becomes 0 and 127.5 becomes 128.
int channel(double v)
{
    return int(clamp(v, 0.0, 255.0) + 0.5);
}

QColor lerp(const QColor &a, const QColor &b, double t)
{
    return QColor(channel(mix(a.red(), b.red(), t)), channel(mix(a.green(), b.green(), t)),
                  channel(mix(a.blue(), b.blue(), t)), channel(mix(a.alpha(), b.alpha(), t)));
}

QColor shade(const QColor &c, double f)
{
    return QColor(channel(c.red() * f), channel(c.green() * f), channel(c.blue() * f), c.alpha());
}

QColor alpha(QColor c, double a)
{
    c.setAlpha(channel(a * 255.0));
    return c;
}

// 0 at night, 1 from mid-morning to mid-afternoon
double daylight(double day)
{
    // The rise and the fall are multiplied, so each can pull the result to 0 by itself. At day
    // 0.25 the rise is half done and the result is 0.5; at 0.5 it is 1.
    return smoothstep(0.17, 0.33, day) * (1.0 - smoothstep(0.74, 0.88, day));
}

// 1 around sunrise and sunset
double goldenHour(double day)
{
    // A hump of height 1 that ends 0.07 either side of its centre and meets zero without a kink.
    // For day 0.285 around 0.25, x is 0.5 and the value is 0.75 squared, 0.5625.
    const auto bump = [](double d, double centre) {
        const double x = (d - centre) / 0.07;
        return x * x < 1.0 ? (1.0 - x * x) * (1.0 - x * x) : 0.0;
    };
    return clamp(bump(day, 0.25) + bump(day, 0.78), 0.0, 1.0);
}

struct SkyStop
{
    double at;
    unsigned top;
    unsigned horizon;
};

// Stops must rise strictly in time, because the gap between two neighbours is a divisor. They have
// to start at 0 and end at 1, and both ends carry the same colours so the sky does not jump at
// midnight.
constexpr SkyStop kSky[] = {
    {0.00, 0x060914, 0x141b33}, {0.17, 0x0d1330, 0x2a2a50}, {0.23, 0x2c3e74, 0xf4a07a},
    {0.30, 0x4f86c6, 0xf5c9a0}, {0.35, 0x5d9bd8, 0xcde5f4}, {0.50, 0x2f74cf, 0xa7d3f3},
    {0.65, 0x3f80c7, 0xe9dcb0}, {0.78, 0x3b2c63, 0xf47c48}, {0.84, 0x1b1d45, 0x6b3a5e},
    {0.90, 0x070b1e, 0x18203f}, {1.00, 0x060914, 0x141b33},
};

// Everything a painting function needs to know about the moment, worked out once per image. It
// holds the painter by reference, so it must not outlive it.
struct Scene
{
    QPainter &p;
    Look look;
    double light;  // 0 night … 1 full day
    double golden; // 0 … 1 near sunrise and sunset
    double gloom;  // 0 clear … 1 storm: how much the weather greys the scene
    QColor skyTop;
    QColor skyHorizon;
    Det::Rng rng;

    Scene(QPainter &painter, const Look &l, std::uint64_t seed)
        : p(painter)
        , look(l)
        , light(daylight(l.day))
        , golden(goldenHour(l.day))
        , rng(seed)
    {
        // From here one number stands for the weather: it greys the sky below, tints surfaces in
        // lit() and veils the stars, the sun and the moon.
        switch (l.weather) {
        case Weather::Clear: gloom = 0.0; break;
        case Weather::Fog: gloom = 0.55; break;
        case Weather::Snow: gloom = 0.5; break;
        case Weather::Rain: gloom = 0.65; break;
        case Weather::Storm: gloom = 0.8; break;
        }
        const double d = fract(l.day);
        std::size_t i = 0;
        // Finds the last stop not later than d, halting one short of the end so that i + 1 exists.
        // Day 0.40 lands between the stops 0.35 and 0.50, a third of the way.
        while (i + 2 < std::size(kSky) && kSky[i + 1].at <= d)
            ++i;
        const auto &a = kSky[i];
        const auto &b = kSky[i + 1];
        const double t = (d - a.at) / (b.at - a.at);
        skyTop = lerp(rgb(a.top), rgb(b.top), t);
        skyHorizon = lerp(rgb(a.horizon), rgb(b.horizon), t);
        if (gloom > 0.0) {
            const unsigned grey = l.weather == Weather::Fog ? 0xc9ccd1
                : l.weather == Weather::Snow               ? 0xb8c0cc
                : l.weather == Weather::Storm              ? 0x3a3f4a
                                                           : 0x6b7280;
            // The grey darkens with the light, down to a fifth at night, because a full daylight
            // grey would make a foggy midnight sky glow.
            const QColor target = shade(rgb(grey), 0.2 + 0.8 * light);
            skyTop = lerp(skyTop, target, gloom);
            skyHorizon = lerp(skyHorizon, target, gloom * 0.9);
        }
    }

    // A clear winter day counts as well, so ground and roofs can be white without falling snow.
    bool snowy() const { return look.season == Season::Winter || look.weather == Weather::Snow; }

    // how a surface colour looks under this light
    QColor lit(const QColor &c) const
    {
        // Tints in order: dimming, night blue, low sun, then haze toward the sky. At clear noon
        // light is 1 and the three later tints have weight 0, so the colour comes out unchanged;
        // at night 18 percent of it is left before the blue.
        QColor out = shade(c, 0.18 + 0.82 * light);
        out = lerp(out, rgb(0x1a2350), (1.0 - light) * 0.35);  // blue night
        out = lerp(out, rgb(0xff9a5a), golden * light * 0.25); // warm low sun
        return lerp(out, shade(skyHorizon, 0.8), gloom * 0.35);
    }

    // The result has already been through lit(), so callers use it as it is; a second pass would
    // darken it twice.
    QColor ground() const
    {
        QColor c;
        switch (look.season) {
        case Season::Spring: c = rgb(0x78a94f); break;
        case Season::Autumn: c = rgb(0xb5652b); break;
        case Season::Winter: c = rgb(0xe8eef4); break;
        case Season::None:
        case Season::Summer: c = rgb(0x4f7d3a); break;
        }
        if (look.weather == Weather::Snow)
            c = lerp(c, rgb(0xeef2f7), 0.75);
        return lit(c);
    }

    QColor foliage() const
    {
        switch (look.season) {
        case Season::Spring: return lit(rgb(0x8cc46a));
        case Season::Autumn: return lit(rgb(0xd9792b));
        case Season::Winter: return lit(rgb(0x6b6f66));
        case Season::None:
        case Season::Summer: break;
        }
        return lit(rgb(0x2f6b35));
    }
};

// The fill runs 2 units past horizonY so that no thin gap shows where the land or water starts. A
// gradient keeps its last colour beyond its end.
void fillSky(Scene &s, double horizonY)
{
    QLinearGradient g(0, 0, 0, horizonY);
    g.setColorAt(0, s.skyTop);
    g.setColorAt(1, s.skyHorizon);
    s.p.fillRect(QRectF(0, 0, W, horizonY + 2), g);
}

void stars(Scene &s, double horizonY, int count)
{
    // Daylight and cloud each hide the stars by themselves. A storm at full night leaves 0.2, and
    // at clear noon nothing is drawn.
    const double visible = (1.0 - s.light) * (1.0 - s.gloom);
    if (visible < 0.05)
        return;
    // The same seed on each call gives the same stars in each frame, so they do not flicker
    // through an animation.
    Det::Rng r(0x57a85ull);
    s.p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = r.unit() * W;
        // The product of two random numbers favours small values, which gathers the stars toward
        // the top of the sky and thins them near the horizon.
        const double y = r.unit() * r.unit() * horizonY * 0.95;
        const double size = 0.8 + r.unit() * 1.8;
        s.p.setBrush(alpha(rgb(0xfff6e0), visible * (0.35 + 0.65 * r.unit())));
        s.p.drawEllipse(QPointF(x, y), size, size);
    }
}

void sunAndMoon(Scene &s, double horizonY)
{
    const double d = s.look.day;
    s.p.setPen(Qt::NoPen);
    if (d > 0.2 && d < 0.82) {
        const double t = (d - 0.2) / 0.62;
        // t / 2 walks half a turn, so the sun climbs and sinks once. At day 0.51, t is 0.5 and the
        // centre is at x 800, 530 above horizonY; at both ends it is 30 below, where land painted
        // later can hide it.
        const QPointF c(W * (0.08 + 0.84 * t), horizonY - 560.0 * sinTurns(t / 2.0) + 30.0);
        const double veil = 1.0 - s.gloom * 0.85;
        const QColor core = lerp(rgb(0xfff3d6), rgb(0xff8c42), s.golden);
        QRadialGradient glow(c, 260);
        glow.setColorAt(0, alpha(core, 0.55 * veil));
        glow.setColorAt(1, alpha(core, 0.0));
        s.p.setBrush(glow);
        s.p.drawEllipse(c, 260, 260);
        s.p.setBrush(alpha(core, veil));
        s.p.drawEllipse(c, 46, 46);
    } else {
        const QPointF c(1240, 170);
        const double veil = 1.0 - s.gloom * 0.9;
        QRadialGradient glow(c, 160);
        glow.setColorAt(0, alpha(rgb(0xcfd8ff), 0.25 * veil));
        glow.setColorAt(1, alpha(rgb(0xcfd8ff), 0.0));
        s.p.setBrush(glow);
        s.p.drawEllipse(c, 160, 160);
        QPainterPath disc;
        disc.addEllipse(c, 38, 38);
        QPainterPath bite;
        // Cutting a smaller, shifted disc out of the first leaves a crescent with the sky showing
        // through, glow included.
        bite.addEllipse(c + QPointF(16, -10), 34, 34);
        s.p.setBrush(alpha(rgb(0xf4f1e6), veil));
        s.p.drawPath(disc.subtracted(bite));
    }
}

// The sky down to the horizon, its stars and its sun or moon.
void skyOver(Scene &s, double horizonY, int starCount)
{
    fillSky(s, horizonY);
    stars(s, horizonY, starCount);
    sunAndMoon(s, horizonY);
}

// A ridge line from a few sine waves; `seed` fixes its shape.
QPolygonF ridge(std::uint64_t seed, double base, double height, double roughness, double bottom = H)
{
    // The seed alone decides the random part of the frequencies and the phases, so two calls with
    // the same arguments trace the same line; milkyWay() mirrors its peaks that way.
    Det::Rng r(seed);
    double f[4], ph[4], a[4];
    for (int k = 0; k < 4; ++k) {
        // Each further wave is faster and weaker: with roughness 1 the first makes 1 to 2 swings
        // across the canvas at weight 1, the fourth 6.1 to 7.1 at weight 0.2.
        f[k] = (1.0 + k * 1.7 + r.unit()) * roughness;
        ph[k] = r.unit();
        a[k] = 1.0 / (1.0 + k * 1.3);
    }
    QPolygonF poly;
    // Both sides lie 10 units off the canvas, which keeps the polygon's upright edges out of the
    // picture. The two points at bottom close the shape.
    poly << QPointF(-10, bottom);
    for (double x = -10; x <= W + 10; x += 8) {
        double y = 0;
        for (int k = 0; k < 4; ++k)
            y += a[k] * sinTurns(x / W * f[k] + ph[k]);
        // The four weights add up to 1.92, so peaks stays between 0.02 and 0.98. Squaring flattens
        // the valleys and sharpens the summits: a middling y of 0 rises 0.4 times height, the
        // highest possible about 1.53 times.
        const double peaks = 0.5 + 0.25 * y;
        poly << QPointF(x, base - height * peaks * peaks * 1.6);
    }
    poly << QPointF(W + 10, bottom);
    return poly;
}

// x is the middle of the foot and h the full height. The colour is used as given, so callers pass
// one that has been through lit().
void pine(Scene &s, double x, double baseY, double h, const QColor &c)
{
    QPolygonF tree;
    tree << QPointF(x, baseY - h) << QPointF(x - h * 0.22, baseY - h * 0.45) << QPointF(x - h * 0.12, baseY - h * 0.45)
         << QPointF(x - h * 0.3, baseY) << QPointF(x + h * 0.3, baseY) << QPointF(x + h * 0.12, baseY - h * 0.45)
         << QPointF(x + h * 0.22, baseY - h * 0.45);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(c);
    s.p.drawPolygon(tree);
    if (s.snowy()) {
        QPolygonF cap;
        cap << QPointF(x, baseY - h) << QPointF(x - h * 0.12, baseY - h * 0.72) << QPointF(x + h * 0.12, baseY - h * 0.72);
        s.p.setBrush(s.lit(rgb(0xf2f5fa)));
        s.p.drawPolygon(cap);
    }
}

void broadleaf(Scene &s, double x, double baseY, double h)
{
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.lit(rgb(0x4a3526)));
    s.p.drawRect(QRectF(x - h * 0.04, baseY - h * 0.55, h * 0.08, h * 0.55));
    if (s.look.season == Season::Winter) {
        s.p.setPen(QPen(s.lit(rgb(0x4a3526)), h * 0.025));
        // k & 1 is 1 for odd k, negative ones included, so the five bare branches end at 0.8,
        // 0.84, 0.8, 0.84 and 0.8 of h.
        for (int k = -2; k <= 2; ++k)
            s.p.drawLine(QPointF(x, baseY - h * 0.5), QPointF(x + k * h * 0.12, baseY - h * (0.8 + 0.04 * (k & 1))));
        // porch() goes on to fill shapes without setting a pen, so the branch pen must not stay
        // behind.
        s.p.setPen(Qt::NoPen);
        return;
    }
    const QColor leaf = s.foliage();
    for (int k = 0; k < 3; ++k) {
        const double dx = (k - 1) * h * 0.17;
        const double dy = k == 1 ? h * 0.78 : h * 0.62;
        s.p.setBrush(shade(leaf, 0.85 + 0.1 * k));
        s.p.drawEllipse(QPointF(x + dx, baseY - dy), h * 0.26, h * 0.22);
    }
    if (s.look.season == Season::Spring) {
        // Mixing the position into the seed gives trees at different places different blossoms,
        // while one tree keeps its own from frame to frame.
        Det::Rng r(Det::seedOf("blossom") ^ std::uint64_t(x * 131));
        s.p.setBrush(s.lit(rgb(0xf7b8cf)));
        for (int k = 0; k < 14; ++k)
            s.p.drawEllipse(QPointF(x + r.signedUnit() * h * 0.35, baseY - h * (0.55 + r.unit() * 0.4)), h * 0.025, h * 0.025);
    }
}

// --- weather overlays ---------------------------------------------------------

void rain(Scene &s, int count, double lengthBase)
{
    Det::Rng r(0x7a1full);
    s.p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const double len = lengthBase * (0.6 + r.unit() * 0.8);
        const double x0 = r.unit() * (W + 200);
        const double speed = double(2 + r.below(3)); // whole turns per loop
        // y runs from -len to H, so a drop jumps back to the top only when all of it is out of
        // sight.
        const double y = fract(r.unit() + s.look.phase * speed) * (H + len) - len;
        // The drop drifts left by 0.22 for each unit it falls, the slope of the line drawn below,
        // so it moves along its own streak. Over a full fall that is about 200 units, so x0 has to
        // start up to 200 past the right edge to keep that side wet.
        const double x = x0 - (y + len) * 0.22;
        s.p.setPen(QPen(alpha(rgb(0xc8d4e6), 0.25 + 0.35 * r.unit()), 1.2 + r.unit() * 1.2));
        s.p.drawLine(QPointF(x, y), QPointF(x - len * 0.22, y + len));
    }
}

void snowfall(Scene &s, int count)
{
    Det::Rng r(0x5a0ull);
    s.p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double size = 1.5 + r.unit() * 3.5;
        // One fall per loop, from -10 to 910; flakes have a radius of at most 5, so the wrap is
        // hidden.
        const double y = fract(r.unit() + s.look.phase) * (H + 20) - 10;
        const double x = r.unit() * W + 14.0 * sinTurns(s.look.phase * 2.0 + r.unit());
        s.p.setBrush(alpha(rgb(0xffffff), 0.55 + 0.4 * r.unit()));
        s.p.drawEllipse(QPointF(x, y), size, size);
    }
}

void fogBanks(Scene &s, double fromY)
{
    Det::Rng r(0xf06ull);
    // Borrowing 40 percent from the horizon colour ties the fog to the hour. It does not go
    // through lit(), so this is what darkens it at night.
    const QColor mist = lerp(rgb(0xdfe3e8), s.skyHorizon, 0.4);
    s.p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // A bank drifts from -400 to 2000. At either end its radius of 420 reaches only 20 units
        // into the canvas, and there it is almost transparent, so the wrap hardly shows.
        const double cx = fract(r.unit() + s.look.phase) * (W + 800) - 400;
        const double cy = fromY + r.unit() * (H - fromY);
        QRadialGradient g(QPointF(cx, cy), 420);
        g.setColorAt(0, alpha(mist, 0.55));
        g.setColorAt(1, alpha(mist, 0.0));
        s.p.setBrush(g);
        s.p.drawEllipse(QPointF(cx, cy), 420, 420);
    }
    QLinearGradient veil(0, 0, 0, H);
    veil.setColorAt(0, alpha(mist, 0.15));
    veil.setColorAt(1, alpha(mist, 0.5));
    s.p.fillRect(QRectF(0, 0, W, H), veil);
}

void lightning(Scene &s)
{
    Det::Rng r(0xb017ull);
    QPolygonF bolt;
    double x = 980, y = 40;
    bolt << QPointF(x, y);
    // Each step goes down at least 30 units, so the loop ends after at most 15. The bolt has a
    // fixed seed and ignores phase, so it stands in the same place in each frame.
    while (y < 470) {
        x += r.signedUnit() * 40;
        y += 30 + r.unit() * 35;
        bolt << QPointF(x, y);
    }
    s.p.setBrush(Qt::NoBrush);
    s.p.setPen(QPen(alpha(rgb(0xb9c8ff), 0.35), 12));
    s.p.drawPolyline(bolt);
    s.p.setPen(QPen(rgb(0xf5f7ff), 3));
    s.p.drawPolyline(bolt);
}

// To be called after the scenery, since it paints over what is there. Rooms call it while the
// painter is still clipped to the window, which keeps rain and snow outside. fogFrom matters to
// fog alone. The pen and brush are left changed.
void weather(Scene &s, double fogFrom)
{
    switch (s.look.weather) {
    case Weather::Clear: break;
    case Weather::Rain: rain(s, 700, 46); break;
    case Weather::Storm:
        lightning(s);
        rain(s, 1100, 60);
        break;
    case Weather::Snow: snowfall(s, 650); break;
    case Weather::Fog: fogBanks(s, fogFrom); break;
    }
}

// --- motifs ----------------------------------------------------------------------

void larchTree(Scene &s, double x, double baseY, double h)
{
    // a larch: a slim golden cone on a dark trunk
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.lit(rgb(0x3b2a1c)));
    s.p.drawRect(QRectF(x - h * 0.02, baseY - h * 0.3, h * 0.04, h * 0.3));
    QPolygonF crown;
    crown << QPointF(x, baseY - h) << QPointF(x - h * 0.16, baseY - h * 0.2) << QPointF(x + h * 0.16, baseY - h * 0.2);
    s.p.setBrush(s.lit(s.look.season == Season::Autumn ? rgb(0xe8a317) : rgb(0x7fa84a)));
    s.p.drawPolygon(crown);
}

// Two scenes share the range: with larches a meadow fills the foreground and the function returns
// early, otherwise a lake does.
void mountains(Scene &s, bool larches = false)
{
    const double horizon = 640;
    skyOver(s, horizon, 260);
    const double snowline[] = {0.0, 300.0, 360.0};
    const unsigned rock[] = {0x8593ad, 0x5d6478, 0x3b3f4c};
    for (int layer = 0; layer < 3; ++layer) {
        // Farther layers come first. The base of each nearer one is 55 lower, its height 70 less
        // and its line rougher, so the layers behind stay visible above it.
        const auto poly = ridge(0x300 + layer, 560 + layer * 55, 330 - layer * 70, 1.2 + layer * 0.6, horizon + 10);
        QColor c = s.lit(rgb(rock[layer]));
        c = lerp(c, s.skyHorizon, 0.45 - layer * 0.18);
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(c);
        s.p.drawPolygon(poly);
        if (layer > 0) {
            // Snow covers what lies above this line, and y grows downward, so a larger value means
            // more snow. For layer 1 it is 300, but 470 in winter and 240 in a summer without
            // snowfall.
            const double line = snowline[layer] + (s.snowy() ? 170 : 0) - (s.look.season == Season::Summer ? 60 : 0);
            QPainterPath mountain;
            mountain.addPolygon(poly);
            QPainterPath cap;
            cap.addRect(QRectF(0, 0, W, line));
            s.p.setBrush(lerp(s.lit(rgb(0xf4f7fb)), s.skyHorizon, 0.2));
            s.p.drawPath(mountain.intersected(cap));
        }
    }
    if (larches) {
        // an alpine meadow climbing to the peaks, dotted with larches
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(s.ground());
        s.p.drawPolygon(ridge(0x1a7c, 700, 120, 0.8));
        Det::Rng r(0x1a7dull);
        for (int i = 0; i < 34; ++i) {
            const double x = r.unit() * W;
            const double base = 640 + r.unit() * 260;
            // A lower base means nearer to the viewer, so the tree grows with it: 126 units at y
            // 640, 360 at y 900.
            larchTree(s, x, base, 90 + (base - 600) * 0.9);
        }
        weather(s, 500);
        return;
    }
    // the lake mirrors the sky
    QLinearGradient water(0, horizon, 0, H);
    // The gradient is the sky's turned upside down and dimmed: horizon colour at the far shore,
    // upper sky at the viewer's feet.
    water.setColorAt(0, shade(s.skyHorizon, 0.8));
    water.setColorAt(1, shade(s.skyTop, 0.7));
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), water);
    Det::Rng r(0x1a6eull);
    for (int i = 0; i < 60; ++i) {
        const double y = horizon + 10 + r.unit() * (H - horizon - 10);
        const double x = r.unit() * W;
        s.p.setPen(QPen(alpha(shade(s.skyHorizon, 1.25), 0.35), 2));
        s.p.drawLine(QPointF(x, y), QPointF(x + 40 + r.unit() * 120, y));
    }
    QPolygonF shore;
    shore << QPointF(0, H) << QPointF(0, 770) << QPointF(420, 800) << QPointF(700, 860) << QPointF(760, H);
    // The glints left a pen set, which would outline the shore.
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.ground());
    s.p.drawPolygon(shore);
    for (int i = 0; i < 9; ++i)
        pine(s, 40 + i * 70 + (i % 3) * 12, 800 + i * 6, 150 + (i % 4) * 30, s.lit(rgb(0x1f3d2b)));
    weather(s, 500);
}

void city(Scene &s)
{
    const double street = 700;
    // Sky, stars and sun get three different depths: the fill must reach the street, while the
    // stars stop at 400 and the sun takes 620 as its horizon.
    fillSky(s, street);
    stars(s, 400, 80);
    sunAndMoon(s, 620);
    Det::Rng r(0xc17eull);
    const double night = 1.0 - s.light;
    for (int row = 0; row < 2; ++row) {
        double x = -20;
        while (x < W) {
            const double w = 70 + r.unit() * 110;
            const double h = (row == 0 ? 280 : 160) + r.unit() * (row == 0 ? 300 : 260);
            const QRectF b(x, street - h, w, h);
            s.p.setPen(Qt::NoPen);
            s.p.setBrush(s.lit(row == 0 ? rgb(0x3a4256) : rgb(0x262a36)));
            s.p.drawRect(b);
            for (double wy = b.top() + 14; wy < street - 20; wy += 22) {
                for (double wx = b.left() + 10; wx < b.right() - 14; wx += 18) {
                    // One random number is drawn for each window at any hour, so the buildings
                    // keep their shape. The threshold rises from 0.15 by day to 0.65 at night, so
                    // windows lit by day stay lit after dark.
                    const bool on = r.unit() < 0.15 + 0.5 * night;
                    const QColor c = on ? lerp(rgb(0x9fb7d8), rgb(0xffd27a), night) : s.lit(rgb(0x556078));
                    s.p.setBrush(c);
                    s.p.drawRect(QRectF(wx, wy, 9, 12));
                }
            }
            x += w + 6;
        }
    }
    // neon signs glow once the sun is low
    const unsigned neon[] = {0xff3fa4, 0x2de2e6, 0xffb347, 0x8a5cff};
    const double glow = 0.35 + 0.65 * night;
    for (int i = 0; i < 6; ++i) {
        const QRectF sign(120 + i * 250 + r.unit() * 60, 430 + r.unit() * 120, 60 + r.unit() * 50, 22 + r.unit() * 40);
        const QColor c = rgb(neon[i % 4]);
        QRadialGradient halo(sign.center(), 130);
        halo.setColorAt(0, alpha(c, 0.45 * glow));
        halo.setColorAt(1, alpha(c, 0.0));
        s.p.setBrush(halo);
        s.p.drawEllipse(sign.center(), 130, 130);
        s.p.setBrush(lerp(shade(c, 0.5), c, glow));
        s.p.drawRoundedRect(sign, 6, 6);
        // wet street reflection
        if (s.look.weather == Weather::Rain || s.look.weather == Weather::Storm) {
            QLinearGradient streak(0, street, 0, H);
            // These streaks go down before the road, whose alpha of 0.85 to 0.9 lets a faint trace
            // of them through.
            streak.setColorAt(0, alpha(c, 0.5 * glow));
            streak.setColorAt(1, alpha(c, 0.0));
            s.p.fillRect(QRectF(sign.left(), street, sign.width(), H - street), streak);
        }
    }
    QLinearGradient road(0, street, 0, H);
    road.setColorAt(0, alpha(s.lit(rgb(0x2b2e38)), 0.85));
    road.setColorAt(1, alpha(s.lit(rgb(0x15171d)), 0.9));
    s.p.fillRect(QRectF(0, street, W, H - street), road);
    s.p.setPen(QPen(alpha(rgb(0xe8e2c8), 0.5), 6));
    for (double x = 40; x < W; x += 180)
        s.p.drawLine(QPointF(x, 800), QPointF(x + 90, 800));
    weather(s, 450);
}

void coast(Scene &s)
{
    const double horizon = 520;
    skyOver(s, horizon, 220);
    QLinearGradient sea(0, horizon, 0, H);
    sea.setColorAt(0, lerp(s.lit(rgb(0x2b6f8f)), s.skyHorizon, 0.35));
    sea.setColorAt(1, s.lit(rgb(0x0f3b55)));
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), sea);
    // swells roll towards the shore; one full wave per loop
    const double ph = s.look.phase;
    for (int i = 0; i < 14; ++i) {
        // Over one loop each swell but the last moves to the depth where the next one began, so
        // the set looks endless. Squaring the depth below packs far swells together: at phase 0
        // the first lies at y 526, the last at about 836.
        const double depth = (i + fract(ph)) / 14.0; // 0 far … 1 near
        const double y = horizon + 6 + depth * depth * 360;
        QPainterPath crest;
        const double amp = 2 + depth * 10;
        crest.moveTo(-10, y);
        for (double x = -10; x <= W + 10; x += 20)
            crest.lineTo(x, y + amp * sinTurns(x / (180 + 200 * depth) + i * 0.37 + ph));
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(alpha(rgb(0xdff3ff), 0.12 + 0.35 * depth * (0.3 + 0.7 * s.light)), 1 + depth * 4));
        s.p.drawPath(crest);
    }
    // beach with foam that runs up and back
    const double run = 0.5 + 0.5 * sinTurns(ph);
    QPainterPath beach;
    beach.moveTo(700, H);
    beach.cubicTo(900, 820, 1200, 780, W + 10, 760);
    beach.lineTo(W + 10, H);
    beach.closeSubpath();
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.lit(s.snowy() ? rgb(0xe9edf2) : rgb(0xd8c39a)));
    s.p.drawPath(beach);
    QPainterPath foam;
    // With run at 0 this is the edge of the beach above. As run goes to 1 the left end moves 60
    // units seaward and the right end 16 up, so the foam leaves the sand and comes back.
    foam.moveTo(700 - run * 60, H);
    foam.cubicTo(900 - run * 40, 820 - run * 20, 1200, 780 - run * 20, W + 10, 760 - run * 16);
    s.p.setBrush(Qt::NoBrush);
    s.p.setPen(QPen(alpha(rgb(0xffffff), 0.7), 8));
    s.p.drawPath(foam);
    // cliff and lighthouse
    QPolygonF cliff;
    cliff << QPointF(-10, H) << QPointF(-10, 430) << QPointF(160, 410) << QPointF(300, 470) << QPointF(380, 620)
          << QPointF(460, H);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.lit(rgb(0x4a4036)));
    s.p.drawPolygon(cliff);
    s.p.setBrush(s.ground());
    s.p.drawRect(QRectF(-10, 410, 180, 24));
    QPolygonF tower;
    tower << QPointF(80, 420) << QPointF(92, 250) << QPointF(128, 250) << QPointF(140, 420);
    s.p.setBrush(s.lit(rgb(0xf1ece4)));
    s.p.drawPolygon(tower);
    s.p.setBrush(s.lit(rgb(0xc0392b)));
    s.p.drawRect(QRectF(88, 300, 44, 26));
    s.p.drawRect(QRectF(84, 380, 52, 26));
    const double night = 1.0 - s.light;
    if (night > 0.2) {
        // the beam sweeps across the bay once per loop
        const double reach = 900 * cosTurns(ph);
        QPolygonF beam;
        beam << QPointF(110, 238) << QPointF(110 + reach, 190) << QPointF(110 + reach, 300);
        QLinearGradient g(110, 0, 110 + reach, 0);
        g.setColorAt(0, alpha(rgb(0xfff2b0), 0.55 * night));
        g.setColorAt(1, alpha(rgb(0xfff2b0), 0.0));
        s.p.setBrush(g);
        s.p.drawPolygon(beam);
    }
    s.p.setBrush(lerp(s.lit(rgb(0xfff2b0)), rgb(0xfff2b0), night));
    s.p.drawRect(QRectF(96, 228, 28, 20));
    weather(s, 420);
}

void forest(Scene &s)
{
    const double horizon = 560;
    skyOver(s, horizon, 240);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.foliage(), s.skyHorizon, 0.55));
    s.p.drawPolygon(ridge(0x4f0, 560, 160, 1.3));
    s.p.setBrush(lerp(s.ground(), s.skyHorizon, 0.2));
    s.p.drawPolygon(ridge(0x4f1, 650, 110, 0.9));
    // the clearing
    QRadialGradient glade(QPointF(800, 900), 700);
    // The paler middle depends on light, so at night the clearing is one even ground colour.
    glade.setColorAt(0, lerp(s.ground(), rgb(0xfff1c9), 0.15 * s.light));
    glade.setColorAt(1, s.ground());
    s.p.setBrush(glade);
    s.p.drawRect(QRectF(0, 700, W, 200));
    Det::Rng r(0xf02e57ull);
    for (int i = 0; i < 18; ++i) {
        // Nine trees go to the left, up to x 490, and nine to the right from 1080, which leaves
        // the clearing open between them.
        const double x = i < 9 ? 20 + i * 55 + r.unit() * 30 : 1080 + (i - 9) * 60 + r.unit() * 30;
        const double base = 720 + r.unit() * 120;
        const double h = 220 + r.unit() * 200;
        if (i % 3 == 0)
            pine(s, x, base, h, s.lit(rgb(0x1d4a2c)));
        else
            broadleaf(s, x, base, h);
    }
    // fireflies on summer nights
    if (s.light < 0.3 && s.look.weather == Weather::Clear && s.look.season != Season::Winter) {
        // These draws come last from the generator, so the trees stand in the same places with or
        // without fireflies.
        for (int i = 0; i < 40; ++i) {
            const QPointF c(400 + r.unit() * 800, 640 + r.unit() * 220);
            QRadialGradient g(c, 10);
            g.setColorAt(0, rgb(0xf8ffb0, 230));
            g.setColorAt(1, rgb(0xf8ffb0, 0));
            s.p.setBrush(g);
            s.p.drawEllipse(c, 10, 10);
        }
    }
    weather(s, 520);
}

// y is the height of the ridge and depth the drop to the eaves; the ridge spans 0.7 of half on
// either side. The eave tips reach 40 units past half and end 18 above the lower edge, which gives
// the upturned corners. The pen is not touched, so the caller must have set it to none.
void roof(Scene &s, double cx, double y, double half, double depth)
{
    QPainterPath path;
    path.moveTo(cx - half - 40, y + depth - 18);
    path.quadTo(cx - half, y + depth, cx - half * 0.7, y);
    path.lineTo(cx + half * 0.7, y);
    path.quadTo(cx + half, y + depth, cx + half + 40, y + depth - 18);
    path.lineTo(cx + half + 20, y + depth);
    path.lineTo(cx - half - 20, y + depth);
    path.closeSubpath();
    s.p.setBrush(s.lit(rgb(0x2c2a30)));
    s.p.drawPath(path);
    if (s.snowy()) {
        s.p.setBrush(s.lit(rgb(0xf3f6fa)));
        s.p.drawRect(QRectF(cx - half * 0.7, y - 6, half * 1.4, 10));
    }
}

void temple(Scene &s)
{
    const double horizon = 620;
    skyOver(s, horizon, 200);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.lit(rgb(0x56607a)), s.skyHorizon, 0.5));
    s.p.drawPolygon(ridge(0x7e3, 560, 260, 0.8));
    s.p.setBrush(s.ground());
    s.p.drawRect(QRectF(0, horizon, W, H - horizon));
    // pagoda: five storeys
    const double cx = 900;
    // Storeys go from the ground up, each 80 higher and with w 24 smaller. A body ends 10 units
    // below the ridge of the roof under it: the second storey spans y 540 to 610 and the first
    // roof starts at 600, so no sky shows between them.
    for (int i = 0; i < 5; ++i) {
        const double w = 170 - i * 24;
        const double top = 660 - i * 80;
        s.p.setBrush(s.lit(rgb(0xa8322d)));
        s.p.drawRect(QRectF(cx - w * 0.55, top - 40, w * 1.1, 70));
        roof(s, cx, top - 60, w, 40);
    }
    s.p.setBrush(s.lit(rgb(0x2c2a30)));
    s.p.drawRect(QRectF(cx - 4, 240, 8, 70));
    // torii gate
    s.p.setBrush(s.lit(rgb(0xd0412f)));
    s.p.drawRect(QRectF(300, 520, 20, 260));
    s.p.drawRect(QRectF(470, 520, 20, 260));
    s.p.drawRect(QRectF(270, 540, 250, 16));
    QPainterPath lintel;
    lintel.moveTo(250, 515);
    lintel.quadTo(395, 495, 540, 515);
    lintel.lineTo(540, 500);
    lintel.quadTo(395, 478, 250, 500);
    lintel.closeSubpath();
    s.p.setBrush(s.lit(rgb(0x2c2a30)));
    s.p.drawPath(lintel);
    // lanterns glow at dusk and night
    const double night = 1.0 - s.light;
    for (int i = 0; i < 4; ++i) {
        const QPointF c(640 + i * 170, 770);
        if (night > 0.2) {
            QRadialGradient g(c, 70);
            g.setColorAt(0, rgb(0xffc36b, int(160 * night)));
            g.setColorAt(1, rgb(0xffc36b, 0));
            s.p.setBrush(g);
            s.p.drawEllipse(c, 70, 70);
        }
        s.p.setBrush(lerp(s.lit(rgb(0x8a8a80)), rgb(0xffd08a), night));
        s.p.drawRect(QRectF(c.x() - 12, c.y() - 18, 24, 30));
    }
    // trees whose colours tell the season: cherries in spring, maples in autumn
    for (int i = 0; i < 4; ++i)
        broadleaf(s, 90 + i * 60 + (i % 2) * 20, 860 - (i % 2) * 30, 260 + (i % 3) * 40);
    for (int i = 0; i < 4; ++i)
        broadleaf(s, 1280 + i * 80, 840 + (i % 2) * 30, 280 + (i % 3) * 30);
    if (s.look.season == Season::Autumn) {
        Det::Rng r(0xa07ull);
        s.p.setBrush(s.lit(rgb(0xc4302b)));
        for (int i = 0; i < 120; ++i)
            s.p.drawEllipse(QPointF(r.unit() * W, 780 + r.unit() * 120), 5, 3);
    }
    weather(s, 500);
}

void dunes(Scene &s)
{
    const double horizon = 560;
    fillSky(s, 700); // the dune crests dip below the horizon
    stars(s, horizon, 320);
    sunAndMoon(s, horizon);
    // clouds drift across once per loop
    if (s.light > 0.1) {
        // The clouds have a generator of their own, so leaving them out at night does not shift
        // the blown sand.
        Det::Rng r(0xc10dull);
        for (int i = 0; i < 4; ++i) {
            const double x = fract(r.unit() + s.look.phase) * (W + 600) - 300;
            const double y = 120 + r.unit() * 180;
            s.p.setPen(Qt::NoPen);
            s.p.setBrush(alpha(lerp(rgb(0xffffff), s.skyHorizon, 0.3), 0.55 * s.light));
            s.p.drawEllipse(QPointF(x, y), 160, 28);
            s.p.drawEllipse(QPointF(x + 60, y - 18), 90, 26);
        }
    }
    const unsigned sand[] = {0xd9a066, 0xc98a4b, 0xb8733a, 0xa35f2c};
    for (int layer = 0; layer < 4; ++layer) {
        const double base = 600 + layer * 80;
        QPainterPath dune;
        dune.moveTo(-10, H);
        for (double x = -10; x <= W + 10; x += 10) {
            // The two waves swing a crest by at most 85 units around base. The first repeats after
            // 700 units in the farthest dune and 430 in the nearest.
            const double y = base - 60 * sinTurns(x / (700 - layer * 90) + layer * 0.31)
                - 25 * sinTurns(x / 260 + layer * 0.17);
            dune.lineTo(x, y);
        }
        dune.lineTo(W + 10, H);
        dune.closeSubpath();
        QLinearGradient g(0, base - 90, 0, H);
        const QColor c = s.lit(s.snowy() ? rgb(0xe6e9ee) : rgb(sand[layer]));
        g.setColorAt(0, lerp(c, s.skyHorizon, 0.25 - layer * 0.05));
        g.setColorAt(1, shade(c, 0.75));
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(g);
        s.p.drawPath(dune);
    }
    // sand blown along the crest
    Det::Rng r(0x5a4dull);
    s.p.setBrush(alpha(s.lit(rgb(0xf1cf9a)), 0.6));
    for (int i = 0; i < 160; ++i) {
        // Two crossings per loop; it has to be a whole number or the grains would jump when the
        // loop restarts.
        const double x = fract(r.unit() + s.look.phase * 2.0) * W;
        const double y = 610 + r.unit() * 200;
        s.p.drawEllipse(QPointF(x, y), 1.6, 1.2);
    }
    weather(s, 480);
}

void aurora(Scene &s)
{
    const double horizon = 640;
    fillSky(s, horizon);
    stars(s, horizon, 500);
    // Clouds take away at most 56 percent here, less than from the stars, so the curtains survive
    // a storm faintly.
    const double night = (1.0 - s.light) * (1.0 - s.gloom * 0.7);
    s.p.setPen(Qt::NoPen);
    for (int band = 0; band < 3; ++band) {
        const QColor c = band == 1 ? rgb(0x7c5cff) : rgb(0x3dffa8);
        // Each curtain is built from 320 strips 5 units wide, because a linear gradient fades in
        // one direction only while the upper edge has to wave.
        for (double x = 0; x < W; x += 5) {
            // The two waves travel in opposite directions, one turn per loop each, so the shape
            // keeps changing yet closes. Their sum stays within 0.75, which moves the upper edge
            // by up to 60.
            const double wave = sinTurns(x / 900 + band * 0.3 + s.look.phase) * 0.5
                + sinTurns(x / 310 + band * 0.7 - s.look.phase) * 0.25;
            const double top = 80 + band * 60 + 80 * wave;
            const double length = 160 + 120 * (0.5 + 0.5 * sinTurns(x / 520 + band));
            QLinearGradient g(0, top, 0, top + length);
            g.setColorAt(0, alpha(c, 0.0));
            // The brightest point lies about a third of the way down with both ends transparent,
            // so strips have no hard edge above or below. In full daylight night is 0 and they
            // vanish.
            g.setColorAt(0.35, alpha(c, 0.22 * night));
            g.setColorAt(1, alpha(c, 0.0));
            s.p.fillRect(QRectF(x, top, 5, length), g);
        }
    }
    sunAndMoon(s, horizon);
    // Snow in any season: these colours are fixed and do not come from ground().
    s.p.setBrush(s.lit(rgb(0xdfe6ef)));
    s.p.drawPolygon(ridge(0xa0a, 660, 90, 0.7));
    s.p.setBrush(lerp(s.lit(rgb(0xe9eef5)), rgb(0x3dffa8), 0.08 * night));
    s.p.drawRect(QRectF(0, 700, W, 200));
    for (int i = 0; i < 14; ++i)
        pine(s, 60 + i * 115 + (i % 3) * 20, 760 + (i % 4) * 30, 170 + (i % 5) * 35, s.lit(rgb(0x12261c)));
    weather(s, 520);
}

void nebula(Scene &s)
{
    // Space ignores the rest of the Look: there is no lit(), no weather and no phase, so this
    // motif gives the same picture at any hour and in any frame.
    s.p.fillRect(QRectF(0, 0, W, H), rgb(0x03040a));
    Det::Rng r(0x4eb0ull);
    const unsigned clouds[] = {0x7b2ff7, 0x1fb5c9, 0xf26b3a, 0xc2185b};
    s.p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        const QPointF c(300 + r.unit() * 1000, 150 + r.unit() * 600);
        const double radius = 120 + r.unit() * 280;
        QRadialGradient g(c, radius);
        const QColor col = rgb(clouds[i % 4]);
        g.setColorAt(0, alpha(col, 0.28));
        g.setColorAt(1, alpha(col, 0.0));
        s.p.setBrush(g);
        s.p.drawEllipse(c, radius, radius);
    }
    for (int i = 0; i < 1400; ++i) {
        const double size = 0.5 + r.unit() * r.unit() * 2.5;
        s.p.setBrush(alpha(rgb(0xffffff), 0.3 + 0.7 * r.unit()));
        s.p.drawEllipse(QPointF(r.unit() * W, r.unit() * H), size, size);
    }
    const QPointF planet(1300, 700);
    // The light sits up and left of the planet's centre. The far rim is about 275 from there, past
    // the gradient's radius of 260, so the lower right edge gets the darkest colour.
    QRadialGradient body(planet + QPointF(-60, -60), 260);
    body.setColorAt(0, rgb(0xe0b07a));
    body.setColorAt(0.7, rgb(0x6b3e22));
    body.setColorAt(1, rgb(0x120a06));
    s.p.setBrush(body);
    s.p.drawEllipse(planet, 190, 190);
}

void chalet(Scene &s)
{
    // the outside, through the window
    const QRectF window(220, 170, 520, 380);
    // Saving first lets restore() drop the clip; all of the view, weather included, is painted in
    // between and cannot spill into the room.
    s.p.save();
    s.p.setClipRect(window);
    fillSky(s, 460);
    stars(s, 460, 120);
    sunAndMoon(s, 600);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.lit(rgb(0xe8eef5)));
    s.p.drawPolygon(ridge(0xc4a, 470, 70, 1.5));
    for (int i = 0; i < 6; ++i)
        pine(s, 250 + i * 90, 540, 120 + (i % 3) * 30, s.lit(rgb(0x163022)));
    weather(s, 400);
    s.p.restore();
    // the room: wooden planks lit by the fire
    const double flicker = 0.85 + 0.1 * sinTurns(s.look.phase * 3.0) + 0.05 * sinTurns(s.look.phase * 7.0 + 0.3);
    // The walls are clipped to everything except the window, so they can be painted after the view
    // without hiding it. Room colours skip lit(), which leaves the room as bright at midnight as
    // at noon.
    QPainterPath room;
    room.addRect(QRectF(0, 0, W, H));
    QPainterPath pane;
    pane.addRect(window);
    room = room.subtracted(pane);
    s.p.save();
    s.p.setClipPath(room);
    for (double x = 0; x < W; x += 80) {
        QLinearGradient plank(x, 0, x + 80, 0);
        plank.setColorAt(0, rgb(0x5a3a22));
        plank.setColorAt(0.5, rgb(0x6d4a2e));
        plank.setColorAt(1, rgb(0x4e311c));
        s.p.fillRect(QRectF(x, 0, 80, 720), plank);
    }
    s.p.fillRect(QRectF(0, 720, W, 180), rgb(0x3b2616));
    s.p.restore();
    s.p.setPen(QPen(rgb(0x2e1d10), 14));
    s.p.setBrush(Qt::NoBrush);
    s.p.drawRect(window);
    s.p.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
    s.p.drawLine(QPointF(window.left(), window.center().y()), QPointF(window.right(), window.center().y()));
    // fireplace
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(rgb(0x6e6a66));
    s.p.drawRect(QRectF(1000, 380, 420, 360));
    s.p.setBrush(rgb(0x151110));
    QPainterPath hearth;
    hearth.moveTo(1070, 740);
    hearth.lineTo(1070, 520);
    hearth.quadTo(1210, 440, 1350, 520);
    hearth.lineTo(1350, 740);
    hearth.closeSubpath();
    s.p.drawPath(hearth);
    // flames: each tongue breathes at a whole number of beats per loop
    Det::Rng r(0xf12eull);
    for (int i = 0; i < 7; ++i) {
        const double x = 1120 + i * 30;
        // Whole beats let height and sway return to their start with the loop. The height stays
        // between 45 and 150, since the swing only scales it from half to full.
        const double beat = double(1 + r.below(4));
        const double h = (90 + r.unit() * 60) * (0.75 + 0.25 * sinTurns(s.look.phase * beat + r.unit()));
        const double sway = 10 * sinTurns(s.look.phase * beat + r.unit());
        QPainterPath tongue;
        tongue.moveTo(x - 22, 735);
        tongue.quadTo(x - 26, 735 - h * 0.5, x + sway, 735 - h);
        tongue.quadTo(x + 26, 735 - h * 0.5, x + 22, 735);
        tongue.closeSubpath();
        // The gradient is tied to the current height, so the transparent end stays at the tip
        // while the flame moves.
        QLinearGradient g(0, 735, 0, 735 - h);
        g.setColorAt(0, rgb(0xfff1a8));
        g.setColorAt(0.4, rgb(0xffa236));
        g.setColorAt(1, rgb(0xd2381c, 0));
        s.p.setBrush(g);
        s.p.drawPath(tongue);
    }
    s.p.setBrush(rgb(0x2a1a10));
    s.p.drawRect(QRectF(1100, 728, 220, 14));
    QRadialGradient warmth(QPointF(1210, 680), 900);
    // flicker stays between 0.7 and 1, so this alpha moves between about 63 and 90. The glow
    // covers the whole canvas, but the rug and the chair are painted after it and keep their own
    // colours.
    warmth.setColorAt(0, rgb(0xffa040, int(90 * flicker)));
    warmth.setColorAt(1, rgb(0xffa040, 0));
    s.p.setBrush(warmth);
    s.p.drawRect(QRectF(0, 0, W, H));
    // rug and armchair
    s.p.setBrush(rgb(0x7a2530));
    s.p.drawEllipse(QPointF(760, 830), 420, 50);
    s.p.setBrush(rgb(0x3a2a24));
    s.p.drawRoundedRect(QRectF(430, 560, 260, 230), 40, 40);
    s.p.setBrush(rgb(0x4b362d));
    s.p.drawRoundedRect(QRectF(400, 660, 320, 120), 30, 30);
}


// a torii: two pillars, a tie beam and the curved lintel
void torii(Scene &s, double cx, double baseY, double w, double h, const QColor &red)
{
    // Parts are fractions of w and h, so one gate fits any size. h is the height of the pillars;
    // the cap rises to 1.1 times that, which for 430 units puts its tips 473 above baseY. red is
    // used as passed, while the cap colour goes through lit() here.
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(red);
    const double post = w * 0.07;
    s.p.drawRect(QRectF(cx - w * 0.36 - post / 2, baseY - h, post, h));
    s.p.drawRect(QRectF(cx + w * 0.36 - post / 2, baseY - h, post, h));
    s.p.drawRect(QRectF(cx - w * 0.46, baseY - h * 0.82, w * 0.92, h * 0.06));
    QPainterPath lintel;
    lintel.moveTo(cx - w * 0.56, baseY - h * 0.96);
    lintel.quadTo(cx, baseY - h * 0.9, cx + w * 0.56, baseY - h * 0.96);
    lintel.lineTo(cx + w * 0.58, baseY - h * 1.06);
    lintel.quadTo(cx, baseY - h * 0.98, cx - w * 0.58, baseY - h * 1.06);
    lintel.closeSubpath();
    s.p.drawPath(lintel);
    QPainterPath cap;
    cap.moveTo(cx - w * 0.6, baseY - h * 1.05);
    cap.quadTo(cx, baseY - h * 0.97, cx + w * 0.6, baseY - h * 1.05);
    cap.lineTo(cx + w * 0.62, baseY - h * 1.1);
    cap.quadTo(cx, baseY - h * 1.03, cx - w * 0.62, baseY - h * 1.1);
    cap.closeSubpath();
    s.p.setBrush(s.lit(rgb(0x1e1b1f)));
    s.p.drawPath(cap);
}

// The colour fades to nothing exactly at the circle's radius, so no rim shows. The pen is switched
// off and the glow's brush stays set, so a caller must choose its own brush before the next shape.
void glowAt(Scene &s, QPointF c, double radius, const QColor &colour, double strength)
{
    QRadialGradient g(c, radius);
    g.setColorAt(0, alpha(colour, strength));
    g.setColorAt(1, alpha(colour, 0.0));
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(g);
    s.p.drawEllipse(c, radius, radius);
}

// A tea house by a pond where koi swim one lap per loop.
void koiGarden(Scene &s)
{
    s.p.fillRect(QRectF(0, 0, W, H), s.lit(rgb(0x3f6b3a)));
    // moss bank and the far hedge
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.lit(rgb(0x2c5230)));
    // A bottom of 0 closes the ridge along the upper edge, so this hedge fills from the top of the
    // canvas down to its wavy line.
    s.p.drawPolygon(ridge(0xc01, 260, 90, 1.4, 0));
    // the pond
    QPainterPath pond;
    pond.moveTo(-10, 420);
    pond.cubicTo(400, 360, 900, 470, W + 10, 400);
    pond.lineTo(W + 10, H);
    pond.lineTo(-10, H);
    pond.closeSubpath();
    QLinearGradient water(0, 380, 0, H);
    water.setColorAt(0, s.lit(rgb(0x2f8a8c)));
    water.setColorAt(1, s.lit(rgb(0x114b52)));
    s.p.setBrush(water);
    s.p.drawPath(pond);
    // ripples drift once per loop
    Det::Rng r(0xc02ull);
    for (int i = 0; i < 40; ++i) {
        const double y = 440 + r.unit() * 440;
        // Ripples start at -100 and are at most 100 long, and end at 1700, so they enter and leave
        // unseen.
        const double x = fract(r.unit() + s.look.phase) * (W + 200) - 100;
        s.p.setPen(QPen(alpha(rgb(0xd9f4ef), 0.25), 2));
        s.p.drawLine(QPointF(x, y), QPointF(x + 30 + r.unit() * 70, y));
    }
    s.p.setPen(Qt::NoPen);
    // koi: each goes once round its ellipse per loop
    const unsigned colours[] = {0xf26b1d, 0xf5f1e8, 0xe8412c, 0xf6a23a, 0xfafafa, 0xd9531e};
    for (int i = 0; i < 6; ++i) {
        const double t = s.look.phase + i / 6.0;
        const double cx = 800 + 520 * cosTurns(t), cy = 650 + 150 * sinTurns(t);
        // The derivative of the position gives the heading; its constant factor drops out when
        // divided by the length, which is at least 150 and so not zero. At t 0 the fish is at
        // (1320, 650) heading straight down, with dir (0, 1) and side (-1, 0).
        const double dx = -520 * sinTurns(t), dy = 150 * cosTurns(t);
        const double len = std::sqrt(dx * dx + dy * dy);
        const QPointF dir(dx / len, dy / len), side(-dir.y(), dir.x());
        const QPointF head(cx, cy);
        QPolygonF body;
        body << head + dir * 34 << head + side * 11 << head - dir * 30 + side * 4 << head - dir * 48 + side * 14
             << head - dir * 42 << head - dir * 48 - side * 14 << head - dir * 30 - side * 4 << head - side * 11;
        s.p.setBrush(s.lit(rgb(colours[i])));
        s.p.drawPolygon(body);
        s.p.setBrush(s.lit(rgb(i % 2 ? 0xe23b1f : 0x2b2b2b)));
        s.p.drawEllipse(head - dir * 6, 7, 7);
    }
    // lily pads
    s.p.setBrush(s.lit(rgb(0x4e8f3a)));
    // Painted after the fish, so koi pass under the pads.
    for (int i = 0; i < 7; ++i)
        s.p.drawEllipse(QPointF(150 + i * 210 + r.unit() * 60, 500 + r.unit() * 340), 36, 16);
    // the tea house on the bank, its paper screens lit from within
    s.p.setBrush(s.lit(rgb(0x5b3c24)));
    s.p.drawRect(QRectF(980, 200, 460, 210));
    const double warm = 0.45 + 0.55 * (1.0 - s.light);
    for (int i = 0; i < 4; ++i) {
        s.p.setBrush(lerp(s.lit(rgb(0xefe3c4)), rgb(0xffd894), warm));
        s.p.drawRect(QRectF(1000 + i * 110, 230, 96, 150));
        s.p.setBrush(s.lit(rgb(0x5b3c24)));
        s.p.drawRect(QRectF(1046 + i * 110, 230, 4, 150));
        s.p.drawRect(QRectF(1000 + i * 110, 300, 96, 4));
    }
    roof(s, 1210, 120, 260, 90);
    s.p.setBrush(s.lit(rgb(0x3d2a1a)));
    s.p.drawRect(QRectF(950, 400, 520, 24));
    // stepping stones and a red maple
    s.p.setBrush(s.lit(rgb(0x9a978f)));
    for (int i = 0; i < 5; ++i)
        s.p.drawEllipse(QPointF(880 - i * 120, 430 + i * 18), 46, 16);
    s.p.setBrush(s.lit(rgb(0x4a3526)));
    s.p.drawRect(QRectF(196, 130, 22, 270));
    for (int i = 0; i < 7; ++i) {
        s.p.setBrush(s.lit(rgb(i % 2 ? 0xc0392b : 0xe0562f)));
        s.p.drawEllipse(QPointF(120 + (i % 4) * 60, 110 + (i / 4) * 80), 90, 60);
    }
    weather(s, 380);
}

// The great torii standing in the sea before wooded hills.
void seaTorii(Scene &s)
{
    const double horizon = 560;
    skyOver(s, horizon, 200);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.lit(rgb(0x2f4f3a)), s.skyHorizon, 0.45));
    s.p.drawPolygon(ridge(0x7011, 560, 300, 0.7));
    s.p.setBrush(lerp(s.lit(rgb(0x24402c)), s.skyHorizon, 0.2));
    s.p.drawPolygon(ridge(0x7012, 570, 150, 1.6));
    QLinearGradient sea(0, horizon, 0, H);
    sea.setColorAt(0, lerp(s.lit(rgb(0x3b6d8a)), s.skyHorizon, 0.5));
    sea.setColorAt(1, s.lit(rgb(0x15344a)));
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), sea);
    const QColor red = lerp(s.lit(rgb(0xe2421f)), rgb(0xe2421f), 0.25);
    // its reflection, broken by the swell
    s.p.save();
    // Together with the flip this maps y to 1640 - y, a mirror at the gate's foot, y 820. The
    // pillar tops at 390 land at 1250, so the lower canvas edge cuts the reflection.
    s.p.translate(0, 2 * 820);
    s.p.scale(1, -1);
    s.p.setOpacity(0.35);
    torii(s, 800, 820, 560, 430, red);
    s.p.restore();
    Det::Rng r(0x7013ull);
    for (int i = 0; i < 70; ++i) {
        // The glints come between the reflection and the gate, so they cross the first and not the
        // second.
        const double y = horizon + 8 + r.unit() * (H - horizon);
        s.p.setPen(QPen(alpha(shade(s.skyHorizon, 1.3), 0.3), 2));
        s.p.drawLine(QPointF(r.unit() * W, y), QPointF(r.unit() * W, y));
    }
    torii(s, 800, 820, 560, 430, red);
    weather(s, 480);
}

// A lone pyramid peak at dawn, mirrored in a still lake.
void matterhorn(Scene &s)
{
    const double horizon = 520;
    skyOver(s, horizon, 240);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.lit(rgb(0x6d7488)), s.skyHorizon, 0.4));
    s.p.drawPolygon(ridge(0x3a1, 520, 120, 1.5, horizon + 2));
    QPolygonF peak;
    peak << QPointF(480, horizon + 2) << QPointF(700, 300) << QPointF(790, 230) << QPointF(830, 90) << QPointF(905, 250)
         << QPointF(1060, 380) << QPointF(1200, horizon + 2);
    const QColor rock = s.lit(rgb(0x4b4f5e));
    const QColor snow = lerp(s.lit(rgb(0xf4f6fb)), rgb(0xff9e8a), s.golden * 0.7); // alpenglow
    // One lambda draws the peak both upright and flipped, so a change to its shape reaches the
    // reflection as well.
    const auto drawPeak = [&] {
        s.p.setBrush(rock);
        s.p.drawPolygon(peak);
        QPolygonF face;
        face << QPointF(830, 90) << QPointF(905, 250) << QPointF(1000, 330) << QPointF(860, 300) << QPointF(800, 240);
        s.p.setBrush(snow);
        s.p.drawPolygon(face);
        if (s.snowy()) {
            QPolygonF lower;
            lower << QPointF(700, 300) << QPointF(790, 230) << QPointF(800, 330) << QPointF(620, horizon);
            s.p.drawPolygon(lower);
        }
    };
    drawPeak();
    QLinearGradient water(0, horizon, 0, H);
    water.setColorAt(0, shade(s.skyHorizon, 0.85));
    water.setColorAt(1, shade(s.skyTop, 0.6));
    // The water must come before the reflection, which would otherwise be painted over.
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), water);
    s.p.save();
    // Flipped, y becomes 1044 - y, so the mirror line is 522, the foot of the peak, and the two
    // shapes meet there.
    s.p.translate(0, 2 * horizon + 4);
    s.p.scale(1, -1);
    s.p.setOpacity(0.55);
    drawPeak();
    s.p.restore();
    // boulders of the near shore
    s.p.setBrush(s.ground());
    s.p.drawPolygon(ridge(0x3a2, 860, 70, 2.2));
    s.p.setBrush(s.lit(rgb(0x6c6a64)));
    for (int i = 0; i < 6; ++i)
        s.p.drawEllipse(QPointF(90 + i * 280, 850 - (i % 2) * 20), 70 + (i % 3) * 20, 30);
    weather(s, 480);
}

// An evening street of wooden houses under paper lanterns, a pagoda at its end.
void gion(Scene &s)
{
    const double horizon = 470;
    fillSky(s, horizon + 100);
    stars(s, horizon, 60);
    s.p.setPen(Qt::NoPen);
    // the pagoda closes the street
    s.p.setBrush(shade(s.skyTop, 0.55));
    for (int i = 0; i < 5; ++i) {
        const double w = 60 - i * 8, top = 420 - i * 42;
        s.p.drawRect(QRectF(800 - w * 0.5, top, w, 34));
        QPolygonF eave;
        eave << QPointF(800 - w - 16, top + 4) << QPointF(800 + w + 16, top + 4) << QPointF(800 + w * 0.5, top - 16)
             << QPointF(800 - w * 0.5, top - 16);
        s.p.drawPolygon(eave);
    }
    s.p.drawRect(QRectF(797, 190, 6, 40));
    // the paved street to the vanishing point
    QPolygonF road;
    road << QPointF(760, horizon) << QPointF(840, horizon) << QPointF(1250, H) << QPointF(350, H);
    s.p.setBrush(s.lit(rgb(0x4b4a52)));
    s.p.drawPolygon(road);
    const double dusk = 1.0 - s.light;
    // wooden houses either side, nearer ones taller
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 5; ++k) {
            const double near0 = k / 5.0, near1 = (k + 1) / 5.0;
            // Maps a place along the street, t 0 at the far end and 1 beside the viewer, to the
            // screen. Squaring t crowds the far houses together, and heights are scaled around the
            // horizon from 0.25 to 1.75: a wall foot at 640 lands on 512.5 far away and on 767.5
            // up close.
            const auto at = [&](double t, double y) {
                const double x = 800 + side * (40 + t * t * 800);
                return QPointF(x, horizon + (y - horizon) * (0.25 + t * t * 1.5));
            };
            QPolygonF front;
            front << at(near0, 360) << at(near1, 360) << at(near1, 640) << at(near0, 640);
            s.p.setBrush(s.lit(rgb(k % 2 ? 0x4a2d1e : 0x5a3823)));
            s.p.drawPolygon(front);
            QPolygonF eave;
            eave << at(near0, 340) << at(near1, 340) << at(near1, 372) << at(near0, 372);
            s.p.setBrush(s.lit(rgb(0x22252e)));
            s.p.drawPolygon(eave);
            // a lantern by every door
            const QPointF lantern = at((near0 + near1) / 2, 420);
            // Grows with the same square as the walls: 9.6 for the farthest house, 48 for the
            // nearest.
            const double size = 8 + 40 * near1 * near1;
            glowAt(s, lantern, size * 3, rgb(0xffb05a), 0.35 + 0.45 * dusk);
            s.p.setBrush(lerp(rgb(0xd9c7a8), rgb(0xffd9a0), dusk));
            s.p.drawEllipse(lantern, size * 0.55, size * 0.8);
            // lit windows
            QPolygonF window;
            window << at(near0 + 0.04, 470) << at(near1 - 0.04, 470) << at(near1 - 0.04, 560) << at(near0 + 0.04, 560);
            s.p.setBrush(lerp(s.lit(rgb(0x8c7e6a)), rgb(0xf3c47c), dusk * 0.8));
            s.p.drawPolygon(window);
        }
    }
    weather(s, 420);
}

// The snow-capped cone above a red five-storey pagoda among cherry trees.
void fujiPagoda(Scene &s)
{
    const double horizon = 600;
    skyOver(s, horizon, 180);
    s.p.setPen(Qt::NoPen);
    QPolygonF cone;
    cone << QPointF(560, horizon) << QPointF(930, 250) << QPointF(1030, 240) << QPointF(1420, horizon);
    s.p.setBrush(lerp(s.lit(rgb(0x4c6a9c)), s.skyHorizon, 0.35));
    s.p.drawPolygon(cone);
    QPolygonF cap;
    // Starts with the cone's two summit points, so the snow fits the rock there; the points after
    // them zigzag to form the lower edge.
    cap << QPointF(930, 250) << QPointF(1030, 240) << QPointF(1130, 340) << QPointF(1080, 330) << QPointF(1040, 360)
        << QPointF(990, 330) << QPointF(950, 355) << QPointF(900, 320) << QPointF(830, 345);
    s.p.setBrush(s.lit(rgb(0xf7f9fc)));
    s.p.drawPolygon(cap);
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), s.lit(rgb(0x4d6b45)));
    // the wooded hill the pagoda stands on
    s.p.setBrush(s.lit(rgb(0x2e4d33)));
    s.p.drawPolygon(ridge(0xf011, 760, 200, 0.6));
    const double cx = 400;
    for (int i = 0; i < 5; ++i) {
        // Each storey is 16 narrower and 62 higher than the one below; painting upward lets a body
        // cover the peak of the eave beneath it.
        const double w = 120 - i * 16;
        const double top = 690 - i * 62;
        s.p.setBrush(s.lit(rgb(0xd23a22)));
        s.p.drawRect(QRectF(cx - w * 0.5, top - 30, w, 52));
        QPolygonF eave;
        eave << QPointF(cx - w - 20, top - 26) << QPointF(cx + w + 20, top - 26) << QPointF(cx + w * 0.55, top - 52)
             << QPointF(cx - w * 0.55, top - 52);
        s.p.setBrush(s.lit(rgb(0x2a2a30)));
        s.p.drawPolygon(eave);
    }
    // Uses the dark brush left by the last eave, so it must follow the loop directly.
    s.p.drawRect(QRectF(cx - 3, 310, 6, 60));
    // cherry blossom in the foreground
    Det::Rng r(0xf012ull);
    const QColor blossom = s.look.season == Season::Autumn ? rgb(0xd9792b) : rgb(0xf6b6cb);
    for (int i = 0; i < 90; ++i) {
        const QPointF c(r.unit() * W, 760 + r.unit() * 170);
        const double radius = 30 + r.unit() * 50;
        s.p.setBrush(s.lit(shade(blossom, 0.85 + 0.2 * r.unit())));
        s.p.drawEllipse(c, radius, radius * 0.7);
    }
    weather(s, 500);
}

// A desk by the window of a city flat at night: lamp, screen, plant and cat.
void lofiRoom(Scene &s)
{
    // The room's colours are fixed and skip lit(); the hour shows in the window alone.
    s.p.fillRect(QRectF(0, 0, W, H), rgb(0x2a1f3d));
    const QRectF window(760, 90, 700, 470);
    s.p.save();
    s.p.setClipRect(window);
    fillSky(s, 560);
    stars(s, 400, 80);
    sunAndMoon(s, 560);
    Det::Rng r(0x10f1ull);
    const double night = 1.0 - s.light;
    for (double x = 760; x < 1460; x += 50 + r.unit() * 30) {
        const double h = 120 + r.unit() * 260;
        s.p.setBrush(s.lit(rgb(0x1d2038)));
        s.p.setPen(Qt::NoPen);
        s.p.drawRect(QRectF(x, 560 - h, 46, h));
        for (double y = 570 - h; y < 550; y += 18) {
            if (r.unit() < 0.2 + 0.4 * night) {
                s.p.setBrush(rgb(0xffc87a));
                s.p.drawRect(QRectF(x + 8 + r.below(3) * 12, y, 7, 9));
            }
        }
    }
    weather(s, 300);
    s.p.restore();
    s.p.setPen(QPen(rgb(0x15101f), 16));
    s.p.setBrush(Qt::NoBrush);
    s.p.drawRect(window);
    s.p.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
    s.p.setPen(Qt::NoPen);
    // desk, screen and lamp
    s.p.setBrush(rgb(0x3d2b4f));
    s.p.drawRect(QRectF(0, 600, W, 40));
    s.p.setBrush(rgb(0x1c1426));
    s.p.drawRect(QRectF(0, 640, W, 260));
    s.p.setBrush(rgb(0x111018));
    s.p.drawRect(QRectF(240, 330, 400, 250));
    QLinearGradient screen(0, 345, 0, 565);
    screen.setColorAt(0, rgb(0x6a5cff));
    screen.setColorAt(1, rgb(0xff7ac6));
    s.p.setBrush(screen);
    s.p.drawRect(QRectF(255, 345, 370, 220));
    s.p.setBrush(rgb(0x111018));
    s.p.drawRect(QRectF(420, 580, 40, 22));
    // This glow and the lamp's are laid over the desk and wall before the plant and the cat, which
    // therefore stay free of the tint.
    glowAt(s, QPointF(440, 455), 420, rgb(0x8f7bff), 0.25);
    s.p.setBrush(rgb(0xf2c14e));
    QPolygonF lampShade;
    lampShade << QPointF(90, 330) << QPointF(190, 330) << QPointF(160, 270) << QPointF(120, 270);
    s.p.drawPolygon(lampShade);
    s.p.setBrush(rgb(0x15101f));
    s.p.drawRect(QRectF(136, 330, 8, 270));
    glowAt(s, QPointF(140, 420), 320, rgb(0xffc46b), 0.4);
    // the plant and the cat asleep on the desk
    s.p.setBrush(rgb(0xa0522d));
    s.p.drawRect(QRectF(1480, 520, 70, 80));
    s.p.setBrush(rgb(0x3f8f5a));
    for (int i = 0; i < 5; ++i)
        s.p.drawEllipse(QPointF(1500 + i * 12, 470 - (i % 2) * 40), 26, 60);
    s.p.setBrush(rgb(0x0d0a12));
    s.p.drawEllipse(QPointF(1000, 575), 110, 40);
    s.p.drawEllipse(QPointF(910, 560), 40, 34);
    QPolygonF ears;
    ears << QPointF(885, 540) << QPointF(895, 510) << QPointF(905, 535) << QPointF(915, 535) << QPointF(928, 510)
         << QPointF(935, 545);
    s.p.drawPolygon(ears);
}

// The Milky Way arching over dark peaks and mirrored in a lake.
void milkyWay(Scene &s)
{
    const double horizon = 600;
    fillSky(s, horizon);
    const auto band = [&](double mirror) {
        // Starting the generator afresh in both calls repeats the same stars, so the lake shows
        // the sky's own pattern.
        Det::Rng r(0x3117ull);
        const double shown = (1.0 - s.light) * (1.0 - s.gloom);
        for (int i = 0; i < 16; ++i) {
            const double t = i / 15.0;
            // A shallow parabola: y is 400 at both ends and 100 in the middle, which makes the
            // arch.
            const QPointF c(200 + t * 1200, 40 + 480 * (t - 0.5) * (t - 0.5) * 2.5 + 60);
            const QPointF at(c.x(), mirror > 0 ? 2 * horizon - c.y() : c.y());
            glowAt(s, at, 170, i % 3 ? rgb(0xb9a6ff) : rgb(0xffd6a8), 0.16 * shown * (mirror > 0 ? 0.5 : 1.0));
        }
        s.p.setPen(Qt::NoPen);
        for (int i = 0; i < 1600; ++i) {
            const double t = r.unit();
            const double y0 = 40 + 480 * (t - 0.5) * (t - 0.5) * 2.5 + 60 + r.signedUnit() * r.unit() * 130;
            // Reflects a star at the horizon, 600: one at y 400 comes out at 800, and one at 150
            // at 1050, below the canvas.
            const double y = mirror > 0 ? 2 * horizon - y0 : y0;
            if ((mirror > 0) != (y > horizon))
                continue;
            const double size = 0.6 + r.unit() * r.unit() * 2.2;
            s.p.setBrush(alpha(rgb(0xffffff), shown * (0.3 + 0.6 * r.unit()) * (mirror > 0 ? 0.5 : 1.0)));
            s.p.drawEllipse(QPointF(200 + t * 1200, y), size, size);
        }
    };
    stars(s, horizon, 500);
    band(0);
    s.p.setPen(Qt::NoPen);
    const QColor peaks = s.lit(rgb(0x1a1f33));
    s.p.setBrush(peaks);
    s.p.drawPolygon(ridge(0x3118, horizon, 260, 1.1, horizon + 2));
    QLinearGradient water(0, horizon, 0, H);
    water.setColorAt(0, shade(s.skyHorizon, 0.9));
    water.setColorAt(1, shade(s.skyTop, 0.8));
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), water);
    band(1);
    s.p.save();
    s.p.translate(0, 2 * horizon);
    s.p.scale(1, -1);
    s.p.setBrush(alpha(peaks, 0.8));
    // The same seed and measures as above trace the same line, and the flip turns it around y 600.
    s.p.drawPolygon(ridge(0x3118, horizon, 260, 1.1, horizon + 2));
    s.p.restore();
    s.p.setBrush(s.lit(rgb(0x101420)));
    s.p.drawPolygon(ridge(0x3119, 880, 50, 2.0));
    weather(s, 500);
}

// A path through a grove of tall bamboo, the light falling between the stems.
void bamboo(Scene &s)
{
    QLinearGradient back(0, 0, 0, H);
    back.setColorAt(0, s.lit(rgb(0xc9e6a0)));
    back.setColorAt(1, s.lit(rgb(0x6f9a4a)));
    s.p.fillRect(QRectF(0, 0, W, H), back);
    Det::Rng r(0xba3bull);
    s.p.setPen(Qt::NoPen);
    for (int layer = 0; layer < 3; ++layer) {
        // Stems go from the back layer to the front: up to 26, 20 and 14 of them, from 10 to 18
        // units wide at the back and 38 to 46 in front.
        const int count = 26 - layer * 6;
        for (int i = 0; i < count; ++i) {
            const double x = r.unit() * W;
            if (layer == 2 && x > 560 && x < 1040)
                continue; // the path stays open
            const double w = 10 + layer * 14 + r.unit() * 8;
            const QColor stem = s.lit(lerp(rgb(0x9cc45a), rgb(0x2f5d2a), layer / 2.0 + r.unit() * 0.15));
            s.p.setBrush(stem);
            s.p.drawRect(QRectF(x, -10, w, H + 20));
            s.p.setBrush(shade(stem, 0.7));
            for (double y = 60 + r.unit() * 80; y < H; y += 120 + layer * 30)
                s.p.drawRect(QRectF(x - 2, y, w + 4, 4 + layer));
        }
    }
    // the path and the light on it
    QPolygonF path;
    path << QPointF(720, 560) << QPointF(880, 560) << QPointF(1150, H) << QPointF(450, H);
    s.p.setBrush(s.lit(rgb(0xc2ae84)));
    s.p.drawPolygon(path);
    s.p.setBrush(s.lit(rgb(0x8a6a3e)));
    // Fence posts spread outward and grow as they come nearer: the first stands 90 from the centre
    // at y 560, the sixth 440 away at y 860.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 6; ++k)
            s.p.drawRect(QRectF(800 + side * (90 + k * 70) - 3, 560 + k * 60, 6 + k * 2, 60 + k * 10));
    QLinearGradient ray(0, 0, 0, H);
    ray.setColorAt(0, alpha(rgb(0xfff6c8), 0.35 * s.light));
    ray.setColorAt(1, alpha(rgb(0xfff6c8), 0.0));
    s.p.setBrush(ray);
    QPolygonF beam;
    beam << QPointF(700, 0) << QPointF(860, 0) << QPointF(1000, H) << QPointF(640, H);
    s.p.drawPolygon(beam);
    weather(s, 400);
}

// A summer afternoon from a wooden porch: a striped hammock and fields beyond.
void porch(Scene &s)
{
    const double horizon = 520;
    fillSky(s, horizon);
    sunAndMoon(s, horizon);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.lit(rgb(0x6e8f4a)), s.skyHorizon, 0.4));
    s.p.drawPolygon(ridge(0xb0c, horizon, 80, 0.9));
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), s.lit(rgb(0xd9b44a)));
    for (int i = 0; i < 5; ++i)
        broadleaf(s, 200 + i * 330, 560 + (i % 2) * 20, 180);
    // the porch: roof edge, posts, rail and boards
    s.p.setBrush(s.lit(rgb(0x8b5a34)));
    s.p.drawRect(QRectF(0, 0, W, 70));
    // Posts stand at 60, 780 and 1500 and are 40 wide, so the hammock's ends at x 100 and 780
    // touch the facing sides of the first two.
    for (int i = 0; i < 3; ++i)
        s.p.drawRect(QRectF(60 + i * 720, 60, 40, 700));
    s.p.drawRect(QRectF(0, 600, W, 18));
    for (double x = 0; x < W; x += 60)
        s.p.drawRect(QRectF(x, 618, 12, 110));
    for (int i = 0; i < 8; ++i) {
        s.p.setBrush(s.lit(rgb(i % 2 ? 0xa06a3e : 0x94603a)));
        s.p.drawRect(QRectF(0, 728 + i * 22, W, 22));
    }
    // the hammock slung between two posts
    QPainterPath hammock;
    hammock.moveTo(100, 260);
    // Both curves run between the same two ends; the first sags deeper than the second, and the
    // cloth is the area between them.
    hammock.cubicTo(400, 620, 500, 620, 780, 260);
    hammock.cubicTo(520, 520, 360, 520, 100, 260);
    const unsigned stripes[] = {0xe85d4a, 0xf4e3c1, 0x3f8fa5};
    for (int k = 0; k < 3; ++k) {
        s.p.save();
        // Drawing the whole shape three times, each time clipped to a band 227 wide, gives stripes
        // that end exactly at the cloth's edge. Three bands make 681, enough for the 680 units
        // from end to end.
        s.p.setClipRect(QRectF(100 + k * 227, 0, 227, H));
        s.p.setBrush(s.lit(rgb(stripes[k])));
        s.p.drawPath(hammock);
        s.p.restore();
    }
    s.p.setPen(QPen(s.lit(rgb(0xeadcc0)), 3));
    s.p.drawLine(QPointF(100, 260), QPointF(80, 120));
    s.p.drawLine(QPointF(780, 260), QPointF(800, 120));
    s.p.setPen(Qt::NoPen);
    weather(s, 480);
}

// A sharp Himalayan summit above the moraine, prayer flags across the view.
void himalaya(Scene &s)
{
    const double horizon = 640;
    skyOver(s, horizon, 300);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.lit(rgb(0x7d8aa6)), s.skyHorizon, 0.5));
    s.p.drawPolygon(ridge(0x1a1, 560, 200, 1.8, horizon));
    QPolygonF summit;
    summit << QPointF(420, horizon) << QPointF(640, 420) << QPointF(760, 330) << QPointF(880, 80) << QPointF(950, 300)
           << QPointF(1060, 360) << QPointF(1180, 340) << QPointF(1400, horizon);
    s.p.setBrush(s.lit(rgb(0x525a6e)));
    s.p.drawPolygon(summit);
    QPolygonF ice;
    // The first four points repeat the summit's right side, so snow and rock share that edge.
    ice << QPointF(880, 80) << QPointF(950, 300) << QPointF(1060, 360) << QPointF(1180, 340) << QPointF(1120, 420)
        << QPointF(960, 400) << QPointF(860, 330) << QPointF(760, 330);
    s.p.setBrush(s.lit(rgb(0xf5f8fd)));
    s.p.drawPolygon(ice);
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), s.lit(rgb(0x9a8c78)));
    s.p.setBrush(s.lit(rgb(0x8b7d6b)));
    s.p.drawPolygon(ridge(0x1a2, 760, 140, 1.2));
    s.p.setBrush(s.lit(rgb(0x6a5e50)));
    s.p.drawPolygon(ridge(0x1a3, 880, 80, 2.4));
    // prayer flags on a sagging line, stirring once per loop
    const unsigned flags[] = {0x2f6fd6, 0xf4f4f4, 0xd8352a, 0x2e9e4f, 0xf2c230};
    s.p.setPen(QPen(s.lit(rgb(0x3a3128)), 2));
    s.p.drawLine(QPointF(-10, 170), QPointF(W + 10, 260));
    s.p.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        const double x = 20 + i * 54;
        const double t = x / W;
        // A straight slope plus a parabola that is 0 at both ends and 35 in the middle: at t 0.5
        // this gives 170 + 45 + 35, or 250.
        const double y = 170 + 90 * t + 70 * t * (1 - t) * 4 * 0.5;
        // Only the lower corners move, up to 6 units sideways; the offset of 0.13 turns between
        // neighbours sends the motion along the line.
        const double lift = 6 * sinTurns(s.look.phase + i * 0.13);
        QPolygonF flag;
        flag << QPointF(x, y) << QPointF(x + 38, y + 2) << QPointF(x + 40 + lift, y + 44) << QPointF(x + 2 + lift, y + 42);
        s.p.setBrush(s.lit(rgb(flags[i % 5])));
        s.p.drawPolygon(flag);
    }
    weather(s, 520);
}

// A bay window of a chalet on a snowy morning, the room in pale wood.
void bayWindow(Scene &s)
{
    const QRectF window(140, 90, 1320, 560);
    // The view is painted under a clip that restore() removes, as in chalet(), so weather stays
    // outside.
    s.p.save();
    s.p.setClipRect(window);
    fillSky(s, 470);
    sunAndMoon(s, 620);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(s.lit(rgb(0xdfe7f1)));
    s.p.drawPolygon(ridge(0xba1, 470, 120, 1.1));
    s.p.setBrush(s.lit(rgb(0xf2f5f9)));
    s.p.drawRect(QRectF(140, 560, 1320, 100));
    for (int i = 0; i < 14; ++i)
        pine(s, 180 + i * 95, 600 + (i % 3) * 20, 150 + (i % 4) * 35, s.lit(rgb(0x1f4030)));
    weather(s, 380);
    s.p.restore();
    QPainterPath room;
    room.addRect(QRectF(0, 0, W, H));
    QPainterPath pane;
    pane.addRect(window);
    s.p.save();
    s.p.setClipPath(room.subtracted(pane));
    for (double x = 0; x < W; x += 60) {
        s.p.fillRect(QRectF(x, 0, 60, 700), int(x / 60) % 2 ? rgb(0xd8b48a) : rgb(0xcfa87c));
    }
    s.p.fillRect(QRectF(0, 700, W, 200), rgb(0xb88b5e));
    s.p.restore();
    s.p.setPen(QPen(rgb(0xf3ede2), 12));
    s.p.setBrush(Qt::NoBrush);
    s.p.drawRect(window);
    for (int i = 1; i < 4; ++i)
        s.p.drawLine(QPointF(window.left() + i * window.width() / 4, window.top()),
                     QPointF(window.left() + i * window.width() / 4, window.bottom()));
    s.p.setPen(Qt::NoPen);
    // a window seat with cushions, and a steaming cup
    s.p.setBrush(rgb(0xe9e2d6));
    s.p.drawRect(QRectF(100, 650, 1400, 70));
    const unsigned cushions[] = {0x9c3d3d, 0x3d5c9c, 0xd6a44a};
    for (int i = 0; i < 3; ++i) {
        s.p.setBrush(rgb(cushions[i]));
        s.p.drawRoundedRect(QRectF(180 + i * 170, 570, 140, 90), 24, 24);
    }
    s.p.setBrush(rgb(0xffffff));
    s.p.drawRoundedRect(QRectF(1200, 600, 60, 54), 8, 8);
    s.p.setBrush(alpha(rgb(0xffffff), 0.5));
    s.p.drawEllipse(QPointF(1230, 570 - 6 * sinTurns(s.look.phase)), 12, 22);
}

// A skyline of towers across the water at dusk, a suspension bridge before it;
// or, in the desert, around one needle tower above the dunes.
void skyline(Scene &s, bool desert)
{
    const double horizon = desert ? 640 : 580;
    skyOver(s, horizon, 160);
    Det::Rng r(desert ? 0xd0bull : 0x4e5ull);
    const double night = 1.0 - s.light;
    s.p.setPen(Qt::NoPen);
    // Draws one tower with horizontal strips of light. One random number is used per strip whether
    // lit or not, so the towers after it keep their shape at any hour.
    const auto tower = [&](double x, double w, double h, const QColor &body) {
        s.p.setBrush(body);
        s.p.drawRect(QRectF(x, horizon - h, w, h));
        for (double wy = horizon - h + 10; wy < horizon - 8; wy += 14) {
            if (r.unit() < 0.25 + 0.5 * night) {
                s.p.setBrush(lerp(rgb(0x9fb7d8), rgb(desert ? 0xffe1a8 : 0xffd27a), night));
                s.p.drawRect(QRectF(x + 4, wy, w - 8, 4));
            }
        }
    };
    double x = desert ? 380 : -20;
    const double end = desert ? 1300 : W;
    while (x < end) {
        const double w = 30 + r.unit() * 50;
        const double h = (desert ? 80 : 140) + r.unit() * (desert ? 200 : 330);
        tower(x, w, h, s.lit(rgb(desert ? 0x2c2a3e : 0x2e3648)));
        x += w + 4 + r.unit() * (desert ? 30 : 8);
    }
    if (desert) {
        s.p.fillRect(QRectF(0, horizon, W, H - horizon), s.lit(rgb(0xb8733a)));
        // the needle, stepping in to its spire
        const QColor body = s.lit(rgb(0x50526a));
        // Six blocks share the centre line x 820: each is 18 narrower, starts 9 further right and
        // is 70 taller than the last, so the later ones rise out of the earlier.
        for (int k = 0; k < 6; ++k)
            tower(820 - 60 + k * 9, 120 - k * 18, 200 + k * 70, body);
        s.p.setBrush(body);
        s.p.drawRect(QRectF(818, horizon - 660, 6, 120));
        glowAt(s, QPointF(821, horizon - 660), 20, rgb(0xff4040), 0.6 * night + 0.2);
        const unsigned sand[] = {0xc98a4b, 0xa35f2c};
        for (int layer = 0; layer < 2; ++layer) {
            QPainterPath dune;
            dune.moveTo(-10, H);
            for (double dx = -10; dx <= W + 10; dx += 10)
                dune.lineTo(dx, 700 + layer * 90 - 40 * sinTurns(dx / (800 - layer * 200) + layer * 0.4));
            dune.lineTo(W + 10, H);
            dune.closeSubpath();
            s.p.setBrush(s.lit(rgb(sand[layer])));
            s.p.drawPath(dune);
        }
    } else {
        // the river with the towers' lights running down it
        QLinearGradient water(0, horizon, 0, H);
        water.setColorAt(0, shade(s.skyHorizon, 0.7));
        water.setColorAt(1, shade(s.skyTop, 0.6));
        s.p.fillRect(QRectF(0, horizon, W, H - horizon), water);
        for (int i = 0; i < 120; ++i) {
            const double lx = r.unit() * W, ly = horizon + 6 + r.unit() * (H - horizon);
            s.p.setPen(QPen(alpha(rgb(0xffd27a), 0.3 * night + 0.08), 2));
            s.p.drawLine(QPointF(lx, ly), QPointF(lx + 14 + r.unit() * 30, ly));
        }
        s.p.setPen(Qt::NoPen);
        // the bridge: a stone tower with two arches, the deck and its cables
        const QColor stone = s.lit(rgb(0x6b5a4c));
        s.p.setBrush(stone);
        s.p.drawRect(QRectF(240, 180, 150, 560));
        // The arches are painted in a sky colour instead of cut out, so what stands behind the
        // bridge tower does not show through them.
        s.p.setBrush(lerp(s.skyHorizon, shade(s.skyHorizon, 0.8), 0.5));
        s.p.drawRect(QRectF(262, 260, 40, 160));
        s.p.drawRect(QRectF(328, 260, 40, 160));
        s.p.setBrush(stone);
        s.p.drawRect(QRectF(-10, 690, W + 20, 26));
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(shade(stone, 0.8), 4));
        QPainterPath cable;
        cable.moveTo(390, 190);
        cable.quadTo(900, 720, W + 200, 300);
        s.p.drawPath(cable);
        for (double cx = 420; cx < W; cx += 40) {
            const double t = (cx - 390) / (W + 200 - 390);
            // The same weights and heights as the cable's curve, 190, 720 and 300, with t as the
            // share of the horizontal way from 390 to 1800.
            const double cy = (1 - t) * (1 - t) * 190 + 2 * (1 - t) * t * 720 + t * t * 300;
            s.p.drawLine(QPointF(cx, cy), QPointF(cx, 690));
        }
        s.p.setPen(Qt::NoPen);
    }
    weather(s, 460);
}

} // namespace

QImage paint(const Look &look, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // a fixed density: the default follows the screen, and JPEG stores it
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    // A new QImage has undefined pixels, so spots a motif leaves bare would otherwise show
    // whatever was in memory.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale has to be set before anything is drawn: from here on coordinates are canvas units,
    // and an image of 800 by 450 shrinks everything by half.
    p.scale(size.width() / W, size.height() / H);
    Scene s(p, look, Det::seedOf("scene") + std::uint64_t(look.motif));
    switch (look.motif) {
    case Motif::Mountains: mountains(s); break;
    case Motif::City: city(s); break;
    case Motif::Coast: coast(s); break;
    case Motif::Forest: forest(s); break;
    case Motif::Temple: temple(s); break;
    case Motif::Dunes: dunes(s); break;
    case Motif::Aurora: aurora(s); break;
    case Motif::Nebula: nebula(s); break;
    case Motif::Chalet: chalet(s); break;
    case Motif::KoiGarden: koiGarden(s); break;
    case Motif::SeaTorii: seaTorii(s); break;
    case Motif::Matterhorn: matterhorn(s); break;
    case Motif::Gion: gion(s); break;
    case Motif::FujiPagoda: fujiPagoda(s); break;
    case Motif::LofiRoom: lofiRoom(s); break;
    case Motif::MilkyWay: milkyWay(s); break;
    case Motif::Bamboo: bamboo(s); break;
    case Motif::Porch: porch(s); break;
    case Motif::Himalaya: himalaya(s); break;
    case Motif::BayWindow: bayWindow(s); break;
    case Motif::Larches: mountains(s, true); break;
    case Motif::Skyline: skyline(s, false); break;
    case Motif::DesertSkyline: skyline(s, true); break;
    }
    // Finishes the painting before the image is returned, while both objects are still alive.
    p.end();
    return image;
}

} // namespace Artwork
