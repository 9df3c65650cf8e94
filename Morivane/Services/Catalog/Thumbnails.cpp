/*
 * Makes and finds the pictures of a scene: thumbnails as JPEG files on disk, and one large picture
 * in memory. A thumbnail request picks the catalogue's picture or a file whose name encodes the
 * source's state, and has the file written on a pool thread when it is absent. A scene request
 * looks in the memory slot, then joins or starts a decoding, then falls back on the thumbnail
 * path. The slot and the pending decoding are plain statics without a lock, so the coroutines that
 * touch them must run on the main thread; only decoding and writing leave it.
 */
#include "Services/Catalog/Thumbnails.h"

#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Downloader.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"
#include "Platform/WholePicture.h"

#include <QCoro/QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent>

#include <cmath>
#include <cstdio>
#include <mutex>

namespace Thumbnails {

namespace {

// File names may hold at most this many bytes.
constexpr qsizetype nameLimit = 255;

// The last scene picture made; main thread only.
struct SceneSlot
{
    QString id;
    QImage image;
    // False for a thumbnail standing in, which is served again only while the source file is
    // missing.
    bool isFull = false;
};
std::optional<SceneSlot> &sceneSlot()
{
    static std::optional<SceneSlot> slot;
    return slot;
}

// The scene picture being decoded now, that later askers for it wait on.
struct SceneDecoding
{
    QString id;
    QFuture<std::optional<QImage>> future;
};
std::optional<SceneDecoding> &sceneDecoding()
{
    static std::optional<SceneDecoding> decoding;
    return decoding;
}

// The path is part of the key because one piece can be shown from several sources, each with its
// own picture.
QString sceneKey(const Piece &piece, const QUrl &source)
{
    return piece.id + QLatin1Char('#') + source.toLocalFile();
}

// A 5K picture decoded at full size weighs 59 MB and an 8K one 133 MB, more
// than Qt lets a reader allocate by default.
void allowLargePictures()
{
    static std::once_flag once;
    // The limit holds for the whole process and decodings run on several pool threads, so it is
    // raised once, under the flag.
    std::call_once(once, [] { QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), 512)); });
}

