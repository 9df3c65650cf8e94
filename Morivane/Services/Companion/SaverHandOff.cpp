#include "Services/Companion/SaverHandOff.h"

#include "Foundation/Log.h"
#include "Model/Texts.h"
#include "Platform/Clock.h"
#include "Services/Catalog/FolderHandle.h"
#include "Services/Companion/SaverHostRegistration.h"
#include "Foundation/WorkerPool.h"
#include "Shared/SharedPaths.h"
#include "Platform/PoolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString stillPrefix = QStringLiteral("saver-still");
const QString loopPrefix = QStringLiteral("saver-loop");
// Revisions this system writes stay far below this; a larger one in a
// state file was not written by it.
constexpr qint64 largestRevision = qint64(1) << 53;

QString failure(const QString &path, int error)
{
    return Texts::tr("Impossible de copier %1 : %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Copies the regular file `source` into `folder` as `name` with `mode`: the
// copy is written beside under a name of its own and then moved over `name`
// in one step, so that `name` is at every moment absent, the old file or the
// whole new one. With `keepTime`, the copy keeps the source's modification time.
std::optional<QString> copyInto(const FolderHandle &folder, const QString &source, const QString &name, mode_t mode,
                                bool keepTime)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return failure(source, errno);
    struct stat st = {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return failure(source, EINVAL);
    }
    const auto temporary = name + QStringLiteral(".part-")
                           + QString::number(QRandomGenerator::global()->generate64(), 16);
    const int out = folder.openFile(temporary, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return failure(source, error);
    }
    QByteArray block(1 << 20, Qt::Uninitialized);
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(in, block.data(), size_t(block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || (got > 0 && !writeAll(out, block.constData(), size_t(got)))) {
            error = errno ? errno : EIO;
            break;
        }
        if (got == 0)
            break;
    }
    if (!error && ::fchmod(out, mode) != 0)
        error = errno;
    if (!error && keepTime) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(out, times) != 0)
            error = errno;
    }
    if (!error && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && !error)
        error = errno;
    ::close(in);
    if (!error && !folder.rename(temporary, name))
        error = errno;
    if (error) {
        folder.remove(temporary);
        return failure(source, error);
    }
    return std::nullopt;
}

// The revision in a copy's name ("saver-still-12.heic", "saver-loop-12.mp4.part-…"); none for other names.
std::optional<qint64> copyRevision(const QString &name)
{
    QStringView rest;
    if (name.startsWith(stillPrefix + QLatin1Char('-')))
        rest = QStringView(name).mid(stillPrefix.size() + 1);
    else if (name.startsWith(loopPrefix + QLatin1Char('-')))
        rest = QStringView(name).mid(loopPrefix.size() + 1);
    else
        return std::nullopt;
    qsizetype digits = 0;
    while (digits < rest.size() && digits < 16 && rest[digits].isDigit() && rest[digits].unicode() < 0x80)
        ++digits;
    if (digits == 0)
        return std::nullopt;
    const qint64 revision = rest.first(digits).toLongLong();
    return revision < largestRevision ? std::optional(revision) : std::nullopt;
}

// Copies `source` into the saver's folder for `revision`: the copy's path, or
// the source's own when the copy failed; none when there is no source file.
std::optional<QString> handOver(const FolderHandle &folder, const QString &folderPath,
                                const std::optional<QString> &source, const QString &prefix, qint64 revision,
                                const QString &defaultExtension)
{
    if (!source || !QFileInfo(*source).isFile())
        return std::nullopt;
    if (!folder.isOpen())
        return source;
    auto extension = QFileInfo(*source).suffix();
    if (extension.isEmpty())
        extension = defaultExtension;
    const auto name = QStringLiteral("%1-%2.%3").arg(prefix).arg(revision).arg(extension);
    if (auto error = copyInto(folder, *source, name, 0600, false)) {
        qCWarning(lcBridge, "%s", qUtf8Printable(*error));
        return source;
    }
    return folderPath + QLatin1Char('/') + name;
}

// One hand-off, off the main thread.
SaverSnapshot handOff(const QString &folderPath, const SaverHandOff::Scene &scene, qint64 lastRevision,
                      SharedDate now)
{
    SaverSnapshot snapshot;
    snapshot.pieceID = scene.pieceID;
    snapshot.title = scene.title;
    snapshot.pauseOnBattery = scene.pauseOnBattery;
    snapshot.updated = now;

    FolderHandle folder;
    if (auto error = SharedPaths::ensurePrivateFolder(folderPath))
        qCWarning(lcBridge, "%s", qUtf8Printable(*error));
    else
        folder = FolderHandle::open(folderPath, u"", false);

    // Past every revision of this run, of the state on disk and of the copies
    // still there, so that a copy's name is never used twice, whatever runs
    // or failed writes came before.
    qint64 base = lastRevision;
    if (const auto previous = SaverSnapshot::load(folderPath); previous && previous->revision < largestRevision)
        base = std::max(base, previous->revision);
    const auto names = folder.names();
    for (const auto &name : names)
        base = std::max(base, copyRevision(name).value_or(0));
    snapshot.revision = base + 1;

    snapshot.stillPath = handOver(folder, folderPath, scene.stillPath, stillPrefix, snapshot.revision,
                                  QStringLiteral("heic"));
    snapshot.loopPath = handOver(folder, folderPath, scene.loopPath, loopPrefix, snapshot.revision,
                                 QStringLiteral("mp4"));
    snapshot.animateLoops = snapshot.loopPath.has_value();

    // The older copies stay until the new state names the new ones: a state
    // file never names a removed copy.
    if (auto error = snapshot.save(folderPath)) {
        qCWarning(lcBridge, "état de l’économiseur non écrit : %s", qUtf8Printable(*error));
        return snapshot;
    }
    const auto kept = [&](const QString &path) {
        return path == snapshot.stillPath || path == snapshot.loopPath;
    };
    for (const auto &name : folder.names()) {
        if ((name.startsWith(stillPrefix) || name.startsWith(loopPrefix))
            && !kept(folderPath + QLatin1Char('/') + name))
            folder.remove(name);
    }
    return snapshot;
}

