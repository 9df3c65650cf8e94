#include "VideoFrameScaler.h"

#include <QVideoFrameFormat>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

bool isYuv420(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

// Each output pixel is the rounded mean of a 2×2 block.
void halve(const uint8_t *src, int srcStride, uint8_t *dst, int dstStride, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t *a = src + 2 * y * srcStride;
        const uint8_t *b = a + srcStride;
        uint8_t *out = dst + y * dstStride;
        int x = 0;
#ifdef __SSE2__
        const __m128i low = _mm_set1_epi16(0x00ff);
        const __m128i two = _mm_set1_epi16(2);
        const auto sums = [&](const uint8_t *p, const uint8_t *q) {
            const __m128i rowA = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i rowB = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            const __m128i pairs = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(rowA, low), _mm_srli_epi16(rowA, 8)),
                                                _mm_add_epi16(_mm_and_si128(rowB, low), _mm_srli_epi16(rowB, 8)));
            return _mm_srli_epi16(_mm_add_epi16(pairs, two), 2);
        };
        for (; x + 16 <= width; x += 16) {
            const __m128i first = sums(a + 2 * x, b + 2 * x);
            const __m128i second = sums(a + 2 * x + 16, b + 2 * x + 16);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(first, second));
        }
#endif
        for (; x < width; ++x)
            out[x] = uint8_t((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) >> 2);
    }
}

// Each output pixel is the rounded mean of a `k`×`k` block.
void shrink(const uint8_t *src, int srcStride, uint8_t *dst, int dstStride, int width, int height, int k)
{
    if (k == 2) {
        halve(src, srcStride, dst, dstStride, width, height);
        return;
    }
    const int area = k * k;
    for (int y = 0; y < height; ++y) {
        uint8_t *out = dst + y * dstStride;
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int row = 0; row < k; ++row) {
                const uint8_t *p = src + (y * k + row) * srcStride + x * k;
                for (int column = 0; column < k; ++column)
                    sum += p[column];
            }
            out[x] = uint8_t((sum + area / 2) / area);
        }
    }
}

int swsColorspace(int colorspace, int height)
{
    switch (colorspace) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return SWS_CS_ITU601;
    default:
        // unmarked: what a picture of that height is made with
        return height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

} // namespace

VideoFrameScaler::VideoFrameScaler() = default;

VideoFrameScaler::~VideoFrameScaler()
{
    sws_freeContext(m_scale);
}

QSize VideoFrameScaler::coverSize(const QSize &source, const QSize &wanted)
{
    if (wanted.isEmpty() || source.isEmpty())
        return source;
    const double scale = std::max(double(wanted.width()) / source.width(), double(wanted.height()) / source.height());
    if (scale >= 1)
        return source;
    // the small tolerance keeps 3840 × 0.5 at 1920, not 1921
    const auto side = [&](int length, int least) {
        return std::clamp(int(std::ceil(length * scale - 1e-6)), least, length);
    };
    return {side(source.width(), wanted.width()), side(source.height(), wanted.height())};
}

QVideoFrame VideoFrameScaler::convert(const AVFrame *picture, const QSize &wanted)
{
    m_blockAverage = false;
    const QSize source(picture->width, picture->height);
    if (wanted.isEmpty())
        return copyPlanar(picture);
    const QSize size = coverSize(source, wanted);
    const int k = source.width() / size.width();
    const bool exact = k >= 2 && source.width() == k * size.width() && source.height() == k * size.height()
                       && size.width() % 2 == 0 && size.height() % 2 == 0;
    if (!exact || !isYuv420(picture->format))
        return toRgb(picture, size);

    // average k×k blocks of each plane into a picture of the final size,
    // then convert its colours without resampling
    const int lumaBytes = size.width() * size.height();
    const int chromaWidth = size.width() / 2;
    const int chromaHeight = size.height() / 2;
    const int chromaBytes = chromaWidth * chromaHeight;
    m_shrunk.resize(size_t(lumaBytes + 2 * chromaBytes));
    AVFrame shrunk{};
    shrunk.width = size.width();
    shrunk.height = size.height();
    shrunk.format = picture->format;
    shrunk.colorspace = picture->colorspace;
    shrunk.color_range = picture->color_range;
    shrunk.data[0] = m_shrunk.data();
    shrunk.data[1] = shrunk.data[0] + lumaBytes;
    shrunk.data[2] = shrunk.data[1] + chromaBytes;
    shrunk.linesize[0] = size.width();
    shrunk.linesize[1] = shrunk.linesize[2] = chromaWidth;
    shrink(picture->data[0], picture->linesize[0], shrunk.data[0], shrunk.linesize[0], size.width(), size.height(), k);
    for (int plane = 1; plane < 3; ++plane)
        shrink(picture->data[plane], picture->linesize[plane], shrunk.data[plane], shrunk.linesize[plane], chromaWidth,
               chromaHeight, k);
    QVideoFrame out = toRgb(&shrunk, size);
    m_blockAverage = out.isValid();
    return out;
}

QVideoFrame VideoFrameScaler::copyPlanar(const AVFrame *in)
{
    const QSize size(in->width, in->height);
    QVideoFrame out(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    if (!out.map(QVideoFrame::WriteOnly))
        return {};
    if (isYuv420(in->format)) {
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? in->height : (in->height + 1) / 2;
            const int bytes = plane == 0 ? in->width : (in->width + 1) / 2;
            av_image_copy_plane(out.bits(plane), out.bytesPerLine(plane), in->data[plane], in->linesize[plane], bytes,
                                rows);
        }
    } else {
        SwsContext *scale = context(in, size, AV_PIX_FMT_YUV420P);
        if (!scale) {
            out.unmap();
            return {};
        }
        uint8_t *planes[4] = {out.bits(0), out.bits(1), out.bits(2), nullptr};
        int strides[4] = {out.bytesPerLine(0), out.bytesPerLine(1), out.bytesPerLine(2), 0};
        sws_scale(scale, in->data, in->linesize, 0, in->height, planes, strides);
    }
    out.unmap();
    return out;
}

QVideoFrame VideoFrameScaler::toRgb(const AVFrame *in, const QSize &size)
{
    SwsContext *scale = context(in, size, AV_PIX_FMT_BGRA);
    if (!scale)
        return {};
    // B, G, R, 255 in memory: on a little-endian machine Qt's premultiplied
    // ARGB32, which a window with an alpha channel copies without converting
    QVideoFrame out(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
    if (!out.map(QVideoFrame::WriteOnly))
        return {};
    uint8_t *planes[4] = {out.bits(0), nullptr, nullptr, nullptr};
    int strides[4] = {out.bytesPerLine(0), 0, 0, 0};
    sws_scale(scale, in->data, in->linesize, 0, in->height, planes, strides);
    out.unmap();
    return out;
}

SwsContext *VideoFrameScaler::context(const AVFrame *in, const QSize &out, int target)
{
    const int width = in->width;
    const int height = in->height;
    const int format = in->format;
    m_scale = sws_getCachedContext(m_scale, width, height, AVPixelFormat(format), out.width(), out.height(), AVPixelFormat(target),
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scale)
        return nullptr;
    const int *coefficients = sws_getCoefficients(swsColorspace(in->colorspace, std::max(height, out.height())));
    const int fullRange = in->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P ? 1 : 0;
    sws_setColorspaceDetails(m_scale, coefficients, fullRange, coefficients, 1, 0, 1 << 16, 1 << 16);
    return m_scale;
}

} // namespace Platform
