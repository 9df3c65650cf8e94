#pragma once

#include "Platform/Displays.h"

#include "DesktopPictureMemory.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFuture>
#include <QRect>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QThreadPool;
class QUrl;

// What the Linux desktop-picture backends share.
namespace Platform::DesktopPictureSupport {

// How a backend refuses: the reason in `error`, when asked for, and false.
bool refuse(QString *error, const QString &reason);

// Whether `file` names a local file; false and the reason otherwise.
bool isLocalFile(const QUrl &file, QString *error);

// The text of a refused D-Bus call: the peer's message, else the error's name.
QString replyError(const QDBusMessage &reply);

// The key under which a backend remembers a display: its identity when the
// monitor has one, else its name.
QString displayKey(const DisplayInfo &display);

// Where the display sits on the desktop in device pixels.
QRect deviceArea(const DisplayInfo &display);

// A file name in `folder` that has never been used: desktops ignore an
// update that names the file they already show.
QString freshPath(const QString &folder, const QString &stem, const QString &suffix);

// The file to hand to a desktop that reads picture files itself: the file,
// or a JPEG decoded from a HEIF file (which such desktops cannot read), or a
// new name for the same file when `current` (what the desktop shows) is that
// very file, so that the desktop does not ignore the update. Checks that the
// picture decodes; nothing and a reason when it does not.
std::optional<QString> fileForDesktop(const QString &source, const QString &current, const QString &folder,
                                      QString *error);

// What a worker made for the desktop: the file, or the reason it could not.
struct Prepared
{
    std::optional<QString> path;
    QString error;
};

// `fileForDesktop` on the backends' worker thread.
QFuture<Prepared> fileForDesktopOffThread(QString source, QString current, QString folder);

// Writes what the backend remembers (and, when asked, deletes the pictures
// it no longer names) on the worker thread: a synced write may take long.
QFuture<void> saveOffThread(DesktopPictureMemory memory, bool removeUnused);

// The threads that decode, convert and compose pictures for the backends,
// so that the main thread never does.
QThreadPool &workers();

// A method call that the main thread does not wait for: the reply, or an
// error reply when the peer has not answered within `timeout`.
QCoro::Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message, std::chrono::milliseconds timeout);

// The distribution's picture folders, the desktop's own first when it has one.
QStringList pictureFolders(const QString &desktopFolder = {});

} // namespace Platform::DesktopPictureSupport
