/*
 * Reads small files under a size limit and replaces them whole, through POSIX calls and QSaveFile.
 * The path reader hands over to the descriptor reader, which opens first and then examines the
 * open file, so the bytes come from the very file that was checked. Their stamp comes from that
 * same check, and a caller can compare it with a later stamp of the path to notice a replacement.
 * Nothing is remembered between calls.
 */
#include "Shared/SharedFiles.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SharedFiles {

namespace {

Stamp stampOf(const struct stat &st)
{
    return Stamp{qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), quint64(st.st_ino)};
}

} // namespace

SharedDate Stamp::modified() const
{
    return SharedDate::fromSince1970(std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds));
}

std::optional<Contents> readRegular(int folder, const QByteArray &name, qint64 maxBytes)
{
    // O_NONBLOCK: opening a pipe or a device placed under a file's name must not hang
    const int fd = ::openat(folder, name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<Contents> result;
    struct stat st = {};
    // The size is tested before the buffer is allocated, so `maxBytes` also bounds the memory
    // used.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes) {
        QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype filled = 0;
        bool failed = false;
        // one byte more than allowed is asked for, to see a file that grew
        char spare = 0;
        while (!failed) {
            // A full buffer sends the next read to `spare`: with a size of 10 read as 6 and 4
            // bytes, the third read must return 0, and a byte there means failure.
            char *into = filled < bytes.size() ? bytes.data() + filled : &spare;
            const size_t room = filled < bytes.size() ? size_t(bytes.size() - filled) : 1;
            const ssize_t got = ::read(fd, into, room);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || (got > 0 && into == &spare))
                failed = true;
            else if (got == 0)
                break;
            else
                filled += got;
        }
        if (!failed) {
            // A file that shrank after fstat leaves an uninitialized tail, cut off here.
            bytes.truncate(filled);
            result = Contents{bytes, stampOf(st)};
        }
    }
    ::close(fd);
    return result;
}

std::optional<Contents> readRegular(const QString &path, qint64 maxBytes)
{
    return readRegular(AT_FDCWD, QFile::encodeName(path), maxBytes);
}

std::optional<Stamp> stamp(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    // the replacement would follow a link to its target
    struct stat st = {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(native.constData());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Impossible d’écrire %1 : %2").arg(path, file.errorString());
    // The mode is set before the first byte, so the contents are under 0600 from the start.
    if (::fchmod(file.handle(), 0600) != 0 || file.write(bytes) != bytes.size()) {
        const auto error = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Impossible d’écrire %1 : %2").arg(path, error);
    }
    // Errors that appear only when buffered bytes are flushed surface here.
    if (!file.commit())
        return QStringLiteral("Impossible d’écrire %1 : %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace SharedFiles
