#include "PrivateBus.h"

#include "Await.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>

#include <csignal>
#include <sys/prctl.h>

namespace {

// What this process starts dies with it, even when a test crashes.
void diesWithUs(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

bool nameAnswers(QDBusConnection bus, const QString &name)
{
    return bus.interface() && bus.interface()->isServiceRegistered(name).value();
}

} // namespace

PrivateBus::PrivateBus()
    : m_folder(QDir::tempPath() + QStringLiteral("/morivane-bus-XXXXXX"))
{
    if (!m_folder.isValid())
        return;
    const auto config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>custom</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(m_folder.path())
                   .toUtf8());
    file.close();

    m_daemon = std::make_unique<QProcess>();
    m_daemon->setStandardErrorFile(QProcess::nullDevice());
    diesWithUs(*m_daemon);
    m_daemon->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon->waitForStarted(5000))
        return;
    while (!m_daemon->canReadLine() && m_daemon->waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon->readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (auto it = m_mocks.begin(); it != m_mocks.end(); ++it) {
        it.value()->terminate();
        it.value()->waitForFinished(5000);
        delete it.value();
    }
    for (const auto &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon) {
        m_daemon->terminate();
        m_daemon->waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    const auto unique = name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

bool PrivateBus::startMock(const QString &templateName, const QString &busName, const QVariantMap &parameters)
{
    auto *process = new QProcess;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    diesWithUs(*process);
    QStringList arguments = {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                             QStringLiteral("--template"), templateName};
    if (!parameters.isEmpty())
        arguments << QStringLiteral("-p")
                  << QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
    // Debian's interpreter, where python3-dbusmock is installed
    process->start(QStringLiteral("/usr/bin/python3"), arguments);
    m_mocks.insert(busName, process);
    auto control = connect(QStringLiteral("mock-control"));
    return process->waitForStarted(5000)
           && waitUntil([&] { return nameAnswers(control, busName) || process->state() == QProcess::NotRunning; })
           && nameAnswers(control, busName);
}

void PrivateBus::stopMock(const QString &busName)
{
    auto *process = m_mocks.take(busName);
    if (!process)
        return;
    process->terminate();
    process->waitForFinished(5000);
    delete process;
    auto control = connect(QStringLiteral("mock-control"));
    waitUntil([&] { return !nameAnswers(control, busName); });
}
