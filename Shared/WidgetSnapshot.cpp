/*
 * Converts the snapshot to and from JSON and keeps it in one file of the shared container. A
 * single template lists the fields for both directions, so encode() and decode() cannot disagree
 * on a key. save() makes the folder ready before it writes; load() reads within a size limit and
 * leaves judging the content to decode(). Each path is built from container(), and without one
 * there is no file to address.
 */
#include "Shared/WidgetSnapshot.h"

#include "Shared/JsonFieldReader.h"
#include "Shared/JsonFieldWriter.h"
#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"

#include <QFileInfo>

namespace {

// Far more than any real snapshot; only keeps a stray file from being read whole.
constexpr qint64 maxSnapshotBytes = 16 * 1024 * 1024;

// Gives an empty string without a container, so the callers test container() first and never use
// that string as a path.
QString inContainer(const QString &name)
{
    const auto folder = WidgetSnapshot::container();
    return folder ? *folder + QLatin1Char('/') + name : QString();
}

// Every field of "widget.json", once: `fields` is a JsonFieldWriter given
// a snapshot to write or a JsonFieldReader given one to fill.
template <typename Fields, typename Snapshot>
void snapshotFields(Fields &fields, Snapshot &snapshot)
{
    // Generic for the same reason as the function around it: one list of item keys serves the
    // writer and the reader, and both lists of sounds.
    const auto itemFields = [](auto &f, auto &item) {
        f.field(u"id", item.id);
        f.field(u"title", item.title);
        f.field(u"on", item.on);
    };
    // The keys are the file's format. Renaming one here still passes a round trip, but a file
    // written under the old key no longer supplies that field.
    fields.field(u"pieceTitle", snapshot.pieceTitle);
    fields.field(u"momentLine", snapshot.momentLine);
    fields.field(u"musicTitle", snapshot.musicTitle);
    fields.field(u"soundsLine", snapshot.soundsLine);
    fields.field(u"ambianceTitle", snapshot.ambianceTitle);
    fields.field(u"sounds", snapshot.sounds, itemFields);
    fields.field(u"activeSounds", snapshot.activeSounds, itemFields);
    fields.field(u"elapsed", snapshot.elapsed);
    fields.field(u"duration", snapshot.duration);
    fields.field(u"isPlaying", snapshot.isPlaying);
    fields.field(u"musicOn", snapshot.musicOn);
    fields.field(u"updated", snapshot.updated);
    fields.field(u"sourceLine", snapshot.sourceLine);
    fields.field(u"startedAt", snapshot.startedAt);
    fields.field(u"timerEnds", snapshot.timerEnds);
    fields.field(u"timerRemaining", snapshot.timerRemaining);
    fields.field(u"timerChoice", snapshot.timerChoice);
    fields.field(u"canSkip", snapshot.canSkip);
    fields.field(u"canGoBack", snapshot.canGoBack);
}

} // namespace

std::optional<QString> WidgetSnapshot::container()
{
    const auto path = SharedPaths::container();
    // An empty or relative path would be resolved against the current directory, which can differ
    // between processes; it counts as no container.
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
    // `*this` is const here, so the template is instantiated for a const snapshot and can only
    // read its fields.
    snapshotFields(writer, *this);
    return writer.bytes();
}

std::optional<WidgetSnapshot> WidgetSnapshot::decode(const QByteArray &bytes)
{
    auto reader = JsonFieldReader::fromDocument(bytes);
    WidgetSnapshot snapshot;
    snapshotFields(reader, snapshot);
    // Asked once, after the last field. By then the snapshot may be partly filled, so it is
    // dropped whole.
    if (reader.failed())
        return std::nullopt;
    return snapshot;
}

std::optional<QString> WidgetSnapshot::save() const
{
    const auto folder = container();
    if (!folder)
        return QStringLiteral("Aucun dossier partagé : pas de dossier de données");
    // Comes before the write, which needs the folder; its error is passed on unchanged.
    if (auto error = SharedPaths::ensurePrivateFolder(*folder))
        return error;
    return SharedFiles::writeAtomically(inContainer(QStringLiteral("widget.json")), encode());
}

std::optional<WidgetSnapshot> WidgetSnapshot::load()
{
    if (!container())
        return std::nullopt;
    // A file that cannot be read within the limit gives the same answer as a document that does
    // not decode: no snapshot.
    const auto contents = SharedFiles::readRegular(inContainer(QStringLiteral("widget.json")), maxSnapshotBytes);
    if (!contents)
        return std::nullopt;
    return decode(contents->bytes);
}
