#include "FfmpegVideoLooper.h"

#include "VideoFrameScaler.h"

#include <QLoggingCategory>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <pthread.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}


namespace {
Q_LOGGING_CATEGORY(lcVideo, "com.corvalisstudio.Morivane.vidéo")
}

namespace Platform {

namespace {

using Queue = FfmpegVideoLooper::Queue;
using Frame = FfmpegVideoLooper::Frame;

struct FormatCloser { void operator()(AVFormatContext *c) const { avformat_close_input(&c); } };
struct CodecFreer { void operator()(AVCodecContext *c) const { avcodec_free_context(&c); } };
struct PacketFreer { void operator()(AVPacket *p) const { av_packet_free(&p); } };
struct FrameFreer { void operator()(AVFrame *f) const { av_frame_free(&f); } };

// Runs on the decode thread: opens the file, then decodes and loops until
// told to stop. `report` carries a status back to the main thread.
class Decoder
{
public:
    Decoder(QString path, std::shared_ptr<Queue> queue, std::function<void(VideoLooper::Status)> report)
        : m_path(std::move(path))
        , m_queue(std::move(queue))
        , m_report(std::move(report))
    {
    }

    void run()
    {
        if (!open() || !loop())
            m_report(VideoLooper::Status::Failed);
    }

private:
    bool fail(const char *what, int error = 0)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        if (error)
            av_strerror(error, text, sizeof text);
        qCWarning(lcVideo, "boucle illisible (%s%s%s) : %s", what, error ? " : " : "", text, qUtf8Printable(m_path));
        return false;
    }

    bool stopping()
    {
        std::lock_guard lock(m_queue->mutex);
        return m_queue->stop;
    }

    bool open()
    {
        AVDictionary *options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        AVFormatContext *format = nullptr;
        const int opened = avformat_open_input(&format, m_path.toUtf8().constData(), nullptr, &options);
        av_dict_free(&options);
        if (opened < 0)
            return fail("ouverture", opened);
        m_format.reset(format);
        if (const int found = avformat_find_stream_info(format, nullptr); found < 0)
            return fail("flux", found);
        const AVCodec *codec = nullptr;
        m_stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (m_stream < 0 || !codec)
            return fail("pas d'image", m_stream < 0 ? m_stream : 0);
        const AVStream *stream = format->streams[m_stream];
        m_codec.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(m_codec.get(), stream->codecpar);
        m_codec->thread_count = FfmpegVideoLooper::kDecodeThreads;
        m_codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (const int ready = avcodec_open2(m_codec.get(), codec, nullptr); ready < 0)
            return fail("décodeur", ready);
        m_timeBase = stream->time_base;
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = {30, 1};
        m_frameUs = av_rescale_q(1, av_inv_q(rate), {1, 1000000});
        m_startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        m_packet.reset(av_packet_alloc());
        m_frame.reset(av_frame_alloc());
        return true;
    }

