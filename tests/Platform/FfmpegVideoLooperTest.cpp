/*
 * Plays small files made on the spot and checks what the looper hands to its sinks: frame times,
 * sizes, pixel formats and status, and the threading chosen for a file. A looper starts in
 * Loading, paused, and turns Ready or Failed while the event loop runs, so the tests wait for a
 * status or a number of frames. Arrivals records the frames of one sink, and the tests compare
 * these records with each other and with the frame period.
 */
#include "Linux/FfmpegVideoLooper.h"

#include "Await.h"
#include "VideoLoopFiles.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoSink>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Every frame a sink receives: its time on the looper's timeline and when it came.
struct Arrivals
{
    // The lambda holds this, so an Arrivals must stay in place while frames come in. The sink is
    // the context object, so the connection ends with it.
    explicit Arrivals(QVideoSink &sink)
    {
        clock.start();
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame &frame) {
            times.append(frame.startTime());
            // Nanoseconds become microseconds, the unit of startTime(), so both lists can be
            // measured against one frame period.
            at.append(clock.nsecsElapsed() / 1000);
            size = frame.size();
        });
    }
    QElapsedTimer clock;
    QList<qint64> times; // µs on the timeline
    QList<qint64> at;    // µs since the start
    QSize size;
};

// Each test gets a temporary folder of its own; file() builds a path in it and creates nothing.
class FfmpegVideoLooperTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(FfmpegVideoLooperTest, FramesReachEverySinkAndLoopWithoutHoldingAFrame)
{
    const QString loop = file("loop.mp4");
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(loop, 1));
    FfmpegVideoLooper looper(loop, Clock::system());
    QVideoSink first;
    QVideoSink second;
    looper.addSink(&first);
    looper.addSink(&second);
    Arrivals a(first);
    Arrivals b(second);

    // Waits for the end of Loading whichever way it goes, so a failed load shows at the status
    // check and not as a time-out.
    ASSERT_TRUE(waitUntil([&] { return looper.status() != VideoLooper::Status::Loading; }));
    ASSERT_EQ(looper.status(), VideoLooper::Status::Ready);
    spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(a.times.isEmpty()) << "a looper starts paused";

    looper.setPlaying(true);
    // two loop points and a bit
    ASSERT_TRUE(waitUntil([&] { return a.times.size() >= 75; }, std::chrono::seconds(20)));
    EXPECT_EQ(a.size, QSize(320, 240));
    EXPECT_EQ(b.times, a.times) << "one decoder, the same frames in both windows";

    constexpr qint64 kPeriod = 33333;
    int loopPoints = 0;
    for (qsizetype i = 1; i < a.times.size(); ++i) {
        EXPECT_GT(a.times.at(i), a.times.at(i - 1)) << "the timeline goes on across the loop point, frame " << i;
        // The loop lasts one second, so a frame in another whole second than its predecessor
        // begins a new round: 966657 / 1000000 is 0, 1000000 / 1000000 is 1.
        const bool loopPoint = a.times.at(i) / 1000000 != a.times.at(i - 1) / 1000000;
        if (loopPoint) {
            ++loopPoints;
            // Arrival depends on the event loop and may be one period late, 66666 µs in all. The
            // timeline gets 1 ms of slack, 34333 µs, so a single skipped frame, a step of about
            // 66666, fails the check after this one.
            EXPECT_LE(a.at.at(i) - a.at.at(i - 1), 2 * kPeriod) << "frame held at the loop point " << loopPoints;
            EXPECT_LE(a.times.at(i) - a.times.at(i - 1), kPeriod + 1000) << "no frame skipped at the loop point";
        }
    }
    // 75 frames span 74 periods, about 2.47 s, so the whole second changes at least twice.
    EXPECT_GE(loopPoints, 2);

    looper.setPlaying(false);
    // A frame already on its way when the looper is paused may still land; it is let in before the
    // count is taken.
    spin(std::chrono::milliseconds(50));
    const auto shown = a.times.size();
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(a.times.size(), shown) << "a paused looper shows no new frame";
    looper.setPlaying(true);
    ASSERT_TRUE(waitUntil([&] { return a.times.size() > shown + 5; }));

    looper.removeSink(&second);
    const auto secondShown = b.times.size();
    const auto firstShown = a.times.size();
    // The first sink must go on receiving, or the unchanged count of the removed one would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return a.times.size() > firstShown + 5; }));
    EXPECT_EQ(b.times.size(), secondShown);
}

