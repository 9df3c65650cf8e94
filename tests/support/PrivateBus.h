#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class ChildProgram;

// A D-Bus daemon of the test's own, standing for the system or the session
// bus: anyone may own any name, and no service is started on demand, so only
// what the test starts answers. Stopped, with everything started on it, when
// the object goes.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // A new connection of this process to the bus, under a name of its own.
    QDBusConnection connect(const QString &name);

    // Runs python3-dbusmock's template (e.g. "upower") on this bus, given as
    // the system bus, and waits until `busName` answers.
    bool startMock(const QString &templateName, const QString &busName, const QVariantMap &parameters = {});
    // Stops the mock that owns `busName` and waits until the name is free.
    void stopMock(const QString &busName);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ChildProgram> m_daemon;
    QString m_address;
    QStringList m_connections;
    QHash<QString, std::shared_ptr<ChildProgram>> m_mocks;
};