    // Decodes pass after pass until stopped; false on a failure.
    bool loop()
    {
        bool first = true;
        while (!stopping()) {
            int framesThisPass = 0;
            qint64 lastUs = -1;
            for (;;) {
                const int read = av_read_frame(m_format.get(), m_packet.get());
                if (read == AVERROR_EOF)
                    break;
                if (read < 0)
                    return fail("lecture", read);
                if (m_packet->stream_index != m_stream) {
                    av_packet_unref(m_packet.get());
                    continue;
                }
                if (first && !(m_packet->flags & AV_PKT_FLAG_KEY)) {
                    av_packet_unref(m_packet.get());
                    return fail("ne commence pas par une image clé");
                }
                first = false;
                const int sent = avcodec_send_packet(m_codec.get(), m_packet.get());
                av_packet_unref(m_packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    return fail("décodage", sent);
                if (!receive(framesThisPass, lastUs))
                    return false;
                if (stopping())
                    return true;
            }
            // the end: drain what the decoder holds, then start over
            avcodec_send_packet(m_codec.get(), nullptr);
            if (!receive(framesThisPass, lastUs))
                return false;
            if (framesThisPass == 0)
                return fail("aucune image");
            avcodec_flush_buffers(m_codec.get());
            m_offsetUs += lastUs + m_frameUs;
            m_previousUs = -1;
            if (const int sought = av_seek_frame(m_format.get(), m_stream, m_startPts, AVSEEK_FLAG_BACKWARD); sought < 0)
                return fail("retour au début", sought);
        }
        return true;
    }

    // Takes every frame the decoder has ready; `lastUs` is the latest time
    // within this pass.
    bool receive(int &count, qint64 &lastUs)
    {
        for (;;) {
            const int got = avcodec_receive_frame(m_codec.get(), m_frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return fail("décodage", got);
            qint64 us;
            if (m_frame->best_effort_timestamp != AV_NOPTS_VALUE)
                us = av_rescale_q(m_frame->best_effort_timestamp - m_startPts, m_timeBase, {1, 1000000});
            else
                us = m_previousUs < 0 ? 0 : m_previousUs + m_frameUs;
            if (m_previousUs >= 0 && us <= m_previousUs)
                us = m_previousUs + m_frameUs; // keep the timeline going forward
            m_previousUs = us;
            lastUs = std::max(lastUs, us);
            ++count;
            // the frame is made once there is room for it: made ahead of
            // that, it would be one more full picture held while waiting
            QSize wanted;
            {
                std::unique_lock lock(m_queue->mutex);
                m_queue->space.wait(lock, [&] {
                    return m_queue->stop || int(m_queue->frames.size()) < FfmpegVideoLooper::kAhead;
                });
                if (m_queue->stop)
                    return true;
                wanted = m_queue->wanted;
            }
            Frame frame{m_scaler.convert(m_frame.get(), wanted), m_offsetUs + us};
            frame.frame.setStartTime(frame.timeUs);
            frame.frame.setEndTime(frame.timeUs + m_frameUs);
            av_frame_unref(m_frame.get());
            if (!frame.frame.isValid())
                return fail("image");
            if (count == 1 && m_offsetUs == 0)
                m_report(VideoLooper::Status::Ready);
            std::lock_guard lock(m_queue->mutex);
            if (m_queue->stop)
                return true;
            m_queue->frames.push_back(std::move(frame));
        }
    }

    QString m_path;
    std::shared_ptr<Queue> m_queue;
    std::function<void(VideoLooper::Status)> m_report;
    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecFreer> m_codec;
    std::unique_ptr<AVPacket, PacketFreer> m_packet;
    std::unique_ptr<AVFrame, FrameFreer> m_frame;
    VideoFrameScaler m_scaler;
    int m_stream = -1;
    AVRational m_timeBase{1, 1};
    qint64 m_startPts = 0;
    qint64 m_frameUs = 33333;
    qint64 m_offsetUs = 0;
    qint64 m_previousUs = -1;
};

} // namespace

FfmpegVideoLooper::FfmpegVideoLooper(QString path, Clock &clock, QObject *parent)
    : VideoLooper(parent)
    , m_path(std::move(path))
    , m_timer(clock.createTimer(ClockTimer::Kind::SingleShot, this))
{
    connect(m_timer, &ClockTimer::timeout, this, &FfmpegVideoLooper::present);
    // a file we cannot loop is reported once in our own log; FFmpeg's own
    // lines about it would repeat on every rebuild
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    m_elapsed.start();
    startDecoder();
}

FfmpegVideoLooper::~FfmpegVideoLooper()
{
    stopDecoder();
}

void FfmpegVideoLooper::startDecoder()
{
    m_queue = std::make_shared<Queue>();
    updateWanted();
    m_anchorUs.reset();
    QPointer<FfmpegVideoLooper> self(this);
    const auto queue = m_queue;
    auto report = [self, queue](Status status) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, queue, status] {
                // a report of a decoder since replaced is dropped
                if (self && self->m_queue == queue)
                    self->setStatus(status);
            },
            Qt::QueuedConnection);
    };
    m_thread = std::thread([decoder = std::make_shared<Decoder>(m_path, m_queue, report)] {
        pthread_setname_np(pthread_self(), "video loop");
        decoder->run();
    });
    if (m_playing)
        scheduleNext(0);
}

