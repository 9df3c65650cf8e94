/*
 * Plays a video file in an endless loop on a set of video sinks. A decode thread turns the file
 * into frames, one copy for each size the sinks show, and puts them in a queue shared under a
 * mutex; a timer on the object's own thread takes them out when due and hands them to the sinks.
 * The queue's room limits how far decoding runs ahead, and its stop flag ends the thread. Each
 * start makes a new queue, so that reports of an earlier decoder can be told apart. Times keep
 * growing across passes, so the presenting side sees one continuous timeline.
 */
#include "FfmpegVideoLooper.h"

#include "QueuedHandOff.h"
#include "VideoFrameScaler.h"

#include <QLoggingCategory>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <malloc.h>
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

// The memory a frame is counted for in the queue: 1920x1080 in YUV420P is 3110400 bytes, and
// 8294400 in another format, taken as four bytes a pixel.
qint64 frameBytes(const QVideoFrame &frame)
{
    const qint64 pixels = qint64(frame.width()) * frame.height();
    return frame.pixelFormat() == QVideoFrameFormat::Format_YUV420P ? pixels * 3 / 2 : pixels * 4;
}

// The bits of an HEVC NAL unit's payload, its emulation prevention bytes
// taken out. Reading past its end fails it.
class NalBits
{
public:
    // The encoder puts a 3 after two zero bytes so that the payload cannot look like a start code:
    // 00 00 03 01 is stored here as 00 00 01. Without this, the bits after it would be read at the
    // wrong place.
    explicit NalBits(QByteArrayView nal)
    {
        int zeros = 0;
        for (qsizetype i = 2; i < nal.size(); ++i) { // past the two bytes of the header
            const auto byte = uint8_t(nal[i]);
            if (zeros >= 2 && byte == 3) {
                zeros = 0;
                continue;
            }
            m_bytes.push_back(byte);
            zeros = byte == 0 ? zeros + 1 : 0;
        }
    }

    bool failed() const { return m_failed; }

    unsigned bits(int count)
    {
        // Bits come highest first. The failure stays set once the end is passed, so a caller can
        // read a whole run of fields and ask failed() once.
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_at >= m_bytes.size() * 8) {
                m_failed = true;
                return 0;
            }
            value = (value << 1) | ((m_bytes[m_at / 8] >> (7 - m_at % 8)) & 1);
            ++m_at;
        }
        return value;
    }

    // An unsigned or signed Exp-Golomb number; only whether it reads matters here.
    void skipGolomb()
    {
        // As many bits follow the first 1 as there were zeros before it: 00101 has two zeros, then
        // the 1, then two more bits. More than 31 zeros is treated as damaged data.
        int zeros = 0;
        while (!m_failed && bits(1) == 0) {
            if (++zeros > 31) {
                m_failed = true;
                return;
            }
        }
        bits(zeros);
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_failed = false;
};

// entropy_coding_sync_enabled_flag of a picture parameter set; none when it cannot be read.
std::optional<bool> wavefronts(QByteArrayView pps)
{
    // The fields have no fixed positions, as several vary in length, so each one must be read in
    // this exact order to arrive at the flag.
    NalBits in(pps);
    in.skipGolomb();  // its id
    in.skipGolomb();  // its sequence parameter set's
    in.bits(1);       // dependent slice segments
    in.bits(1);       // output flag present
    in.bits(3);       // extra slice header bits
    in.bits(1);       // sign data hiding
    in.bits(1);       // cabac init present
    in.skipGolomb();  // default active references, list 0
    in.skipGolomb();  // and list 1
    in.skipGolomb();  // initial QP
    in.bits(1);       // constrained intra prediction
    in.bits(1);       // transform skip
    if (in.bits(1))   // QP deltas by coding unit
        in.skipGolomb(); // and their depth
    in.skipGolomb();  // Cb QP offset
    in.skipGolomb();  // Cr QP offset
    in.bits(1);       // slice chroma QP offsets present
    in.bits(1);       // weighted prediction
    in.bits(1);       // weighted bi-prediction
    in.bits(1);       // transquant bypass
    in.bits(1);       // tiles
    const bool sync = in.bits(1) != 0;
    if (in.failed())
        return std::nullopt;
    return sync;
}

