/*
 * Checks that the start-at-login switch shows what the platform reports, first against a scripted
 * login item and then against real autostart entries under the test home. The service works on a
 * login item handed to it: refresh() takes over the item's status, while set() asks for a change
 * and then takes over the resulting status and error. The XDG tests also look at the file itself,
 * through an external validator, the text of its keys and a real launch.
 */
#include "Services/System/StartupService.h"

#include "Platform/Linux/XdgAutostartLoginItem.h"
#include "Platform/Testing/TestLoginItem.h"

#include "Await.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

using Platform::LoginItem;
using Platform::XdgAutostartLoginItem;
using Platform::Testing::TestLoginItem;

namespace {



// The value of `key` in the entry's main group.
QByteArray value(const QByteArray &entry, const QByteArray &key)
{
    // The first line starting with the key and an equals sign wins. The sign is part of the match,
    // so a longer key with the same beginning is passed over.
    for (const auto &line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    // A missing key looks the same as an empty value; the check that Hidden is gone relies on
    // this.
    return {};
}

// Runs desktop-file-validate; its complaints, empty when the entry is valid.
QString validate(const QString &path)
{
    const auto program = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing tool is reported as a complaint, so a caller comparing with the empty string fails
    // instead of passing without a validation.
    if (program.isEmpty())
        return QStringLiteral("desktop-file-validate is not installed");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {path});
    if (!p.waitForFinished(10000))
        return QStringLiteral("desktop-file-validate did not finish");
    const auto output = QString::fromUtf8(p.readAll());
    // Output counts as a complaint even with exit code 0, so mere warnings and hints fail a test
    // too. The exit code is appended because a failing run may print nothing.
    return p.exitCode() == 0 && output.trimmed().isEmpty() ? QString() : output + QStringLiteral(" (exit %1)").arg(p.exitCode());
}

// The login flag is the entry's one argument; it is what lets the started program tell a login
// launch from an ordinary one.
XdgAutostartLoginItem::Entry entryFor(const QString &program)
{
    return {QStringLiteral("com.corvalisstudio.Morivane"), QStringLiteral("Morivane"), program, {StartupService::kLoginFlag}};
}

} // namespace

TEST(StartupService, FollowsThePlatformRatherThanTheRequest)
{
    TestLoginItem item;
    StartupService service(item);
    EXPECT_FALSE(service.isEnabled());
    EXPECT_TRUE(service.lastError().isEmpty());

    item.setStatus(LoginItem::Status::Enabled);
    // A status changed from outside is taken over by refresh(); the service is not told of it by
    // the test item.
    service.refresh();
    EXPECT_TRUE(service.isEnabled());
    item.setStatus(LoginItem::Status::RequiresApproval);
    service.refresh();
    EXPECT_FALSE(service.isEnabled());

    // switched on, but the system waits for the user's approval
    item.setStatusAfterEnable(LoginItem::Status::RequiresApproval);
    // Waiting for approval is neither on nor a failure: the switch stays off, and no error is
    // shown.
    service.set(true);
    EXPECT_FALSE(service.isEnabled());
    EXPECT_TRUE(service.lastError().isEmpty());

    QSignalSpy errors(&service, &StartupService::lastErrorChanged);
    // The refusal applies to the next request alone, so the same call succeeds two steps later and
    // must clear the message.
    item.failNext(QStringLiteral("refusé"));
    service.set(true);
    EXPECT_EQ(service.lastError(), QStringLiteral("refusé"));
    item.setStatusAfterEnable(LoginItem::Status::Enabled);
    service.set(true);
    EXPECT_TRUE(service.isEnabled());
    EXPECT_TRUE(service.lastError().isEmpty());
    // One change when the refusal arrives and one when the following success clears it; switching
    // off afterwards leaves the empty error unchanged.
    EXPECT_EQ(errors.size(), 2);
    service.set(false);
    EXPECT_FALSE(service.isEnabled());
    // The refused request is listed as well, which makes three true entries before the false.
    EXPECT_EQ(item.requests(), (QList<bool>{true, true, true, false}));
}

