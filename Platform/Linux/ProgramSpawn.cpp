#include "ProgramSpawn.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace Platform {

namespace {

// A pipe from the child: its read end here, non-blocking, its write end
// given to the child as one of its standard outputs.
struct Pipe
{
    int read = -1;
    int write = -1;

    bool open()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read = ends[0];
        write = ends[1];
        ::fcntl(read, F_SETFL, ::fcntl(read, F_GETFL) | O_NONBLOCK);
        return true;
    }
    void closeWrite()
    {
        if (write >= 0)
            ::close(std::exchange(write, -1));
    }
    void closeRead()
    {
        if (read >= 0)
            ::close(std::exchange(read, -1));
    }
};

// One started program: reads its pipes, reaps it, kills it when its time is up.
class Child : public QObject
{
    Q_OBJECT
public:
    Child() = default;
    ~Child() override
    {
        // a run given up before its end: nobody waits for it any more
        m_done = true;
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            reap(0);
        }
        m_out.closeRead();
        m_err.closeRead();
        m_out.closeWrite();
        m_err.closeWrite();
        if (m_pidfd >= 0)
            ::close(m_pidfd);
    }

    bool start(const QString &program, const QStringList &arguments, std::chrono::milliseconds timeout)
    {
        if (!m_out.open() || !m_err.open()) {
            m_result.why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        std::vector<QByteArray> bytes{QFile::encodeName(program)};
        for (const QString &argument : arguments)
            bytes.push_back(QFile::encodeName(argument));
        std::vector<char *> argv;
        for (QByteArray &argument : bytes)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, m_out.write, 1);
        posix_spawn_file_actions_adddup2(&actions, m_err.write, 2);
        // the child starts with no signal blocked and a broken pipe ending it,
        // whatever this process does with them
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int error = posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        m_out.closeWrite();
        m_err.closeWrite();
        if (error != 0) {
            m_result.why = QString::fromLocal8Bit(std::strerror(error));
            return false;
        }
        m_pid = pid;
        m_result.started = true;

        watch(m_out, m_result.out);
        watch(m_err, m_result.err);
        // its end wakes the event loop through a process descriptor; where
        // the kernel has none, it is looked for every few milliseconds
        m_pidfd = int(::syscall(SYS_pidfd_open, m_pid, 0));
        if (m_pidfd >= 0) {
            auto *ended = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
            connect(ended, &QSocketNotifier::activated, this, [this, ended] {
                if (reap(WNOHANG))
                    ended->setEnabled(false);
            });
        } else {
            auto *poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, [this, poll] {
                if (reap(WNOHANG))
                    poll->stop();
            });
            poll->start(10);
        }
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &Child::timeUp);
        m_deadline.start(timeout);
        return true;
    }

    bool done() const { return m_done; }
    ProgramResult result() const { return m_result; }

Q_SIGNALS:
    void finished();

private:
    void watch(Pipe &pipe, QByteArray &into)
    {
        auto *notifier = new QSocketNotifier(pipe.read, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, &pipe, &into] {
            if (!drain(pipe, into))
                notifier->setEnabled(false);
        });
    }

    // Reads what the pipe holds; false once the other end is closed.
    bool drain(Pipe &pipe, QByteArray &into)
    {
        char buffer[16384];
        while (pipe.read >= 0) {
            const ssize_t got = ::read(pipe.read, buffer, sizeof buffer);
            if (got > 0) {
                into.append(buffer, got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return true;
            return false;
        }
        return false;
    }

    // True once the child is reaped (and the run finished).
    bool reap(int options)
    {
        if (m_reaped)
            return true;
        int status = 0;
        pid_t ended;
        do
            ended = ::waitpid(m_pid, &status, options);
        while (ended < 0 && errno == EINTR);
        if (ended == 0)
            return false;
        m_reaped = true;
        if (ended == m_pid && WIFEXITED(status)) {
            m_result.exited = true;
            m_result.exitCode = WEXITSTATUS(status);
        }
        finish();
        return true;
    }

    void timeUp()
    {
        if (m_done)
            return;
        m_result.timedOut = true;
        ::kill(m_pid, SIGKILL);
        // a killed program ends at once; should it not, the run ends all the same
        QTimer::singleShot(2000, this, [this] { finish(); });
    }

    // What the program wrote before it ended is in the pipes: read it
    // without waiting for their other ends, which a program it started may
    // still hold.
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        m_deadline.stop();
        drain(m_out, m_result.out);
        drain(m_err, m_result.err);
        Q_EMIT finished();
    }

    Pipe m_out, m_err;
    pid_t m_pid = 0;
    int m_pidfd = -1;
    bool m_reaped = false;
    bool m_done = false;
    QTimer m_deadline;
    ProgramResult m_result;
};

} // namespace

QCoro::Task<ProgramResult> runProgram(QString program, QStringList arguments, std::chrono::milliseconds timeout)
{
    // deleted from the event loop: it may be the one whose signal resumes us
    std::unique_ptr<Child, void (*)(Child *)> child(new Child, [](Child *c) { c->deleteLater(); });
    if (!child->start(program, arguments, timeout))
        co_return child->result();
    if (!child->done())
        co_await qCoro(child.get(), &Child::finished);
    co_return child->result();
}

} // namespace Platform

#include "ProgramSpawn.moc"