TEST_F(FfmpegVideoLooperTest, FilesItCannotLoopFail)
{
    ASSERT_TRUE(VideoLoopFiles::startingMidGroup(file("cut.ts")));
    QFile text(file("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video at all\n");
    text.close();
    ASSERT_TRUE(VideoLoopFiles::ffmpeg({"-f", "lavfi", "-i", "sine=d=1", file("sound.m4a")}));

    // missing.mp4 is never written, notes.mp4 holds plain text and sound.m4a has no picture. Each
    // must end in Failed, even with a sink attached and playing on.
    for (const char *name : {"missing.mp4", "notes.mp4", "cut.ts", "sound.m4a"}) {
        SCOPED_TRACE(name);
        FfmpegVideoLooper looper(file(name), Clock::system());
        QVideoSink sink;
        looper.addSink(&sink);
        looper.setPlaying(true);
        QSignalSpy changes(&looper, &VideoLooper::statusChanged);
        ASSERT_TRUE(waitUntil([&] { return looper.status() == VideoLooper::Status::Failed; }))
            << "status " << int(looper.status());
        EXPECT_FALSE(sink.videoFrame().isValid());
    }
}

TEST_F(FfmpegVideoLooperTest, ARestartReadsTheFileAgain)
{
    const QString loop = file("later.mp4");
    // Nothing exists at this path yet, so the first load fails; the file is written afterwards,
    // for restart() to find.
    FfmpegVideoLooper looper(loop, Clock::system());
    ASSERT_TRUE(waitUntil([&] { return looper.status() == VideoLooper::Status::Failed; }));
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(loop, 1));
    QVideoSink sink;
    looper.addSink(&sink);
    looper.setPlaying(true);
    looper.restart();
    // Checked before the event loop turns: restart() itself must leave Failed behind, so that a
    // stale status is not taken for the new result.
    EXPECT_EQ(looper.status(), VideoLooper::Status::Loading);
    ASSERT_TRUE(waitUntil([&] { return sink.videoFrame().isValid(); }));
    EXPECT_EQ(looper.status(), VideoLooper::Status::Ready);
}

TEST_F(FfmpegVideoLooperTest, FramesAreMadeOnceForEachSizeTheyAreShownAt)
{
    const QString loop = file("wide.mp4");
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(loop, 1, 30, QStringLiteral("640x360")));
    FfmpegVideoLooper looper(loop, Clock::system());
    QVideoSink small;
    QVideoSink alsoSmall;
    QVideoSink tall;
    QVideoSink anySize;
    Arrivals a(small);
    Arrivals b(tall);
    Arrivals c(anySize);
    // Arrivals keeps no frame, so the last ones are held here to compare their identity and pixel
    // format.
    QVideoFrame lastSmall;
    QVideoFrame lastAlsoSmall;
    QObject::connect(&small, &QVideoSink::videoFrameChanged, &small, [&](const QVideoFrame &f) { lastSmall = f; });
    QObject::connect(&alsoSmall, &QVideoSink::videoFrameChanged, &alsoSmall,
                     [&](const QVideoFrame &f) { lastAlsoSmall = f; });
    for (auto *sink : {&small, &alsoSmall, &tall, &anySize})
        looper.addSink(sink);
    looper.setSinkSize(&small, {320, 180});
    looper.setSinkSize(&alsoSmall, {320, 180});
    looper.setSinkSize(&tall, {100, 240});
    looper.setPlaying(true);
    ASSERT_TRUE(waitUntil([&] { return a.times.size() >= 3 && b.size == QSize(100, 240); }));
    EXPECT_EQ(a.size, QSize(320, 180));
    EXPECT_EQ(lastSmall.pixelFormat(), QVideoFrameFormat::Format_BGRA8888);
    // Equality of QVideoFrame means the same shared frame, not equal pixels, so scaling twice to
    // one size would fail here.
    EXPECT_TRUE(lastSmall == lastAlsoSmall) << "one frame for the sinks of one size";
    // 320×180 has 57600 pixels and 100×240 only 24000, so the sink without a size is expected to
    // follow the first, although the second is taller.
    EXPECT_EQ(c.size, a.size) << "a sink of no size takes the largest";

    // An empty size withdraws the wish but leaves the sink attached; it then follows the one size
    // still asked for.
    looper.setSinkSize(&small, {});
    looper.setSinkSize(&alsoSmall, {});
    ASSERT_TRUE(waitUntil([&] { return a.size == QSize(100, 240) && c.size == QSize(100, 240); }))
        << "the one size left: " << a.size.width() << "×" << a.size.height();

    looper.removeSink(&tall);
    const auto shown = a.times.size();
    ASSERT_TRUE(waitUntil([&] { return a.times.size() >= shown + 10 && a.size == QSize(640, 360); }))
        << "as decoded once no size is wanted";
    // Scaled frames came as BGRA8888; the planar format shows that the conversion goes away
    // together with the scaling.
    EXPECT_EQ(lastSmall.pixelFormat(), QVideoFrameFormat::Format_YUV420P);
}

