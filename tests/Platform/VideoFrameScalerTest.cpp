#include "Linux/VideoFrameScaler.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using Platform::VideoFrameScaler;

namespace {

struct FrameFreer { void operator()(AVFrame *f) const { av_frame_free(&f); } };
using Picture = std::unique_ptr<AVFrame, FrameFreer>;

// Rises by `slope` a step for 32 steps, then falls back: smooth enough for
// any resampler to agree, steep enough that a row or column read from the
// wrong place shows.
int zigzag(int at, int slope)
{
    const int phase = at % 64;
    return (phase < 32 ? phase : 63 - phase) * slope;
}

// A 4:2:0 picture with its planes in zigzags down and across.
Picture zigzags(int width, int height)
{
    Picture picture(av_frame_alloc());
    picture->width = width;
    picture->height = height;
    picture->format = AV_PIX_FMT_YUV420P;
    picture->colorspace = AVCOL_SPC_BT709;
    av_frame_get_buffer(picture.get(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture->data[0][y * picture->linesize[0] + x] = uint8_t(16 + zigzag(y, 6) + zigzag(x, 1));
    }
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            picture->data[1][y * picture->linesize[1] + x] = uint8_t(64 + zigzag(y, 4));
            picture->data[2][y * picture->linesize[2] + x] = uint8_t(64 + zigzag(x, 4));
        }
    }
    return picture;
}

QImage image(QVideoFrame frame)
{
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    QImage copy = QImage(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0), QImage::Format_RGB32).copy();
    frame.unmap();
    return copy;
}

} // namespace

TEST(VideoFrameScaler, FramesFillTheWantedSizeWithTheSourcesShapeAndAreNeverEnlarged)
{
    struct Case
    {
        QSize source, wanted, cover;
    };
    const Case cases[] = {
        {{3840, 2160}, {1920, 1080}, {1920, 1080}}, // an exact half
        {{3840, 2160}, {960, 1080}, {1920, 1080}},  // a tall window: the height decides
        {{3840, 2160}, {1366, 768}, {1366, 769}},   // rounded up, never short of the window
        {{3840, 2160}, {2560, 1600}, {2845, 1600}},
        {{1920, 1080}, {3840, 2160}, {1920, 1080}}, // a small loop on a large display
        {{1920, 1080}, {}, {1920, 1080}},           // nothing wanted
    };
    for (const auto &c : cases) {
        const QSize cover = VideoFrameScaler::coverSize(c.source, c.wanted);
        EXPECT_EQ(cover, c.cover) << c.source.width() << "×" << c.source.height() << " for " << c.wanted.width() << "×"
                                  << c.wanted.height();
        EXPECT_TRUE(cover.width() >= std::min(c.wanted.width(), c.source.width())
                    && cover.height() >= std::min(c.wanted.height(), c.source.height()));
    }
}

TEST(VideoFrameScaler, AnExactHalvingLooksLikeAResamplingOfTheWholePicture)
{
    const auto picture = zigzags(640, 360);
    VideoFrameScaler scaler;

    const QVideoFrame planar = scaler.convert(picture.get(), {});
    EXPECT_EQ(planar.pixelFormat(), QVideoFrameFormat::Format_YUV420P) << "as decoded when nothing is wanted";
    EXPECT_EQ(planar.size(), QSize(640, 360));

    const QVideoFrame halved = scaler.convert(picture.get(), {320, 180});
    EXPECT_TRUE(scaler.lastWasBlockAverage());
    ASSERT_EQ(halved.pixelFormat(), QVideoFrameFormat::Format_BGRA8888);
    ASSERT_EQ(halved.size(), QSize(320, 180));
    const QImage fast = image(halved);

    // the general resampler on the same picture, to a size just off the half
    const QVideoFrame resampled = scaler.convert(picture.get(), {322, 181});
    EXPECT_FALSE(scaler.lastWasBlockAverage());
    const QImage reference = image(resampled).scaled(320, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // their mean difference per colour channel, over the picture less its rim
    double total = 0;
    int samples = 0;
    for (int y = 4; y < 176; ++y) {
        for (int x = 4; x < 316; ++x) {
            const QRgb a = fast.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            samples += 3;
        }
    }
    EXPECT_LE(total / samples, 4.0) << "a halving that reads the wrong rows gives above 6";
}
