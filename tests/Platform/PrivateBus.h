#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <csignal>
#include <sys/prctl.h>

// A D-Bus session bus of the test's own, so that what a test starts on it
// (xfconfd, a stand-in) sees only the test's folders and goes away with it.
// Services are activated with the test's environment.
class PrivateBus
{
public:
    PrivateBus()
        : m_name(QStringLiteral("private-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_daemon.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // the bus goes with the test even when the test dies
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000))
            return;
        while (m_daemon.state() == QProcess::Running && !m_daemon.canReadLine())
            m_daemon.waitForReadyRead(5000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (!m_address.isEmpty())
            m_connection = QDBusConnection::connectToBus(m_address, m_name);
    }

    ~PrivateBus()
    {
        for (const auto &other : m_others)
            QDBusConnection::disconnectFromBus(other);
        QDBusConnection::disconnectFromBus(m_name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(5000);
            }
        }
    }

    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isConnected() const { return m_connection.isConnected(); }
    // Another connection to the same bus, as a second program would have.
    QDBusConnection connect(const QString &name)
    {
        m_others.append(m_name + QLatin1Char('-') + name);
        return QDBusConnection::connectToBus(m_address, m_others.constLast());
    }
    QDBusConnection connection() const { return m_connection; }
    // The environment for a program that must talk to this bus.
    QProcessEnvironment environment() const
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return env;
    }

private:
    QString m_name;
    QProcess m_daemon;
    QString m_address;
    QStringList m_others;
    QDBusConnection m_connection{QString()};
};
