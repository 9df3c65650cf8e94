/*
 * Starts the built programs as child processes and judges them from outside, by their output,
 * their exit status and, in one test, their memory map. Each test follows the same path: start,
 * wait for a sign of life or for the end, send a signal where the program would otherwise run on,
 * then check how it ended. The two tests of a start at login share a helper that returns once an
 * awaited text has been printed, so that what follows meets a program already up.
 */
#include "TestEnvironment.h"

#include "Await.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString program(const QString &relative)
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QLatin1Char('/') + relative;
}

// Starts the application as at login and reads its output until it says `awaited`.
void startAtLogin(QProcess &app, QByteArray &output, const char *awaited)
{
    // Both channels are merged so that readAll sees the awaited text whether it goes to standard
    // output or standard error.
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(program("Morivane/morivane"), {QStringLiteral("--login-item")});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(waitUntil([&] {
        // Appended rather than replaced: a text split over two reads is still found, and the
        // caller keeps all that was read so far.
        output += app.readAll();
        return output.contains(awaited);
    })) << output.constData();
}

} // namespace

TEST(Programs, TheApplicationLogsItsVersionAndLeavesCleanlyOnTermination)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        QProcess app;
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(program("Morivane/morivane"), {});
        ASSERT_TRUE(app.waitForStarted());
        QByteArray output;
        ASSERT_TRUE(waitUntil([&] {
            output += app.readAll();
            return output.contains("Morivane 1.");
        })) << output.constData();

        ::kill(pid_t(app.processId()), sig);
        ASSERT_TRUE(app.waitForFinished(10000));
        // The farewell is written while the program shuts down, after the loop's last read, so
        // what remains is collected once it has ended.
        output += app.readAll();
        // A process that dies of the signal itself is reported as CrashExit; NormalExit means it
        // caught the signal and returned by itself.
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
        EXPECT_TRUE(output.contains("au revoir")) << output.constData();
    }
}

TEST(Programs, TheApplicationKnowsItWasOpenedAtLogin)
{
    QProcess app;
    QByteArray output;
    startAtLogin(app, output, "Morivane 1.");
    // An ASSERT inside the helper leaves only the helper, so the test has to stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(output.contains("ouvert à la connexion")) << output.constData();
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 0);
}

// FFmpeg and libheif, with the ninety libraries they bring, are loaded when
// something is first decoded or written, not with the program: a start that
// shows no window and decodes nothing has none of them in memory.
TEST(Programs, TheApplicationStartsWithoutTheCodecLibraries)
{
    QProcess app;
    QByteArray output;
    // said once the services stand
    startAtLogin(app, output, "images de bureau");
    ASSERT_FALSE(HasFatalFailure());
    QFile maps(QStringLiteral("/proc/%1/maps").arg(app.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Guards the absences checked below: an empty map would pass them all.
    EXPECT_TRUE(mapped.contains("libQt6Core")) << "the process's maps were not read";
    for (const char *library : {"libavformat", "libavcodec", "libavutil", "libswscale", "libswresample", "libheif"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 0);
}

TEST(Programs, TheWidgetWantsAFamily)
{
    QProcess widget;
    widget.start(program(QStringLiteral("MorivaneWidget/morivane-widget")), {});
    ASSERT_TRUE(widget.waitForFinished(10000));
    EXPECT_EQ(widget.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(widget.exitCode(), 2);
    EXPECT_TRUE(widget.readAllStandardError().contains("--family"));
}

TEST(Programs, TheSaverRunsUntilItIsToldToLeave)
{
    QProcess saver;
    saver.start(program(QStringLiteral("Morivane/morivane-saver")), {QStringLiteral("-window")});
    ASSERT_TRUE(saver.waitForStarted());
    // False means still running after 1.5 s, which is what is wanted here.
    EXPECT_FALSE(saver.waitForFinished(1500));
    ::kill(pid_t(saver.processId()), SIGTERM);
    ASSERT_TRUE(saver.waitForFinished(10000));
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);

    QProcess wrong;
    wrong.start(program(QStringLiteral("Morivane/morivane-saver")), {QStringLiteral("-window-id"), QStringLiteral("nope")});
    ASSERT_TRUE(wrong.waitForFinished(10000));
    EXPECT_EQ(wrong.exitCode(), 2);
}
