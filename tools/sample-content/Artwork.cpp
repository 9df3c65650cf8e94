#include "Artwork.h"

#include "Deterministic.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <iterator>

// Only shapes whose rasterisation needs no trigonometry inside Qt are used:
// rectangles, polygons, Bézier paths and ellipses; no rotations, arcs or image
// scaling, whose results could vary with the CPU's vector unit.

namespace Artwork {

namespace {

constexpr double W = 1600.0;
constexpr double H = 900.0;

using Det::clamp;
using Det::cosTurns;
using Det::fract;
using Det::mix;
using Det::sinTurns;
using Det::smoothstep;

QColor rgb(unsigned hex, int alpha = 255)
{
    return QColor(int((hex >> 16) & 0xff), int((hex >> 8) & 0xff), int(hex & 0xff), alpha);
}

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
    return smoothstep(0.17, 0.33, day) * (1.0 - smoothstep(0.74, 0.88, day));
}

// 1 around sunrise and sunset
double goldenHour(double day)
{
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

constexpr SkyStop kSky[] = {
    {0.00, 0x060914, 0x141b33}, {0.17, 0x0d1330, 0x2a2a50}, {0.23, 0x2c3e74, 0xf4a07a},
    {0.30, 0x4f86c6, 0xf5c9a0}, {0.35, 0x5d9bd8, 0xcde5f4}, {0.50, 0x2f74cf, 0xa7d3f3},
    {0.65, 0x3f80c7, 0xe9dcb0}, {0.78, 0x3b2c63, 0xf47c48}, {0.84, 0x1b1d45, 0x6b3a5e},
    {0.90, 0x070b1e, 0x18203f}, {1.00, 0x060914, 0x141b33},
};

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
        switch (l.weather) {
        case Weather::Clear: gloom = 0.0; break;
        case Weather::Fog: gloom = 0.55; break;
        case Weather::Snow: gloom = 0.5; break;
        case Weather::Rain: gloom = 0.65; break;
        case Weather::Storm: gloom = 0.8; break;
        }
        const double d = fract(l.day);
        std::size_t i = 0;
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
            const QColor target = shade(rgb(grey), 0.2 + 0.8 * light);
            skyTop = lerp(skyTop, target, gloom);
            skyHorizon = lerp(skyHorizon, target, gloom * 0.9);
        }
    }

    bool snowy() const { return look.season == Season::Winter || look.weather == Weather::Snow; }

    // how a surface colour looks under this light
    QColor lit(const QColor &c) const
    {
        QColor out = shade(c, 0.18 + 0.82 * light);
        out = lerp(out, rgb(0x1a2350), (1.0 - light) * 0.35);  // blue night
        out = lerp(out, rgb(0xff9a5a), golden * light * 0.25); // warm low sun
        return lerp(out, shade(skyHorizon, 0.8), gloom * 0.35);
    }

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

void fillSky(Scene &s, double horizonY)
{
    QLinearGradient g(0, 0, 0, horizonY);
    g.setColorAt(0, s.skyTop);
    g.setColorAt(1, s.skyHorizon);
    s.p.fillRect(QRectF(0, 0, W, horizonY + 2), g);
}

void stars(Scene &s, double horizonY, int count)
{
    const double visible = (1.0 - s.light) * (1.0 - s.gloom);
    if (visible < 0.05)
        return;
    Det::Rng r(0x57a85ull);
    s.p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = r.unit() * W;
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
        bite.addEllipse(c + QPointF(16, -10), 34, 34);
        s.p.setBrush(alpha(rgb(0xf4f1e6), veil));
        s.p.drawPath(disc.subtracted(bite));
    }
}

// A ridge line from a few sine waves; `seed` fixes its shape.
QPolygonF ridge(std::uint64_t seed, double base, double height, double roughness, double bottom = H)
{
    Det::Rng r(seed);
    double f[4], ph[4], a[4];
    for (int k = 0; k < 4; ++k) {
        f[k] = (1.0 + k * 1.7 + r.unit()) * roughness;
        ph[k] = r.unit();
        a[k] = 1.0 / (1.0 + k * 1.3);
    }
    QPolygonF poly;
    poly << QPointF(-10, bottom);
    for (double x = -10; x <= W + 10; x += 8) {
        double y = 0;
        for (int k = 0; k < 4; ++k)
            y += a[k] * sinTurns(x / W * f[k] + ph[k]);
        const double peaks = 0.5 + 0.25 * y;
        poly << QPointF(x, base - height * peaks * peaks * 1.6);
    }
    poly << QPointF(W + 10, bottom);
    return poly;
}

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
        for (int k = -2; k <= 2; ++k)
            s.p.drawLine(QPointF(x, baseY - h * 0.5), QPointF(x + k * h * 0.12, baseY - h * (0.8 + 0.04 * (k & 1))));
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
        const double y = fract(r.unit() + s.look.phase * speed) * (H + len) - len;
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
        const double y = fract(r.unit() + s.look.phase) * (H + 20) - 10;
        const double x = r.unit() * W + 14.0 * sinTurns(s.look.phase * 2.0 + r.unit());
        s.p.setBrush(alpha(rgb(0xffffff), 0.55 + 0.4 * r.unit()));
        s.p.drawEllipse(QPointF(x, y), size, size);
    }
}

