#pragma once

#include "UI/Design/InterfaceClock.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>

namespace Platform {
class ClockTimer;
}

// The motion of the three-bar level indicator. It analyses no sound: while
// `playing`, every 0.26 s of the interface clock each bar takes a new random
// share of its height; otherwise the bars rest low. Each pose is drawn as
// it comes, not eased: a 16-pixel indicator reads as bouncing at that rate,
// and every picture costs the whole window. Every indicator on one clock
// poses on the same beat, so that the window draws them in the same picture.
class WaveformMotion : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    // audio plays and the desktop allows motion
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    Q_PROPERTY(double phase1 READ phase1 NOTIFY phasesChanged)
    Q_PROPERTY(double phase2 READ phase2 NOTIFY phasesChanged)
    Q_PROPERTY(double phase3 READ phase3 NOTIFY phasesChanged)

public:
    static constexpr std::chrono::milliseconds step{260};
    // each bar's range while playing, and its rest
    static constexpr std::array<std::pair<double, double>, 3> ranges{{{0.35, 0.95}, {0.4, 1.0}, {0.3, 0.9}}};
    static constexpr std::array<double, 3> rest{0.2, 0.3, 0.2};

    explicit WaveformMotion(QObject *parent = nullptr);
    ~WaveformMotion() override;

    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);
    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    double phase1() const { return m_phases[0]; }
    double phase2() const { return m_phases[1]; }
    double phase3() const { return m_phases[2]; }

    // Bar `bar` (0 to 2) of an indicator `height` high at `phase`: at least
    // 3, at most 75 %, 100 % and 85 % of the height, in whole pixels.
    Q_INVOKABLE static int barHeight(int bar, double height, double phase);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void clockChanged();
    void playingChanged();
    void phasesChanged();

private:
    void restart();
    void follow(bool wanted);
    void pose();
    void setPhases(std::array<double, 3> phases);

    QPointer<InterfaceClock> m_clock;
    QMetaObject::Connection m_beat;
    bool m_playing = false;
    bool m_complete = false;
    // a new indicator's pose until its motion starts
    std::array<double, 3> m_phases{0.35, 0.85, 0.5};
};
