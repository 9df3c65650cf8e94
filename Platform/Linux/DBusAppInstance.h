#pragma once

#include "Platform/AppInstance.h"

#include <QDBusConnection>

#include <memory>

namespace Platform {

class Clock;

// The running instance is the owner of the application's name on the
// session bus (asked without queueing, so a later start learns at once that
// it is not). Its object, at the path made of the name ("/com/…"), offers
// "<name>.Instance.HandOver(as)" to later starts.
class DBusAppInstance : public AppInstance
{
    Q_OBJECT
public:
    DBusAppInstance(QString serviceName, Clock &clock, QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                    QObject *parent = nullptr);
    ~DBusAppInstance() override;

    // "/com/corvalisstudio/Morivane" for "com.corvalisstudio.Morivane".
    static QString objectPath(const QString &serviceName);

    QCoro::Task<Role> claim() override;
    QCoro::Task<std::optional<QString>> handOver(QStringList arguments) override;
    QCoro::Task<bool> isRunning() override;
    QCoro::Task<bool> waitUntilRunning(std::chrono::milliseconds timeout) override;

private:
    QString interfaceName() const;
    void unregister();

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    Clock &m_clock;
    std::unique_ptr<QObject> m_object;
    bool m_registered = false;
};

} // namespace Platform
