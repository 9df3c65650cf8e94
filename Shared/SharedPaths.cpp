/*
 * Works out where the shared folders lie, then makes them private on request. The locations come
 * from the environment and the account database, and computing them creates nothing. Creation
 * climbs to the nearest existing parent, after which the final folder is opened and its owner and
 * mode are checked on the descriptor. A caller must therefore run that step before writing into a
 * scratch folder.
 */
#include "Shared/SharedPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SharedPaths {

namespace {

// The code comes in as an argument so that errno is read at the call, before building the text can
// change it.
QString failure(const QString &path, int error)
{
    return QStringLiteral("Impossible de créer le dossier %1 : %2")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// With only /a present, /a/b/c first fails with ENOENT, the recursive call makes /a/b, and the
// second mkdir makes c. EEXIST counts as success even for a file or a link, which
// `ensurePrivateFolder` sorts out afterwards.
std::optional<QString> makeFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST)
        return std::nullopt;
    if (errno != ENOENT)
        return failure(path, errno);
    const auto parent = QFileInfo(path).absolutePath();
    // The root is its own parent, which ends the recursion.
    if (parent == path)
        return failure(path, ENOENT);
    if (auto error = makeFolder(parent))
        return error;
    if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST)
        return std::nullopt;
    return failure(path, errno);
}

} // namespace

QString container()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/K4XRQ7MZT9.com.corvalisstudio.morivane");
}

std::optional<QString> accountHome()
{
    // a test runner names a folder of its own, so that no test run writes
    // into the account's real home
    if (const QString given = qEnvironmentVariable("MORIVANE_TEST_ACCOUNT_HOME");
        QDir::isAbsolutePath(given) && QDir::cleanPath(given) != QStringLiteral("/"))
        return QDir::cleanPath(given);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    QByteArray buffer(qsizetype(size), Qt::Uninitialized);
    struct passwd entry = {};
    struct passwd *found = nullptr;
    // Starting from 16384, the buffer doubles at most six times, to 1048576 bytes; if that is
    // still too small, `found` stays null and there is no home.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), size_t(buffer.size()), &found) == ERANGE
           && buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir)
        return std::nullopt;
    const auto home = QFile::decodeName(found->pw_dir);
    if (!QDir::isAbsolutePath(home) || home == QStringLiteral("/"))
        return std::nullopt;
    return QDir::cleanPath(home);
}

QString scratchFolder(const QString &name)
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return runtime + QLatin1Char('/') + name;
    return QStringLiteral("/tmp/%1-%2").arg(name).arg(::getuid());
}

std::optional<QString> ensurePrivateFolder(const QString &path)
{
    if (auto error = makeFolder(path))
        return error;
    // opened without following a link, so that the checks and the mode change
    // apply to the folder itself
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A plain file gives ENOTDIR, and a link may give either code.
        if (errno == ELOOP || errno == ENOTDIR)
            return QStringLiteral("Le dossier %1 n’est pas un vrai dossier").arg(path);
        return failure(path, errno);
    }
    struct stat st = {};
    std::optional<QString> error;
    // The mask 07777 takes in the setuid, setgid and sticky bits, so an inherited 02700 is also
    // reset to 0700.
    if (::fstat(fd, &st) != 0)
        error = failure(path, errno);
    else if (st.st_uid != ::getuid())
        error = QStringLiteral("Le dossier %1 appartient à un autre utilisateur").arg(path);
    else if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        error = failure(path, errno);
    ::close(fd);
    return error;
}

} // namespace SharedPaths
