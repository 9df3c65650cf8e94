/*
 * Packs the frames of a time-of-day series into one HEIC file and clears out the files it
 * supersedes. `build` sends `buildNow` to the image worker pool; that derives the target name from
 * the key, the day fractions and the newest frame date, and returns at once when such a file
 * exists. Otherwise `writeH24` decodes and crops the frames, adds the metadata and renames a
 * temporary file into place, after which `removeOlder` deletes the key's other files.
 * `purgeOrphans` goes by age instead of key. The folder is the only state these steps share, so
 * reuse and clean-up both rest on the file names.
 */
#include "Services/Catalog/DynamicHEIC.h"

#include "Model/BinaryPropertyList.h"
#include "Model/Texts.h"
#include "Platform/HeicWriter.h"
#include "Services/Catalog/Thumbnails.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QCoro/QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent>

#include <climits>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DynamicHEIC {

namespace {

// What a file with no readable date counts as: 1 January of year 1.
constexpr qint64 distantPast = -62135769600;

// URLs that are not local are dropped. Paths are cleaned because the callers compare them as plain
// strings with the cleaned paths of folder entries.
QSet<QString> paths(const QSet<QUrl> &keep)
{
    QSet<QString> out;
    for (const auto &url : keep) {
        if (url.isLocalFile())
            out.insert(QDir::cleanPath(url.toLocalFile()));
    }
    return out;
}

// Hidden files are listed too, so a ".tmp-" file left by an interrupted write can still age out in
// `purgeOrphans`. The suffix test is case-sensitive.
QFileInfoList heicFiles(const QString &folder)
{
    QFileInfoList out;
    for (const auto &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (entry.suffix() == QLatin1String("heic"))
            out << entry;
    }
    return out;
}

} // namespace

QString Failure::message() const
{
    const QString name = QFileInfo(file.toLocalFile()).fileName();
    return kind == Kind::unreadable ? Texts::tr("Image illisible : %1").arg(name)
                                    : Texts::tr("Écriture HEIC impossible : %1").arg(name);
}

QString encodedKey(const QString &key)
{
    // The last argument forces ".", "_" and "~" to be encoded, which Qt would otherwise leave
    // alone: "a_b" becomes "a%5Fb". A key over the limit ends up as 120 + 1 + 16 = 137 characters,
    // and the digest of the whole key keeps two keys with the same beginning apart.
    QString encoded = QString::fromLatin1(key.toUtf8().toPercentEncoding(QByteArray(), QByteArrayLiteral("._~")));
    // Keep names within the file system's 255 bytes; "~" cannot occur otherwise.
    if (encoded.size() > 160)
        encoded = encoded.left(120) + QLatin1Char('~')
            + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    return encoded;
}

QString fileName(const QString &key, const QList<Piece::Moment> &frames, qint64 newest)
{
    QStringList fractions;
    for (const auto &frame : frames)
        fractions << QString::number(qint64(std::round(frame.dayFraction * 1000)));
    // Fractions 0.25 and 0.5 with a newest date of 1700000000 give "key_250-500-1700000000.heic".
    // A moved or newer frame thus changes the name and forces a new file.
    return encodedKey(key) + QLatin1Char('_') + fractions.join(QLatin1Char('-')) + QLatin1Char('-')
        + QString::number(newest) + QStringLiteral(".heic");
}

QVariantMap h24(const QList<Piece::Moment> &frames)
{
    // The light image is the one nearest noon (0.5); on a tie the earlier frame stays. With
    // fractions 0.1, 0.45 and 0.9 it is index 1.
    int light = 0;
    for (int i = 1; i < frames.size(); ++i) {
        if (std::abs(frames[i].dayFraction - 0.5) < std::abs(frames[light].dayFraction - 0.5))
            light = i;
    }
    // The dark image is the first frame flagged dark, or the last frame when none is.
    int dark = int(frames.size()) - 1;
    for (int i = 0; i < frames.size(); ++i) {
        if (frames[i].isDark) {
            dark = i;
            break;
        }
    }
    QVariantList times;
    // "i" is the position of the image in the file, so the images must be written in the order of
    // `frames`.
    for (int i = 0; i < frames.size(); ++i)
        times << QVariantMap{{QStringLiteral("i"), i}, {QStringLiteral("t"), frames[i].dayFraction}};
    return {{QStringLiteral("ap"), QVariantMap{{QStringLiteral("l"), light}, {QStringLiteral("d"), dark}}},
            {QStringLiteral("ti"), times}};
}

QByteArray xmp(const QByteArray &plist)
{
    // The three escaped bytes are the UTF-8 byte order mark that an XMP packet header carries.
    // Base64 has no character that XML reserves, so the value needs no escaping.
    return QByteArrayLiteral("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                             " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                             "  <rdf:Description rdf:about=\"\" xmlns:apple_desktop=\"")
        + xmpNamespace + QByteArrayLiteral("\">\n   <apple_desktop:h24>") + plist.toBase64()
        + QByteArrayLiteral("</apple_desktop:h24>\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n"
                            "<?xpacket end=\"w\"?>");
}

