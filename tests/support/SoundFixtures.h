#pragma once

#include "ChildProgram.h"

#include <QString>
#include <QStringList>

// Sound files made by the ffmpeg program for a test: `expression` is an
// aevalsrc expression of t, the same on both channels.
inline QString makeSound(const QString &path, const QString &expression, double seconds,
                         const QStringList &encoding = {})
{
    QStringList args{QStringLiteral("ffmpeg"), QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                     QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("aevalsrc=%1|%1:s=44100:d=%2").arg(expression).arg(seconds)};
    args << encoding << path;
    const auto made = ChildProgram::run(QStringLiteral("ffmpeg"), args.mid(1), 120000);
    if (!made.started)
        return QStringLiteral("ffmpeg does not start (ffmpeg failed)");
    if (!made.ok())
        return QString::fromUtf8(made.err) + QStringLiteral(" (ffmpeg failed)");
    return {};
}