TEST_F(FfmpegVideoLooperTest, SliceThreadsOnlyForHevcCodedInWavefronts)
{
    // the encoder codes rows as wavefronts unless told not to
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(file("wavefronts.mp4"), 1));
    // wpp=0 turns wavefronts off in x265, so this file is HEVC like the first and must still be
    // given frame threads.
    ASSERT_TRUE(VideoLoopFiles::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30", "-t", "1", "-c:v",
                                        "libx265", "-x265-params", "log-level=error:wpp=0", "-pix_fmt", "yuv420p",
                                        "-tag:v", "hvc1", file("rows.mp4")}));
    ASSERT_TRUE(VideoLoopFiles::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30", "-t", "1", "-c:v",
                                        "mpeg2video", file("other.mpg")}));
    const struct
    {
        const char *name;
        FfmpegVideoLooper::Threading threading;
    } cases[] = {
        {"wavefronts.mp4", FfmpegVideoLooper::Threading::Slices},
        {"rows.mp4", FfmpegVideoLooper::Threading::Frames},
        {"other.mpg", FfmpegVideoLooper::Threading::Frames},
        {"missing.mp4", FfmpegVideoLooper::Threading::Frames},
    };
    // The answer comes from the path alone, without a looper, and a file that cannot be opened
    // yields Frames.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FfmpegVideoLooper::threading(file(c.name)), c.threading);
    }

    // both decode and loop
    for (const char *name : {"wavefronts.mp4", "rows.mp4"}) {
        SCOPED_TRACE(name);
        FfmpegVideoLooper looper(file(name), Clock::system());
        QVideoSink sink;
        Arrivals arrivals(sink);
        looper.addSink(&sink);
        looper.setPlaying(true);
        // 40 frames from a file of 30, so each threading mode has to get past a loop point.
        ASSERT_TRUE(waitUntil([&] { return arrivals.times.size() >= 40; }, std::chrono::seconds(20)));
        EXPECT_EQ(arrivals.size, QSize(320, 240));
    }

    // picture parameter sets in Annex B headers, wavefronts on and off; cut short, one tells nothing
    const QByteArray on = QByteArray::fromHex("000001" "4401c172b46240");
    // Differs from the set above in one byte, 42 for 46, and has the longer start code, so both
    // lengths must be recognised.
    const QByteArray off = QByteArray::fromHex("00000001" "4401c172b42240");
    // Every set must have wavefronts: on + off is false, on + on is true. Headers that are cut
    // short, empty or without a start code give false.
    const struct
    {
        QByteArray headers;
        bool wavefronts;
    } headers[] = {
        {on, true},
        {off, false},
        {on + off, false},
        {on + on, true},
        {QByteArray::fromHex("0000014401c1"), false},
        {QByteArray(), false},
        {QByteArray::fromHex("0102"), false},
    };
    for (const auto &h : headers)
        EXPECT_EQ(FfmpegVideoLooper::hasWavefronts(h.headers), h.wavefronts) << h.headers.toHex().constData();
}