// The NAL units of an HEVC stream's headers: an `hvcC` record, or Annex B
// start codes.
QList<QByteArrayView> headerUnits(QByteArrayView headers)
{
    QList<QByteArrayView> units;
    const auto byte = [&](qsizetype at) { return uint8_t(headers[at]); };
    // An hvcC record begins with its version, 1, where Annex B data begins with a zero byte. Byte
    // 22 is the number of arrays.
    if (headers.size() >= 23 && byte(0) == 1) {
        qsizetype at = 23; // past the record's fixed fields and its count of arrays
        for (int array = 0; array < byte(22) && at + 3 <= headers.size(); ++array) {
            // Each array has a type byte and a 16-bit count, then units that each carry a 16-bit
            // length: 00 2A is a unit of 42 bytes. The type byte is skipped because the unit's own
            // header is examined later.
            const int count = (byte(at + 1) << 8) | byte(at + 2);
            at += 3;
            for (int i = 0; i < count && at + 2 <= headers.size(); ++i) {
                const qsizetype length = (byte(at) << 8) | byte(at + 1);
                at += 2;
                // A unit that claims more bytes than are left ends the reading; those found before
                // it are still returned.
                if (at + length > headers.size())
                    return units;
                units.append(headers.sliced(at, length));
                at += length;
            }
        }
        return units;
    }
    // Annex B: each unit starts after 00 00 01
    qsizetype start = -1;
    for (qsizetype i = 0; i + 2 < headers.size(); ++i) {
        if (byte(i) != 0 || byte(i + 1) != 0 || byte(i + 2) != 1)
            continue;
        if (start >= 0) {
            // Zeros before a start code are not part of the unit: in 00 00 01 44 01 00 00 00 01
            // the first unit is 44 01, as the extra zero belongs to the four-byte start code after
            // it.
            qsizetype end = i;
            while (end > start && byte(end - 1) == 0)
                --end;
            units.append(headers.sliced(start, end - start));
        }
        start = i + 3;
        i += 2;
    }
    if (start >= 0 && start < headers.size())
        units.append(headers.sliced(start));
    return units;
}

