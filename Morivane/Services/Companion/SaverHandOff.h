#pragma once

#include "Shared/SaverSnapshot.h"
#include "Foundation/SerialQueue.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {
class Clock;
}

// The application's side of the screen saver: it installs the saver program
// for the user and, after every change of the scene, copies the still (and the
// loop, when loops play) into the saver's folder and writes the state that
// names them. Every file is written beside its final name and moved into
// place, and a state file only ever names copies that exist: older copies go
// only after the new state is written. The file work runs on the file pool,
// one job at a time, in the order the jobs were asked for.
class SaverHandOff : public QObject
{
    Q_OBJECT
public:
    // What one hand-off gives the screen saver.
    struct Scene
    {
        std::optional<QString> pieceID;
        std::optional<QString> title;
        std::optional<QString> stillPath; // the file shown on the first display
        std::optional<QString> loopPath;  // none when loops do not play
        bool pauseOnBattery = true;
    };

    struct Folders
    {
        QString shared;   // the saver's folder, `SaverSnapshot::sharedDirectory()`
        QString programs; // the folder the application's own programs are installed in
        QString home;     // the user's home, where "~/.xscreensaver" lives
        QString dataHome; // $XDG_DATA_HOME: the user's copy of the program and its desktop entry

        // The folders of this process and user.
        static Folders standard();
    };

    enum class NoticeKind { Info, Error };
    Q_ENUM(NoticeKind)

    static inline const QString programName = QStringLiteral("morivane-saver");

    SaverHandOff(Platform::Clock &clock, Folders folders, QObject *parent = nullptr);

    // The user's copy of the saver program, which the saver hosts run.
    QString installedProgram() const;
    bool isSaverInstalled() const;
    // Copies the saver program into place (replacing the user's copy) and
    // registers it with the saver hosts. Unless `silent`, says how it went.
    QCoro::Task<bool> installCompanionSaver(bool silent);
    // At start-up: replaces the user's copy when it is older than the
    // application's. Says nothing.
    QCoro::Task<> updateCompanionSaverIfNeeded();
    // Hands `scene` over; the result is the state written (none when this
    // object went away first).
    QCoro::Task<std::optional<SaverSnapshot>> syncSaverSnapshot(Scene scene);

    // The revision of the last hand-off of this run; 0 before the first.
    qint64 saverRevision() const { return m_revision; }

Q_SIGNALS:
    void notice(SaverHandOff::NoticeKind kind, const QString &text);
    // The program was installed: the scene is to be handed over again.
    void installed();

private:
    // The application's own copy of the program; none when the install has none.
    std::optional<QString> bundledProgram() const;

    Platform::Clock &m_clock;
    Folders m_folders;
    SerialQueue m_jobs;
    qint64 m_revision = 0;
};
