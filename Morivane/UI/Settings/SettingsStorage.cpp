/*
 * Works out which files a scene purge must spare, and measures or deletes the downloaded-sound
 * cache. The keep list is computed from plain values, with an overload that reads them from the
 * live services. The cache functions all resolve the folder through soundCacheDirectory; the
 * blocking versions do the disk work, and the coroutines run those same functions on the file
 * workers.
 */
#include "SettingsStorage.h"

#include "Foundation/WorkerPool.h"
#include "Services/Catalog/ByteCount.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Platform/PoolRun.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace SettingsStorage {

// Sets are used throughout, so a scene that is both a favourite and on a display has its files
// listed once. The order of the result is unspecified.
QList<QUrl> keepFiles(const QList<Piece> &pieces, const QSet<QString> &favorites,
                      const QHash<QString, ScreenState> &states, const std::optional<QString> &currentPieceID,
                      const std::optional<QString> &applyingPieceID)
{
    QSet<QString> shown;
    for (const auto &state : states)
        shown.insert(state.pieceID);
    if (currentPieceID)
        shown.insert(*currentPieceID);
    if (applyingPieceID)
        shown.insert(*applyingPieceID);

    QSet<QUrl> keep;
    for (const auto &piece : pieces) {
        if (favorites.contains(piece.id) || shown.contains(piece.id)) {
            for (const auto &file : piece.allFiles())
                keep.insert(file);
        }
    }
    // A displayed scene may be missing from `pieces`, and the loop above never reaches its files,
    // so they are taken from the screen state itself.
    for (const auto &state : states) {
        keep.insert(state.url);
        if (state.loopURL)
            keep.insert(*state.loopURL);
    }
    return keep.values();
}

QList<QUrl> keepFiles(const Catalog &catalog, const WallpaperService &wallpaper)
{
    return keepFiles(catalog.pieces(), catalog.favorites(), wallpaper.states(), wallpaper.currentPieceID(),
                     wallpaper.applyingPieceID());
}

std::optional<QString> soundCacheDirectory()
{
    const auto catalog = Downloader::cacheDirectory();
    if (!catalog)
        return std::nullopt;
    return *catalog + QStringLiteral("/audio");
}

qint64 measureSoundCache()
{
    const auto folder = soundCacheDirectory();
    if (!folder)
        return 0;
    const QFileInfo top(*folder);
    // isDir follows links, so without the first test a link to a folder would be measured.
    if (top.isSymLink() || !top.isDir())
        return 0;
    qint64 total = 0;
    QDirIterator it(*folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const auto info = it.fileInfo();
        if (info.isSymLink() || !info.isFile())
            continue;
        // A negative size counts as 0, so no entry can lower the total.
        total = ByteCount::add(total, std::max<qint64>(info.size(), 0));
    }
    return total;
}

bool removeSoundCache()
{
    const auto folder = soundCacheDirectory();
    if (!folder)
        return false;
    const QFileInfo top(*folder);
    // Must come before the existence test: exists() follows links, so a dangling link would pass
    // for a missing folder and stay in place.
    if (top.isSymLink())
        return QFile::remove(*folder);
    if (!top.exists())
        return true;
    // removeRecursively deletes links inside as links, never what they name
    QDir(*folder).removeRecursively();
    // The outcome is judged by what is left on disk. The second test catches a dangling link, for
    // which exists() is false.
    return !QFileInfo::exists(*folder) && !QFileInfo(*folder).isSymLink();
}

QCoro::Task<qint64> soundCacheSize()
{
    // named first: g++ 12 mishandles temporaries inside a co_await expression
    auto measuring = Platform::runOn(WorkerPool::files(), measureSoundCache);
    co_return co_await measuring;
}

QCoro::Task<bool> purgeSoundCache()
{
    auto removing = Platform::runOn(WorkerPool::files(), removeSoundCache);
    co_return co_await removing;
}

} // namespace SettingsStorage
