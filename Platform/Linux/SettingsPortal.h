#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {

// The desktop portal's settings ("org.freedesktop.portal.Settings"): the
// values the desktop publishes to applications under a namespace and a key,
// and their changes. Reads never block the calling thread.
class SettingsPortal : public QObject
{
    Q_OBJECT
public:
    explicit SettingsPortal(QDBusConnection bus, QObject *parent = nullptr);
    ~SettingsPortal() override;

    // The value, or nothing when the portal does not answer in time or
    // does not know the key. Every D-Bus variant wrapping is removed.
    QCoro::Task<std::optional<QVariant>> read(QString ns, QString key);

    static constexpr int timeoutMs = 2000;

Q_SIGNALS:
    void settingChanged(const QString &ns, const QString &key, const QVariant &value);

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage &signal);

private:
    QDBusConnection m_bus;
};

// A value as read from the portal, without its variant wrappings.
QVariant unwrapPortalValue(QVariant value);

} // namespace Platform
