/*
 * Turns a snapshot into JSON and back, and keeps it in two places. `save` encodes once and writes
 * the bytes to the given folder, then to the widget's container; `load` tries the same two places
 * in that order and takes the first that decodes. One field list serves both directions, so the
 * keys written and read cannot drift apart.
 */
#include "Shared/SaverSnapshot.h"

#include "Shared/JsonFieldReader.h"
#include "Shared/JsonFieldWriter.h"
#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"
#include "Shared/WidgetSnapshot.h"

namespace {

// Far more than any real state; only keeps a stray file from being read whole.
constexpr qint64 maxStateBytes = 1024 * 1024;

QString inFolder(const QString &folder)
{
    return folder + QLatin1Char('/') + SaverSnapshot::fileName;
}

std::optional<QString> writeInto(const QString &folder, const QByteArray &bytes)
{
    // The folder has to exist before the write, and a failure here is returned without touching
    // the state file.
    if (auto error = SharedPaths::ensurePrivateFolder(folder))
        return error;
    return SharedFiles::writeAtomically(inFolder(folder), bytes);
}

std::optional<SaverSnapshot> readFrom(const QString &folder)
{
    const auto contents = SharedFiles::readRegular(inFolder(folder), maxStateBytes);
    if (!contents)
        return std::nullopt;
    return SaverSnapshot::decode(contents->bytes);
}

// Every field of the saver's file, once: `fields` is a JsonFieldWriter given
// a snapshot to write or a JsonFieldReader given one to fill.
template <typename Fields, typename Snapshot>
void snapshotFields(Fields &fields, Snapshot &snapshot)
{
    // The first four fields are optional and may be missing from a file; without any one of the
    // last four, decoding fails. A new field of a non-optional type would therefore make files
    // already written unreadable.
    fields.field(u"pieceID", snapshot.pieceID);
    fields.field(u"title", snapshot.title);
    fields.field(u"stillPath", snapshot.stillPath);
    fields.field(u"loopPath", snapshot.loopPath);
    fields.field(u"animateLoops", snapshot.animateLoops);
    fields.field(u"pauseOnBattery", snapshot.pauseOnBattery);
    fields.field(u"revision", snapshot.revision);
    fields.field(u"updated", snapshot.updated);
}

} // namespace

QString SaverSnapshot::sharedDirectory()
{
    return sharedDirectory(SharedPaths::accountHome());
}

QString SaverSnapshot::sharedDirectory(const std::optional<QString> &accountHome)
{
    // An account home of "/home/u" gives "/home/u/Pictures/.MorivaneSaver"; the later choices are
    // reached only without one.
    if (accountHome)
        return *accountHome + QStringLiteral("/Pictures/.MorivaneSaver");
    if (const auto container = WidgetSnapshot::container())
        return *container;
    return SharedPaths::scratchFolder(QStringLiteral("MorivaneSaver"));
}

QUrl SaverSnapshot::fileURL()
{
    return QUrl::fromLocalFile(inFolder(sharedDirectory()));
}

QByteArray SaverSnapshot::encode() const
{
    JsonFieldWriter writer;
    snapshotFields(writer, *this);
    return writer.bytes();
}

std::optional<SaverSnapshot> SaverSnapshot::decode(const QByteArray &bytes)
{
    auto reader = JsonFieldReader::fromDocument(bytes);
    // Defaults such as `revision` 1 do not stand in for missing keys: each read overwrites its
    // field, and a failed reader discards the snapshot.
    SaverSnapshot snapshot;
    snapshotFields(reader, snapshot);
    if (reader.failed())
        return std::nullopt;
    return snapshot;
}

std::optional<QString> SaverSnapshot::save() const
{
    return save(sharedDirectory());
}

std::optional<QString> SaverSnapshot::save(const QString &folder) const
{
    const auto bytes = encode();
    auto error = writeInto(folder, bytes);
    // Runs even when the first write failed, so the fallback copy still gets the new state. The
    // comparison avoids writing the same file twice when `folder` is the container itself.
    if (const auto container = WidgetSnapshot::container(); container && *container != folder)
        (void)writeInto(*container, bytes);
    return error;
}

std::optional<SaverSnapshot> SaverSnapshot::load()
{
    return load(sharedDirectory());
}

std::optional<SaverSnapshot> SaverSnapshot::load(const QString &folder)
{
    // A file that is present but does not decode also falls through to the container's copy.
    if (auto snapshot = readFrom(folder))
        return snapshot;
    if (const auto container = WidgetSnapshot::container())
        return readFrom(*container);
    return std::nullopt;
}
