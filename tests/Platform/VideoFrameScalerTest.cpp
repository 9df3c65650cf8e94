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

// Mean difference per colour channel of two pictures of one size, their rim left out.
double meanDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    int samples = 0;
    for (int y = 4; y < a.height() - 4; ++y) {
        for (int x = 4; x < a.width() - 4; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            samples += 3;
        }
    }
    return samples ? total / samples : 255;
}

} // namespace

TEST(VideoFrameScaler, FramesShowTheMiddleThatFillsTheWantedSizeAndAreNeverEnlarged)
{
    struct Case
    {
        QSize source, wanted;
        QRect region;
        QSize frame;
    };
    const Case cases[] = {
        {{3840, 2160}, {1920, 1080}, {0, 0, 3840, 2160}, {1920, 1080}}, // an exact half
        {{3840, 2160}, {960, 1080}, {960, 0, 1920, 2160}, {960, 1080}},  // a tall window: the height decides
        {{3840, 2160}, {640, 720}, {960, 0, 1920, 2160}, {640, 720}},
        {{3840, 2160}, {1366, 768}, {0, 0, 3840, 2159}, {1366, 768}},    // rounded up, never short of the window
        {{3840, 2160}, {3840, 1080}, {0, 540, 3840, 1080}, {3840, 1080}}, // a wide display: only its band is read
        {{1920, 1080}, {3840, 2160}, {0, 0, 1920, 1080}, {1920, 1080}},  // a small loop on a large display
        {{1920, 1080}, {3840, 1080}, {0, 270, 1920, 540}, {1920, 540}},  // … and on a wide one
        {{1920, 1080}, {}, {0, 0, 1920, 1080}, {1920, 1080}},            // nothing wanted
    };
    for (const auto &c : cases) {
        const auto plan = VideoFrameScaler::plan(c.source, c.wanted);
        EXPECT_EQ(plan.region, c.region) << c.source.width() << "×" << c.source.height() << " for "
                                         << c.wanted.width() << "×" << c.wanted.height();
        EXPECT_EQ(plan.frame, c.frame) << c.source.width() << "×" << c.source.height() << " for "
                                       << c.wanted.width() << "×" << c.wanted.height();
    }
}

TEST(VideoFrameScaler, AveragedBlocksLookLikeAResamplingOfTheMiddle)
{
    struct Case
    {
        QSize source, wanted;
        int block; // the pixels averaged per side
    };
    const Case cases[] = {
        {{640, 360}, {320, 180}, 2},  // an exact half
        {{1280, 720}, {200, 240}, 3}, // an exact third of a tall middle
        {{1280, 720}, {250, 300}, 2}, // halved, then resampled a little
        {{640, 360}, {322, 181}, 1},  // just off the half: resampled alone
        {{640, 360}, {640, 100}, 1},  // cut, not scaled
    };
    VideoFrameScaler scaler;
    for (const auto &c : cases) {
        const auto picture = zigzags(c.source.width(), c.source.height());
        // the whole picture at its own size, cut and scaled by Qt for reference
        const QImage whole = image(scaler.convert(picture.get(), c.source));
        ASSERT_EQ(whole.size(), c.source);
        const auto plan = VideoFrameScaler::plan(c.source, c.wanted);
        const QImage reference = whole.copy(plan.region).scaled(c.wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        const QVideoFrame made = scaler.convert(picture.get(), c.wanted);
        EXPECT_EQ(scaler.lastBlock(), c.block) << c.wanted.width() << "×" << c.wanted.height();
        ASSERT_EQ(made.pixelFormat(), QVideoFrameFormat::Format_BGRA8888);
        ASSERT_EQ(made.size(), c.wanted);
        // a block or a middle read from the wrong place gives above 6
        EXPECT_LE(meanDifference(image(made), reference), 4.0) << c.wanted.width() << "×" << c.wanted.height();
    }
}

TEST(VideoFrameScaler, NothingWantedKeepsThePictureAsDecoded)
{
    const auto picture = zigzags(640, 360);
    VideoFrameScaler scaler;
    const QVideoFrame planar = scaler.convert(picture.get(), {});
    EXPECT_EQ(planar.pixelFormat(), QVideoFrameFormat::Format_YUV420P);
    EXPECT_EQ(planar.size(), QSize(640, 360));
}
