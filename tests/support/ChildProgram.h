#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

extern char **environ;

// A program a test starts, with posix_spawn rather than QProcess: Qt starts
// its children in a way that, under the thread sanitizer, leaves the parent
// believing it forked while other threads ran (it then misses the starting
// thread's locks and stops at the next thread it starts). The child's input
// is /dev/null; its output and errors go to files read once it has ended.
class ChildProgram
{
public:
    struct Result
    {
        bool started = false;
        bool ended = false; // within the time given; a program that did not is killed
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
        bool ok() const { return started && ended && exitCode == 0; }
    };

    // `environment` ("NAME=value") is added to this process's own.
    ChildProgram(const QString &program, const QStringList &arguments, const QStringList &environment = {})
    {
        if (!m_out.open() || !m_err.open())
            return;
        std::vector<QByteArray> bytes{QFile::encodeName(program)};
        for (const QString &argument : arguments)
            bytes.push_back(QFile::encodeName(argument));
        std::vector<char *> argv;
        for (QByteArray &argument : bytes)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<QByteArray> variables;
        for (char **variable = environ; *variable; ++variable) {
            const QByteArray entry(*variable);
            const bool replaced = std::any_of(environment.cbegin(), environment.cend(), [&](const QString &added) {
                return entry.startsWith(added.section(QLatin1Char('='), 0, 0).toLocal8Bit() + '=');
            });
            if (!replaced)
                variables.push_back(entry);
        }
        for (const QString &added : environment)
            variables.push_back(added.toLocal8Bit());
        std::vector<char *> envp;
        for (QByteArray &variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, m_out.handle(), 1);
        posix_spawn_file_actions_adddup2(&actions, m_err.handle(), 2);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data()) == 0)
            m_pid = pid;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProgram()
    {
        if (m_pid && !m_status) {
            ::kill(m_pid, SIGKILL);
            waitFor(-1);
        }
    }
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    bool started() const { return m_pid != 0; }
    pid_t pid() const { return m_pid; }

    // What the program has written to its output so far, while it runs.
    QByteArray outputSoFar() const
    {
        // read through a file of its own: the child's shares its position with m_out
        QFile out(m_out.fileName());
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    }

    // Waits up to `milliseconds` (-1: for ever) for the program to end.
    bool waitFor(int milliseconds)
    {
        if (!m_pid)
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!m_status) {
            int status = 0;
            const pid_t ended = waitpid(m_pid, &status, WNOHANG);
            if (ended == m_pid)
                m_status = status;
            else if (ended < 0 && errno != EINTR)
                return false;
            else if (milliseconds >= 0 && waited.elapsed() >= milliseconds)
                return false;
            else
                QThread::msleep(5);
        }
        return true;
    }

    void terminate()
    {
        if (m_pid && !m_status)
            ::kill(m_pid, SIGTERM);
    }

    // Waits for the end (killing the program after `milliseconds`) and gives what it said.
    Result finish(int milliseconds)
    {
        Result result;
        result.started = started();
        if (!result.started)
            return result;
        result.ended = waitFor(milliseconds);
        if (!result.ended) {
            ::kill(m_pid, SIGKILL);
            waitFor(-1);
        }
        if (m_status && WIFEXITED(*m_status))
            result.exitCode = WEXITSTATUS(*m_status);
        m_out.seek(0);
        m_err.seek(0);
        result.out = m_out.readAll();
        result.err = m_err.readAll();
        return result;
    }

    // Runs the program to its end.
    static Result run(const QString &program, const QStringList &arguments, int milliseconds = 30000)
    {
        return ChildProgram(program, arguments).finish(milliseconds);
    }

private:
    QTemporaryFile m_out, m_err;
    pid_t m_pid = 0;
    std::optional<int> m_status;
};
