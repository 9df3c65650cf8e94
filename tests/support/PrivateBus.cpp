/*
 * Runs a private dbus-daemon from a configuration written to a temporary folder, and
 * python3-dbusmock processes on that bus. The constructor leaves the address empty when a step
 * fails, which is what isRunning() reports. Mocks are kept by bus name and connections by unique
 * name, so the destructor can end the mocks first, then the connections, and last the daemon they
 * depend on.
 */
#include "PrivateBus.h"

#include "Await.h"
#include "ChildProgram.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

namespace {

// Started with posix_spawn (ChildProgram), not QProcess, which the thread
// sanitizer loses track of. What this process starts dies with it, even when
// a test crashes: setpriv asks the kernel for that before it becomes the program.
std::unique_ptr<ChildProgram> diesWithUs(const QString &program, const QStringList &arguments,
                                         const QStringList &environment = {})
{
    const auto setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Without setpriv the program runs directly and loses the tie to this process's death.
    if (setpriv.isEmpty())
        return std::make_unique<ChildProgram>(program, arguments, environment);
    return std::make_unique<ChildProgram>(
        setpriv, QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("TERM"), QStringLiteral("--"), program} + arguments,
        environment);
}

// Stops a program and waits a while for its end.
void stop(ChildProgram &program)
{
    program.terminate();
    program.waitFor(5000);
}

// A connection without a bus interface, or a query that fails, counts as no answer.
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
    // Closing flushes the text, so the daemon started next reads a complete configuration.
    file.close();

    // With --nofork the daemon stays the very process held in m_daemon, and the 1 sends its
    // address to standard output, where outputSoFar() finds it.
    m_daemon = diesWithUs(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                         QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon->started())
        return;
    // the daemon prints its address once it listens
    QByteArray printed;
    // Only a newline proves the address is whole; the wait also ends if the daemon exits.
    waitUntil([&] {
        printed = m_daemon->outputSoFar();
        return printed.contains('\n') || m_daemon->waitFor(0);
    }, std::chrono::seconds(5));
    if (printed.contains('\n'))
        m_address = QString::fromUtf8(printed.left(printed.indexOf('\n'))).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const auto &mock : std::as_const(m_mocks))
        stop(*mock);
    for (const auto &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon)
        stop(*m_daemon);
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    // Qt looks connections up by name, so a second "mock-control" would otherwise share the first
    // one's connection.
    const auto unique = name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

bool PrivateBus::startMock(const QString &templateName, const QString &busName, const QVariantMap &parameters)
{
    QStringList arguments = {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                             QStringLiteral("--template"), templateName};
    if (!parameters.isEmpty())
        arguments << QStringLiteral("-p")
                  << QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
    // Debian's interpreter, where python3-dbusmock is installed
    std::shared_ptr<ChildProgram> process = diesWithUs(QStringLiteral("/usr/bin/python3"), arguments,
                                                       {QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + m_address});
    // Stored before the wait, so the destructor also stops a mock that never took its name.
    m_mocks.insert(busName, process);
    auto control = connect(QStringLiteral("mock-control"));
    // The wait also ends when the process exits, hence the second look at the name.
    return process->started()
           && waitUntil([&] { return nameAnswers(control, busName) || process->waitFor(0); })
           && nameAnswers(control, busName);
}

void PrivateBus::stopMock(const QString &busName)
{
    const auto process = m_mocks.take(busName);
    if (!process)
        return;
    stop(*process);
    auto control = connect(QStringLiteral("mock-control"));
    // Waiting here keeps a later startMock() for the same name from taking the old owner for the
    // new one.
    waitUntil([&] { return !nameAnswers(control, busName); });
}