QString safePart(const QString &text, bool leading)
{
    QString out = text;
    for (auto &c : out) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Only the first part begins the file name; a dot at the start of a later part hides nothing.
    if (leading && out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    return out;
}

bool isLocalFile(const QUrl &url)
{
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

} // namespace

std::optional<QString> directory()
{
    return CacheManager::folder(QStringLiteral("thumbs"));
}

QString fileName(const QString &pieceId, const std::optional<QString> &sourceStem, qint64 modified, qint64 size)
{
    QString head = safePart(pieceId, true);
    if (sourceStem)
        head += QLatin1Char('-') + safePart(*sourceStem, false);
    const QString tail = QLatin1Char('-') + QString::number(modified) + QLatin1Char('-') + QString::number(size)
        + QStringLiteral(".jpg");
    // Measured in UTF-8 bytes, since an accented letter counts for more than one.
    if ((head + tail).toUtf8().size() <= nameLimit)
        return head + tail;
    // The digest covers the whole head before any cut, so two long names that begin alike stay
    // distinct. With a 10-digit time and a 7-digit size the tail takes 23 bytes and the digest
    // part 17, which leaves 215 for the head.
    const QString digest = QLatin1Char('~')
        + QString::fromLatin1(QCryptographicHash::hash(head.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    while (!head.isEmpty() && (head + digest + tail).toUtf8().size() > nameLimit) {
        head.chop(1);
        // Cutting one UTF-16 unit can split a surrogate pair; the half left behind goes too.
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1);
    }
    return head + digest + tail;
}

std::optional<QImage> image(const QUrl &file, int maxPixels)
{
    if (!file.isLocalFile() || maxPixels <= 0)
        return std::nullopt;
    allowLargePictures();
    QImage decoded = Platform::WholePicture::read(
        file.toLocalFile(),
        [maxPixels](QSize full) {
            // For 640 pixels, a 5120 x 2880 picture gets the scale 0.125 and becomes 640 x 360.
            // The floor of 1 matters for very thin pictures: 10000 x 3 would otherwise round to a
            // height of 0.
            const int longest = std::max(full.width(), full.height());
            if (longest <= maxPixels)
                return QSize();
            const double scale = double(maxPixels) / longest;
            return QSize(std::max(1, int(std::lround(full.width() * scale))),
                         std::max(1, int(std::lround(full.height() * scale))));
        },
        nullptr);
    if (decoded.isNull())
        return std::nullopt;
    return decoded;
}

bool write(const QString &source, const QString &target)
{
    const auto picture = image(QUrl::fromLocalFile(source), thumbnailPixels);
    if (!picture)
        return false;
    const QString folder = QFileInfo(target).absolutePath();
    // It lies in the target's folder because a rename replaces the target in one step only within
    // a file system. The random name keeps two writers of the same thumbnail apart.
    const QString temporary = folder + QStringLiteral("/.tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
        + QStringLiteral(".jpg");
    QImageWriter writer(temporary, "jpeg");
    writer.setQuality(thumbnailQuality);
    bool written = writer.write(picture->convertToFormat(QImage::Format_RGB888));
    if (written)
        written = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
    // After a successful rename this name no longer exists and nothing is removed; after a failure
    // it clears what was written.
    QFile::remove(temporary);
    return written;
}

QCoro::Task<std::optional<QUrl>> url(Piece piece, std::optional<QUrl> source, Downloader *downloader)
{
    const QUrl file = source.value_or(piece.still);
    const bool exists = isLocalFile(file);
    // Without a source, the catalogue thumbnail wins even when the still is on disk. A piece that
    // has no such thumbnail goes on to the file made from the still or the source.
    if ((!source || !exists) && piece.thumb) {
        const QUrl thumb = *piece.thumb;
        if (!downloader)
            co_return isLocalFile(thumb) ? std::optional(thumb) : std::nullopt;
        // The downloader may be destroyed during the wait below, so it is tested again afterwards.
        QPointer<Downloader> guard(downloader);
        if (guard->isCached(thumb))
            co_return thumb;
        const QList<QUrl> wanted{thumb};
        const auto failure = co_await guard->ensure(wanted);
        Q_UNUSED(failure) // a failure only means no thumbnail
        if (guard && guard->isCached(thumb))
            co_return thumb;
        co_return std::nullopt;
    }

    const auto folder = directory();
    if (!folder)
        co_return std::nullopt;
    const QFileInfo info(file.toLocalFile());
    const bool readable = exists && info.lastModified().isValid();
    const qint64 modified = readable ? info.lastModified().toSecsSinceEpoch() : 0;
    const qint64 size = readable ? info.size() : 0;
    const std::optional<QString> stem = source && *source != piece.still
        ? std::optional(QFileInfo(file.path()).completeBaseName())
        : std::nullopt;
    // Time and size are in the name, so a changed source leads to a new file and an existing one
    // needs no check of its age.
    const QString target = QDir(*folder).filePath(fileName(piece.id, stem, modified, size));
    if (QFileInfo(target).isFile())
        co_return QUrl::fromLocalFile(target);
    if (!exists)
        co_return std::nullopt;

    auto making = Platform::runOn(WorkerPool::images(), [path = info.filePath(), target] {
        return write(path, target);
    });
    const bool made = co_await making;
    if (made && QFileInfo(target).isFile())
        co_return QUrl::fromLocalFile(target);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QImage>> sceneImage(Piece piece, std::optional<QUrl> source, Downloader *downloader,
                                             bool allowBaseThumbFallback)
{
    const QUrl file = source.value_or(piece.still);
    const QString key = sceneKey(piece, file);
    const bool exists = isLocalFile(file);
    auto &slot = sceneSlot();
    // a copy made here: `co_return` of the remembered picture itself would
    // move it out of its slot, and the next look would find it empty
    if (slot && slot->id == key && (slot->isFull || !exists))
        co_return std::optional<QImage>(slot->image);

    if (exists) {
        // views that ask together wait on one decoding and share its picture,
        // so that one scene's picture is decoded and held once
        auto &pending = sceneDecoding();
        // A request for another scene replaces the pending entry; those waiting on the old one are
        // not disturbed, as each holds its own copy of the future.
        if (!pending || pending->id != key)
            pending = SceneDecoding{key, Platform::runOn(WorkerPool::images(), [file] { return image(file, scenePixels); })};
        auto decoding = pending->future;
        const auto decoded = co_await decoding;
        // Looked up again because the entry may have changed during the wait: the first waiter to
        // resume clears it, and another scene may have taken its place. Clearing it after a
        // failure too lets the next request decode afresh.
        if (auto &done = sceneDecoding(); done && done->id == key)
            done.reset();
        if (decoded) {
            sceneSlot() = SceneSlot{key, *decoded, true};
            co_return decoded;
        }
    }

    // Reached when the source is missing or could not be decoded.
    if (!allowBaseThumbFallback && file != piece.still)
        co_return std::nullopt;
    const auto thumb = co_await url(piece, source, downloader);
    if (!thumb)
        co_return std::nullopt;
    auto loading = Platform::runOn(WorkerPool::images(), [path = thumb->toLocalFile()] {
        QImageReader reader(path);
        // QImageReader ignores the stored orientation unless asked to apply it.
        reader.setAutoTransform(true);
        return reader.read();
    });
    const QImage loaded = co_await loading;
    if (loaded.isNull())
        co_return std::nullopt;
    sceneSlot() = SceneSlot{key, loaded, false};
    co_return loaded;
}

QCoro::Task<std::optional<DownloadedSceneImage>> downloadedSceneImage(Piece piece, QUrl still, Downloader *downloader)
{
    const QPointer<Downloader> guard(downloader);
    if (guard) {
        auto ensuring = guard->ensure({still});
        co_await std::move(ensuring); // a failure leaves the thumbnail to stand in
    }
    // Read after the download has ended and before decoding, so it tells whether the still itself
    // was there to be decoded.
    const bool arrived = isLocalFile(still);
    // If the downloader has gone meanwhile, the guard passes null, which the thumbnail path
    // accepts.
    auto decoding = sceneImage(piece, still, guard, true);
    const auto image = co_await std::move(decoding);
    if (!image)
        co_return std::nullopt;
    co_return DownloadedSceneImage{*image, !arrived};
}

void forgetSceneImage()
{
    sceneSlot().reset();
}

std::optional<QImage> cachedSceneImage(const Piece &piece, const std::optional<QUrl> &source)
{
    const auto &slot = sceneSlot();
    if (slot && slot->isFull && slot->id == sceneKey(piece, source.value_or(piece.still)))
        return slot->image;
    return std::nullopt;
}

} // namespace Thumbnails
