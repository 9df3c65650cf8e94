/*
 * Reaches files below a root folder through directory descriptors, one name at a time, so that no
 * symbolic link under the root is followed. `open` and `openParent` walk down to a folder; the
 * other methods then act on single names relative to its descriptor, which keeps pointing at the
 * same folder even if its path is renamed meanwhile. Each handle owns one descriptor, -1 when
 * closed, and the destructor closes it. Failure shows as a closed handle, an empty result, -1 or
 * false.
 */
#include "Services/Catalog/FolderHandle.h"

#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A name of one entry, as the system takes it; nothing for a name that
// would be read as another ("/", a U+0000 that would cut it short).
std::optional<QByteArray> entryName(QStringView name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        errno = EINVAL;
        return std::nullopt;
    }
    return QFile::encodeName(name.toString());
}

} // namespace

// The source is left at -1, so the descriptor is closed once only.
FolderHandle::FolderHandle(FolderHandle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle FolderHandle::open(const QString &root, QStringView relative, bool create)
{
    // The root itself may be a link, since O_NOFOLLOW is absent here. It is not created, even with
    // `create`.
    FolderHandle folder(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen() || relative.isEmpty())
        return folder;
    for (const auto segment : relative.tokenize(QLatin1Char('/'))) {
        // ".." is a real folder, which O_NOFOLLOW would let through and which could lead out of
        // the root.
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            errno = EINVAL;
            return {};
        }
        // An empty segment, as in "a//b", is refused here.
        const auto name = entryName(segment);
        if (!name)
            return {};
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(folder.m_fd, name->constData(), flags);
        if (fd < 0 && (errno == ELOOP || errno == ENOTDIR) && create) {
            // a link or a file where the folder belongs: in our tree, stale
            if (::unlinkat(folder.m_fd, name->constData(), 0) != 0)
                return {};
            // Sends the freed name into the creation step below.
            errno = ENOENT;
        }
        if (fd < 0 && errno == ENOENT && create) {
            // EEXIST means someone else made the entry in the meantime; the second open applies
            // the same flags, so a link is still refused.
            if (::mkdirat(folder.m_fd, name->constData(), 0777) != 0 && errno != EEXIST)
                return {};
            fd = ::openat(folder.m_fd, name->constData(), flags);
        }
        if (fd < 0)
            return {}; // a link ends in ELOOP or ENOTDIR
        // The assignment closes the parent, so only the deepest folder stays open.
        folder = FolderHandle(fd);
    }
    return folder;
}

std::optional<std::pair<FolderHandle, QString>> FolderHandle::openParent(const QString &root, const QString &path, bool create)
{
    // The closing slash keeps "/cache2/x" from passing as a path under "/cache".
    const QString head = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (path.size() <= head.size() || !path.startsWith(head))
        return std::nullopt;
    const QStringView relative = QStringView(path).sliced(head.size());
    const auto slash = relative.lastIndexOf(QLatin1Char('/'));
    // Under "/cache", "/cache/a/b.mp4" gives folder "a" and name "b.mp4"; "/cache/b.mp4" has no
    // slash left and gives the root itself.
    const QStringView folder = slash < 0 ? QStringView() : relative.first(slash);
    if (slash >= 0 && folder.isEmpty())
        return std::nullopt;
    // The pair is returned even when the folder could not be opened, so test the handle before
    // using it.
    return std::pair{open(root, folder, create), relative.sliced(slash + 1).toString()};
}

FolderHandle FolderHandle::duplicate() const
{
    return FolderHandle(m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1);
}

QStringList FolderHandle::names() const
{
    QStringList out;
    // A fresh descriptor has its own read position, which a duplicate would share with `m_fd`.
    // Once `fdopendir` succeeds, `closedir` closes it.
    const int fd = m_fd >= 0 ? ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (fd < 0)
        return out;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            out << QFile::decodeName(name);
    }
    ::closedir(dir);
    return out;
}

std::optional<struct stat> FolderHandle::status(QStringView name) const
{
    const auto native = entryName(name);
    struct stat info{};
    // For a link this describes the link, not its target.
    if (!native || m_fd < 0 || ::fstatat(m_fd, native->constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

std::optional<qint64> FolderHandle::bytesFree() const
{
    struct statvfs info{};
    if (m_fd < 0 || ::fstatvfs(m_fd, &info) != 0)
        return std::nullopt;
    // Counts the blocks open to unprivileged users, widened before the product to avoid overflow
    // in a narrower type.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

FolderHandle FolderHandle::folder(QStringView name) const
{
    return FolderHandle(openFile(name, O_RDONLY | O_DIRECTORY));
}

// The caller owns the returned descriptor. O_NOFOLLOW guards only the last part of a path, which
// suffices because `name` is a single part.
int FolderHandle::openFile(QStringView name, int flags, mode_t mode) const
{
    const auto native = entryName(name);
    if (!native || m_fd < 0)
        return -1;
    return ::openat(m_fd, native->constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool FolderHandle::remove(QStringView name) const
{
    const auto native = entryName(name);
    return native && m_fd >= 0 && ::unlinkat(m_fd, native->constData(), 0) == 0;
}

bool FolderHandle::removeTree(QStringView name) const
{
    const auto native = entryName(name);
    if (!native || m_fd < 0)
        return false;
    // Trying a plain unlink first removes a link itself, never what it points to. EISDIR or EPERM
    // is how systems report that the entry is a folder.
    if (::unlinkat(m_fd, native->constData(), 0) == 0)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const int fd = ::openat(m_fd, native->constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const FolderHandle inner(fd);
    // The names are read in full before the first deletion, so removing entries cannot disturb the
    // listing. The first failure stops the work and leaves the remainder in place.
    for (const auto &entry : inner.names()) {
        if (!inner.removeTree(entry))
            return false;
    }
    return ::unlinkat(m_fd, native->constData(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::rename(QStringView from, QStringView to) const
{
    const auto source = entryName(from);
    const auto target = entryName(to);
    // Both names lie in this folder; an existing file at `to` is replaced in one step.
    return source && target && m_fd >= 0 && ::renameat(m_fd, source->constData(), m_fd, target->constData()) == 0;
}
