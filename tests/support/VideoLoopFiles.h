#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Video files made by the ffmpeg program for the looper's tests.
namespace VideoLoopFiles {

inline bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// An HEVC loop of `seconds` at `fps`, a key frame every second.
inline bool hevcLoop(const QString &path, int seconds, int fps = 30, const QString &size = QStringLiteral("320x240"))
{
    return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1:rate=%2").arg(size).arg(fps), "-t",
                   QString::number(seconds), "-c:v", "libx265", "-x265-params",
                   QStringLiteral("log-level=error:keyint=%1").arg(fps), "-pix_fmt", "yuv420p", "-tag:v", "hvc1", path});
}

// A transport stream cut in the middle of a group of pictures: its first
// picture is not a key frame.
inline bool startingMidGroup(const QString &path)
{
    const QString whole = path + QStringLiteral(".whole.ts");
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30", "-t", "2", "-c:v", "mpeg2video", "-g", "30",
                 "-f", "mpegts", whole}))
        return false;
    QFile in(whole);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = in.readAll();
    const qsizetype packets = data.size() / 188;
    return out.write(data.mid((packets / 4) * 188)) > 0;
}

} // namespace VideoLoopFiles
