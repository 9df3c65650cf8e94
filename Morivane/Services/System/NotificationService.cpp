/*
 * Posts notifications through the platform's center, subject to a switch for each kind and to the
 * system's permission. The permission is cached in m_authorization and read again before a post or
 * a request, since it can change outside the application. These steps are coroutines, so the
 * service or the center may be gone when one resumes; QPointers are checked after a wait before
 * members are used.
 */
#include "Services/System/NotificationService.h"

#include "Foundation/Defaults.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QUuid>

namespace {

// The image file shown with a notification, when it is a readable image.
std::optional<QString> attachment(const std::optional<QUrl> &image)
{
    if (!image || !image->isLocalFile())
        return std::nullopt;
    const QFileInfo file(image->toLocalFile());
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    // Looks at the content, so a text file named like a picture is refused.
    if (!QImageReader(file.absoluteFilePath()).canRead())
        return std::nullopt;
    return file.absoluteFilePath();
}

} // namespace

QString NotificationService::toRaw(Kind kind)
{
    // These texts are part of the stored switch keys. With another text for a kind, its saved
    // switch would no longer be found and the kind would count as on.
    switch (kind) {
    case Kind::Rotation:
        return QStringLiteral("rotation");
    case Kind::UpdateInstalled:
        return QStringLiteral("updateInstalled");
    case Kind::DownloadDone:
        return QStringLiteral("downloadDone");
    }
    Q_UNREACHABLE();
}

std::optional<NotificationService::Kind> NotificationService::fromRaw(const QString &raw)
{
    for (const auto kind : {Kind::Rotation, Kind::UpdateInstalled, Kind::DownloadDone})
        if (toRaw(kind) == raw)
            return kind;
    return std::nullopt;
}

QString NotificationService::switchKey(Kind kind)
{
    return QStringLiteral("notify.") + toRaw(kind);
}

NotificationService::NotificationService(Platform::Notifications &center, Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_center(&center)
    , m_defaults(defaults)
{
    // Bound to this, so the call is dropped if the service is destroyed first.
    QTimer::singleShot(0, this, [this] { refreshAuthorization(); });
}

void NotificationService::setAuthorization(Authorization authorization)
{
    if (authorization == m_authorization)
        return;
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}

QCoro::Task<> NotificationService::refreshAuthorization()
{
    // Becomes null if the service is destroyed during the wait; m_authorization may be touched
    // only while it is set.
    QPointer<NotificationService> self(this);
    QPointer<Platform::Notifications> center = m_center;
    if (!center)
        co_return;
    const auto authorization = co_await center->authorization();
    if (self)
        setAuthorization(authorization);
}

QCoro::Task<> NotificationService::requestIfNeeded()
{
    QPointer<NotificationService> self(this);
    co_await refreshAuthorization();
    // self is tested first because the other two conditions read members.
    if (!self || m_authorization != Authorization::NotDetermined || !m_center)
        co_return;
    co_await m_center->requestAuthorization(); // a refusal changes nothing here
    // The answer to the request is not used; the resulting state is read back from the center.
    if (self)
        co_await refreshAuthorization();
}

bool NotificationService::isEnabled(Kind kind) const
{
    return m_defaults.boolean(switchKey(kind)).value_or(true);
}

void NotificationService::setEnabled(Kind kind, bool enabled)
{
    m_defaults.set(switchKey(kind), enabled);
}

// The texts and the image are taken by value, so the coroutine owns them across its waits.
QCoro::Task<> NotificationService::post(Kind kind, QString title, QString body, std::optional<QUrl> image)
{
    // Tested once, before any wait: switching the kind off while the permission is being read does
    // not stop this post.
    if (!isEnabled(kind))
        co_return;
    QPointer<NotificationService> self(this);
    co_await refreshAuthorization();
    if (!self || !m_center)
        co_return;
    if (m_authorization != Authorization::Authorized && m_authorization != Authorization::Provisional)
        co_return;

    Platform::NotificationRequest request;
    // a new identifier each time, so that no notification replaces another
    request.identifier = toRaw(kind) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    request.title = std::move(title);
    request.body = std::move(body);
    // An unusable image gives an empty path, and the notification still goes out.
    request.imagePath = attachment(image);
    request.silent = true;
    co_await m_center->deliver(std::move(request)); // a refusal is dropped
}

bool NotificationService::openSystemSettings()
{
    return m_center && m_center->openSettings();
}
