/*
 * Decodes the audio stream of a local MP4-family, MP3 or WAV file into interleaved stereo floats
 * at kRate. open builds the chain of demuxer, decoder and resampler; fill pulls packets through it
 * until converted samples are pending; read copies them out and enforces the known length. skip
 * and readAll are loops over read, so all three advance the same position and the object moves
 * only forward.
 */
#include "AudioFile.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

QString averror(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

// Owns the FFmpeg objects. The free functions accept null, so an open that fails halfway is
// cleaned up by destroying the AudioFile.
struct AudioFile::State
{
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    SwrContext *resampler = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    int stream = -1;
    bool draining = false;
    bool flushed = false;
    std::vector<float> pending; // converted frames not handed out yet
    // Counted in floats, not frames: it advances by kChannels for each frame.
    size_t pendingAt = 0;

    ~State()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

AudioFile::AudioFile()
    : m_state(std::make_unique<State>())
{
}

AudioFile::~AudioFile() = default;

std::unique_ptr<AudioFile> AudioFile::open(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) -> std::unique_ptr<AudioFile> {
        if (error)
            *error = why;
        return nullptr;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("%1 : fichier introuvable").arg(path));

    std::unique_ptr<AudioFile> file(new AudioFile());
    State &s = *file->m_state;
    // the file protocol alone and the three expected containers: a path is
    // never taken for an address, nor a file for a playlist
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2,mp3,wav", 0);
    // The explicit prefix keeps a colon in a file name from being read as a protocol.
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
    int rc = avformat_open_input(&s.format, url.constData(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, which stays ours to
    // free on success and failure alike.
    av_dict_free(&options);
    if (rc < 0)
        return fail(QStringLiteral("%1 : %2").arg(path, averror(rc)));
    // Checks the demuxer actually chosen. The MP4 family's name is a comma-separated list that
    // begins with "mov,", hence the prefix test.
    const QByteArray name(s.format->iformat->name);
    if (!(name.startsWith("mov,") || name == "mp3" || name == "wav"))
        return fail(QStringLiteral("%1 : format %2 refusé").arg(path, QString::fromLatin1(name)));
    if ((rc = avformat_find_stream_info(s.format, nullptr)) < 0)
        return fail(QStringLiteral("%1 : %2").arg(path, averror(rc)));
    const AVCodec *decoder = nullptr;
    // Picks the stream and its decoder together; a negative index means that no usable audio
    // stream was found.
    s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder)
        return fail(QStringLiteral("%1 : aucun son").arg(path));
    AVStream *stream = s.format->streams[s.stream];
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec || avcodec_parameters_to_context(s.codec, stream->codecpar) < 0
        || (rc = avcodec_open2(s.codec, decoder, nullptr)) < 0)
        return fail(QStringLiteral("%1 : décodeur indisponible").arg(path));
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // zeroed: a copy first frees what the destination holds
    AVChannelLayout input{};
    // Some files give only a channel count. The resampler needs a real layout, so the default one
    // for that count is taken: 1 becomes mono, 2 stereo.
    if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, s.codec->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&input, &s.codec->ch_layout) < 0)
        return fail(QStringLiteral("%1 : conversion impossible").arg(path));
    // AV_SAMPLE_FMT_FLT is the packed format: left and right alternate in a single buffer, which
    // is why one dst pointer is enough in fill.
    rc = swr_alloc_set_opts2(&s.resampler, &stereo, AV_SAMPLE_FMT_FLT, kRate, &input, s.codec->sample_fmt,
                             s.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    if (rc < 0 || swr_init(s.resampler) < 0)
        return fail(QStringLiteral("%1 : conversion impossible").arg(path));
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();

    // the stream's own duration is the sound's: the AAC padding lies beyond
    // it. An MP3's stated duration is an estimate: it ends where its data does.
    if (name != "mp3" && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        file->m_frames = av_rescale_q(stream->duration, stream->time_base, AVRational{1, kRate});
    return file;
}

// Replaces the pending samples with the next converted ones, so it may be called only once they
// are used up. True means that at least one frame is pending. False means the end or a failure,
// and only a failure sets m_error.
bool AudioFile::fill()
{
    State &s = *m_state;
    s.pending.clear();
    s.pendingAt = 0;
    while (s.pending.empty()) {
        // The decoder is asked for output before it is given input: one packet may yield several
        // frames, and all are taken before the next packet.
        int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) {
            // An upper bound that counts samples the resampler still buffers. The vector is sized
            // for it, then cut to what was really made; if that is 0, the loop goes on.
            const int out = swr_get_out_samples(s.resampler, s.frame->nb_samples);
            s.pending.resize(size_t(std::max(out, 0)) * kChannels);
            auto *dst = reinterpret_cast<uint8_t *>(s.pending.data());
            const int made = swr_convert(s.resampler, &dst, out, const_cast<const uint8_t **>(s.frame->extended_data),
                                         s.frame->nb_samples);
            av_frame_unref(s.frame);
            if (made < 0) {
                m_error = averror(made);
                return false;
            }
            s.pending.resize(size_t(made) * kChannels);
            continue;
        }
        // The decoder is empty. The resampler may still hold a tail of samples, which a null input
        // pushes out once; flushed makes the next call report the end.
        if (rc == AVERROR_EOF) {
            if (s.flushed)
                return false;
            // what the resampler still holds
            s.flushed = true;
            const int out = swr_get_out_samples(s.resampler, 0);
            if (out <= 0)
                return false;
            s.pending.resize(size_t(out) * kChannels);
            auto *dst = reinterpret_cast<uint8_t *>(s.pending.data());
            const int made = swr_convert(s.resampler, &dst, out, nullptr, 0);
            s.pending.resize(size_t(std::max(made, 0)) * kChannels);
            return !s.pending.empty();
        }
        // EAGAIN means that the decoder needs another packet; other errors end the decoding.
        if (rc != AVERROR(EAGAIN)) {
            m_error = averror(rc);
            return false;
        }
        if (s.draining)
            return false;
        rc = av_read_frame(s.format, s.packet);
        if (rc < 0) {
            // No more packets: the null packet makes the decoder release the frames it delayed,
            // and the loop collects them until AVERROR_EOF.
            s.draining = true;
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        // Packets of other streams, such as a cover picture, are read and dropped.
        if (s.packet->stream_index == s.stream) {
            rc = avcodec_send_packet(s.codec, s.packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                av_packet_unref(s.packet);
                m_error = averror(rc);
                return false;
            }
        }
        // Each packet's data is released here, whether it was decoded or not, before av_read_frame
        // fills the packet again.
        av_packet_unref(s.packet);
    }
    return true;
}

// `out` must have room for frames × kChannels floats. Fewer frames than asked come back only at
// the end or on a failure.
qint64 AudioFile::read(float *out, qint64 frames)
{
    State &s = *m_state;
    // A negative m_frames means that the length is unknown. Otherwise decoding stops at it: with
    // 1000 frames in all and 900 delivered, a request for 200 gives 100, which cuts off the
    // padding after the sound.
    if (m_frames >= 0)
        frames = std::min(frames, m_frames - m_delivered);
    qint64 done = 0;
    while (done < frames) {
        if (s.pendingAt >= s.pending.size() && !fill())
            break;
        const qint64 available = qint64(s.pending.size() - s.pendingAt) / kChannels;
        // Takes the smaller of what is pending and what is still wanted; the remainder stays
        // pending for the next call.
        const qint64 n = std::min(available, frames - done);
        std::memcpy(out + done * kChannels, s.pending.data() + s.pendingAt, size_t(n) * kChannels * sizeof(float));
        s.pendingAt += size_t(n) * kChannels;
        done += n;
    }
    m_delivered += done;
    return done;
}

// Decodes and discards instead of seeking, so the position is exact to the frame, at the cost of
// decoding all that is passed over. Skipping 20000 frames reads 8192, 8192 and 3616; the result is
// smaller than asked when the sound ends first.
qint64 AudioFile::skip(qint64 frames)
{
    std::vector<float> scratch(size_t(8192) * kChannels);
    qint64 done = 0;
    while (done < frames) {
        const qint64 n = read(scratch.data(), std::min<qint64>(8192, frames - done));
        done += n;
        if (n == 0)
            break;
    }
    return done;
}

// Returns what is left from the current position, not from the start.
std::vector<float> AudioFile::readAll()
{
    std::vector<float> all;
    const qint64 chunk = 16384;
    for (;;) {
        const size_t at = all.size();
        all.resize(at + size_t(chunk) * kChannels);
        const qint64 n = read(all.data() + at, chunk);
        all.resize(at + size_t(n) * kChannels);
        // A short read marks the end. With 40000 frames left the reads give 16384, 16384 and 7232;
        // with exactly 32768, a third read of 0 ends the loop.
        if (n < chunk)
            break;
    }
    return all;
}

} // namespace Platform