void fogBanks(Scene &s, double fromY)
{
    Det::Rng r(0xf06ull);
    const QColor mist = lerp(rgb(0xdfe3e8), s.skyHorizon, 0.4);
    s.p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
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

void mountains(Scene &s)
{
    const double horizon = 640;
    fillSky(s, horizon);
    stars(s, horizon, 260);
    sunAndMoon(s, horizon);
    const double snowline[] = {0.0, 300.0, 360.0};
    const unsigned rock[] = {0x8593ad, 0x5d6478, 0x3b3f4c};
    for (int layer = 0; layer < 3; ++layer) {
        const auto poly = ridge(0x300 + layer, 560 + layer * 55, 330 - layer * 70, 1.2 + layer * 0.6, horizon + 10);
        QColor c = s.lit(rgb(rock[layer]));
        c = lerp(c, s.skyHorizon, 0.45 - layer * 0.18);
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(c);
        s.p.drawPolygon(poly);
        if (layer > 0) {
            const double line = snowline[layer] + (s.snowy() ? 170 : 0) - (s.look.season == Season::Summer ? 60 : 0);
            QPainterPath mountain;
            mountain.addPolygon(poly);
            QPainterPath cap;
            cap.addRect(QRectF(0, 0, W, line));
            s.p.setBrush(lerp(s.lit(rgb(0xf4f7fb)), s.skyHorizon, 0.2));
            s.p.drawPath(mountain.intersected(cap));
        }
    }
    // the lake mirrors the sky
    QLinearGradient water(0, horizon, 0, H);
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
    fillSky(s, horizon);
    stars(s, horizon, 220);
    sunAndMoon(s, horizon);
    QLinearGradient sea(0, horizon, 0, H);
    sea.setColorAt(0, lerp(s.lit(rgb(0x2b6f8f)), s.skyHorizon, 0.35));
    sea.setColorAt(1, s.lit(rgb(0x0f3b55)));
    s.p.fillRect(QRectF(0, horizon, W, H - horizon), sea);
    // swells roll towards the shore; one full wave per loop
    const double ph = s.look.phase;
    for (int i = 0; i < 14; ++i) {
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
    fillSky(s, horizon);
    stars(s, horizon, 240);
    sunAndMoon(s, horizon);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.foliage(), s.skyHorizon, 0.55));
    s.p.drawPolygon(ridge(0x4f0, 560, 160, 1.3));
    s.p.setBrush(lerp(s.ground(), s.skyHorizon, 0.2));
    s.p.drawPolygon(ridge(0x4f1, 650, 110, 0.9));
    // the clearing
    QRadialGradient glade(QPointF(800, 900), 700);
    glade.setColorAt(0, lerp(s.ground(), rgb(0xfff1c9), 0.15 * s.light));
    glade.setColorAt(1, s.ground());
    s.p.setBrush(glade);
    s.p.drawRect(QRectF(0, 700, W, 200));
    Det::Rng r(0xf02e57ull);
    for (int i = 0; i < 18; ++i) {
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
    fillSky(s, horizon);
    stars(s, horizon, 200);
    sunAndMoon(s, horizon);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(lerp(s.lit(rgb(0x56607a)), s.skyHorizon, 0.5));
    s.p.drawPolygon(ridge(0x7e3, 560, 260, 0.8));
    s.p.setBrush(s.ground());
    s.p.drawRect(QRectF(0, horizon, W, H - horizon));
    // pagoda: five storeys
    const double cx = 900;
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
    const double night = (1.0 - s.light) * (1.0 - s.gloom * 0.7);
    s.p.setPen(Qt::NoPen);
    for (int band = 0; band < 3; ++band) {
        const QColor c = band == 1 ? rgb(0x7c5cff) : rgb(0x3dffa8);
        for (double x = 0; x < W; x += 5) {
            const double wave = sinTurns(x / 900 + band * 0.3 + s.look.phase) * 0.5
                + sinTurns(x / 310 + band * 0.7 - s.look.phase) * 0.25;
            const double top = 80 + band * 60 + 80 * wave;
            const double length = 160 + 120 * (0.5 + 0.5 * sinTurns(x / 520 + band));
            QLinearGradient g(0, top, 0, top + length);
            g.setColorAt(0, alpha(c, 0.0));
            g.setColorAt(0.35, alpha(c, 0.22 * night));
            g.setColorAt(1, alpha(c, 0.0));
            s.p.fillRect(QRectF(x, top, 5, length), g);
        }
    }
    sunAndMoon(s, horizon);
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
        const double beat = double(1 + r.below(4));
        const double h = (90 + r.unit() * 60) * (0.75 + 0.25 * sinTurns(s.look.phase * beat + r.unit()));
        const double sway = 10 * sinTurns(s.look.phase * beat + r.unit());
        QPainterPath tongue;
        tongue.moveTo(x - 22, 735);
        tongue.quadTo(x - 26, 735 - h * 0.5, x + sway, 735 - h);
        tongue.quadTo(x + 26, 735 - h * 0.5, x + 22, 735);
        tongue.closeSubpath();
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

} // namespace

QImage paint(const Look &look, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // a fixed density: the default follows the screen, and JPEG stores it
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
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
    }
    p.end();
    return image;
}

} // namespace Artwork
