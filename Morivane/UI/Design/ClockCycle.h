#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "UI/Design/InterfaceClock.h"
namespace Platform {
class ClockTimer;
}

// A repeating motion on the interface clock: while it runs, `progress` goes
// from 0 to 1 once per `period` and starts again, linearly; stopped, it
// rests at 0.
class ClockCycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    using QObject::QObject;

    // How often `progress` moves on while the cycle runs.
    static constexpr int frameMs = 16;

    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);
    int period() const { return m_period; }
    void setPeriod(int ms);
    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    double progress() const { return m_progress; }

Q_SIGNALS:
    void clockChanged();
    void periodChanged();
    void runningChanged();
    void progressChanged();

private:
    void restart();
    void tick();
    void setProgress(double progress);

    QPointer<InterfaceClock> m_clock;
    int m_period = 1000;
    bool m_running = false;
    double m_progress = 0;
    QDateTime m_anchor;
    QPointer<Platform::ClockTimer> m_timer;
};
