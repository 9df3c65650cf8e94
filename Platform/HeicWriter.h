#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace Platform {

// Writes still images as one HEIC file (HEVC), one image per picture, the
// first one primary. Callable from any thread; an implementation keeps no
// state between calls.
class HeicWriter
{
public:
    virtual ~HeicWriter() = default;

    // Writes `images` in order to `path` at `quality` (0 to 100), with the
    // XMP packet `xmp` attached to the first image when it is not empty.
    // Answers nothing on success, else what failed, in French.
    virtual std::optional<QString> write(const QList<QImage> &images, int quality, const QByteArray &xmp,
                                         const QString &path) const = 0;
};

} // namespace Platform
