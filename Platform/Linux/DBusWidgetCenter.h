#pragma once

#include "Platform/WidgetCenter.h"

#include <QDBusConnection>
#include <QString>

namespace Platform {

// The reload request as the signal "ReloadTimelines" of "<name>.Widget" at
// the running instance's path followed by "/Widget"
// ("/com/corvalisstudio/Morivane/Widget") on the session bus, which the
// widget listens to. Sending never waits on the bus.
class DBusWidgetCenter : public WidgetCenter
{
public:
    explicit DBusWidgetCenter(QString serviceName, QDBusConnection sessionBus = QDBusConnection::sessionBus());

    void reloadAllTimelines() override;

    QString path() const { return m_path; }
    QString interface() const { return m_interface; }
    static QString signalName();

private:
    QDBusConnection m_bus;
    QString m_path;
    QString m_interface;
};

} // namespace Platform
