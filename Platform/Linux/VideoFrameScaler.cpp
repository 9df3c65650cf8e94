#include "VideoFrameScaler.h"

#include <QVideoFrameFormat>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include <sys/mman.h>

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

// Adds `rows` rows of `width` bytes, column by column.
void sumRows(const uint8_t *src, int stride, int rows, int width, uint16_t *sums)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        __m128i low = zero;
        __m128i high = zero;
        for (int row = 0; row < rows; ++row) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + row * stride + x));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(bytes, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(bytes, zero));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(sums + x), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(sums + x + 8), high);
    }
#endif
    for (; x < width; ++x) {
        unsigned sum = 0;
        for (int row = 0; row < rows; ++row)
            sum += src[row * stride + x];
        sums[x] = uint16_t(sum);
    }
}

// Each output pixel is the rounded mean of `k` column sums of `k` rows.
template<int K>
void meanOfColumns(const uint16_t *sums, uint8_t *out, int width)
{
    constexpr unsigned area = K * K;
    for (int x = 0; x < width; ++x) {
        unsigned sum = 0;
        for (int column = 0; column < K; ++column)
            sum += sums[x * K + column];
        out[x] = uint8_t((sum + area / 2) / area);
    }
}

void meanOfColumns(const uint16_t *sums, uint8_t *out, int width, int k)
{
    switch (k) {
    case 3: return meanOfColumns<3>(sums, out, width);
    case 4: return meanOfColumns<4>(sums, out, width);
    case 5: return meanOfColumns<5>(sums, out, width);
    case 6: return meanOfColumns<6>(sums, out, width);
    default: break;
    }
    const unsigned area = unsigned(k * k);
    for (int x = 0; x < width; ++x) {
        unsigned sum = 0;
        for (int column = 0; column < k; ++column)
            sum += sums[x * k + column];
        out[x] = uint8_t((sum + area / 2) / area);
    }
}

