#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// The names a bus would start on demand, its own aside.
QStringList activatable(QDBusConnection bus)
{
    const auto reply = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const auto answer = bus.call(reply);
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    auto names = answer.arguments().value(0).toStringList();
    names.removeAll(QStringLiteral("org.freedesktop.DBus"));
    return names;
}

// Every service the machine offers to session buses in its usual folders.
QStringList machineServices()
{
    QStringList names;
    for (const auto &folder : {QStringLiteral("/usr/share/dbus-1/services"), QStringLiteral("/usr/local/share/dbus-1/services")}) {
        for (const auto &file : QDir(folder).entryList({QStringLiteral("*.service")}, QDir::Files))
            names << file.chopped(8);
    }
    return names;
}

} // namespace

// A program installed on the machine (a notification daemon, say) would
// take a name the tests mean to own: neither the session's bus nor a test's
// own bus starts anything, whatever the machine has installed.
TEST(TestSession, NoBusOfTheSuiteStartsAProgramOfTheMachine)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run inside tools/test-session.sh";
    PrivateBus own;
    ASSERT_TRUE(own.isRunning());
    const std::pair<const char *, QDBusConnection> buses[] = {
        {"the session's bus", QDBusConnection::sessionBus()},
        {"a test's own bus", own.connect(QStringLiteral("sealed"))},
    };
    const QStringList wanted = machineServices() << QStringLiteral("org.freedesktop.Notifications");
    for (const auto &[what, bus] : buses) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(bus.isConnected());
        EXPECT_EQ(activatable(bus), QStringList()) << "the machine offers " << machineServices().join(u' ').toStdString();
        for (const auto &name : wanted) {
            const auto started = bus.interface()->startService(name);
            EXPECT_FALSE(started.isValid()) << name.toStdString() << " was started";
            EXPECT_FALSE(bus.interface()->isServiceRegistered(name).value()) << name.toStdString();
        }
    }
}
