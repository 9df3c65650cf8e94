/*
 * Compresses pictures and sound held in memory and hands the finished files back as byte arrays.
 * JPEG goes through Qt's image writer. Video and sound go through a child ffmpeg process, which
 * takes raw samples on its standard input and writes a file in the scratch folder; that file is
 * read back and deleted. The two ffmpeg encoders differ in their argument lists and in the
 * callback that supplies the data, and share the process handling, the log and the error text.
 * Problems surface as Failure exceptions.
 */
#include "Encoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>

namespace Encoder {

namespace {

// Options shared by every ffmpeg run: no console interaction, no threads, no
// hand-written SIMD (its float paths differ from CPU to CPU), no metadata,
// no encoder version strings.
QStringList commonHead()
{
    // -nostdin turns off keyboard commands only; the media data still arrives on standard input
    // through pipe:0.
    return {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
            QStringLiteral("error"), QStringLiteral("-cpuflags"), QStringLiteral("0"),
            QStringLiteral("-threads"), QStringLiteral("1")};
}

// These are output options, so they belong after the input and before the output name. +faststart
// moves the index to the front in a second pass, which needs a seekable file rather than a pipe.
QStringList commonTail()
{
    return {QStringLiteral("-fflags"), QStringLiteral("+bitexact"), QStringLiteral("-map_metadata"),
            QStringLiteral("-1"), QStringLiteral("-movflags"), QStringLiteral("+faststart")};
}

// Builds "name: cause: log text". A failed start is tested first because a process that never ran
// has no meaningful exit code.
QString describe(const QString &name, QProcess &process, const QString &log)
{
    QFile file(log);
    const auto output = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    QString why = process.error() == QProcess::FailedToStart ? QStringLiteral("could not start ffmpeg")
        : process.exitStatus() == QProcess::CrashExit      ? QStringLiteral("ffmpeg crashed")
                                                           : QStringLiteral("ffmpeg exited with %1").arg(process.exitCode());
    if (!output.isEmpty())
        why += QStringLiteral(": ") + output;
    return name + QStringLiteral(": ") + why;
}

// Runs ffmpeg with `arguments`, feeding stdin through `feed` (which writes
// with `write`), and returns the bytes of `output`.
QByteArray run(const QString &name, const QStringList &arguments, const QString &output, const QString &scratch,
               const std::function<void(const std::function<bool(const QByteArray &)> &)> &feed)
{
    // `name` must hold no slash, since nothing here creates subfolders of the scratch folder.
    const QString log = scratch + QLatin1Char('/') + name + QStringLiteral(".log");
    QProcess process;
    process.setStandardOutputFile(log);
    // Both streams share one log: opening it for standard output truncates it, and appending here
    // keeps the second stream from doing so again.
    process.setStandardErrorFile(log, QIODevice::Append);
    process.start(ffmpegProgram(), arguments);
    if (!process.waitForStarted(-1))
        throw Failure(describe(name, process, log).toStdString());

    bool alive = true;
    // Once ffmpeg has gone, the writer answers false and the feeder should stop. The cause is
    // reported below, from the exit status. An exception from the feeder leaves this function, and
    // the QProcess destructor kills the child.
    feed([&](const QByteArray &bytes) {
        if (!alive)
            return false;
        process.write(bytes);
        // keep little in flight: ffmpeg consumes as fast as it encodes
        while (alive && process.bytesToWrite() > 0)
            alive = process.waitForBytesWritten(-1);
        return alive;
    });
    // End of input is what makes ffmpeg finish the file; without it the unlimited wait below would
    // not end.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Failure(describe(name, process, log).toStdString());

    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure((name + QStringLiteral(": ffmpeg wrote no file")).toStdString());
    auto bytes = file.readAll();
    file.close();
    file.remove();
    return bytes;
}

// BT.709, limited range, 4:2:0; pure integer arithmetic.
QByteArray toYuv420(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    // One full-size Y plane, then U and V at half width and half height. A 640×360 frame takes
    // 230400 + 57600 + 57600 = 345600 bytes. Both sides must be even and pixels 32 bits wide.
    QByteArray out(qsizetype(w) * h * 3 / 2, Qt::Uninitialized);
    auto *y = reinterpret_cast<unsigned char *>(out.data());
    auto *u = y + qsizetype(w) * h;
    auto *v = u + qsizetype(w / 2) * (h / 2);
    for (int row = 0; row < h; ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        for (int col = 0; col < w; ++col) {
            const int r = qRed(line[col]), g = qGreen(line[col]), b = qBlue(line[col]);
            // The weights add up to 220, so black gives 16 and white gives (220·255 + 128 >> 8) +
            // 16 = 235.
            y[qsizetype(row) * w + col] = static_cast<unsigned char>(((47 * r + 157 * g + 16 * b + 128) >> 8) + 16);
        }
    }
    for (int row = 0; row < h / 2; ++row) {
        const auto *top = reinterpret_cast<const QRgb *>(image.constScanLine(row * 2));
        const auto *bottom = reinterpret_cast<const QRgb *>(image.constScanLine(row * 2 + 1));
        for (int col = 0; col < w / 2; ++col) {
            int r = 0, g = 0, b = 0;
            // Each chroma sample stands for the rounded mean of a 2×2 block.
            for (const QRgb px : {top[col * 2], top[col * 2 + 1], bottom[col * 2], bottom[col * 2 + 1]}) {
                r += qRed(px);
                g += qGreen(px);
                b += qBlue(px);
            }
            r = (r + 2) / 4;
            g = (g + 2) / 4;
            b = (b + 2) / 4;
            const qsizetype at = qsizetype(row) * (w / 2) + col;
            // Each row of weights adds up to 0, so any grey gives 128. Pure red gives u = 102 and
            // v = 240.
            u[at] = static_cast<unsigned char>(((-26 * r - 87 * g + 113 * b + 128) >> 8) + 128);
            v[at] = static_cast<unsigned char>(((112 * r - 102 * g - 10 * b + 128) >> 8) + 128);
        }
    }
    return out;
}

} // namespace

// The search runs once, on first use, and its result is kept even when empty, so later calls throw
// again without searching.
QString ffmpegProgram()
{
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (program.isEmpty())
        throw Failure("the ffmpeg program is not installed (Debian package ffmpeg)");
    return program;
}

QByteArray jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image))
        throw Failure(("JPEG: " + writer.errorString()).toStdString());
    return bytes;
}

