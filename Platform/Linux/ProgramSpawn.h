#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>

namespace Platform {

// How a program run by runProgram() went.
struct ProgramResult
{
    bool started = false;  // false: it could not be started at all (`why` says why)
    bool timedOut = false; // it had not ended in time and was killed
    bool exited = false;   // it ended by itself, not by a signal
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString why; // why it could not be started

    bool ok() const { return started && !timedOut && exited && exitCode == 0; }
};

// Runs `program` (a path to an executable) with `arguments`, each given to
// it as one argument as they are, never through a shell. Nothing waits: its
// output and errors are read as they come and its end is seen from the
// event loop. Its input is /dev/null and it gets this process's
// environment. One that has not ended within `timeout` is killed. (Unlike
// QProcess, the child is started with posix_spawn, which the thread
// sanitizer follows.)
QCoro::Task<ProgramResult> runProgram(QString program, QStringList arguments, std::chrono::milliseconds timeout);

} // namespace Platform