FfmpegVideoLooper::Threading threadingFor(const AVCodecParameters *stream)
{
    if (stream->codec_id != AV_CODEC_ID_HEVC || !stream->extradata)
        return FfmpegVideoLooper::Threading::Frames;
    // Wraps the stream's bytes without copying them, so the array must not outlive this call.
    const QByteArray headers = QByteArray::fromRawData(reinterpret_cast<const char *>(stream->extradata),
                                                       stream->extradata_size);
    return FfmpegVideoLooper::hasWavefronts(headers) ? FfmpegVideoLooper::Threading::Slices
                                                      : FfmpegVideoLooper::Threading::Frames;
}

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
        // loop() returns true when it was told to stop, so an ordinary shutdown is not reported as
        // a failure.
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
        if (!m_codec)
            return fail("décodeur", AVERROR(ENOMEM));
        if (const int copied = avcodec_parameters_to_context(m_codec.get(), stream->codecpar); copied < 0)
            return fail("décodeur", copied);
        m_codec->thread_count = FfmpegVideoLooper::kDecodeThreads;
        // Slice threads share the work on one picture, which wavefronts make possible for HEVC.
        // Frame threads work on several pictures at once, which adds a delay of one frame per
        // thread and holds more pictures in memory. Both settings must be made before
        // avcodec_open2.
        m_codec->thread_type = threadingFor(stream->codecpar) == FfmpegVideoLooper::Threading::Slices
                                   ? FF_THREAD_SLICE
                                   : FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (const int ready = avcodec_open2(m_codec.get(), codec, nullptr); ready < 0)
            return fail("décodeur", ready);
        m_timeBase = stream->time_base;
        // The average rate is preferred, then the stream's base rate, then 30 frames a second.
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = {30, 1};
        // The length of one frame in microseconds: a rate of 25/1 is inverted to 1/25 and gives
        // 40000.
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
                // Tested for the very first video packet only, since `first` stays false over
                // later passes.
                if (first && !(m_packet->flags & AV_PKT_FLAG_KEY)) {
                    av_packet_unref(m_packet.get());
                    return fail("ne commence pas par une image clé");
                }
                first = false;
                const int sent = avcodec_send_packet(m_codec.get(), m_packet.get());
                // Released before the result is looked at, so that the failure path does not keep
                // it. receive() empties the decoder after each packet, which leaves room for the
                // next one.
                av_packet_unref(m_packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    return fail("décodage", sent);
                if (!receive(framesThisPass, lastUs))
                    return false;
                // receive() also returns true when it was stopped while waiting for room, so the
                // flag has to be read again here or the rest of the file would still be fed in.
                if (stopping())
                    return true;
            }
            // the end: drain what the decoder holds, then start over
            avcodec_send_packet(m_codec.get(), nullptr);
            if (!receive(framesThisPass, lastUs))
                return false;
            if (framesThisPass == 0)
                return fail("aucune image");
            // After the null packet the decoder takes no more input until it is flushed, so this
            // must come before the packets of the next pass.
            avcodec_flush_buffers(m_codec.get());
            // The next pass starts one frame after the last: a clip of 10 seconds at 25 frames a
            // second ends with a frame at 9960000, and 40000 more makes the next pass begin at
            // 10000000.
            m_offsetUs += lastUs + m_frameUs;
            // Times within a pass start again near zero; with the old value kept, the check in
            // receive() would push every frame of the new pass behind the last one.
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
            // Neither is an error: the decoder wants another packet, or has been drained.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return fail("décodage", got);
            qint64 us;
            // Timestamps are counted from the stream's start. A frame without one follows the
            // previous frame by one frame length, or starts at 0.
            if (m_frame->best_effort_timestamp != AV_NOPTS_VALUE)
                us = av_rescale_q(m_frame->best_effort_timestamp - m_startPts, m_timeBase, {1, 1000000});
            else
                us = m_previousUs < 0 ? 0 : m_previousUs + m_frameUs;
            // With a previous time of 80000 and a frame length of 40000, a second frame at 80000
            // is moved to 120000.
            if (m_previousUs >= 0 && us <= m_previousUs)
                us = m_previousUs + m_frameUs; // keep the timeline going forward
            m_previousUs = us;
            lastUs = std::max(lastUs, us);
            ++count;
            // the frame is made once there is room for it: made ahead of
            // that, it would be one more full picture held while waiting
            QList<QSize> wanted;
            {
                // The wait gives up the mutex while it sleeps, and the lock ends with this block,
                // so the conversion below does not hold up the presenting side. `wanted` is copied
                // because the other thread may replace it meanwhile.
                std::unique_lock lock(m_queue->mutex);
                m_queue->space.wait(lock, [&] {
                    return m_queue->stop || m_queue->hasRoom();
                });
                if (m_queue->stop)
                    return true;
                wanted = m_queue->wanted;
            }
            // With no size known, one frame is still made, under an empty size. madeFor() relies
            // on each queued frame having at least one picture.
            if (wanted.isEmpty())
                wanted.append(QSize());
            Frame frame;
            frame.timeUs = m_offsetUs + us;
            for (const QSize &size : std::as_const(wanted)) {
                QVideoFrame made = m_scaler.convert(m_frame.get(), size);
                if (!made.isValid()) {
                    av_frame_unref(m_frame.get());
                    return fail("image");
                }
                made.setStartTime(frame.timeUs);
                made.setEndTime(frame.timeUs + m_frameUs);
                frame.bytes += frameBytes(made);
                frame.made.emplace_back(size, std::move(made));
            }
            av_frame_unref(m_frame.get());
            // The offset is still zero during the first pass, so Ready goes out for its first
            // frame and is not repeated on each loop.
            if (count == 1 && m_offsetUs == 0)
                m_report(VideoLooper::Status::Ready);
            std::lock_guard lock(m_queue->mutex);
            // stopDecoder() may have emptied the queue during the conversion; a frame added after
            // that would stay in memory with the old queue.
            if (m_queue->stop)
                return true;
            m_queue->bytes += frame.bytes;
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

