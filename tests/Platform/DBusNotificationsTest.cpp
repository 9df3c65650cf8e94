/*
 * Checks the text sent to a notification server and the choice of the desktop's notification
 * settings program. The first test delivers the same message to recording servers with different
 * capabilities and compares what arrives. The second fills a folder with small scripts, makes it
 * the whole PATH, and checks which command each desktop name leads to before starting one for
 * real. Environment changes are undone at the end of the scope, so later tests do not see them.
 */
#include "Platform/Linux/DBusNotifications.h"

#include "Await.h"
#include "PrivateBus.h"
#include "RecordingNotificationServer.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using Platform::DBusNotifications;
using Platform::NotificationRequest;

namespace {

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment
{
public:
    void set(const char *name, const QString &value)
    {
        // Without this check, a second call for the same name would save the test's own value in
        // place of the original one.
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            // No value means the variable was not set before, so it is removed again; setting it
            // to an empty string would not be the same state.
            if (it.value())
                qputenv(it.key(), *it.value());
            else
                qunsetenv(it.key());
        }
    }

private:
    QHash<const char *, std::optional<QByteArray>> m_saved;
};

// A program that writes the arguments it was started with into `record`.
QString makeProgram(const QString &folder, const QString &name, const QString &record)
{
    QDir().mkpath(folder);
    const auto path = folder + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Writes one argument per line to a side file and then renames it, so `record` appears only
    // when it is complete and a test can wait for its existence. mv is called by its full path
    // because the test's PATH holds nothing but the scripts.
    file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part'\n/bin/mv '%1.part' '%1'\n").arg(record).toUtf8());
    // Closed before anyone runs it: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(DBusNotifications, TheBodyIsEscapedOnlyForServersThatReadMarkup)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    DBusNotifications center(bus.connect(QStringLiteral("client")));
    const auto body = QStringLiteral("Rivière & <brume> \"claire\"");
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("body")}, body},
        {{QStringLiteral("body"), QStringLiteral("body-markup")}, QStringLiteral("Rivière &amp; &lt;brume&gt; &quot;claire&quot;")},
    };
    // One `center` serves both passes, but the server is a new one each time. Capabilities
    // remembered from the first pass would leave the second body unescaped and fail the test.
    for (const auto &[capabilities, expected] : cases) {
        SCOPED_TRACE(capabilities.join(QLatin1Char(' ')).toStdString());
        RecordingNotificationServer server(bus.connect(QStringLiteral("server")), capabilities);
        ASSERT_TRUE(server.start());
        EXPECT_TRUE(await(center.deliver({QStringLiteral("rotation-1"), QStringLiteral("Titre & <b>"), body})));
        ASSERT_EQ(server.notifications().size(), 1);
        EXPECT_EQ(server.notifications().constFirst().body, expected);
        EXPECT_EQ(server.notifications().constFirst().summary, QStringLiteral("Titre & <b>")); // the title is plain text
    }
}

TEST(DBusNotifications, SettingsProgramFollowsTheDesktopAndWhatIsInstalled)
{
    const auto bin = TestEnvironment::path(QStringLiteral("bin"));
    const auto record = TestEnvironment::path(QStringLiteral("args"));
    for (const auto *name : {"gnome-control-center", "systemsettings5", "xfce4-notifyd-config", "cinnamon-settings"})
        makeProgram(bin, QString::fromLatin1(name), record);
    ScopedEnvironment environment;
    // With this folder as the whole PATH, programs installed on the test machine cannot change the
    // result.
    environment.set("PATH", bin);

    using Command = DBusNotifications::Command;
    const auto at = [&](const char *name) { return bin + QLatin1Char('/') + QLatin1String(name); };
    // The desktop value is a list separated by colons, so both ubuntu:GNOME and Budgie:GNOME lead
    // to the GNOME program. Names have to match whole: the entry with the semicolon is one unknown
    // name and gives no command.
    const std::pair<const char *, std::optional<Command>> cases[] = {
        {"GNOME", Command{at("gnome-control-center"), {QStringLiteral("notifications")}}},
        {"ubuntu:GNOME", Command{at("gnome-control-center"), {QStringLiteral("notifications")}}},
        {"KDE", Command{at("systemsettings5"), {QStringLiteral("kcm_notifications")}}},
        {"XFCE", Command{at("xfce4-notifyd-config"), {}}},
        {"X-Cinnamon", Command{at("cinnamon-settings"), {QStringLiteral("notifications")}}},
        {"MATE", std::nullopt}, // its program is not installed
        {"Budgie:GNOME", Command{at("gnome-control-center"), {QStringLiteral("notifications")}}},
        {"Hyprland", std::nullopt},
        {"", std::nullopt},
        {"GNOME; touch /tmp/x", std::nullopt},
    };
    for (const auto &[desktop, command] : cases) {
        SCOPED_TRACE(desktop);
        EXPECT_EQ(DBusNotifications::settingsCommand(QString::fromUtf8(desktop)), command);
    }

    // started for real, its arguments passed as they are
    DBusNotifications center(QDBusConnection(QStringLiteral("no bus")));
    environment.set("XDG_CURRENT_DESKTOP", QStringLiteral("GNOME"));
    ASSERT_TRUE(center.openSettings());
    // The program runs as a process of its own, so its record can appear after openSettings has
    // returned.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }));
    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("notifications\n"));

    environment.set("XDG_CURRENT_DESKTOP", QStringLiteral("Hyprland"));
    // Without a command for the desktop nothing can be started, and the caller is told so by the
    // result.
    EXPECT_FALSE(center.openSettings());
}
