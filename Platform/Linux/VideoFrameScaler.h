#pragma once

#include <QSize>
#include <QVideoFrame>

#include <memory>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace Platform {

// Turns decoded pictures into the frames the windows show. Without a wanted
// size a picture keeps its size as YUV 4:2:0. With one, it becomes an RGB
// frame just large enough to fill that size with its middle kept, made once
// here rather than per window and per paint: an exact halving (or third…)
// averages pixel blocks before a same-size colour conversion, which costs
// a fraction of a general resampling of a 4K picture.
// Keeps its working buffers from one picture to the next.
class VideoFrameScaler
{
public:
    VideoFrameScaler();
    ~VideoFrameScaler();
    VideoFrameScaler(const VideoFrameScaler &) = delete;
    VideoFrameScaler &operator=(const VideoFrameScaler &) = delete;

    // The smallest size of `source`'s shape that covers `wanted`, never
    // larger than `source`; `source` itself when nothing is wanted.
    static QSize coverSize(const QSize &source, const QSize &wanted);

    // An invalid frame when the picture cannot be converted.
    QVideoFrame convert(const AVFrame *picture, const QSize &wanted);

    // Whether the last conversion averaged blocks (for the tests).
    bool lastWasBlockAverage() const { return m_blockAverage; }

private:
    QVideoFrame copyPlanar(const AVFrame *picture);
    QVideoFrame toRgb(const AVFrame *picture, const QSize &size);
    SwsContext *context(const AVFrame *picture, const QSize &out, int format);

    SwsContext *m_scale = nullptr;
    std::vector<unsigned char> m_shrunk;
    bool m_blockAverage = false;
};

} // namespace Platform
