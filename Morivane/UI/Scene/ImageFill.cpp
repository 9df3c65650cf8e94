/*
 * Draws an image over a whole item, cutting off what overflows instead of distorting it.
 */
#include "ImageFill.h"

#include <QPainter>

#include <algorithm>

ImageFill::ImageFill(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setMipmap(true);
}

void ImageFill::setImage(const QImage &image)
{
    // Copies of one image share a cacheKey(), so setting the same picture again costs no repaint.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    Q_EMIT imageChanged();
    update();
}

QRectF ImageFill::cropped(const QSizeF &source, const QSizeF &target)
{
    if (source.isEmpty() || target.isEmpty())
        return {};
    // The larger ratio covers the target: 400 × 200 into 100 × 100 takes 0.5, so a 200 × 200 part
    // is cut at (100, 0).
    const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
}

void ImageFill::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image, cropped(m_image.size(), size()));
}
