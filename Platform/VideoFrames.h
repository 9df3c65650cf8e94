#pragma once

#include <QImage>
#include <QString>

#include <variant>

namespace Platform {

// Single frames of local video files. Callable from any thread; an
// implementation keeps no state between calls.
class VideoFrames
{
public:
    virtual ~VideoFrames() = default;

    // The first frame shown at or after `seconds` (clamped to 0), turned as
    // the stream asks to be shown; the last frame when the video ends
    // earlier. Else what failed, in French.
    virtual std::variant<QImage, QString> frame(const QString &path, double seconds) const = 0;
};

} // namespace Platform
