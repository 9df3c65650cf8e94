/*
 * Extracts one still picture from a video at a given time. It opens the container, sets up a
 * decoder for the best video stream, seeks back to a key frame and decodes forward until a frame
 * reaches the wanted time, which is then converted to RGB and turned as the stream asks. Failures
 * come back as a translated text in the variant. All FFmpeg objects live within the one call, so
 * nothing is kept between calls.
 */
#include "Platform/Linux/FfmpegVideoFrames.h"

#include <QCoreApplication>
#include <QFile>
#include <QTransform>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>

namespace Platform {

namespace {

// The FFmpeg functions that take a pointer to a pointer also null it; here they null the deleter's
// own parameter, which is enough as the unique_ptr is letting go of it anyway.
struct InputClose { void operator()(AVFormatContext *c) const { avformat_close_input(&c); } };
struct CodecFree { void operator()(AVCodecContext *c) const { avcodec_free_context(&c); } };
struct FrameFree { void operator()(AVFrame *f) const { av_frame_free(&f); } };
struct PacketFree { void operator()(AVPacket *p) const { av_packet_free(&p); } };
struct ScaleFree { void operator()(SwsContext *s) const { sws_freeContext(s); } };

QString unreadable()
{
    return QCoreApplication::translate("Platform::FfmpegVideoFrames", "vidéo illisible");
}

QImage toImage(const AVFrame *frame)
{
    std::unique_ptr<SwsContext, ScaleFree> scale(
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                       AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scale)
        return {};
    QImage image(frame->width, frame->height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    // QImage pads its lines to four bytes, so the stride must come from bytesPerLine(): a width of
    // 101 needs 303 bytes but takes 304.
    uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    return image;
}

// The stream's display matrix turns the picture counter-clockwise by this
// many degrees; players show it turned.
QImage turned(const QImage &image, const AVStream *stream)
{
    const auto *matrix = reinterpret_cast<const int32_t *>(
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix)
        return image;
    const double degrees = av_display_rotation_get(matrix);
    if (std::isnan(degrees))
        return image;
    // Rounded to quarter turns: 90 gives 1 and a rotation by -90, which in Qt's downward y axis is
    // counter-clockwise; -90 gives -1 and a rotation by 90.
    const int quarter = int(std::lround(degrees / 90.0)) % 4;
    if (quarter == 0)
        return image;
    return image.transformed(QTransform().rotate(-90.0 * quarter));
}

} // namespace

std::variant<QImage, QString> FfmpegVideoFrames::frame(const QString &path, double seconds) const
{
    // Written as a negation so that NaN becomes 0 too, like negative times.
    if (!(seconds > 0))
        seconds = 0;

    // Only the QuickTime/MPEG-4 reader, and only local files: a file named
    // .mov cannot make the library open a playlist or a network address.
    const AVInputFormat *mov = av_find_input_format("mov");
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext *rawInput = nullptr;
    const QByteArray name = QByteArrayLiteral("file:") + QFile::encodeName(path);
    const int opened = avformat_open_input(&rawInput, name.constData(), mov, &options);
    av_dict_free(&options);
    if (opened < 0)
        return unreadable();
    // Owned only from here on: a failed avformat_open_input has already freed the context.
    std::unique_ptr<AVFormatContext, InputClose> input(rawInput);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return unreadable();
    const AVCodec *codec = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return QCoreApplication::translate("Platform::FfmpegVideoFrames", "aucune piste vidéo lisible");
    AVStream *stream = input->streams[index];
    std::unique_ptr<AVCodecContext, CodecFree> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return unreadable();
    // Zero lets FFmpeg pick the number of threads; it has to be set before the decoder is opened.
    decoder->thread_count = 0;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return unreadable();

    // The target is in stream ticks and counts from the stream's own start: 2.5 seconds at a time
    // base of 1/600 is start + 1500.
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const int64_t target = start + av_rescale_q(int64_t(std::llround(seconds * AV_TIME_BASE)), AV_TIME_BASE_Q,
                                                stream->time_base);
    // The seek goes to a key frame at or before the target, as later frames depend on it. Its
    // result is not needed: decoding goes on from wherever the reader stands, and frames before
    // the target are passed over.
    if (target > start)
        av_seek_frame(input.get(), index, target, AVSEEK_FLAG_BACKWARD);

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVFrame, FrameFree> last;
    bool draining = false;
    while (true) {
        int received = avcodec_receive_frame(decoder.get(), frame.get());
        if (received == 0) {
            const int64_t pts = frame->best_effort_timestamp;
            // A frame without a timestamp cannot be compared with the target, so it is taken as it
            // is.
            if (pts == AV_NOPTS_VALUE || pts >= target) {
                const QImage image = toImage(frame.get());
                if (image.isNull())
                    return unreadable();
                return turned(image, stream);
            }
            // Kept for a time past the end, where the last frame decoded is the answer. The clone
            // holds its own reference to the picture, since the next receive empties `frame`.
            last.reset(av_frame_clone(frame.get()));
            continue;
        }
        if (received == AVERROR_EOF)
            break;
        if (received != AVERROR(EAGAIN))
            return unreadable();
        if (draining)
            break;
        const int read = av_read_frame(input.get(), packet.get());
        if (read < 0) {
            // A read error is handled like the end of the file: the null packet makes the decoder
            // hand out the frames it still holds.
            draining = true;
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        if (packet->stream_index == index)
            avcodec_send_packet(decoder.get(), packet.get());
        // Needed for packets of other streams too, since each read fills the packet with a new
        // reference.
        av_packet_unref(packet.get());
    }
    if (last) {
        const QImage image = toImage(last.get());
        if (!image.isNull())
            return turned(image, stream);
    }
    return unreadable();
}

} // namespace Platform
