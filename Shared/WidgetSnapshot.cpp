#include "Shared/WidgetSnapshot.h"

#include "Shared/JsonFieldReader.h"
#include "Shared/JsonFieldWriter.h"
#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"

#include <QFileInfo>

namespace {

// Far more than any real snapshot; only keeps a stray file from being read whole.
constexpr qint64 maxSnapshotBytes = 16 * 1024 * 1024;

QString inContainer(const QString &name)
{
    const auto folder = WidgetSnapshot::container();
    return folder ? *folder + QLatin1Char('/') + name : QString();
}

QJsonArray itemsToJson(const QList<WidgetSnapshot::Item> &items)
{
    QJsonArray array;
    for (const auto &item : items) {
        JsonFieldWriter writer;
        writer.text(u"id", item.id);
        writer.text(u"title", item.title);
        writer.boolean(u"on", item.on);
        array.append(writer.object());
    }
    return array;
}

WidgetSnapshot::Item itemFromJson(JsonFieldReader &reader)
{
    WidgetSnapshot::Item item;
    item.id = reader.text(u"id");
    item.title = reader.text(u"title");
    item.on = reader.boolean(u"on");
    return item;
}

} // namespace

std::optional<QString> WidgetSnapshot::container()
{
    const auto path = SharedPaths::container();
    if (!QFileInfo(path).isAbsolute())
        return std::nullopt;
    return path;
}

std::optional<QUrl> WidgetSnapshot::fileURL()
{
    if (!container())
        return std::nullopt;
    return QUrl::fromLocalFile(inContainer(QStringLiteral("widget.json")));
}

std::optional<QUrl> WidgetSnapshot::thumbURL()
{
    if (!container())
        return std::nullopt;
    return QUrl::fromLocalFile(inContainer(QStringLiteral("widget-thumb.jpg")));
}

QByteArray WidgetSnapshot::encode() const
{
    JsonFieldWriter writer;
    writer.optionalText(u"pieceTitle", pieceTitle);
    writer.optionalText(u"momentLine", momentLine);
    writer.optionalText(u"musicTitle", musicTitle);
    writer.optionalText(u"soundsLine", soundsLine);
    writer.optionalText(u"ambianceTitle", ambianceTitle);
    writer.array(u"sounds", itemsToJson(sounds));
    writer.array(u"activeSounds", itemsToJson(activeSounds));
    writer.number(u"elapsed", elapsed);
    writer.number(u"duration", duration);
    writer.boolean(u"isPlaying", isPlaying);
    writer.optionalBoolean(u"musicOn", musicOn);
    writer.date(u"updated", updated);
    writer.optionalText(u"sourceLine", sourceLine);
    writer.optionalDate(u"startedAt", startedAt);
    writer.optionalDate(u"timerEnds", timerEnds);
    writer.optionalNumber(u"timerRemaining", timerRemaining);
    writer.optionalInteger(u"timerChoice", timerChoice);
    writer.optionalBoolean(u"canSkip", canSkip);
    writer.optionalBoolean(u"canGoBack", canGoBack);
    return writer.bytes();
}

std::optional<WidgetSnapshot> WidgetSnapshot::decode(const QByteArray &bytes)
{
    auto reader = JsonFieldReader::fromDocument(bytes);
    WidgetSnapshot snapshot;
    snapshot.pieceTitle = reader.optionalText(u"pieceTitle");
    snapshot.momentLine = reader.optionalText(u"momentLine");
    snapshot.musicTitle = reader.optionalText(u"musicTitle");
    snapshot.soundsLine = reader.optionalText(u"soundsLine");
    snapshot.ambianceTitle = reader.optionalText(u"ambianceTitle");
    snapshot.sounds = reader.list<Item>(u"sounds", itemFromJson);
    snapshot.activeSounds = reader.list<Item>(u"activeSounds", itemFromJson);
    snapshot.elapsed = reader.number(u"elapsed");
    snapshot.duration = reader.number(u"duration");
    snapshot.isPlaying = reader.boolean(u"isPlaying");
    snapshot.musicOn = reader.optionalBoolean(u"musicOn");
    snapshot.updated = reader.date(u"updated");
    snapshot.sourceLine = reader.optionalText(u"sourceLine");
    snapshot.startedAt = reader.optionalDate(u"startedAt");
    snapshot.timerEnds = reader.optionalDate(u"timerEnds");
    snapshot.timerRemaining = reader.optionalNumber(u"timerRemaining");
    snapshot.timerChoice = reader.optionalInteger(u"timerChoice");
    snapshot.canSkip = reader.optionalBoolean(u"canSkip");
    snapshot.canGoBack = reader.optionalBoolean(u"canGoBack");
    if (reader.failed())
        return std::nullopt;
    return snapshot;
}

std::optional<QString> WidgetSnapshot::save() const
{
    const auto folder = container();
    if (!folder)
        return QStringLiteral("Aucun dossier partagé : pas de dossier de données");
    if (auto error = SharedPaths::ensurePrivateFolder(*folder))
        return error;
    return SharedFiles::writeAtomically(inContainer(QStringLiteral("widget.json")), encode());
}

std::optional<WidgetSnapshot> WidgetSnapshot::load()
{
    if (!container())
        return std::nullopt;
    const auto contents = SharedFiles::readRegular(inContainer(QStringLiteral("widget.json")), maxSnapshotBytes);
    if (!contents)
        return std::nullopt;
    return decode(contents->bytes);
}
