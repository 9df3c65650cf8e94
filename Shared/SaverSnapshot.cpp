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

} // namespace

QString SaverSnapshot::sharedDirectory()
{
    return sharedDirectory(SharedPaths::accountHome());
}

QString SaverSnapshot::sharedDirectory(const std::optional<QString> &accountHome)
{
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
    writer.optionalText(u"pieceID", pieceID);
    writer.optionalText(u"title", title);
    writer.optionalText(u"stillPath", stillPath);
    writer.optionalText(u"loopPath", loopPath);
    writer.boolean(u"animateLoops", animateLoops);
    writer.boolean(u"pauseOnBattery", pauseOnBattery);
    writer.integer(u"revision", revision);
    writer.date(u"updated", updated);
    return writer.bytes();
}

std::optional<SaverSnapshot> SaverSnapshot::decode(const QByteArray &bytes)
{
    auto reader = JsonFieldReader::fromDocument(bytes);
    SaverSnapshot snapshot;
    snapshot.pieceID = reader.optionalText(u"pieceID");
    snapshot.title = reader.optionalText(u"title");
    snapshot.stillPath = reader.optionalText(u"stillPath");
    snapshot.loopPath = reader.optionalText(u"loopPath");
    snapshot.animateLoops = reader.boolean(u"animateLoops");
    snapshot.pauseOnBattery = reader.boolean(u"pauseOnBattery");
    snapshot.revision = reader.integer(u"revision");
    snapshot.updated = reader.date(u"updated");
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
    if (auto snapshot = readFrom(folder))
        return snapshot;
    if (const auto container = WidgetSnapshot::container())
        return readFrom(*container);
    return std::nullopt;
}
