/*
 * Runs short shell scripts and missing or non-executable files through runProgram and checks the
 * result it hands back. Most tests go through shell(), which waits for the result with await; the
 * tests on failed starts and on parallel runs call runProgram themselves. The timeouts are
 * generous except in the test that means to exceed one, so a hang shows up as a failed
 * expectation.
 */
#include "Linux/ProgramSpawn.h"

#include "Await.h"
#include "MainThreadWatch.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

// The literal "sh" fills $0 of the script, so `more` starts at $1 and "$@" gives exactly those
// arguments.
ProgramResult shell(const QString &script, std::chrono::milliseconds timeout = 15s, const QStringList &more = {})
{
    return await(runProgram(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + more,
                            timeout));
}

} // namespace

TEST(ProgramSpawn, GivesTheProgramsOutputErrorsAndExitStatus)
{
    struct Case
    {
        const char *what;
        QString script;
        bool ok;
        bool exited;
        int exitCode;
        QByteArray out;
        QByteArray err;
    };
    // $$ is the shell's own process id, so the third script ends by a signal and has no exit code:
    // exited is false and exitCode is -1. In the last case cat ends only if its input is already
    // at its end; otherwise "done" would never be printed.
    const QList<Case> cases{
        {"success", QStringLiteral("echo hello; echo oops >&2"), true, true, 0, "hello\n", "oops\n"},
        {"failure", QStringLiteral("echo half; echo 'no such key' >&2; exit 3"), false, true, 3, "half\n", "no such key\n"},
        {"killed by a signal", QStringLiteral("kill -TERM $$"), false, false, -1, "", ""},
        {"reads nothing", QStringLiteral("cat; echo done"), true, true, 0, "done\n", ""},
    };
    for (const auto &c : cases) {
        const auto run = shell(c.script);
        EXPECT_TRUE(run.started) << c.what;
        EXPECT_FALSE(run.timedOut) << c.what;
        EXPECT_EQ(run.ok(), c.ok) << c.what;
        EXPECT_EQ(run.exited, c.exited) << c.what;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
    }
}

TEST(ProgramSpawn, EachArgumentReachesTheProgramAsItIsWithoutAShell)
{
    const QStringList arguments{QStringLiteral("two words"), QStringLiteral("'quoted' \"twice\""), QStringLiteral("$HOME; rm -rf /"),
                                QStringLiteral("--option"), QString(), QStringLiteral("été ✓")};
    // the script prints each argument it got on a line of its own
    const auto run = shell(QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done"), 15s, arguments);
    ASSERT_TRUE(run.ok()) << run.err.toStdString();
    // join puts a newline between the arguments only, while printf also ends the last one with a
    // newline, hence the one added here.
    EXPECT_EQ(QString::fromUtf8(run.out), arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST(ProgramSpawn, AnOutputLargerThanThePipeIsReadWhileTheProgramWrites)
{
    // 1 MiB: the program would stay blocked on a full pipe if nobody read it
    const auto run = shell(QStringLiteral("head -c 1048576 /dev/zero; head -c 300000 /dev/zero >&2"));
    // The error output begins only after the whole standard output is written, so both pipes have
    // to be emptied while the script is still running.
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run.out.size(), 1048576);
    EXPECT_EQ(run.err.size(), 300000);
}

TEST(ProgramSpawn, AProgramThatCannotStartSaysWhy)
{
    const auto missing = TestEnvironment::path(QStringLiteral("no-such-program"));
    auto run = await(runProgram(missing, {}, 5s));
    EXPECT_FALSE(run.started);
    EXPECT_FALSE(run.ok());
    EXPECT_FALSE(run.why.isEmpty());

    // a file that is not executable
    QFile plain(TestEnvironment::path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("echo never\n");
    plain.close();
    // This file exists, but QFile creates it without execute permission, so the start fails for
    // another reason than the missing path above.
    run = await(runProgram(plain.fileName(), {}, 5s));
    EXPECT_FALSE(run.started);
    EXPECT_FALSE(run.why.isEmpty());
}

TEST(ProgramSpawn, AProgramOverItsTimeIsKilledWithoutHoldingUpTheMainThread)
{
    // it starts another program that keeps the output pipe open after it is killed
    const auto pidFile = TestEnvironment::path(QStringLiteral("sleeper.pid"));
    MainThreadWatch watch;
    QElapsedTimer took;
    took.start();
    // `wait` keeps the shell alive past its 500 ms, and $! is the process id of the background
    // sleep, which inherits the output pipe. A run that waited for that pipe to close would take
    // 30 seconds and break the 5000 ms limit below.
    const auto run = shell(QStringLiteral("echo before; sleep 30 & echo $! > '%1'; wait").arg(pidFile), 500ms);
    EXPECT_LT(took.elapsed(), 5000);
    // (a coarse timer may end a little early)
    EXPECT_GE(took.elapsed(), 450);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.timedOut);
    EXPECT_FALSE(run.ok());
    // what it wrote before is kept
    EXPECT_EQ(run.out, "before\n");
    EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);

    QFile sleeper(pidFile);
    if (sleeper.open(QIODevice::ReadOnly)) {
        const auto pid = sleeper.readAll().trimmed().toInt();
        // Unreadable text gives 0, and kill with 0 would signal the test's own process group.
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
}

TEST(ProgramSpawn, ProgramsRunSideBySide)
{
    // three programs of a second each end in about a second, not three
    QElapsedTimer took;
    took.start();
    // All three calls come before the first await; awaiting each one before making the next would
    // add the sleeps up to at least 3 seconds, over the 2800 ms limit.
    auto first = runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; echo 1")}, 15s);
    auto second = runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; echo 2")}, 15s);
    auto third = runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; echo 3")}, 15s);
    EXPECT_EQ(await(std::move(first)).out, "1\n");
    EXPECT_EQ(await(std::move(second)).out, "2\n");
    EXPECT_EQ(await(std::move(third)).out, "3\n");
    EXPECT_LT(took.elapsed(), 2800);
}
