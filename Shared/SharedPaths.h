#pragma once

#include <QString>

#include <optional>

// Folders that the application, the widget and the screen saver share.
namespace SharedPaths {

// The shared container, "$XDG_DATA_HOME/K4XRQ7MZT9.com.corvalisstudio.morivane".
QString container();

// The home folder of this user's account entry (by the real user id), which
// a redirected $HOME does not change; none without an entry or a usable folder.
// A test runner names its stand-in in MORIVANE_TEST_ACCOUNT_HOME (an absolute
// folder), which then comes first.
std::optional<QString> accountHome();

// A scratch folder of this user named `name`: "$XDG_RUNTIME_DIR/<name>", else
// "/tmp/<name>-<uid>". It only names the place; `ensurePrivateFolder` makes it.
QString scratchFolder(const QString &name);

// Makes `path` a folder of this user with mode 0700, creating it and any
// missing parents (those with 0700 too). Refuses a link, or anything but a
// folder owned by this user, in its place. None on success, otherwise why not.
[[nodiscard]] std::optional<QString> ensurePrivateFolder(const QString &path);

} // namespace SharedPaths
