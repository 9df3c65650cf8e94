/*
 * Computes a pixel limit for a display and decodes pictures under such a limit, scaling larger
 * files down while they are read.
 */
#include "DesktopStillImage.h"

#include <QImageReader>

#include <algorithm>

namespace DesktopStillImage {

int pixelBudget(QSize points, qreal scale)
{
    return std::max(2560, int(std::max(points.width(), points.height()) * scale));
}

QImage load(const QString &path, int maxPixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Under a limit of 3000, a 6000x4000 file is read as 3000x2000; smaller files are not
    // enlarged.
    if (size.isValid() && std::max(size.width(), size.height()) > maxPixels)
        reader.setScaledSize(size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        image = QImage(path);
    return image;
}

} // namespace DesktopStillImage
