#include "DesktopPictureSupport.h"

#include "PictureFile.h"
#include "PoolRun.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent>

#include <QCoro/QCoroDBusPendingCall>

#include <fcntl.h>
#include <unistd.h>

namespace Platform::DesktopPictureSupport {

bool refuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool isLocalFile(const QUrl &file, QString *error)
{
    return file.isLocalFile() || refuse(error, QCoreApplication::translate("DesktopPictures", "adresse qui n'est pas un fichier local"));
}

QString replyError(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

QString displayKey(const DisplayInfo &display)
{
    if (display.uuid && !display.uuid->isEmpty())
        return *display.uuid;
    return QStringLiteral("name:") + display.name;
}

QRect deviceArea(const DisplayInfo &display)
{
    // Qt keeps a screen's top-left corner in device pixels and scales its size
    const auto size = display.geometry.size() * display.devicePixelRatio;
    return QRect(display.geometry.topLeft(), size);
}

QString freshPath(const QString &folder, const QString &stem, const QString &suffix)
{
    static QAtomicInteger<quint32> counter;
    const auto stamp = QDateTime::currentMSecsSinceEpoch();
    for (;;) {
        const auto path = QStringLiteral("%1/%2-%3-%4.%5")
                              .arg(folder, stem)
                              .arg(stamp)
                              .arg(counter.fetchAndAddRelaxed(1))
                              .arg(suffix);
        if (!QFileInfo::exists(path))
            return path;
    }
}

std::optional<QString> fileForDesktop(const QString &source, const QString &current, const QString &folder,
                                      QString *error)
{
    const auto stem = QFileInfo(source).completeBaseName();
    if (PictureFile::isHeif(source)) {
        const auto image = PictureFile::read(source, error);
        if (image.isNull())
            return std::nullopt;
        const auto path = freshPath(folder, stem, QStringLiteral("jpg"));
        if (!PictureFile::writeJpeg(image, path, error))
            return std::nullopt;
        return path;
    }
    if (!PictureFile::check(source, error))
        return std::nullopt;
    if (current.isEmpty() || QFileInfo(source).absoluteFilePath() != QFileInfo(current).absoluteFilePath())
        return source;
    // the same name again: a second name for the same file (a hard link where
    // the file system allows, else a copy); a link is followed to its picture,
    // which it may name relative to where the link sits
    const auto path = freshPath(folder, stem, QFileInfo(source).suffix());
    if (::linkat(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                 AT_SYMLINK_FOLLOW)
            == 0
        || QFile::copy(source, path))
        return path;
    if (error)
        *error = QCoreApplication::translate("DesktopPictures", "copie impossible");
    return std::nullopt;
}

QFuture<Prepared> fileForDesktopOffThread(QString source, QString current, QString folder)
{
    return Platform::runOn(workers(), [source = std::move(source), current = std::move(current),
                                          folder = std::move(folder)] {
        Prepared prepared;
        prepared.path = fileForDesktop(source, current, folder, &prepared.error);
        return prepared;
    });
}

QFuture<void> saveOffThread(DesktopPictureMemory memory, bool removeUnused)
{
    // the caller's next entry is written while this copy is saved: Qt tells a
    // hash shared no more by a relaxed count, which orders nothing
    memory.detach();
    return Platform::runOn(workers(), [memory = std::move(memory), removeUnused] {
        memory.save();
        if (removeUnused)
            memory.removeUnusedPictures();
    });
}

QThreadPool &workers()
{
    // one call at a time per backend, and a decoded picture is large: two threads are plenty
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(2);
        pool.setObjectName(QStringLiteral("desktop-pictures"));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

QCoro::Task<QDBusMessage> call(QDBusConnection bus, QDBusMessage message, std::chrono::milliseconds timeout)
{
    const QDBusPendingCall pending = bus.asyncCall(message, int(timeout.count()));
    const QDBusMessage reply = co_await pending;
    co_return reply;
}

QStringList pictureFolders(const QString &desktopFolder)
{
    QStringList folders;
    if (!desktopFolder.isEmpty())
        folders.append(QStringLiteral("/usr/share/backgrounds/") + desktopFolder);
    folders.append(QStringLiteral("/usr/share/backgrounds"));
    folders.append(QStringLiteral("/usr/share/images/desktop-base"));
    return folders;
}

} // namespace Platform::DesktopPictureSupport
