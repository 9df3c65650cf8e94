#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <QStringView>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// A folder opened under a root without following a symbolic link anywhere
// below the root, so that what is made, read, moved or removed through it
// stays inside the root, even when a link appears on the way meanwhile. The
// root itself is taken as it is: the user may have put it elsewhere.
class FolderHandle
{
public:
    FolderHandle() = default;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    ~FolderHandle();

    // The folder at `relative` under `root` (the root itself when empty);
    // with `create`, the missing folders are made, and a link or a file
    // standing where a folder belongs is removed (never followed) and the
    // folder made in its place. Closed when a segment is a link or no folder
    // (without `create`), empty, "." or "..", missing without `create`, or
    // cannot be made; errno says why.
    static FolderHandle open(const QString &root, QStringView relative, bool create);
    // The folder holding the file at `path` when it lies under `root`, and
    // the file's name: nothing when it does not (or names the root itself).
    static std::optional<std::pair<FolderHandle, QString>> openParent(const QString &root, const QString &path, bool create);

    bool isOpen() const { return m_fd >= 0; }
    // The same folder, open once more.
    FolderHandle duplicate() const;

    // The names of the entries, hidden ones included.
    QStringList names() const;
    // The status of an entry, a link being itself; nothing when absent.
    std::optional<struct stat> status(QStringView name) const;
    // The room left to this user on the folder's file system; nothing when
    // it cannot be told.
    std::optional<qint64> bytesFree() const;
    // A folder of this folder, never through a link; closed on failure.
    FolderHandle folder(QStringView name) const;
    // Opens a file of the folder; never through a link. -1 on failure.
    int openFile(QStringView name, int flags, mode_t mode = 0) const;
    bool remove(QStringView name) const;
    // Removes an entry whatever it is, a folder with all it holds; a link is
    // removed, never followed.
    bool removeTree(QStringView name) const;
    // Moves `from` over `to` in one step, both in this folder; a link
    // standing at `to` is replaced, not followed.
    bool rename(QStringView from, QStringView to) const;

private:
    explicit FolderHandle(int fd)
        : m_fd(fd)
    {
    }

    int m_fd = -1;
};
