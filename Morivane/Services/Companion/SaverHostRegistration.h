#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Registers the screen-saver program with the user's saver hosts: an entry in
// the "programs:" list of XScreenSaver's "~/.xscreensaver", and the desktop
// entry that xfce4-screensaver and mate-screensaver list.
namespace SaverHostRegistration {

// The command line the hosts run: the program (quoted when it must be) and "-root".
// None for a path that cannot be written safely in both files.
std::optional<QString> command(const QString &program);

// `file`, the text of "~/.xscreensaver", with `command` at the head of its
// "programs:" list and every other line as it was; none when the list already
// names the command's program or the file has no list (then XScreenSaver uses
// its own list, which an entry of ours would replace).
std::optional<QByteArray> withProgram(const QByteArray &file, const QString &program, const QString &command);

QByteArray desktopEntry(const QString &program, const QString &command);

// Writes the desktop entry under `dataHome` and, when the user has a
// "~/.xscreensaver" in `home`, adds the program to it; both in one step each.
// None on success, otherwise why not.
[[nodiscard]] std::optional<QString> registerProgram(const QString &home, const QString &dataHome,
                                                     const QString &program);

} // namespace SaverHostRegistration
