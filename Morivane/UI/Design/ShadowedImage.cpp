/*
 * Paints a picture inside a margin, tints it, and lays shadows made from the result beneath it.
 * The setters only record values and ask for a repaint; `paint` composes everything in device
 * pixels on one canvas. The scaled picture is cached, so a change of brightness or shadows does
 * not read the file again.
 */
#include "UI/Design/ShadowedImage.h"

#include "UI/Design/SoftShadow.h"

#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

ShadowedImage::ShadowedImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShadowedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // The cache is checked by size alone, so a new source has to empty it.
    m_cache = {};
    Q_EMIT sourceChanged();
    update();
}

void ShadowedImage::setMargin(double margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    Q_EMIT looksChanged();
    update();
}

void ShadowedImage::setBrightness(double brightness)
{
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    Q_EMIT looksChanged();
    update();
}

void ShadowedImage::setShadows(const QVariantList &shadows)
{
    m_shadows = shadows;
    Q_EMIT looksChanged();
    update();
}

QImage ShadowedImage::picture(QSize pixels)
{
    if (!m_cache.isNull() && m_cache.size() == pixels)
        return m_cache;
    // "qrc:/a/b.svg" becomes ":/a/b.svg", the form Qt's file classes read; other addresses have to
    // be local files.
    const QString path = m_source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + m_source.path()
                                                                     : m_source.toLocalFile();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(path);
        QPainter p(&image);
        svg.render(&p, QRectF(QPointF(), QSizeF(pixels)));
    } else {
        QImageReader reader(path);
        // Scaled while being read, to exactly this size; the proportions are not kept.
        reader.setScaledSize(pixels);
        const QImage read = reader.read();
        if (!read.isNull())
            image = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // A failed read is cached too, as a transparent image, and not tried again until the source or
    // the size changes.
    m_cache = image;
    return image;
}

void ShadowedImage::paint(QPainter *painter)
{
    if (m_source.isEmpty())
        return;
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1;
    // A 100 x 100 item with margin 10 leaves 80 x 80. At a pixel ratio of 2 that is a 200 pixel
    // canvas with a 160 pixel picture at offset 20. A margin of 50 leaves nothing to paint.
    const QRectF area = QRectF(0, 0, width(), height()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
    if (area.isEmpty())
        return;
    // the shadows need room around the picture: the whole item is the canvas
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const QSize inner(int(std::lround(area.width() * dpr)), int(std::lround(area.height() * dpr)));
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.drawImage(QPointF(m_margin * dpr, m_margin * dpr), picture(inner));
        if (m_brightness != 0) {
            // This mode keeps the canvas's own alpha, so the tint touches the picture and not the
            // empty margin. A brightness of -0.3 lays black at 30 % opacity.
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            p.setOpacity(std::min(1.0, std::abs(m_brightness)));
            p.fillRect(canvas.rect(), m_brightness < 0 ? Qt::black : Qt::white);
        }
    }
    // Set only after the drawing above, which counts in device pixels; from here on the canvas
    // measures in item units.
    canvas.setDevicePixelRatio(dpr);
    // The shadows are painted before the canvas, so that they lie under the picture.
    for (const auto &shadow : SoftShadow::fromVariant(m_shadows))
        SoftShadow::paint(*painter, canvas, {}, shadow);
    painter->drawImage(QPointF(), canvas);
}
