#include "FillPainting.h"

#include <QPainter>
#include <QVideoFrame>

namespace Platform::FillPainting {

QRectF middle(const QSize &picture, const QSizeF &area)
{
    const QSizeF crop = area.scaled(QSizeF(picture), Qt::KeepAspectRatio);
    return {(picture.width() - crop.width()) / 2, (picture.height() - crop.height()) / 2, crop.width(), crop.height()};
}

void drawFrame(QPainter &painter, const QVideoFrame &shown, const QSizeF &area, const QSize &pixels)
{
    const QRectF target(QPointF(0, 0), area);
    const auto format = shown.pixelFormat();
    if (format != QVideoFrameFormat::Format_BGRX8888 && format != QVideoFrameFormat::Format_BGRA8888) {
        // a frame made before the looper knew the surface's size
        const QImage image = shown.toImage();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image, middle(image.size(), QSizeF(pixels)));
        return;
    }
    QVideoFrame frame = shown;
    if (!frame.map(QVideoFrame::ReadOnly))
        return;
    // the looper's frames are opaque, so their ARGB is premultiplied already
    const QImage image(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0),
                       format == QVideoFrameFormat::Format_BGRA8888 ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
    const QRectF source = middle(image.size(), QSizeF(pixels));
    // made at this size: a plain copy, unless a larger surface sharing the
    // loop set the size
    painter.setRenderHint(QPainter::SmoothPixmapTransform, source.size() != QSizeF(pixels));
    painter.drawImage(target, image, source);
    frame.unmap();
}

QImage filled(const QImage &image, const QSize &pixels, qreal devicePixelRatio)
{
    if (image.isNull() || pixels.isEmpty())
        return {};
    const QRectF source = middle(image.size(), QSizeF(pixels));
    QImage result = image.copy(source.toAlignedRect())
                        .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

} // namespace Platform::FillPainting