// Frames are requested one by one while ffmpeg encodes, so the whole loop is never held in memory
// as raw pixels.
QByteArray hevcLoop(const Video &video, const QString &scratch, const QString &name)
{
    if (video.size.width() % 2 || video.size.height() % 2)
        throw Failure((name + QStringLiteral(": odd frame size")).toStdString());
    const QString output = scratch + QLatin1Char('/') + name + QStringLiteral(".mp4");
    QStringList args = commonHead();
    // Raw video has no header: pixel format, size and rate must be given before -i. keyint equals
    // the frame rate, so key frames are at most one second apart.
    args << QStringLiteral("-f") << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
         << QStringLiteral("-video_size")
         << QStringLiteral("%1x%2").arg(video.size.width()).arg(video.size.height())
         << QStringLiteral("-framerate") << QString::number(video.fps) << QStringLiteral("-i") << QStringLiteral("pipe:0")
         << QStringLiteral("-c:v") << QStringLiteral("libx265") << QStringLiteral("-preset")
         << QStringLiteral("superfast") << QStringLiteral("-crf") << QStringLiteral("26")
         // one x265 thread, no version banner inside the stream
         << QStringLiteral("-x265-params")
         << QStringLiteral("pools=none:frame-threads=1:lookahead-slices=0:info=0:log-level=error:keyint=%1")
                .arg(video.fps)
         << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-tag:v")
         << QStringLiteral("hvc1") << QStringLiteral("-color_primaries") << QStringLiteral("bt709")
         << QStringLiteral("-color_trc") << QStringLiteral("bt709") << QStringLiteral("-colorspace")
         << QStringLiteral("bt709") << QStringLiteral("-color_range") << QStringLiteral("tv")
         << QStringLiteral("-flags:v") << QStringLiteral("+bitexact") << QStringLiteral("-an");
    args << commonTail() << QStringLiteral("-f") << QStringLiteral("mp4") << QStringLiteral("-y") << output;
    return run(name, args, output, scratch, [&](const auto &write) {
        for (int i = 0; i < video.frames; ++i) {
            const QImage frame = video.frame(i);
            // ffmpeg cuts the stream by byte count, so one frame of another size would shift all
            // that follow; toYuv420 also reads the pixels as QRgb.
            if (frame.size() != video.size || frame.format() != QImage::Format_RGB32)
                throw Failure((name + QStringLiteral(": frame of the wrong size or format")).toStdString());
            if (!write(toYuv420(frame)))
                return;
        }
    });
}

QByteArray aacM4a(const Sounds::Pcm &pcm, const QString &scratch, const QString &name)
{
    const QString output = scratch + QLatin1Char('/') + name + QStringLiteral(".m4a");
    QStringList args = commonHead();
    args << QStringLiteral("-f") << QStringLiteral("s16le") << QStringLiteral("-ar") << QString::number(Sounds::kRate)
         << QStringLiteral("-ac") << QString::number(Sounds::kChannels) << QStringLiteral("-i") << QStringLiteral("pipe:0")
         << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a") << QStringLiteral("128k")
         << QStringLiteral("-flags:a") << QStringLiteral("+bitexact");
    args << commonTail() << QStringLiteral("-f") << QStringLiteral("ipod") << QStringLiteral("-y") << output;
    return run(name, args, output, scratch, [&](const auto &write) {
        constexpr qsizetype kChunk = 256 * 1024;
        // mid() shortens the last chunk to what is left.
        for (qsizetype at = 0; at < pcm.s16le.size(); at += kChunk) {
            if (!write(pcm.s16le.mid(at, kChunk)))
                return;
        }
    });
}

} // namespace Encoder
