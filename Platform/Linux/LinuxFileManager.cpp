/*
 * Shows a file or folder in the desktop's file manager, first by a D-Bus call and, if that brings
 * no proper reply, by starting xdg-open. Both public methods check the path, make it absolute and
 * share `show` for the bus step.
 */
#include "Platform/Linux/LinuxFileManager.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QUrl>

namespace Platform {

namespace {
Q_LOGGING_CATEGORY(lcFiles, "com.corvalisstudio.Morivane.fichiers")
} // namespace

LinuxFileManager::LinuxFileManager(QDBusConnection sessionBus)
    : m_bus(std::move(sessionBus))
{
}

// The strings are taken by value so that the coroutine keeps them while it is suspended.
QCoro::Task<bool> LinuxFileManager::show(QString method, QString absolute)
{
    if (!m_bus.isConnected())
        co_return false;
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                               QStringLiteral("/org/freedesktop/FileManager1"),
                                               QStringLiteral("org.freedesktop.FileManager1"), method);
    // The interface wants a list of URIs, with a space written as %20, and a startup id, which may
    // be empty.
    call << QStringList{QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)} << QString();
    auto pending = m_bus.asyncCall(call, 5000);
    const auto reply = co_await pending;
    // An error or five seconds without an answer both end in the fallback.
    if (reply.type() == QDBusMessage::ReplyMessage)
        co_return true;
    qCInfo(lcFiles, "gestionnaire de fichiers absent du bus (%s), repli sur xdg-open", qUtf8Printable(reply.errorName()));
    co_return false;
}

QCoro::Task<bool> LinuxFileManager::reveal(QString path)
{
    const QFileInfo info(path);
    if (!info.exists())
        co_return false;
    const auto absolute = info.absoluteFilePath();
    if (co_await show(QStringLiteral("ShowItems"), absolute))
        co_return true;
    // A fixed program and one argument, no shell: the path is never interpreted.
    const auto folder = info.isDir() ? absolute : info.absolutePath();
    // xdg-open cannot select a file, so "/a/b.txt" opens "/a". True means the program started, not
    // that a window appeared.
    co_return QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

QCoro::Task<bool> LinuxFileManager::openFolder(QString path)
{
    const QFileInfo info(path);
    // Also false for a path that does not exist.
    if (!info.isDir())
        co_return false;
    const auto absolute = info.absoluteFilePath();
    if (co_await show(QStringLiteral("ShowFolders"), absolute))
        co_return true;
    co_return QProcess::startDetached(QStringLiteral("xdg-open"), {absolute});
}

} // namespace Platform
