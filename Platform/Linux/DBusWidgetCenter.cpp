#include "Platform/Linux/DBusWidgetCenter.h"

#include "Platform/Linux/DBusAppInstance.h"

#include <QDBusMessage>

namespace Platform {

DBusWidgetCenter::DBusWidgetCenter(QString serviceName, QDBusConnection sessionBus)
    : m_bus(std::move(sessionBus))
    , m_path(DBusAppInstance::objectPath(serviceName) + QStringLiteral("/Widget"))
    , m_interface(serviceName + QStringLiteral(".Widget"))
{
}

QString DBusWidgetCenter::signalName()
{
    return QStringLiteral("ReloadTimelines");
}

void DBusWidgetCenter::reloadAllTimelines()
{
    if (m_bus.isConnected())
        m_bus.send(QDBusMessage::createSignal(m_path, m_interface, signalName()));
}

} // namespace Platform
