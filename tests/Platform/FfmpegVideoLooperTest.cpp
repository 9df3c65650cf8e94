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
    explicit Arrivals(QVideoSink &sink)
    {
        clock.start();
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame &frame) {
            times.append(frame.startTime());
            at.append(clock.nsecsElapsed() / 1000);
            size = frame.size();
        });
    }
    QElapsedTimer clock;
    QList<qint64> times; // µs on the timeline
    QList<qint64> at;    // µs since the start
    QSize size;
};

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
        const bool loopPoint = a.times.at(i) / 1000000 != a.times.at(i - 1) / 1000000;
        if (loopPoint) {
            ++loopPoints;
            EXPECT_LE(a.at.at(i) - a.at.at(i - 1), 2 * kPeriod) << "frame held at the loop point " << loopPoints;
            EXPECT_LE(a.times.at(i) - a.times.at(i - 1), kPeriod + 1000) << "no frame skipped at the loop point";
        }
    }
    EXPECT_GE(loopPoints, 2);

    looper.setPlaying(false);
    spin(std::chrono::milliseconds(50));
    const auto shown = a.times.size();
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(a.times.size(), shown) << "a paused looper shows no new frame";
    looper.setPlaying(true);
    ASSERT_TRUE(waitUntil([&] { return a.times.size() > shown + 5; }));

    looper.removeSink(&second);
    const auto secondShown = b.times.size();
    const auto firstShown = a.times.size();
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
    FfmpegVideoLooper looper(loop, Clock::system());
    ASSERT_TRUE(waitUntil([&] { return looper.status() == VideoLooper::Status::Failed; }));
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(loop, 1));
    QVideoSink sink;
    looper.addSink(&sink);
    looper.setPlaying(true);
    looper.restart();
    EXPECT_EQ(looper.status(), VideoLooper::Status::Loading);
    ASSERT_TRUE(waitUntil([&] { return sink.videoFrame().isValid(); }));
    EXPECT_EQ(looper.status(), VideoLooper::Status::Ready);
}

TEST_F(FfmpegVideoLooperTest, FramesAreMadeOnceToFillTheLargestWindowThatShowsThem)
{
    const QString loop = file("wide.mp4");
    ASSERT_TRUE(VideoLoopFiles::hevcLoop(loop, 1, 30, QStringLiteral("640x360")));
    FfmpegVideoLooper looper(loop, Clock::system());
    QVideoSink small;
    QVideoSink tall;
    QVideoSink anySize;
    Arrivals a(small);
    Arrivals b(anySize);
    QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_Invalid;
    QObject::connect(&small, &QVideoSink::videoFrameChanged, &small,
                     [&](const QVideoFrame &frame) { format = frame.pixelFormat(); });
    for (auto *sink : {&small, &tall, &anySize})
        looper.addSink(sink);
    looper.setSinkSize(&small, {320, 180});
    looper.setSinkSize(&tall, {100, 240}); // the widest and the tallest decide together
    looper.setPlaying(true);
    ASSERT_TRUE(waitUntil([&] { return a.times.size() >= 3; }));
    EXPECT_EQ(a.size, QSize(427, 240));
    EXPECT_EQ(format, QVideoFrameFormat::Format_BGRA8888);
    EXPECT_EQ(b.size, a.size) << "one frame for every sink";

    looper.removeSink(&tall);
    const auto shown = a.times.size();
    ASSERT_TRUE(waitUntil([&] { return a.times.size() >= shown + 10 && a.size == QSize(320, 180); }))
        << "the last size " << a.size.width() << "×" << a.size.height();

    looper.setSinkSize(&small, {});
    ASSERT_TRUE(waitUntil([&] { return a.size == QSize(640, 360); })) << "as decoded once no size is wanted";
    EXPECT_EQ(format, QVideoFrameFormat::Format_YUV420P);
}