// Each output pixel is the rounded mean of a `k`×`k` block; `sums` holds a
// row of column sums.
void shrink(const uint8_t *src, int srcStride, uint8_t *dst, int dstStride, int width, int height, int k,
            std::vector<uint16_t> &sums)
{
    if (k == 2) {
        halve(src, srcStride, dst, dstStride, width, height);
        return;
    }
    sums.resize(size_t(width) * size_t(k));
    for (int y = 0; y < height; ++y) {
        sumRows(src + y * k * srcStride, srcStride, k, width * k, sums.data());
        meanOfColumns(sums.data(), dst + y * dstStride, width, k);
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

// The byte where `picture`'s pixel (x, y) starts in each plane, for a
// picture whose pixels can be cut out by moving its planes' starts (x and y
// are multiples of its chroma subsampling); false for any other.
bool cutOut(const AVFrame *picture, int x, int y, uint8_t *data[4])
{
    const AVPixFmtDescriptor *format = av_pix_fmt_desc_get(AVPixelFormat(picture->format));
    if (!format || (format->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL)))
        return false;
    if (x % (1 << format->log2_chroma_w) != 0 || y % (1 << format->log2_chroma_h) != 0)
        return false;
    for (int plane = 0; plane < 4; ++plane)
        data[plane] = picture->data[plane];
    for (int plane = 0; plane < 4; ++plane) {
        if (!picture->data[plane])
            continue;
        // the first component kept in this plane tells its subsampling and pixel step
        for (int c = 0; c < format->nb_components; ++c) {
            const AVComponentDescriptor &component = format->comp[c];
            if (component.plane != plane)
                continue;
            const bool chroma = !(format->flags & AV_PIX_FMT_FLAG_RGB) && (c == 1 || c == 2);
            const int column = chroma ? x >> format->log2_chroma_w : x;
            const int row = chroma ? y >> format->log2_chroma_h : y;
            data[plane] = picture->data[plane] + ptrdiff_t(row) * picture->linesize[plane] + column * component.step;
            break;
        }
    }
    return true;
}

// Qt 6.4 gives a frame no memory of ours to reuse, and glibc hands out
// memory this large (a frame for a 4K display, made on the decode thread)
// fresh from the system each time: touching it costs a page fault every
// 4 KB, eight thousand a frame. Backed by huge pages, a few.
// An empty frame of `size` in the pixel format and colours of `picture`,
// its planes left to the caller.
AVFrame frameLike(const AVFrame *picture, const QSize &size)
{
    AVFrame frame{};
    frame.width = size.width();
    frame.height = size.height();
    frame.format = picture->format;
    frame.colorspace = picture->colorspace;
    frame.color_range = picture->color_range;
    return frame;
}

void inHugePages(uint8_t *bytes, size_t size)
{
    constexpr size_t kFresh = 24 * 1024 * 1024;
    constexpr uintptr_t kHuge = 2 * 1024 * 1024;
    if (size < kFresh)
        return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(bytes) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(kHuge - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

} // namespace

VideoFrameScaler::VideoFrameScaler() = default;

VideoFrameScaler::~VideoFrameScaler()
{
    for (const auto &context : m_contexts)
        sws_freeContext(context.scale);
}

VideoFrameScaler::Plan VideoFrameScaler::plan(const QSize &source, const QSize &wanted)
{
    if (wanted.isEmpty() || source.isEmpty())
        return {QRect(QPoint(0, 0), source), source};
    const double scale = std::max(double(wanted.width()) / source.width(), double(wanted.height()) / source.height());
    // the small tolerance keeps 3840 × 0.5 at 1920, not 1921
    const auto side = [&](int length, int limit) { return std::clamp(int(std::ceil(length / scale - 1e-6)), 1, limit); };
    const QSize region(side(wanted.width(), source.width()), side(wanted.height(), source.height()));
    // the middle, from an even pixel: 4:2:0 chroma starts there
    const QPoint at(((source.width() - region.width()) / 2) & ~1, ((source.height() - region.height()) / 2) & ~1);
    return {QRect(at, region), scale >= 1 ? region : wanted};
}

QVideoFrame VideoFrameScaler::convert(const AVFrame *picture, const QSize &wanted)
{
    m_block = 1;
    const QSize source(picture->width, picture->height);
    if (wanted.isEmpty())
        return copyPlanar(picture);
    const Plan planned = plan(source, wanted);
    const QRect region = planned.region;
    const QSize size = planned.frame;

    // blocks no larger than what still covers the frame; their sums fit 16 bits
    const int k = std::min({region.width() / size.width(), region.height() / size.height(), 64});
    // whole blocks of an even count each way, from the middle of the region
    const QSize shrunkSize(k >= 2 ? (region.width() / k) & ~1 : 0, k >= 2 ? (region.height() / k) & ~1 : 0);
    if (!shrunkSize.isEmpty() && isYuv420(picture->format)) {
        const QPoint at(region.x() + (((region.width() - shrunkSize.width() * k) / 2) & ~1),
                        region.y() + (((region.height() - shrunkSize.height() * k) / 2) & ~1));
        const int lumaBytes = shrunkSize.width() * shrunkSize.height();
        const int chromaWidth = shrunkSize.width() / 2;
        const int chromaHeight = shrunkSize.height() / 2;
        const int chromaBytes = chromaWidth * chromaHeight;
        m_shrunk.resize(size_t(lumaBytes + 2 * chromaBytes));
        AVFrame shrunk = frameLike(picture, shrunkSize);
        shrunk.data[0] = m_shrunk.data();
        shrunk.data[1] = shrunk.data[0] + lumaBytes;
        shrunk.data[2] = shrunk.data[1] + chromaBytes;
        shrunk.linesize[0] = shrunkSize.width();
        shrunk.linesize[1] = shrunk.linesize[2] = chromaWidth;
        const uint8_t *luma = picture->data[0] + ptrdiff_t(at.y()) * picture->linesize[0] + at.x();
        shrink(luma, picture->linesize[0], shrunk.data[0], shrunk.linesize[0], shrunkSize.width(),
               shrunkSize.height(), k, m_sums);
        for (int plane = 1; plane < 3; ++plane) {
            const uint8_t *chroma = picture->data[plane] + ptrdiff_t(at.y() / 2) * picture->linesize[plane] + at.x() / 2;
            shrink(chroma, picture->linesize[plane], shrunk.data[plane], shrunk.linesize[plane], chromaWidth,
                   chromaHeight, k, m_sums);
        }
        QVideoFrame out = toRgb(&shrunk, size);
        m_block = out.isValid() ? k : 1;
        return out;
    }

    AVFrame middle = frameLike(picture, region.size());
    for (int plane = 0; plane < 4; ++plane)
        middle.linesize[plane] = picture->linesize[plane];
    if (cutOut(picture, region.x(), region.y(), middle.data))
        return toRgb(&middle, size);
    // a picture that cannot be cut: made whole at the scale that fills the size
    const double scale = std::min(1.0, double(size.width()) / region.width());
    return toRgb(picture, QSize(std::max(1, int(std::lround(source.width() * scale))),
                                std::max(1, int(std::lround(source.height() * scale)))));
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
    inHugePages(out.bits(0), size_t(out.mappedBytes(0)));
    uint8_t *planes[4] = {out.bits(0), nullptr, nullptr, nullptr};
    int strides[4] = {out.bytesPerLine(0), 0, 0, 0};
    sws_scale(scale, in->data, in->linesize, 0, in->height, planes, strides);
    out.unmap();
    return out;
}

SwsContext *VideoFrameScaler::context(const AVFrame *in, const QSize &out, int target)
{
    const int colorspace = swsColorspace(in->colorspace, std::max(in->height, out.height()));
    const int fullRange = in->color_range == AVCOL_RANGE_JPEG || in->format == AV_PIX_FMT_YUVJ420P ? 1 : 0;
    const Context wanted{in->width, in->height, in->format, out.width(), out.height(), target, colorspace, fullRange, nullptr};
    const auto same = [&](const Context &c) {
        return c.inWidth == wanted.inWidth && c.inHeight == wanted.inHeight && c.inFormat == wanted.inFormat
               && c.outWidth == wanted.outWidth && c.outHeight == wanted.outHeight && c.outFormat == wanted.outFormat
               && c.colorspace == wanted.colorspace && c.fullRange == wanted.fullRange;
    };
    // frames of a few sizes are made from every picture: each keeps its context
    if (const auto found = std::find_if(m_contexts.begin(), m_contexts.end(), same); found != m_contexts.end()) {
        std::rotate(found, found + 1, m_contexts.end());
        return m_contexts.back().scale;
    }
    SwsContext *scale = sws_getContext(in->width, in->height, AVPixelFormat(in->format), out.width(), out.height(),
                                       AVPixelFormat(target), SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale)
        return nullptr;
    const int *coefficients = sws_getCoefficients(colorspace);
    sws_setColorspaceDetails(scale, coefficients, fullRange, coefficients, 1, 0, 1 << 16, 1 << 16);
    constexpr size_t kKept = 8;
    if (m_contexts.size() == kKept) {
        sws_freeContext(m_contexts.front().scale);
        m_contexts.erase(m_contexts.begin());
    }
    Context made = wanted;
    made.scale = scale;
    m_contexts.push_back(made);
    return scale;
}

} // namespace Platform
