#include "UI/Audio/ArtworkBlur.h"

#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A Gaussian is close to three box blurs in a row; the widths come from the
// standard deviation (W. M. Wells, "Efficient synthesis of Gaussian filters
// by cascaded uniform filters", 1986).
std::array<qint64, 3> boxRadii(double sigma)
{
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    auto lower = qint64(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const double l = double(lower);
    const double m = std::round((12 * sigma * sigma - passes * l * l - 4 * passes * l - 3 * passes) / (-4 * l - 4));
    std::array<qint64, 3> radii{};
    for (int i = 0; i < passes; ++i)
        radii[size_t(i)] = ((i < m ? lower : lower + 2) - 1) / 2;
    return radii;
}

inline qint64 channel(quint32 pixel, int c)
{
    return (pixel >> (8 * c)) & 0xFF;
}

// One box pass along a row: each pixel the mean of the 2r+1 around it, the
// row's ends repeated outwards.
void boxRow(const quint32 *in, quint32 *out, qint64 count, qint64 r)
{
    const qint64 width = 2 * r + 1;
    const qint64 last = count - 1;
    // the window of the first pixel: r + 1 copies of it, then what follows
    const qint64 inside = std::min(r, last);
    std::array<qint64, 4> sum{};
    for (int c = 0; c < 4; ++c) {
        sum[size_t(c)] = (r + 1) * channel(in[0], c) + (r - inside) * channel(in[last], c);
        for (qint64 i = 1; i <= inside; ++i)
            sum[size_t(c)] += channel(in[i], c);
    }
    for (qint64 x = 0; x < count; ++x) {
        quint32 value = 0;
        for (int c = 0; c < 4; ++c)
            value |= quint32((sum[size_t(c)] + width / 2) / width) << (8 * c);
        out[x] = value;
        const quint32 entering = in[std::min(x + r + 1, last)];
        const quint32 leaving = in[std::max<qint64>(x - r, 0)];
        for (int c = 0; c < 4; ++c)
            sum[size_t(c)] += channel(entering, c) - channel(leaving, c);
    }
}

// The same down the columns, a whole row at a time so that memory is read
// in order.
void boxColumns(const QImage &in, QImage &out, qint64 r)
{
    const qint64 w = in.width();
    const qint64 last = in.height() - 1;
    const qint64 width = 2 * r + 1;
    const auto row = [&](qint64 y) { return reinterpret_cast<const quint32 *>(in.constScanLine(int(y))); };
    std::vector<qint64> sum(size_t(w * 4));
    const auto add = [&](const quint32 *pixels, qint64 times) {
        for (qint64 x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                sum[size_t(x * 4 + c)] += times * channel(pixels[x], c);
    };
    const qint64 inside = std::min(r, last);
    add(row(0), r + 1);
    add(row(last), r - inside);
    for (qint64 y = 1; y <= inside; ++y)
        add(row(y), 1);
    for (qint64 y = 0; y <= last; ++y) {
        auto *target = reinterpret_cast<quint32 *>(out.scanLine(int(y)));
        for (qint64 x = 0; x < w; ++x) {
            quint32 value = 0;
            for (int c = 0; c < 4; ++c)
                value |= quint32((sum[size_t(x * 4 + c)] + width / 2) / width) << (8 * c);
            target[x] = value;
        }
        add(row(std::min(y + r + 1, last)), 1);
        add(row(std::max<qint64>(y - r, 0)), -1);
    }
}

} // namespace

namespace ArtworkBlur {

QImage blurred(const QImage &image, double radius)
{
    if (image.isNull() || !(radius > 0) || !std::isfinite(radius))
        return image;
    // far past any picture's size the result no longer changes
    const double sigma = std::min(radius * 1.6, 1e6);
    const bool opaque = !image.hasAlphaChannel();
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), a.format());
    if (b.isNull())
        return image;
    for (const qint64 r : boxRadii(sigma)) {
        if (r <= 0)
            continue;
        for (int y = 0; y < a.height(); ++y)
            boxRow(reinterpret_cast<const quint32 *>(a.constScanLine(y)), reinterpret_cast<quint32 *>(b.scanLine(y)),
                   a.width(), r);
        boxColumns(b, a, r);
    }
    a.setDevicePixelRatio(image.devicePixelRatio());
    return opaque ? a.convertToFormat(QImage::Format_RGB32) : a;
}

QFuture<QImage> blurredLater(QImage image, double radius)
{
    return Platform::runOn(WorkerPool::images(), [image = std::move(image), radius] { return blurred(image, radius); });
}

} // namespace ArtworkBlur
