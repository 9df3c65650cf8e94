#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Sound files made by the ffmpeg program for a test: `expression` is an
// aevalsrc expression of t, the same on both channels.
inline QString makeSound(const QString &path, const QString &expression, double seconds,
                         const QStringList &encoding = {})
{
    QProcess ffmpeg;
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("aevalsrc=%1|%1:s=44100:d=%2").arg(expression).arg(seconds)};
    args << encoding << path;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QString::fromUtf8(ffmpeg.readAllStandardError()) + QStringLiteral(" (ffmpeg failed)");
    return {};
}
