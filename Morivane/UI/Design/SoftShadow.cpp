/*
 * Draws a shadow by blurring a shape's coverage, filling the result with the shadow's colour and
 * drawing it moved down by the shadow's offset. `paint` runs these steps and leaves the blur to
 * `blurred`, which approximates a Gaussian with three rounds of `boxPass`, one along each axis per
 * round. `fromVariant` prepares the input, turning values that come from QML into shadows `paint`
 * can take. Nothing is kept between calls, so the blur is computed anew for each shadow painted.
 */
#include "UI/Design/SoftShadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SoftShadow {

namespace {

// One pass of a running-sum box blur over every channel, along x or y.
void boxPass(QImage &image, int r, bool horizontal)
{
    if (r <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // A copy of the line being blurred: the sums must read the old pixels while the new ones are
    // written over them.
    std::vector<quint32> line(static_cast<size_t>(length));
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> quint32 & {
            return horizontal ? reinterpret_cast<quint32 *>(image.scanLine(l))[i]
                              : reinterpret_cast<quint32 *>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels beyond the ends add nothing, yet the divisor stays the full window, so
            // coverage fades towards the image's edges. A mask needs empty room around its shape
            // or the blur is cut off there.
            if (i < 0 || i >= length)
                return;
            const quint32 p = line[size_t(i)];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * int((p >> (8 * c)) & 0xFF);
        };
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= quint32(std::clamp(sum[c] / window, 0, 255)) << (8 * c);
            at(i) = out;
            // The window slides by one: the pixel leaving on the left is taken off and the one
            // entering on the right is added, so the cost per pixel does not grow with `r`.
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

} // namespace

QImage blurred(QImage image, double radius)
{
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // three box passes come close to a Gaussian of σ = radius / 2
    const double sigma = radius / 2;
    // Below a radius of 0.6 the image comes back converted but not blurred.
    if (sigma < 0.3)
        return image;
    // each of three boxes of width w adds w²/12 − 1/12 to the variance
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
    return image;
}

void paint(QPainter &painter, const QImage &mask, QPointF at, const ThemeShadow &shadow)
{
    if (shadow.color.alpha() == 0 || mask.isNull())
        return;
    const double dpr = mask.devicePixelRatio();
    // The radius is in points and the mask in device pixels: 12 points at a ratio of 2 blur by 24
    // pixels.
    QImage tinted = blurred(mask, shadow.radius * dpr);
    {
        QPainter p(&tinted);
        // SourceIn keeps the blurred alpha and replaces the colour, so the mask's own colours do
        // not matter. The block ends this painter before the image is used again.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), shadow.color);
    }
    tinted.setDevicePixelRatio(dpr);
    painter.drawImage(at + QPointF(0, shadow.y), tinted);
}

QList<ThemeShadow> fromVariant(const QVariantList &list)
{
    QList<ThemeShadow> shadows;
    for (const auto &entry : list) {
        // Both tests are needed to take the entry as it is: an entry that merely converts to the
        // type goes on to be read as a map.
        if (entry.canConvert<ThemeShadow>() && entry.metaType() == QMetaType::fromType<ThemeShadow>()) {
            shadows.append(entry.value<ThemeShadow>());
            continue;
        }
        const auto map = entry.toMap();
        // Entries that are not maps come out empty here too and are skipped; the rest keep their
        // order.
        if (map.isEmpty())
            continue;
        shadows.append({map.value(QStringLiteral("color")).value<QColor>(), map.value(QStringLiteral("radius")).toDouble(),
                        map.value(QStringLiteral("y")).toDouble()});
    }
    return shadows;
}

} // namespace SoftShadow
