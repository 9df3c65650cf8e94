/*
 * Sends notifications to the desktop's notification server and opens the desktop's own
 * notification settings. authorization() and deliver() are independent: each makes its own bus
 * calls, and deliver() needs no earlier check. Both work on a local copy of the connection, so
 * they can finish after the object has gone. openSettings() picks a program from a fixed table by
 * the desktop's name.
 */
#include "Platform/Linux/DBusNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroDBusPendingCall>

namespace Platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// A server started on demand by the bus may take a moment to answer.
constexpr int kCallTimeoutMs = 5000;

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

struct SettingsProgram
{
    const char *desktop; // as XDG_CURRENT_DESKTOP names it, lower case
    const char *program;
    QStringList arguments;
};

// The order matters: settingsCommand() takes a desktop's first installed program, so for KDE
// systemsettings5 is only the fallback. Desktop names must be lower case, like the text they are
// compared with.
const QList<SettingsProgram> &settingsPrograms()
{
    static const QList<SettingsProgram> programs = {
        {"gnome", "gnome-control-center", {QStringLiteral("notifications")}},
        {"budgie", "budgie-control-center", {QStringLiteral("notifications")}},
        {"kde", "systemsettings", {QStringLiteral("kcm_notifications")}},
        {"kde", "systemsettings5", {QStringLiteral("kcm_notifications")}},
        {"xfce", "xfce4-notifyd-config", {}},
        {"x-cinnamon", "cinnamon-settings", {QStringLiteral("notifications")}},
        {"cinnamon", "cinnamon-settings", {QStringLiteral("notifications")}},
        {"mate", "mate-notification-properties", {}},
        {"lxqt", "lxqt-config-notificationd", {}},
    };
    return programs;
}

} // namespace

DBusNotifications::DBusNotifications(QDBusConnection sessionBus, QObject *parent)
    : Notifications(parent)
    , m_bus(std::move(sessionBus))
{
}

// GetServerInformation serves only as a sign of life: its content is ignored, and an error or 5000
// ms without an answer counts as Denied.
QCoro::Task<Notifications::Authorization> DBusNotifications::authorization()
{
    const auto bus = m_bus; // this object may be gone when the answer comes
    if (!bus.isConnected())
        co_return Authorization::Denied;
    const QDBusPendingCall pending = bus.asyncCall(call(QStringLiteral("GetServerInformation")), kCallTimeoutMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage ? Authorization::Authorized : Authorization::Denied;
}

QCoro::Task<bool> DBusNotifications::requestAuthorization()
{
    co_return co_await authorization() == Authorization::Authorized;
}

// True means that the server accepted the request, not that it was seen. The two calls wait one
// after the other, so a server that never answers holds this for about 10 seconds.
QCoro::Task<bool> DBusNotifications::deliver(NotificationRequest request)
{
    const auto bus = m_bus;
    if (!bus.isConnected())
        co_return false;

    // A server that reads markup in the body would take "&" or "<" in a
    // scene's title for markup.
    const QDBusPendingCall capabilitiesCall = bus.asyncCall(call(QStringLiteral("GetCapabilities")), kCallTimeoutMs);
    const QDBusMessage capabilities = co_await capabilitiesCall;
    // With markup support, the "&" of "A & B" is sent as an entity; without it the body goes as it
    // is, since the server would show the entity literally. A failed or empty answer counts as no
    // support.
    const bool markup = capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty()
                        && capabilities.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));

    QVariantMap hints;
    if (request.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    if (request.imagePath) {
        // A path that is not an existing file is left out and the notification still goes. The
        // hint is an encoded file URL: a space becomes %20.
        const QFileInfo image(*request.imagePath);
        if (image.isFile())
            hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(image.absoluteFilePath()).toString(QUrl::FullyEncoded));
    }
    if (const auto entry = QGuiApplication::desktopFileName(); !entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);

    // Notify takes its arguments by position and type, so their order and the uint and int casts
    // have to stay.
    auto notify = call(QStringLiteral("Notify"));
    notify << QStringLiteral("Morivane") // application name
           << uint(0)                    // replaces nothing: every notification stays
           << QString()                  // icon: the desktop entry's
           << request.title
           << (markup ? request.body.toHtmlEscaped() : request.body)
           << QStringList()              // no actions
           << hints
           << int(-1);                   // the server's own timeout
    const QDBusPendingCall pending = bus.asyncCall(notify, kCallTimeoutMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

bool DBusNotifications::openSettings()
{
    const auto command = settingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    return command && QProcess::startDetached(command->program, command->arguments);
}

std::optional<DBusNotifications::Command> DBusNotifications::settingsCommand(const QString &currentDesktop)
{
    // The variable is a colon-separated list: "Budgie:GNOME" gives budgie, then gnome, so GNOME's
    // program is tried only if Budgie's is not installed. An empty value gives nullopt.
    const auto desktops = currentDesktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const auto &desktop : desktops) {
        for (const auto &candidate : settingsPrograms()) {
            if (desktop != QLatin1String(candidate.desktop))
                continue;
            const auto program = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program));
            if (!program.isEmpty())
                return Command{program, candidate.arguments};
        }
    }
    return std::nullopt;
}

} // namespace Platform
