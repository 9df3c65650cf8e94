#pragma once

#include <QProcess>
#include <QString>

#include <optional>

// Writes the sample content into `folder` with the build's generator; what
// the generator said when it failed.
inline std::optional<QString> writeSampleContent(const QString &folder)
{
    QProcess generator;
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/tools/sample-content/morivane-sample-content"),
                    {folder});
    if (!generator.waitForFinished(240000) || generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0)
        return QString::fromLocal8Bit(generator.readAll()) + generator.errorString();
    return std::nullopt;
}
