#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification server for tests: answers org.freedesktop.Notifications on
// /org/freedesktop/Notifications of the bus it is given and records every
// notification it is sent.
class RecordingNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    explicit RecordingNotificationServer(QDBusConnection bus, QStringList capabilities = {QStringLiteral("body")});
    ~RecordingNotificationServer() override;

    // Owns the server's name; false when the bus refused.
    bool start();

    const QList<Notification> &notifications() const { return m_notifications; }

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
    QList<Notification> m_notifications;
    bool m_started = false;
};