void FfmpegVideoLooper::stopDecoder()
{
    if (!m_queue)
        return;
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->stop = true;
        m_queue->frames.clear();
    }
    m_queue->space.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_timer->stop();
}

void FfmpegVideoLooper::restart()
{
    stopDecoder();
    setStatus(Status::Loading);
    startDecoder();
}

void FfmpegVideoLooper::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

void FfmpegVideoLooper::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    m_anchorUs.reset();
    if (playing)
        scheduleNext(0);
    else
        m_timer->stop();
}

void FfmpegVideoLooper::addSink(QVideoSink *sink)
{
    if (!sink || findSink(sink) != m_sinks.end())
        return;
    m_sinks.append(Sink{sink, {}});
}

void FfmpegVideoLooper::removeSink(QVideoSink *sink)
{
    m_sinks.removeIf([sink](const Sink &s) { return s.sink == sink; });
    updateWanted();
}

void FfmpegVideoLooper::setSinkSize(QVideoSink *sink, const QSize &pixels)
{
    const auto found = findSink(sink);
    if (found == m_sinks.end())
        return;
    found->pixels = pixels;
    updateWanted();
}

QList<FfmpegVideoLooper::Sink>::iterator FfmpegVideoLooper::findSink(QVideoSink *sink)
{
    return std::find_if(m_sinks.begin(), m_sinks.end(), [sink](const Sink &s) { return s.sink == sink; });
}

void FfmpegVideoLooper::updateWanted()
{
    // frames that fill the widest and the tallest window fill every one
    QSize wanted;
    for (const auto &sink : std::as_const(m_sinks)) {
        if (sink.sink && !sink.pixels.isEmpty())
            wanted = wanted.expandedTo(sink.pixels);
    }
    std::lock_guard lock(m_queue->mutex);
    m_queue->wanted = wanted;
}

void FfmpegVideoLooper::scheduleNext(qint64 inUs)
{
    m_timer->start(std::chrono::milliseconds(std::max<qint64>(0, (inUs + 500) / 1000)));
}

void FfmpegVideoLooper::present()
{
    if (!m_playing || m_status == Status::Failed)
        return;
    constexpr qint64 kRetryUs = 2000;
    std::optional<Frame> shown;
    std::optional<qint64> nextUs;
    {
        std::lock_guard lock(m_queue->mutex);
        auto &frames = m_queue->frames;
        if (frames.empty()) {
            // the decoder is late: the frame on screen stays until it catches up
            m_anchorUs.reset();
        } else {
            const qint64 nowNs = m_elapsed.nsecsElapsed();
            if (!m_anchorUs) {
                m_anchorUs = frames.front().timeUs;
                m_anchorNs = nowNs;
            }
            const auto dueNs = [&](const Frame &f) { return m_anchorNs + (f.timeUs - *m_anchorUs) * 1000; };
            // the latest frame whose time has come; older ones are skipped
            while (!frames.empty() && dueNs(frames.front()) <= nowNs + 1000000) {
                shown = std::move(frames.front());
                frames.pop_front();
            }
            if (!frames.empty())
                nextUs = (dueNs(frames.front()) - nowNs) / 1000;
        }
    }
    if (shown) {
        m_queue->space.notify_one();
        for (const auto &sink : std::as_const(m_sinks)) {
            if (sink.sink)
                sink.sink->setVideoFrame(shown->frame);
        }
    }
    scheduleNext(nextUs.value_or(kRetryUs));
}

} // namespace Platform