// True only when there is at least one picture parameter set and every one of them has the flag.
// The unit type sits in bits 1 to 6 of the first byte: 0x44 shifted right by one is 34. A set that
// cannot be read counts as a no.
bool FfmpegVideoLooper::hasWavefronts(const QByteArray &hevcHeaders)
{
    int sets = 0;
    for (const QByteArrayView unit : headerUnits(hevcHeaders)) {
        constexpr int kPictureParameterSet = 34;
        if (unit.size() < 3 || ((uint8_t(unit[0]) >> 1) & 0x3f) != kPictureParameterSet)
            continue;
        const auto sync = wavefronts(unit);
        if (!sync || !*sync)
            return false;
        ++sets;
    }
    return sets > 0;
}

// Opens the file on its own, apart from any running decoder, and answers Frames whenever the file
// or its video stream cannot be read.
FfmpegVideoLooper::Threading FfmpegVideoLooper::threading(const QString &path)
{
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext *opened = nullptr;
    const int result = avformat_open_input(&opened, path.toUtf8().constData(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
        return Threading::Frames;
    std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return Threading::Frames;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return stream < 0 ? Threading::Frames : threadingFor(format->streams[stream]->codecpar);
}

FfmpegVideoLooper::FfmpegVideoLooper(QString path, Clock &clock, QObject *parent)
    : VideoLooper(parent)
    , m_path(std::move(path))
    , m_timer(clock.createTimer(ClockTimer::Kind::SingleShot, this))
{
    connect(m_timer, &ClockTimer::timeout, this, &FfmpegVideoLooper::present);
    // a file we cannot loop is reported once in our own log; FFmpeg's own
    // lines about it would repeat on every rebuild
    static std::once_flag quiet;
    // The level holds for the whole process, hence set once however many loops are created.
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
    // The queue must exist before updateWanted(), which writes into it, and the sizes must be
    // there before the thread starts, so that the first frame is already made for the sinks.
    m_queue = std::make_shared<Queue>();
    updateWanted();
    m_anchorUs.reset();
    QPointer<FfmpegVideoLooper> self(this);
    const auto queue = m_queue;
    auto report = [self, queue](Status status) {
        postTo(self.data(), [self, queue, status] {
            // a report of a decoder since replaced is dropped
            if (self && self->m_queue == queue)
                self->setStatus(status);
        });
    };
    // The thread's function owns the decoder, so the FFmpeg contexts are freed as the thread ends,
    // before join() returns in stopDecoder().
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
        // The flag is set under the mutex: set without it, it could fall between the decoder's
        // test and its sleep, and the wake-up below would be lost and join() would wait forever.
        std::lock_guard lock(m_queue->mutex);
        m_queue->stop = true;
        m_queue->frames.clear();
        m_queue->bytes = 0;
    }
    m_queue->space.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_timer->stop();
    // the decoder's pictures and the frames of a loop are tens of megabytes
    // each: once they are freed, the allocator would keep their pages for
    // later, and the program would stay as large as its largest loop
    malloc_trim(0);
}

void FfmpegVideoLooper::restart()
{
    // The old thread must be joined before a new one is assigned to m_thread, as assigning over a
    // joinable std::thread ends the program. m_playing is left alone, so a loop that was playing
    // goes on with the new decoder.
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
    // Without this, the pause would count as elapsed time, and on resuming the queued frames would
    // be overdue and skipped.
    m_anchorUs.reset();
    if (playing)
        scheduleNext(0);
    else
        m_timer->stop();
}

void FfmpegVideoLooper::addSink(QVideoSink *sink)
{
    // Null and a sink already added are ignored. A new sink has no size yet, so the wanted sizes
    // do not change until setSinkSize().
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
    // a frame for each size shown: each window copies its own as it is
    QList<QSize> wanted;
    for (const auto &sink : std::as_const(m_sinks)) {
        if (sink.sink && !sink.pixels.isEmpty() && !wanted.contains(sink.pixels))
            wanted.append(sink.pixels);
    }
    // Sinks of equal size share one entry, and only the finished list is handed over under the
    // lock. Frames already queued keep the sizes they were made for.
    std::lock_guard lock(m_queue->mutex);
    m_queue->wanted = wanted;
}

const QVideoFrame &FfmpegVideoLooper::madeFor(const Frame &frame, const QSize &pixels)
{
    // a sink of no size, or of a size set since the frame was made, takes
    // the largest
    const std::pair<QSize, QVideoFrame> *largest = &frame.made.front();
    for (const auto &made : frame.made) {
        if (made.first == pixels && !pixels.isEmpty())
            return made.second;
        const QSize size = made.second.size();
        if (qint64(size.width()) * size.height() > qint64(largest->second.width()) * largest->second.height())
            largest = &made;
    }
    // With pictures of 1920x1080 and 1280x720, a sink of 1000x700 matches neither and gets the
    // 1920x1080 one.
    return largest->second;
}

void FfmpegVideoLooper::scheduleNext(qint64 inUs)
{
    // Rounds to the nearest millisecond, so 16666 becomes 17, and a time already past becomes 0.
    m_timer->start(std::chrono::milliseconds(std::max<qint64>(0, (inUs + 500) / 1000)));
}

void FfmpegVideoLooper::present()
{
    // Returning here leaves the timer unarmed; setPlaying(true) or startDecoder() arms it again.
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
            // The first frame after a start, a pause or a late decoder is due right now, and the
            // others follow from it: with an anchor of 10000000, a frame at 10040000 is due 40
            // milliseconds later.
            if (!m_anchorUs) {
                m_anchorUs = frames.front().timeUs;
                m_anchorNs = nowNs;
            }
            const auto dueNs = [&](const Frame &f) { return m_anchorNs + (f.timeUs - *m_anchorUs) * 1000; };
            // the latest frame whose time has come; older ones are skipped
            while (!frames.empty() && dueNs(frames.front()) <= nowNs + 1000000) {
                // A frame due within the next millisecond is taken as well, since the timer counts
                // in whole milliseconds. Each turn replaces the one before, so of several overdue
                // frames the last is shown.
                shown = std::move(frames.front());
                frames.pop_front();
                // Must give back exactly what the decoder added for this frame, or the count of
                // bytes held would drift.
                m_queue->bytes -= shown->bytes;
            }
            if (!frames.empty())
                nextUs = (dueNs(frames.front()) - nowNs) / 1000;
        }
    }
    if (shown) {
        // Done after the mutex is released, so the decoder does not wake only to wait for it. One
        // wake-up is enough, as the decode thread is the only one that waits.
        m_queue->space.notify_one();
        for (const auto &sink : std::as_const(m_sinks)) {
            if (sink.sink)
                sink.sink->setVideoFrame(madeFor(*shown, sink.pixels));
        }
    }
    // With nothing left in the queue there is no due time to aim for, so it looks again after 2
    // milliseconds.
    scheduleNext(nextUs.value_or(kRetryUs));
}

} // namespace Platform