TEST(StartupService, ALoginLaunchIsTheFlagOnTheCommandLine)
{
    const auto program = QStringLiteral("/usr/bin/morivane");
    EXPECT_TRUE(StartupService::isLoginLaunch({program, StartupService::kLoginFlag}));
    // The flag may stand after other options and their values, but the list's first item is
    // skipped as the program name, and a bare double dash ends the search.
    EXPECT_TRUE(StartupService::isLoginLaunch({program, QStringLiteral("--content-base"), QStringLiteral("http://x"), StartupService::kLoginFlag}));
    EXPECT_FALSE(StartupService::isLoginLaunch({program}));
    EXPECT_FALSE(StartupService::isLoginLaunch({program, QStringLiteral("morivane://page/home")}));
    EXPECT_FALSE(StartupService::isLoginLaunch({StartupService::kLoginFlag})); // the program's own name
    EXPECT_FALSE(StartupService::isLoginLaunch({program, QStringLiteral("--"), StartupService::kLoginFlag}));
    // the test program was not started at login, and stays so for the run
    EXPECT_FALSE(StartupService::launchedAtLogin());
    EXPECT_FALSE(StartupService::launchedAtLogin());
}

TEST(StartupService, TheAutostartEntryIsAValidDesktopEntryThatStartsTheProgramAtLogin)
{
    const auto folder = TestEnvironment::path(QStringLiteral("home/.config/autostart"));
    XdgAutostartLoginItem item(entryFor(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(item.filePath(), folder + QStringLiteral("/com.corvalisstudio.Morivane.desktop"));
    StartupService service(item);
    service.refresh();
    EXPECT_FALSE(service.isEnabled());

    service.set(true);
    EXPECT_TRUE(service.isEnabled());
    EXPECT_TRUE(service.lastError().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(item.filePath()));
    EXPECT_EQ(validate(item.filePath()), QString());
    const auto entry = readFile(item.filePath());
    // The path is quoted and the flag is not. The flag is spelled out here rather than taken from
    // the constant, so a change to the text stored on disk shows up.
    EXPECT_EQ(value(entry, "Exec").toStdString(), ('"' + QCoreApplication::applicationFilePath().toUtf8() + "\" --login-item").toStdString());
    // Hidden files are listed too, so a temporary file left over from writing the entry would be
    // found.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("com.corvalisstudio.Morivane.desktop")});

    service.set(false);
    EXPECT_FALSE(service.isEnabled());
    EXPECT_TRUE(service.lastError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(item.filePath()));
    service.set(false); // nothing left to remove
    EXPECT_TRUE(service.lastError().isEmpty());
}

TEST(StartupService, TheEntryRunsTheProgramWhateverItsPathHolds)
{
    // a program path with a blank, quotes, a dollar, a backtick and a backslash
    const auto folder = TestEnvironment::path(QStringLiteral("odd dir $HOME \"q\" `x` back\\slash"));
    QDir().mkpath(folder);
    const auto program = folder + QStringLiteral("/prog");
    const auto record = TestEnvironment::path(QStringLiteral("arguments.txt"));
    // The script writes its own path and then each argument on a line of its own. Only %1 is
    // replaced by arg(); the %s is left for the shell's printf.
    writeFile(program, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '%1'\n").arg(record).toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    XdgAutostartLoginItem item(entryFor(program));
    ASSERT_EQ(item.enable(), std::nullopt);
    EXPECT_EQ(validate(item.filePath()), QString());

    // Launched the way a desktop does it: GLib reads the Exec line. (GLib
    // looks for the program before it reads "%%" as "%", so the path here has none.)
    const auto gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // The skip comes after enable() and the validation, so those are still checked on a machine
    // without gio.
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    QProcess launch;
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start(gio, {QStringLiteral("launch"), item.filePath()});
    ASSERT_TRUE(launch.waitForFinished(10000));
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAll().constData();
    // gio may return before the script has written its file. Waiting for two line ends, one for
    // the path and one for the flag, also avoids reading a half-written record.
    ASSERT_TRUE(waitUntil([&] { return readFile(record).count('\n') == 2; }));
    EXPECT_EQ(readFile(record), (program + QStringLiteral("\n--login-item\n")).toUtf8());
}

TEST(StartupService, ExecArgumentsAreQuotedOnlyWhenTheyNeedIt)
{
    EXPECT_EQ(XdgAutostartLoginItem::execArgument(QStringLiteral("--login-item")), QStringLiteral("--login-item"));
    EXPECT_EQ(XdgAutostartLoginItem::execArgument(QStringLiteral("a b")), QStringLiteral("\"a b\""));
    EXPECT_EQ(XdgAutostartLoginItem::execArgument(QStringLiteral("100%")), QStringLiteral("\"100%%\""));
    // Without the quotes an empty argument would vanish from the line.
    EXPECT_EQ(XdgAutostartLoginItem::execArgument(QString()), QStringLiteral("\"\""));
    // The backslash is escaped twice, once for the quoted argument and once for the desktop file's
    // string value: one becomes two, then four. The C++ literal doubles them again.
    EXPECT_EQ(XdgAutostartLoginItem::quoted(QStringLiteral("/opt/x\\y")), QStringLiteral("\"/opt/x\\\\\\\\y\""));
}

TEST(StartupService, AFolderThatCannotBeWrittenLeavesTheItemOffWithAReason)
{
    // a file where the folder should be: no one, not even root, can write in it
    const auto blocked = TestEnvironment::path(QStringLiteral("home/.config/autostart"));
    writeFile(blocked, "not a folder");
    XdgAutostartLoginItem item(entryFor(QCoreApplication::applicationFilePath()));
    StartupService service(item);
    service.set(true);
    EXPECT_FALSE(service.isEnabled());
    EXPECT_FALSE(service.lastError().isEmpty());
    // The failed attempt must not delete or overwrite what stands in the folder's place.
    EXPECT_EQ(readFile(blocked), "not a folder");

    // A program given by bare name instead of an absolute path is refused before anything is
    // written, although this folder is not blocked.
    XdgAutostartLoginItem relative({QStringLiteral("com.corvalisstudio.Morivane"), QStringLiteral("Morivane"),
                                    QStringLiteral("morivane"), {}},
                                   TestEnvironment::path(QStringLiteral("elsewhere")));
    EXPECT_TRUE(relative.enable().has_value());
    EXPECT_FALSE(QFileInfo::exists(relative.filePath()));
}

TEST(StartupService, AnEntrySwitchedOffByAnotherToolCountsAsOffAndIsLeftAlone)
{
    XdgAutostartLoginItem item(entryFor(QCoreApplication::applicationFilePath()));
    const QByteArray cases[] = {
        "[Desktop Entry]\nType=Application\nName=Morivane\nExec=morivane\nHidden=true\n",
        "[Desktop Entry]\nType=Application\nName=Morivane\nExec=morivane\nX-GNOME-Autostart-enabled=false\n",
    };
    for (const auto &text : cases) {
        SCOPED_TRACE(text.constData());
        // Written anew for each case, because switching on at the end of the previous one replaced
        // the text.
        writeFile(item.filePath(), text);
        StartupService service(item);
        service.refresh();
        EXPECT_FALSE(service.isEnabled());
        service.set(false);
        EXPECT_TRUE(service.lastError().isEmpty());
        // it may be hiding an entry of the same name that the system provides
        EXPECT_EQ(readFile(item.filePath()), text);

        // Switching on rewrites the entry, which drops the key that had disabled it.
        service.set(true);
        EXPECT_TRUE(service.isEnabled());
        EXPECT_EQ(value(readFile(item.filePath()), "Hidden"), QByteArray());
    }

    // keys of another group say nothing about the entry
    writeFile(item.filePath(), "[Desktop Entry]\nType=Application\nName=Morivane\nExec=morivane\n\n[Desktop Action x]\nHidden=true\n");
    EXPECT_EQ(item.status(), LoginItem::Status::Enabled);
}
