#pragma once

#include "Platform/VideoFrames.h"

namespace Platform {

// FFmpeg: the file is read as a QuickTime/MPEG-4 container from the local
// file system only, the decoder seeks to the key frame before the time and
// decodes up to the frame asked for; the stream's display matrix is applied.
class FfmpegVideoFrames : public VideoFrames
{
public:
    std::variant<QImage, QString> frame(const QString &path, double seconds) const override;
};

} // namespace Platform
