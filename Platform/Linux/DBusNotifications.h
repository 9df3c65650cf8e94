#pragma once

#include "Platform/Notifications.h"

#include <QDBusConnection>
#include <QStringList>

#include <optional>

namespace Platform {

// Notifications through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). There is no permission
// to ask for: notifications are authorized when a server answers, denied when
// none does.
class DBusNotifications : public Notifications
{
    Q_OBJECT
public:
    explicit DBusNotifications(QDBusConnection sessionBus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    QCoro::Task<Authorization> authorization() override;
    // No prompt to show: answers whether a server answers.
    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<bool> deliver(NotificationRequest request) override;
    bool openSettings() override;

    struct Command
    {
        QString program; // an absolute path
        QStringList arguments;
        friend bool operator==(const Command &, const Command &) = default;
    };
    // The notification settings of the desktops named in `currentDesktop`
    // (XDG_CURRENT_DESKTOP), the first one whose program is installed.
    static std::optional<Command> settingsCommand(const QString &currentDesktop);

private:
    QDBusConnection m_bus;
};

} // namespace Platform
