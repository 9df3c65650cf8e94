#pragma once

#include "Platform/HeicWriter.h"

namespace Platform {

// libheif with its HEVC encoder (x265), 4:2:0 like the usual tools. Pictures
// larger than `maxSide` on a side are refused, and the same bound is set as
// libheif's own image-size limit.
class LibheifWriter : public HeicWriter
{
public:
    static constexpr int maxSide = 16384;

    std::optional<QString> write(const QList<QImage> &images, int quality, const QByteArray &xmp,
                                 const QString &path) const override;
};

} // namespace Platform
