#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The pictures of the desktop still windows, decoded no larger than the
// display needs. (The thumbnail reader does the same for the pages; the two
// can become one.)
namespace DesktopStillImage {

// The display's longest side in pixels, at least 2560.
int pixelBudget(QSize points, qreal scale);

// The image at `path` decoded to at most `maxPixels` on its longest side,
// else read whole; a null image when it cannot be read at all.
QImage load(const QString &path, int maxPixels);

} // namespace DesktopStillImage
