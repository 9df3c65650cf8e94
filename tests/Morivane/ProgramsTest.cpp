#include "TestEnvironment.h"

#include "Await.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString program(const QString &relative)
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QLatin1Char('/') + relative;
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
        output += app.readAll();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
        EXPECT_TRUE(output.contains("au revoir")) << output.constData();
    }
}

TEST(Programs, TheApplicationKnowsItWasOpenedAtLogin)
{
    QProcess app;
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(program("Morivane/morivane"), {QStringLiteral("--login-item")});
    ASSERT_TRUE(app.waitForStarted());
    QByteArray output;
    ASSERT_TRUE(waitUntil([&] {
        output += app.readAll();
        return output.contains("Morivane 1.");
    })) << output.constData();
    EXPECT_TRUE(output.contains("ouvert à la connexion")) << output.constData();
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
