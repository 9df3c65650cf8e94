#pragma once

#include "Platform/WidgetCenter.h"

#include <QDBusConnection>
#include <QSet>
#include <QString>
#include <QStringList>

class QDBusServiceWatcher;

namespace Platform {

// The reload request as the signal "ReloadTimelines" of "<name>.Widget" at
// the running instance's path followed by "/Widget"
// ("/com/corvalisstudio/Morivane/Widget") on the session bus, which the
// widget listens to. Each running widget owns "<name>.Widget.<Family>"
// ("…Widget.Small", "…Widget.Medium", "…Widget.Large"), which is how its
// presence is known. Nothing here waits on the bus.
class DBusWidgetCenter : public WidgetCenter
{
    Q_OBJECT
public:
    explicit DBusWidgetCenter(QString serviceName, QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                              QObject *parent = nullptr);

    void reloadAllTimelines() override;
    bool isWidgetPresent() const override { return !m_present.isEmpty(); }
    // The names on the bus under "<name>.Widget.", each less that prefix.
    void currentKinds(KindsAnswer done) override;
    // How long the bus may take to list its names.
    static constexpr int kKindsTimeoutMs = 1500;

    QString path() const { return m_path; }
    QString interface() const { return m_interface; }
    static QString signalName();
    // The bus name a widget of `family` ("Small", "Medium", "Large") owns.
    static QString widgetServiceName(const QString &serviceName, const QString &family);
    static QStringList families();

private:
    void setPresent(const QString &name, bool present);

    QDBusConnection m_bus;
    QString m_path;
    QString m_interface;
    QString m_kindPrefix;
    QDBusServiceWatcher *m_watcher = nullptr;
    QSet<QString> m_present;
    QSet<QString> m_changedBeforeAnswer; // a change heard while the first answer was on its way wins
};

} // namespace Platform
