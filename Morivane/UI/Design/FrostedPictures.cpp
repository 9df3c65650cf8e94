/*
 * Shrinks and blurs pictures on a worker pool and caches the results by the picture's cache key.
 * `frosted` answers from the cache, or starts one job and returns nothing; when the job ends, the
 * copy is stored, the oldest beyond the limit dropped and `ready` emitted, after which the caller
 * asks again. Only `frost` runs on the worker, and it touches no member.
 */
#include "UI/Design/FrostedPictures.h"

#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QFutureWatcher>

#include <algorithm>
#include <vector>

namespace {

// One box blur along each row (`rows`) or column, in place, the edges
// repeated: a running sum, so its cost does not grow with the radius.
void boxBlur(QImage &image, int radius, bool rows)
{
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    const int window = 2 * radius + 1;
    // A copy of the source line: the loop below overwrites pixels that later sums still have to
    // read.
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> QRgb & {
            // The cast needs a format of 32 bits per pixel, which `frost` converts to beforehand.
            return rows ? reinterpret_cast<QRgb *>(image.scanLine(l))[i] : reinterpret_cast<QRgb *>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        const auto pixel = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        int r = 0, g = 0, b = 0;
        // The sum centred on the first pixel. With radius 5 the clamp counts pixel 0 six times,
        // then pixels 1 to 5 once, eleven samples in all.
        for (int i = -radius; i <= radius; ++i) {
            r += qRed(pixel(i));
            g += qGreen(pixel(i));
            b += qBlue(pixel(i));
        }
        for (int i = 0; i < length; ++i) {
            at(i) = qRgb(r / window, g / window, b / window);
            const QRgb out = pixel(i - radius), in = pixel(i + radius + 1);
            r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out);
            b += qBlue(in) - qBlue(out);
        }
    }
}

} // namespace

FrostedPictures &FrostedPictures::shared()
{
    static FrostedPictures pictures;
    return pictures;
}

QImage FrostedPictures::frost(const QImage &picture)
{
    if (picture.isNull())
        return {};
    // 1920 x 1080 becomes 240 x 135. A very wide picture would round to height 0, hence the
    // minimum of 1.
    const int height = std::max(1, int(std::lround(double(kWidth) * picture.height() / picture.width())));
    QImage small = picture.scaled(kWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(small, kRadius, true);
        boxBlur(small, kRadius, false);
    }
    return small;
}

std::optional<QImage> FrostedPictures::frosted(const QImage &picture)
{
    const qint64 key = picture.cacheKey();
    // A hit moves the key to the end, so the copy dropped first is the one least recently asked
    // for.
    if (const auto it = m_done.constFind(key); it != m_done.constEnd()) {
        m_order.removeOne(key);
        m_order.append(key);
        return *it;
    }
    if (picture.isNull() || m_making.contains(key))
        return std::nullopt;
    m_making.insert(key);
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        m_making.remove(key);
        m_done.insert(key, watcher->result());
        m_order.append(key);
        while (m_order.size() > kKept)
            m_done.remove(m_order.takeFirst());
        Q_EMIT ready(key);
    });
    // Started after the connection, so that a quick finish is not missed. The lambda holds its own
    // reference to the pixels.
    watcher->setFuture(Platform::runOn(WorkerPool::images(), [picture] { return frost(picture); }));
    return std::nullopt;
}
