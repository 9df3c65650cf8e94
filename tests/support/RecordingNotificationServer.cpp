/*
 * Plays a notification daemon on the connection it is given. After start(), Qt routes incoming
 * D-Bus calls to the exported slots, and Notify() appends each one to the list that
 * notifications() exposes, in order of arrival.
 */
#include "RecordingNotificationServer.h"

namespace {
const QString kName = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

RecordingNotificationServer::RecordingNotificationServer(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus))
    , m_capabilities(std::move(capabilities))
{
}

RecordingNotificationServer::~RecordingNotificationServer()
{
    if (m_started) {
        m_bus.unregisterService(kName);
        m_bus.unregisterObject(kPath);
    }
}

bool RecordingNotificationServer::start()
{
    // The object is exported before the name is claimed, so a client that sees the name finds the
    // object there.
    m_started = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kName);
    return m_started;
}

QStringList RecordingNotificationServer::GetCapabilities()
{
    return m_capabilities;
}

uint RecordingNotificationServer::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                         const QString &summary, const QString &body, const QStringList &actions,
                                         const QVariantMap &hints, int expireTimeout)
{
    m_notifications.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    // The new list size serves as the id: 1 for the first notification, never 0.
    return uint(m_notifications.size());
}

void RecordingNotificationServer::CloseNotification(uint)
{
}

// Qt sends the return value first, then the reference parameters as further reply arguments.
QString RecordingNotificationServer::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("Morivane tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("recording-server");
}
