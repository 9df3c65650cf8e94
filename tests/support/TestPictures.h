#pragma once

#include "ChildProgram.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

// Pictures made by the tests, and what they look like once on a desktop.
namespace TestPictures {

// A picture in three bands along its width (Qt::Horizontal) or its height:
// `edge` bands of `edgeSize` pixels on both ends, `middle` between them.
inline QImage bands(QSize size, Qt::Orientation along, QColor first, QColor middle, QColor last, int edgeSize)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(middle);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int at = along == Qt::Horizontal ? x : y;
            const int length = along == Qt::Horizontal ? size.width() : size.height();
            if (at < edgeSize)
                image.setPixelColor(x, y, first);
            else if (at >= length - edgeSize)
                image.setPixelColor(x, y, last);
        }
    }
    return image;
}

inline QImage solid(QColor colour, QSize size = QSize(64, 36))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QString save(const QImage &image, const QString &path)
{
    if (!image.save(path))
        return {};
    return path;
}

// Not a picture, under a picture's name.
inline QString corrupt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArrayLiteral("\xff\xd8\xff\xe0 this is no JPEG at all").repeated(20));
    return path;
}

// A HEIC file encoded by libheif's own encoder program.
inline QString heic(const QImage &image, const QString &path)
{
    const auto png = path + QStringLiteral(".png");
    if (!image.save(png))
        return {};
    const bool ok = ChildProgram::run(QStringLiteral("heif-enc"),
                                      {QStringLiteral("-q"), QStringLiteral("95"), QStringLiteral("-o"), path, png}, 60000)
                        .ok();
    QFile::remove(png);
    return ok ? path : QString();
}

// Colours survive JPEG and HEIC coding only roughly.
inline bool near(QColor a, QColor b, int tolerance = 28)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace TestPictures