QList<QImage> cropToCommonSize(QList<QImage> images)
{
    if (images.isEmpty())
        return images;
    // Width and height are reduced separately, so the common size may be that of no single image:
    // 100x80 and 90x90 both become 90x80.
    int width = INT_MAX;
    int height = INT_MAX;
    for (const auto &image : images) {
        width = std::min(width, image.width());
        height = std::min(height, image.height());
    }
    for (auto &image : images) {
        if (image.width() == width && image.height() == height)
            continue;
        const QImage cut = image.copy((image.width() - width) / 2, (image.height() - height) / 2, width, height);
        // A copy that comes back null leaves the image as it was.
        if (!cut.isNull())
            image = cut;
    }
    return images;
}

Result writeH24(const Platform::HeicWriter &writer, const QList<Piece::Moment> &frames, const QString &destination)
{
    QList<QImage> images;
    // The first frame that cannot be decoded ends the work before anything is written.
    for (const auto &frame : frames) {
        auto decoded = Thumbnails::image(frame.url, INT_MAX);
        if (!decoded)
            return Failure{Failure::Kind::unreadable, frame.url};
        images << *decoded;
    }
    images = cropToCommonSize(std::move(images));
    const QByteArray packet = xmp(BinaryPropertyList::write(h24(frames)));

    const QUrl target = QUrl::fromLocalFile(destination);
    // Being in the destination's folder keeps the rename within one file system, and the fresh
    // UUID keeps simultaneous writes from sharing a file.
    const QString temporary = QFileInfo(destination).dir().filePath(
        QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".heic"));
    auto error = writer.write(images, quality, packet, temporary);
    images.clear();
    // The rename runs only after a complete write and replaces a file already at the destination,
    // so readers never meet a half-written one there.
    if (!error && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    // After a successful rename nothing is left under this name; after a failure this clears the
    // partial file.
    QFile::remove(temporary);
    if (error)
        return Failure{Failure::Kind::write, target};
    return target;
}

Result buildNow(const Platform::HeicWriter &writer, const QString &key, const QList<Piece::Moment> &frames,
                const QString &folder, const QSet<QUrl> &keep)
{
    std::optional<qint64> newest;
    for (const auto &frame : frames) {
        const QFileInfo info(frame.url.toLocalFile());
        // Frames without a readable date do not count. If none has one, the name carries
        // `distantPast`.
        if (!frame.url.isLocalFile() || !info.exists() || !info.lastModified().isValid())
            continue;
        const qint64 seconds = info.lastModified().toMSecsSinceEpoch() / 1000;
        newest = std::max(newest.value_or(seconds), seconds);
    }
    const QString target = QDir(folder).filePath(fileName(key, frames, newest.value_or(distantPast)));
    // The name alone decides: the content is not examined, and the key's other files stay when the
    // target is reused.
    if (QFileInfo::exists(target))
        return QUrl::fromLocalFile(target);
    auto result = writeH24(writer, frames, target);
    // Older files go only once the new one is in place, so a failed write leaves the previous file
    // usable.
    if (std::holds_alternative<QUrl>(result))
        removeOlder(target, key, folder, keep);
    return result;
}

QCoro::Task<Result> build(const Platform::HeicWriter &writer, QString key, QList<Piece::Moment> frames,
                          QString folder, QSet<QUrl> keep)
{
    // The job holds its own copies of everything but the writer, which it uses by reference on the
    // pool thread.
    auto job = Platform::runOn(WorkerPool::images(), [&writer, key, frames, folder, keep] {
        return buildNow(writer, key, frames, folder, keep);
    });
    co_return co_await job;
}

void removeOlder(const QString &newFile, const QString &key, const QString &folder, const QSet<QUrl> &keep)
{
    const QString prefix = encodedKey(key) + QLatin1Char('_');
    const QSet<QString> kept = paths(keep);
    const QString fresh = QDir::cleanPath(newFile);
    for (const auto &entry : heicFiles(folder)) {
        const QString path = QDir::cleanPath(entry.filePath());
        if (path == fresh || kept.contains(path))
            continue;
        const QString name = entry.completeBaseName();
        if (!name.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(name).mid(prefix.size());
        // Only digits and "-" may follow the prefix: for "sea_", "sea_250-1700000000" goes and
        // "sea_old" stays. The minus sign of a negative date passes as well.
        if (std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); }))
            QFile::remove(path);
    }
}

void purgeOrphans(const QString &folder, const QSet<QUrl> &keep, double maxAgeSeconds, const QDateTime &now)
{
    const QSet<QString> kept = paths(keep);
    for (const auto &entry : heicFiles(folder)) {
        const QString path = QDir::cleanPath(entry.filePath());
        const QDateTime modified = entry.lastModified();
        if (kept.contains(path) || !modified.isValid())
            continue;
        // A file exactly at the limit stays, as does one dated after `now`, whose age is negative.
        if (double(modified.msecsTo(now)) / 1000.0 > maxAgeSeconds)
            QFile::remove(path);
    }
}

} // namespace DynamicHEIC
