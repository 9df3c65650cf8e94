#pragma once

#include "Await.h"
#include "ChildProgram.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <utility>

// busctl, the systemd bus client, speaking to the MPRIS player of a test's
// bus; the event loop turns while it runs, so a player of this process answers.
struct MprisClient
{
    static inline const QString kService = QStringLiteral("org.mpris.MediaPlayer2.morivane");
    static inline const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
    static inline const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

    QString address;

    std::pair<int, QByteArray> run(const QStringList &arguments) const
    {
        ChildProgram busctl(QStringLiteral("busctl"),
                            QStringList{QStringLiteral("--address=") + address, QStringLiteral("--json=short")} + arguments);
        if (!busctl.started() || !waitUntil([&] { return busctl.waitFor(0); }))
            return {-1, {}};
        const auto answer = busctl.finish(0);
        return {answer.exitCode, answer.out};
    }

    // The property as busctl prints it: {"type": …, "data": …}.
    QJsonObject property(const QString &interface, const QString &name) const
    {
        const auto [status, output] = run({QStringLiteral("get-property"), kService, kPath, interface, name});
        return status == 0 ? QJsonDocument::fromJson(output).object() : QJsonObject{};
    }

    QJsonObject metadata() const { return property(kPlayer, QStringLiteral("Metadata")).value(u"data").toObject(); }
    // One entry of the metadata, without its type.
    QJsonValue metadata(const QString &key) const { return metadata().value(key).toObject().value(u"data"); }
    QJsonValue value(const QString &name) const { return property(kPlayer, name).value(u"data"); }

    bool call(const QString &method, const QStringList &arguments = {}) const
    {
        return run(QStringList{QStringLiteral("call"), kService, kPath, kPlayer, method} + arguments).first == 0;
    }
};
