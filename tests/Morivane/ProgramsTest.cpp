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

TEST(Programs, TheWidgetAndTheSaverStartAndLeave)
{
    for (const auto &path : {QStringLiteral("MorivaneWidget/morivane-widget"), QStringLiteral("Morivane/morivane-saver")}) {
        SCOPED_TRACE(path.toStdString());
        QProcess p;
        p.start(program(path), {});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
}
