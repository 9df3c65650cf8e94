#pragma once

#include "Sounds.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <stdexcept>

// Turns painted frames and synthesised sound into the published media files.
// The ffmpeg command-line tool encodes video and sound; it runs single-
// threaded with bit-exact flags and without CPU-specific code paths, so the
// same input always gives the same file.
namespace Encoder {

struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A baseline JPEG at a fixed quality.
QByteArray jpeg(const QImage &image, int quality);

struct Video
{
    QSize size;
    int fps = 24;
    int frames = 48;
    // paints frame `index` of `frames`; frame `frames` would equal frame 0
    std::function<QImage(int index)> frame;
};

// An HEVC loop in MP4, tagged "hvc1". `scratch` is a private folder for
// ffmpeg's output and log; `name` tells this job's files apart in it.
QByteArray hevcLoop(const Video &video, const QString &scratch, const QString &name);

// AAC in an M4A container.
QByteArray aacM4a(const Sounds::Pcm &pcm, const QString &scratch, const QString &name);

// The ffmpeg program used, or throws when it cannot be found.
QString ffmpegProgram();

} // namespace Encoder
