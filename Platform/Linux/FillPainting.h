#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;
class QVideoFrame;

namespace Platform::FillPainting {

// The middle of `picture` with the shape of `area`: what filling `area`
// keeps of it.
QRectF middle(const QSize &picture, const QSizeF &area);

// Draws a looper's frame filling `area` (device-independent) of a surface
// `pixels` large. A frame the looper made at that size is a plain copy.
void drawFrame(QPainter &painter, const QVideoFrame &frame, const QSizeF &area, const QSize &pixels);

// `image` cropped to the shape of `pixels` and scaled to them, ready to be
// drawn at (0, 0) as often as needed.
QImage filled(const QImage &image, const QSize &pixels, qreal devicePixelRatio);

} // namespace Platform::FillPainting
