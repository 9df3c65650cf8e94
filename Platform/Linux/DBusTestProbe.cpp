/*
 * Exports one read-only method on the session bus, whose answer is the text the `describe`
 * callback makes at the moment of the call.
 */
#include "Platform/Linux/DBusTestProbe.h"

#include "Platform/Linux/DBusAppInstance.h"

namespace Platform {

DBusTestProbe::DBusTestProbe(const QString &serviceName, std::function<QString()> describe, QDBusConnection sessionBus)
    : m_bus(std::move(sessionBus))
    , m_path(DBusAppInstance::objectPath(serviceName) + QStringLiteral("/TestProbe"))
    , m_describe(std::move(describe))
{
    if (m_bus.isConnected())
        m_bus.registerObject(m_path, serviceName + QStringLiteral(".TestProbe"), this, QDBusConnection::ExportScriptableSlots);
}

DBusTestProbe::~DBusTestProbe()
{
    if (m_bus.isConnected())
        m_bus.unregisterObject(m_path);
}

QString DBusTestProbe::Items() const
{
    // An empty callback gives an empty text; calling it would throw std::bad_function_call.
    return m_describe ? m_describe() : QString();
}

} // namespace Platform
