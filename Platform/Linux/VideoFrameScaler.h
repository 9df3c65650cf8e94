#pragma once

#include <QRect>
#include <QSize>
#include <QVideoFrame>

#include <memory>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace Platform {

// Turns decoded pictures into the frames the windows show. Without a wanted
// size a picture keeps its size as YUV 4:2:0. With one, it becomes an RGB
// frame of that size showing the picture's middle as filling the size shows
// it, cropped and never stretched; a picture smaller than the size gives its
// middle at its own pixels, never enlarged. Only the part shown is read:
// whole pixel blocks of it are averaged down to the smallest size that still
// covers the frame, then one colour conversion (with a small resampling when
// the sizes are not an exact multiple) makes the frame. A general resampling
// of a whole 4K picture costs several times that.
// Keeps its working buffers from one picture to the next.
class VideoFrameScaler
{
public:
    VideoFrameScaler();
    ~VideoFrameScaler();
    VideoFrameScaler(const VideoFrameScaler &) = delete;
    VideoFrameScaler &operator=(const VideoFrameScaler &) = delete;

    struct Plan
    {
        QRect region; // of the picture, in its pixels
        QSize frame;  // what it becomes
    };
    // What a picture of `source` pixels gives for `wanted`: the whole picture
    // as it is when nothing is wanted.
    static Plan plan(const QSize &source, const QSize &wanted);

    // An invalid frame when the picture cannot be converted.
    QVideoFrame convert(const AVFrame *picture, const QSize &wanted);

    // Pixels averaged per side of a block by the last conversion: 1 when it
    // averaged none (for the tests).
    int lastBlock() const { return m_block; }

private:
    QVideoFrame copyPlanar(const AVFrame *picture);
    QVideoFrame toRgb(const AVFrame *picture, const QSize &size);
    SwsContext *context(const AVFrame *picture, const QSize &out, int format);

    struct Context
    {
        int inWidth, inHeight, inFormat, outWidth, outHeight, outFormat, colorspace, fullRange;
        SwsContext *scale;
    };
    std::vector<Context> m_contexts; // the most recently used last
    std::vector<unsigned char> m_shrunk;
    std::vector<unsigned short> m_sums;
    int m_block = 1;
};

} // namespace Platform
