#pragma once

#include "Foundation/Defaults.h"
#include "Platform/Notifications.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

// The application's few user notifications: a scene changed by the rotation,
// the application updated, a scene's media downloaded. Each kind has its
// switch "notify.<kind>" (absent or not a Boolean: on). Notifications are
// silent and posted only when authorized; posting never asks for permission
// and never reports a failure.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Platform::Notifications::Authorization authorization READ authorization NOTIFY authorizationChanged)
public:
    using Authorization = Platform::Notifications::Authorization;

    enum class Kind { Rotation, UpdateInstalled, DownloadDone };
    Q_ENUM(Kind)
    static QString toRaw(Kind kind);
    static std::optional<Kind> fromRaw(const QString &raw);
    // "notify." and the kind's raw text.
    static QString switchKey(Kind kind);

    // Reads the authorization shortly after, on the event loop.
    NotificationService(Platform::Notifications &center, Defaults &defaults, QObject *parent = nullptr);

    Authorization authorization() const { return m_authorization; }

    QCoro::Task<> refreshAuthorization();
    // Asks the user only while nothing was decided yet.
    QCoro::Task<> requestIfNeeded();

    bool isEnabled(Kind kind) const;
    void setEnabled(Kind kind, bool enabled);

    // `image` is a local file; one that is missing or not an image is left out.
    QCoro::Task<> post(Kind kind, QString title, QString body, std::optional<QUrl> image = std::nullopt);

    // The desktop's notification settings; false when none is known.
    bool openSystemSettings();

Q_SIGNALS:
    void authorizationChanged();

private:
    void setAuthorization(Authorization authorization);

    QPointer<Platform::Notifications> m_center;
    Defaults &m_defaults;
    Authorization m_authorization = Authorization::NotDetermined;
};
