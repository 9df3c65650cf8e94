#pragma once

#include "Shared/SharedDate.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reading and writing the small files of the shared folders. Any process of
// the user may put anything there, so a reader opens only regular files,
// never through a link, and reads no more than it is ready to.
namespace SharedFiles {

// What tells one version of a file from the next: its modification time to
// the nanosecond and its inode. A file system may keep times only to a few
// milliseconds, but an atomic replacement always brings a new inode.
struct Stamp
{
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    quint64 inode = 0;

    SharedDate modified() const;
    friend bool operator==(const Stamp &, const Stamp &) = default;
};

struct Contents
{
    QByteArray bytes;
    Stamp stamp;
};

// The whole content of the regular file `name` (in the file system's own
// encoding) in the folder open as the descriptor `folder`: none when it is
// missing, a link, not a regular file, unreadable or longer than `maxBytes`.
std::optional<Contents> readRegular(int folder, const QByteArray &name, qint64 maxBytes);
// The same for a path.
std::optional<Contents> readRegular(const QString &path, qint64 maxBytes);

// The stamp of `path` itself (a link is not followed); none when it cannot be read.
std::optional<Stamp> stamp(const QString &path);

// Replaces `path` in one step with a file of mode 0600 holding `bytes`. A link
// in its place is replaced, never written through. None on success,
// otherwise why not.
[[nodiscard]] std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

} // namespace SharedFiles