bool olderThan(const struct stat &a, const struct stat &b)
{
    return a.st_mtim.tv_sec < b.st_mtim.tv_sec
           || (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec < b.st_mtim.tv_nsec);
}

// Puts `source` at `installed` (moved into place in one step); with
// `onlyWhenOlder`, only when the copy there is older than `source` or
// either time cannot be read.
std::optional<QString> placeProgram(const QString &source, const QString &installed, bool onlyWhenOlder)
{
    const QFileInfo target(installed);
    if (auto error = SharedPaths::ensurePrivateFolder(target.absolutePath()))
        return error;
    const auto folder = FolderHandle::open(target.absolutePath(), u"", false);
    if (!folder.isOpen())
        return failure(target.absolutePath(), errno);
    if (onlyWhenOlder) {
        struct stat from = {};
        const auto to = folder.status(target.fileName());
        if (::stat(QFile::encodeName(source).constData(), &from) == 0 && to && !olderThan(*to, from))
            return std::nullopt;
    }
    // what an interrupted copy left
    for (const auto &name : folder.names()) {
        if (name.startsWith(target.fileName() + QStringLiteral(".part-")))
            folder.remove(name);
    }
    return copyInto(folder, source, target.fileName(), 0700, true);
}

} // namespace

SaverHandOff::Folders SaverHandOff::Folders::standard()
{
    return Folders{SaverSnapshot::sharedDirectory(), QCoreApplication::applicationDirPath(), QDir::homePath(),
                   QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

SaverHandOff::SaverHandOff(Platform::Clock &clock, Folders folders, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_folders(std::move(folders))
{
}

QString SaverHandOff::installedProgram() const
{
    return m_folders.dataHome + QStringLiteral("/Morivane/saver/") + programName;
}

bool SaverHandOff::isSaverInstalled() const
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(installedProgram()).constData(), &st) == 0;
}

std::optional<QString> SaverHandOff::bundledProgram() const
{
    // only the application's own install folder: never a folder beside a
    // downloaded file, nor one that the environment names
    const QFileInfo program(m_folders.programs + QLatin1Char('/') + programName);
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return std::nullopt;
    return program.absoluteFilePath();
}

QCoro::Task<bool> SaverHandOff::installCompanionSaver(bool silent)
{
    const auto program = bundledProgram();
    if (!program) {
        qCWarning(lcBridge, "programme %s absent de %s", qUtf8Printable(programName),
                  qUtf8Printable(m_folders.programs));
        if (!silent)
            Q_EMIT notice(NoticeKind::Error, tr("Module MorivaneSaver.saver introuvable dans le paquet de l'application."));
        co_return false;
    }
    QPointer<SaverHandOff> self(this);
    auto error = std::make_shared<std::optional<QString>>();
    auto queued = m_jobs.enqueue([source = *program, installed = installedProgram(), folders = m_folders,
                                  error]() -> QCoro::Task<> {
        auto work = Platform::runOn(WorkerPool::files(), [=] {
            if (auto failed = placeProgram(source, installed, false))
                return failed;
            return SaverHostRegistration::registerProgram(folders.home, folders.dataHome, installed);
        });
        *error = co_await work;
    });
    co_await queued;
    if (!self)
        co_return false;
    if (*error) {
        qCWarning(lcBridge, "installation de l’économiseur : %s", qUtf8Printable(**error));
        if (!silent)
            Q_EMIT notice(NoticeKind::Error, **error);
        co_return false;
    }
    Q_EMIT installed();
    if (!silent)
        Q_EMIT notice(NoticeKind::Info, tr("Module Morivane installé dans Économiseur d'écran."));
    co_return true;
}

QCoro::Task<> SaverHandOff::updateCompanionSaverIfNeeded()
{
    const auto program = bundledProgram();
    if (!isSaverInstalled() || !program)
        co_return;
    auto queued = m_jobs.enqueue([source = *program, installed = installedProgram()]() -> QCoro::Task<> {
        auto work = Platform::runOn(WorkerPool::files(), [=] { return placeProgram(source, installed, true); });
        const auto error = co_await work;
        if (error)
            qCWarning(lcBridge, "mise à jour de l’économiseur : %s", qUtf8Printable(*error));
    });
    co_await queued;
}

QCoro::Task<std::optional<SaverSnapshot>> SaverHandOff::syncSaverSnapshot(Scene scene)
{
    QPointer<SaverHandOff> self(this);
    auto result = std::make_shared<std::optional<SaverSnapshot>>();
    auto queued = m_jobs.enqueue([this, self, scene = std::move(scene), result]() -> QCoro::Task<> {
        // the revision of the hand-off before this one, which has ended
        const qint64 last = m_revision;
        const auto now = SharedDate::fromDateTime(m_clock.now());
        auto work = Platform::runOn(WorkerPool::files(), handOff, m_folders.shared, scene, last, now);
        auto snapshot = co_await work;
        if (!self)
            co_return;
        m_revision = snapshot.revision;
        *result = std::move(snapshot);
    });
    co_await queued;
    co_return *result;
}
