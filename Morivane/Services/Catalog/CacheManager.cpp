/*
 * Locates the data folders, and measures and empties the scene media folder without blocking the
 * main thread. refresh and purge turn the keep list into a set of paths, hand it to measure or
 * removeUnkept on the file workers, and resume to publish the result through the setters, which
 * signal changes. The worker functions touch no member of the object, only the static path
 * functions and their own arguments. After each wait on a worker the object may be gone, so a
 * QPointer is checked before any member is used.
 */
#include "Services/Catalog/CacheManager.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Log.h"
#include "Platform/FileManager.h"
#include "Services/Catalog/ByteCount.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent>

#include <cmath>

namespace {

// The keep set as the paths it names, "." and ".." resolved.
QSet<QString> keptPaths(const QList<QUrl> &keep)
{
    // Paths are compared as text with those from forEachFile, which are cleaned the same way; a
    // kept file reached through another spelling, such as a link, would not match. URLs that are
    // not local are ignored.
    QSet<QString> paths;
    for (const auto &url : keep) {
        if (url.isLocalFile())
            paths.insert(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

// Calls `f(path, size)` for every regular file under `folder`, hidden ones
// included; links are neither reported nor followed.
template<typename F>
void forEachFile(const QString &folder, F f)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const auto info = it.fileInfo();
        if (!info.isFile() || info.isSymLink())
            continue;
        f(QDir::cleanPath(info.filePath()), std::max<qint64>(info.size(), 0));
    }
}

QString stem(const QString &fileName)
{
    // A dot in first place is part of the name: ".cache" stays whole, while "a.b.mp4" gives "a.b".
    const auto dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// Files of one scene share a key: its stills and loops side by side, or all
// the files of a living scene's folder.
QString groupKey(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo parent(file.absolutePath());
    // A "5k" or "anim" folder is stepped over to find the scene: both "vivant/lac/5k/x.png" and
    // "vivant/lac/x.png" give "vivant/lac".
    const bool mediaFolder = parent.fileName() == QLatin1String("5k") || parent.fileName() == QLatin1String("anim");
    const QFileInfo piece = mediaFolder ? QFileInfo(parent.absolutePath()) : parent;
    if (QFileInfo(piece.absolutePath()).fileName() == QLatin1String("vivant"))
        return QStringLiteral("vivant/") + piece.fileName();
    // Outside "vivant" the direct parent and the bare name make the key: "lot/dune-5k.png" and
    // "lot/dune-loop4k.mp4" both give "lot/dune".
    auto name = stem(file.fileName());
    name.remove(QStringLiteral("-5k"));
    name.remove(QStringLiteral("-loop4k"));
    return parent.fileName() + QLatin1Char('/') + name;
}

// Runs on a file worker. Kept files count towards the bytes and the pieces; only the others are
// reclaimable. Without a data folder all counts stay as they start.
CacheManager::Usage measure(const QSet<QString> &keep)
{
    CacheManager::Usage usage;
    const auto folder = CacheManager::scenesDirectory();
    if (!folder)
        return usage;
    QSet<QString> groups;
    forEachFile(*folder, [&](const QString &path, qint64 size) {
        usage.bytes = ByteCount::add(usage.bytes, size);
        groups.insert(groupKey(path));
        if (!keep.contains(path))
            usage.reclaimable = ByteCount::add(usage.reclaimable, size);
    });
    usage.pieces = int(groups.size());
    return usage;
}

qint64 removeUnkept(const QSet<QString> &keep)
{
    qint64 freed = 0;
    const auto folder = CacheManager::scenesDirectory();
    if (!folder)
        return freed;
    // Listed first and deleted after the walk, so the iterator never crosses folders that are
    // changing. Both lists grow together: sizes[i] belongs to doomed[i].
    QStringList doomed;
    QList<qint64> sizes;
    forEachFile(*folder, [&](const QString &path, qint64 size) {
        if (!keep.contains(path)) {
            doomed << path;
            sizes << size;
        }
    });
    for (qsizetype i = 0; i < doomed.size(); ++i) {
        // A file that cannot be deleted is logged and adds nothing to the total, and the loop goes
        // on with the rest.
        if (QFile::remove(doomed[i]))
            freed = ByteCount::add(freed, sizes[i]);
        else
            qCWarning(lcCatalog, "suppression impossible : %s", qUtf8Printable(doomed[i]));
    }
    return freed;
}

} // namespace

CacheManager::CacheManager(Platform::FileManager &fileManager, QObject *parent)
    : QObject(parent)
    , m_fileManager(&fileManager)
{
}

std::optional<QString> CacheManager::root()
{
    const auto data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return std::nullopt;
    return QDir::cleanPath(data + QStringLiteral("/Morivane"));
}

std::optional<QString> CacheManager::folder(const QString &name)
{
    const auto base = root();
    if (!base)
        return std::nullopt;
    const auto path = QDir::cleanPath(*base + QLatin1Char('/') + name);
    if (!QDir().mkpath(path)) {
        qCWarning(lcCatalog, "dossier %s impossible à créer", qUtf8Printable(path));
        return std::nullopt;
    }
    return path;
}

std::optional<QString> CacheManager::scenesDirectory()
{
    const auto base = root();
    if (!base)
        return std::nullopt;
    return *base + QStringLiteral("/catalog/files");
}

QString CacheManager::format(qint64 bytes)
{
    if (bytes == 0)
        return tr("Zéro Ko");
    const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
    // the magnitude of the smallest count does not fit in a qint64
    const double magnitude = bytes < 0 ? -double(bytes) : double(bytes);
    if (magnitude < 1000) {
        const auto count = QString::number(qint64(magnitude));
        return sign + (magnitude == 1 ? tr("%1 octet") : tr("%1 octets")).arg(count);
    }
    // Kilobytes whole, megabytes to one decimal, larger units to two; a value
    // that rounds up to 1000 moves to the next unit.
    const QStringList units = {tr("Ko"), tr("Mo"), tr("Go"), tr("To"), tr("Po"), tr("Eo")};
    const int decimals[] = {0, 1, 2, 2, 2, 2};
    double value = magnitude / 1000;
    qsizetype unit = 0;
    // 999600 bytes are 999.6 Ko, which rounds to 1000, so the value becomes 0.9996 Mo and rounds
    // to 1. 1234567 bytes end as 1.2 Mo. The last unit takes whatever is left, which keeps the
    // index inside both arrays.
    for (;;) {
        const double scale = std::pow(10.0, decimals[unit]);
        const double rounded = std::round(value * scale) / scale;
        if (rounded < 1000 || unit == units.size() - 1) {
            value = rounded;
            break;
        }
        value /= 1000;
        ++unit;
    }
    auto number = QString::number(value, 'f', decimals[unit]);
    // Only zeros after a decimal point go: "1.50" becomes "1.5" and "2.00" becomes "2", but "120"
    // keeps its zero.
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    // Done after the trimming, which looks for a point.
    if (AppLanguage::isFrench())
        number.replace(QLatin1Char('.'), QLatin1Char(','));
    return sign + number + QLatin1Char(' ') + units[unit];
}

void CacheManager::setUsage(const Usage &usage)
{
    if (m_usage == usage)
        return;
    m_usage = usage;
    Q_EMIT usageChanged();
}

void CacheManager::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    Q_EMIT isWorkingChanged();
}

void CacheManager::setLastMessage(std::optional<QString> message)
{
    // No message and an empty message differ here, so going from one to the other signals a change
    // although the property reads as empty text both times.
    if (m_lastMessage == message)
        return;
    m_lastMessage = std::move(message);
    Q_EMIT lastMessageChanged();
}

// The list is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait. The set of paths is built before the wait, on the calling thread.
QCoro::Task<> CacheManager::refresh(QList<QUrl> keep)
{
    QPointer<CacheManager> self(this);
    setWorking(true);
    // named first: g++ 12 mishandles temporaries inside a co_await expression
    auto scan = Platform::runOn(WorkerPool::files(), measure, keptPaths(keep));
    const auto usage = co_await scan;
    if (!self)
        co_return;
    setUsage(usage);
    setWorking(false);
}

QCoro::Task<> CacheManager::purge(QList<QUrl> keep)
{
    QPointer<CacheManager> self(this);
    setWorking(true);
    auto removal = Platform::runOn(WorkerPool::files(), removeUnkept, keptPaths(keep));
    const auto freed = co_await removal;
    if (!self)
        co_return;
    qCInfo(lcCatalog, "purge du cache : %lld octets libérés", freed);
    // The amount is what was really deleted, so files that resisted are not in it.
    setLastMessage(tr("%1 libérés.").arg(format(freed)));
    // refresh finds the working flag already set, so it stays true without a break from the
    // deletion to the end of the new measurement.
    co_await refresh(keep);
    if (!self)
        co_return;
    setWorking(false);
}

QCoro::Task<> CacheManager::revealInFileManager()
{
    const auto folder = root();
    if (!folder)
        co_return;
    // the data folder may not exist yet on a fresh installation
    if (!QDir().mkpath(*folder))
        co_return;
    co_await m_fileManager->reveal(*folder);
}

// The name is copied into the coroutine. When the folder cannot be made the answer is false and
// the file manager is not asked.
QCoro::Task<bool> CacheManager::openFolder(QString name)
{
    const auto path = folder(name);
    if (!path)
        co_return false;
    co_return co_await m_fileManager->openFolder(*path);
}
