#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {

struct NotificationRequest
{
    QString identifier;
    QString title;
    QString body;
    std::optional<QString> imagePath; // a local image file shown with the text
    bool silent = true;

    friend bool operator==(const NotificationRequest &, const NotificationRequest &) = default;
};

// The desktop's user notifications.
class Notifications : public QObject
{
    Q_OBJECT
public:
    // Whether notifications reach the user. A desktop without a permission
    // prompt answers only authorized or denied.
    enum class Authorization { NotDetermined, Denied, Authorized, Provisional, Ephemeral };
    Q_ENUM(Authorization)

    using QObject::QObject;
    ~Notifications() override = default;

    virtual QCoro::Task<Authorization> authorization() = 0;
    // Asks the user when the desktop has such a prompt; answers whether granted.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Delivers at once; false when the desktop refused the request.
    virtual QCoro::Task<bool> deliver(NotificationRequest request) = 0;
    // Opens the desktop's notification settings; false when none is known.
    virtual bool openSettings() = 0;
};

using NotificationAuthorization = Notifications::Authorization;

} // namespace Platform
