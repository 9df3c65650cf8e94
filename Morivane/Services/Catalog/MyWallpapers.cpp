/*
 * Keeps a library of imported images and videos as folders on disk and turns them into a sorted
 * list of pieces. Imports pass through a serial queue; each file is checked, copied and given its
 * still on a worker thread, and the list is then rebuilt by reload. Removing and renaming act on
 * the folder that folderOf accepts and reload as well. New stills for videos are made by one pass
 * at a time, which picks up the newest instant asked for. Members are used on the object's own
 * thread, and the coroutines test a QPointer after waiting, since the object may be gone by then.
 */
#include "Services/Catalog/MyWallpapers.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Model/Category.h"
#include "Model/Texts.h"
#include "Platform/PictureCheck.h"
#include "Platform/VideoFrames.h"
#include "Services/Catalog/CacheManager.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QCollator>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

// Compared with lower-cased suffixes, so entries here must be lower case.
const QStringList MyWallpapers::videoExtensions = {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v")};
const QStringList MyWallpapers::stillExtensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                   QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"),
                                                   QStringLiteral("tiff")};

namespace {

const QString nameFile = QStringLiteral("nom.txt");
const QString stillFile = QStringLiteral("image.png");

// Empty both for a missing file and for a blank name; callers that must tell them apart check that
// the file exists.
QString readName(const QString &folder)
{
    QFile file(QDir(folder).filePath(nameFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

// QSaveFile replaces the file only on commit, so a failed write leaves the former name readable.
bool writeName(const QString &folder, const QString &name)
{
    QSaveFile file(QDir(folder).filePath(nameFile));
    return file.open(QIODevice::WriteOnly) && file.write(name.toUtf8()) >= 0 && file.commit();
}

// The entries of an import folder in listing order; links are not followed.
QFileInfoList entries(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

// Takes the first video and the first still in name order. A video import holding "image.png",
// "nom.txt" and "source.mp4" gives both; an image import holding "source.jpg" gives a still and no
// loop. Without a still there is no piece, which keeps a video whose frame is not written yet out
// of the list.
std::optional<Piece> pieceAt(const QFileInfo &folder)
{
    if (!folder.isDir() || folder.isSymLink())
        return std::nullopt;
    std::optional<QUrl> loop;
    std::optional<QUrl> still;
    for (const auto &entry : entries(folder.filePath())) {
        const QString extension = entry.suffix().toLower();
        if (!loop && MyWallpapers::videoExtensions.contains(extension))
            loop = QUrl::fromLocalFile(entry.filePath());
        if (!still && MyWallpapers::stillExtensions.contains(extension))
            still = QUrl::fromLocalFile(entry.filePath());
    }
    if (!still)
        return std::nullopt;
    const QString name = readName(folder.filePath());
    Piece piece;
    piece.id = QStringLiteral("mes-fonds/") + folder.fileName();
    piece.category = Category::mine();
    piece.key = folder.fileName();
    // An import whose name could not be saved still shows, under its folder's name.
    piece.title = name.isEmpty() ? folder.fileName() : name;
    piece.still = *still;
    piece.loop = loop;
    return piece;
}

// A frame of the video `video` at `seconds`, written as "image.png" beside it.
std::optional<QString> writeStill(const Platform::VideoFrames &frames, const QString &video, double seconds)
{
    const auto frame = frames.frame(video, seconds);
    if (const auto *error = std::get_if<QString>(&frame))
        return *error;
    QSaveFile file(QFileInfo(video).dir().filePath(stillFile));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(std::get<QImage>(frame))) {
        file.cancelWriting();
        return Texts::tr("image illisible");
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

// Compares size, extension and name, not contents. "Plage.MOV" matches a folder with a
// "source.mov" of the same size whose "nom.txt" says "Plage". The name is the current one, so an
// import renamed since no longer matches.
bool alreadyImported(const QString &root, const QFileInfo &file)
{
    const QString stem = file.completeBaseName();
    const QString source = QStringLiteral("source.") + file.suffix().toLower();
    const auto folders = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    return std::any_of(folders.cbegin(), folders.cend(), [&](const QFileInfo &folder) {
        const QFileInfo copy(QDir(folder.filePath()).filePath(source));
        // The test for the name file comes into play for an empty stem, as with a file called
        // ".png": a missing "nom.txt" also reads as empty and would otherwise match.
        return copy.isFile() && copy.size() == file.size() && readName(folder.filePath()) == stem
            && QFileInfo::exists(QDir(folder.filePath()).filePath(nameFile));
    });
}

struct Outcome
{
    enum class Kind { added, skipped, failed } kind;
    QString error;
};

// Imports one file into a new folder of `root`; whatever fails leaves no
// folder behind, and a still that does not decode is not copied at all.
Outcome importOne(const QString &root, const QString &path, double seconds, const Platform::VideoFrames &frames,
                  const Platform::PictureCheck &pictures)
{
    // Every check that can refuse or skip the file runs before the folder is made, so these ways
    // out have nothing to clean up.
    const QFileInfo file(path);
    const QString extension = file.suffix().toLower();
    const bool isVideo = MyWallpapers::videoExtensions.contains(extension);
    if (!isVideo && !MyWallpapers::stillExtensions.contains(extension))
        return {Outcome::Kind::failed, Texts::tr("type de fichier non pris en charge")};
    if (!file.isFile())
        return {Outcome::Kind::failed, Texts::tr("fichier introuvable")};
    if (alreadyImported(root, file))
        return {Outcome::Kind::skipped, {}};
    if (!isVideo) {
        // the check's text already says the image is unreadable, and why
        if (const auto problem = pictures.problem(path))
            return {Outcome::Kind::failed, *problem};
    }

    // A fresh UUID for each import lets two files of the same name live side by side.
    const QString folder = QDir(root).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(folder))
        return {Outcome::Kind::failed, Texts::tr("dossier impossible à créer")};
    // From here on the folder exists, so each failure has to go through this to take it away
    // again.
    const auto fail = [&](const QString &error) {
        QDir(folder).removeRecursively();
        return Outcome{Outcome::Kind::failed, error};
    };
    const QString copy = QDir(folder).filePath(QStringLiteral("source.") + extension);
    QFile source(path);
    if (!source.copy(copy))
        return fail(Texts::tr("copie impossible (%1)").arg(source.errorString()));
    // Only logged: the piece stays usable without its name file, as pieceAt falls back on the
    // folder's name.
    if (!writeName(folder, file.completeBaseName()))
        qCWarning(lcCatalog, "nom non enregistré : %s", qUtf8Printable(folder));
    if (isVideo) {
        // Given the copy rather than the original, because the still is written beside the video
        // it is read from.
        if (const auto error = writeStill(frames, copy, seconds))
            return fail(*error);
    }
    return {Outcome::Kind::added, {}};
}

} // namespace

MyWallpapers::MyWallpapers(Defaults &defaults, Platform::VideoFrames &frames, const Platform::PictureCheck &pictures,
                           QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_frames(&frames)
    , m_pictures(&pictures)
{
    // Passes the change on whoever made it; setThumbSecond emits nothing itself and relies on
    // this.
    connect(m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String("thumbSecond"))
            Q_EMIT thumbSecondChanged();
    });
}

double MyWallpapers::thumbSecond() const
{
    const double seconds = m_defaults->number(QStringLiteral("thumbSecond")).value_or(0.5);
    return std::isfinite(seconds) ? seconds : 0.5;
}

// An absent setting differs from every number, so asking for 0.5 stores it even though thumbSecond
// already answers 0.5 by default.
void MyWallpapers::setThumbSecond(double seconds)
{
    if (std::isfinite(seconds) && m_defaults->number(QStringLiteral("thumbSecond")) != seconds)
        m_defaults->set(QStringLiteral("thumbSecond"), seconds);
}

std::optional<QString> MyWallpapers::directory()
{
    return CacheManager::folder(QStringLiteral("mes-fonds"));
}

// Signals go out only for what differs from before. When the root folder is unavailable the pieces
// become empty, but the info keeps its last values.
void MyWallpapers::reload()
{
    QList<Piece> pieces;
    const auto root = directory();
    if (root) {
        const auto folders = QDir(*root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
        for (const auto &folder : folders) {
            if (auto piece = pieceAt(folder))
                pieces << *piece;
        }
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Compares digits as numbers, so "Plage 2" comes before "Plage 10".
        collator.setNumericMode(true);
        std::stable_sort(pieces.begin(), pieces.end(),
                         [&](const Piece &a, const Piece &b) { return collator.compare(a.title, b.title) < 0; });
    }
    if (pieces != m_pieces) {
        m_pieces = pieces;
        Q_EMIT piecesChanged();
    }
    if (!root)
        return;
    QHash<QString, Info> info;
    // The size of an unreadable picture is invalid, -1 × -1, and expandedTo raises it to 0 × 0.
    for (const auto &piece : std::as_const(m_pieces))
        info.insert(piece.id, Info{QImageReader(piece.still.toLocalFile()).size().expandedTo(QSize(0, 0)),
                                   piece.loop.has_value()});
    if (info != m_info) {
        m_info = info;
        Q_EMIT infoChanged();
    }
}

// The queued task writes into result by reference; this works because the frame holding result
// waits here until that task has ended.
QCoro::Task<MyWallpapers::ImportResult> MyWallpapers::importFiles(QList<QUrl> files)
{
    QPointer<MyWallpapers> self(this);
    ImportResult result;
    auto queued = m_imports.enqueue([this, self, files = std::move(files), &result]() -> QCoro::Task<> {
        // The turn may come long after the call, so the object is checked before importNow uses
        // it.
        if (!self)
            co_return;
        auto running = importNow(files);
        result = co_await std::move(running);
    });
    co_await std::move(queued);
    co_return result;
}

QCoro::Task<MyWallpapers::ImportResult> MyWallpapers::importNow(QList<QUrl> files)
{
    QPointer<MyWallpapers> self(this);
    // The instant and the folder are read once, so a setting changed midway does not split one
    // import between two values.
    const double seconds = thumbSecond();
    const auto root = directory();
    ImportResult result;
    QStringList failures;
    for (const auto &url : files) {
        const QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.toDisplayString();
        if (!url.isLocalFile()) {
            failures << name + QStringLiteral(" : ") + Texts::tr("seuls les fichiers de l'ordinateur peuvent être importés");
            continue;
        }
        if (!root) {
            failures << name + QStringLiteral(" : ") + Texts::tr("dossier des imports indisponible");
            continue;
        }
        // std::cref hands over references instead of copies, so both services must live until the
        // job has ended.
        auto job = Platform::runOn(WorkerPool::files(), importOne, *root, url.toLocalFile(),
                                     seconds, std::cref(*m_frames), std::cref(*m_pictures));
        // Waiting for each file before starting the next lets alreadyImported see the earlier
        // ones: the same image listed twice gives one added and one skipped.
        const Outcome outcome = co_await job;
        if (!self)
            co_return result;
        switch (outcome.kind) {
        case Outcome::Kind::added: ++result.added; break;
        case Outcome::Kind::skipped: ++result.skipped; break;
        case Outcome::Kind::failed: failures << name + QStringLiteral(" : ") + outcome.error; break;
        }
    }
    if (!failures.isEmpty())
        result.error = failures.join(QStringLiteral(" ; "));
    // Set even when nothing failed, so that the outcome of an earlier import is cleared.
    setLastSkipped(result.skipped);
    setLastError(result.error);
    reload();
    co_return result;
}

// Guards remove and rename, which act on whatever path comes out. The key "." would name the
// folder of all imports and ".." its parent, while a slash could lead elsewhere; the id must also
// be the one pieceAt builds from that key.
std::optional<QString> MyWallpapers::folderOf(const Piece &piece) const
{
    const QString &key = piece.key;
    if (piece.category.id != QLatin1String("mes-fonds") || piece.id != QStringLiteral("mes-fonds/") + key
        || key.isEmpty() || key == QLatin1String(".") || key == QLatin1String("..") || key.contains(QLatin1Char('/'))
        || key.contains(QChar(0)))
        return std::nullopt;
    const auto root = directory();
    if (!root)
        return std::nullopt;
    const QFileInfo folder(QDir(*root).filePath(key));
    // Looks at the disk as it is now: the piece may come from an older list, and its folder may
    // have gone or become a link since.
    if (!folder.isDir() || folder.isSymLink())
        return std::nullopt;
    return folder.filePath();
}

bool MyWallpapers::remove(const Piece &piece)
{
    bool removed = false;
    // removeRecursively deletes links inside the folder, never what they point to
    if (const auto folder = folderOf(piece)) {
        QDir(*folder).removeRecursively();
        // The answer comes from looking for the folder again. The reload that follows runs even
        // after a refusal or a partial removal, so the list matches what is left.
        removed = !QFileInfo::exists(*folder);
        if (!removed)
            qCWarning(lcCatalog, "fond non retiré : %s", qUtf8Printable(*folder));
    }
    reload();
    return removed;
}

bool MyWallpapers::rename(const Piece &piece, const QString &name)
{
    // A blank name is refused, as pieceAt would show the folder's name in its place.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool written = false;
    if (const auto folder = folderOf(piece)) {
        written = writeName(*folder, trimmed);
        if (!written)
            qCWarning(lcCatalog, "nom non enregistré : %s", qUtf8Printable(*folder));
    }
    reload();
    return written;
}

// The wanted instant is stored before looking for a running pass. If 2.0 and then 3.0 are asked
// for while 1.0 is being done, the loop goes round once more with 3.0, 2.0 is never used, and all
// three calls end together.
QCoro::Task<> MyWallpapers::regenerateVideoThumbnails(double seconds)
{
    m_wantedSecond = seconds;
    if (m_regenerating) {
        // the pass under way takes the newest value up when it ends
        auto done = m_regenerated->future();
        co_await done;
        co_return;
    }
    QPointer<MyWallpapers> self(this);
    m_regenerating = true;
    // Also held by this frame, so that it can be finished for the waiting calls even if the object
    // goes away.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_regenerated = promise;
    const auto root = directory();
    // self is tested before m_wantedSecond, which may no longer exist after a wait. Without a root
    // there is nothing to redo and the pass ends at once.
    while (root && self && m_wantedSecond) {
        const double instant = *m_wantedSecond;
        // Emptied before the job starts, so a value found here afterwards was asked for during the
        // pass.
        m_wantedSecond.reset();
        // Captures copies and the frames pointer but not this, so the job does not depend on the
        // object staying alive.
        auto job = Platform::runOn(WorkerPool::files(), [root = *root, instant, frames = m_frames] {
            const auto folders = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
            for (const auto &folder : folders) {
                for (const auto &entry : entries(folder.filePath())) {
                    if (videoExtensions.contains(entry.suffix().toLower())) {
                        // One video that fails is logged and keeps its old still; the others are
                        // still done.
                        if (const auto error = writeStill(*frames, entry.filePath(), instant))
                            qCWarning(lcCatalog, "image de la vidéo non refaite : %s", qUtf8Printable(*error));
                        break;
                    }
                }
            }
        });
        co_await job;
    }
    // The state is reset and the list reloaded before the promise is finished, so a waiting call
    // resumes with the pieces up to date.
    if (self) {
        m_regenerating = false;
        m_wantedSecond.reset();
        m_regenerated.reset();
        reload();
    }
    promise->finish();
}

// Silent when nothing changes, so the same failure twice in a row signals once.
void MyWallpapers::setLastError(std::optional<QString> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void MyWallpapers::setLastSkipped(int skipped)
{
    if (skipped == m_lastSkipped)
        return;
    m_lastSkipped = skipped;
    Q_EMIT lastSkippedChanged();
}
