#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Whether a picture file can be shown: decoded the way the desktop's
// pictures are read (HEIC included), cheaply, whole (a cut file is refused)
// and within the pixel bound of WholePicture.h. Callable from any thread.
class PictureCheck
{
public:
    virtual ~PictureCheck() = default;

    // Nothing when the file decodes; else what is wrong with it, in French.
    virtual std::optional<QString> problem(const QString &path) const = 0;
};

} // namespace Platform
