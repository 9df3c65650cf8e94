#pragma once

#include "Services/Audio/AudioMixer.h"
#include "UI/Design/InterfaceClock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Platform {
class ClockTimer;
}

// What the sleep-timer button of the ambiance console shows: a live
// countdown while the timer ticks (with "Focus" before it for a focus
// cycle), otherwise the minutes left or the invitation to set one. The
// countdown is read from the timer's end every second of the interface
// clock and tells only `countdownChanged`.
class SleepTimerLabel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY mixerChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    // a timer is chosen: the button takes the accent's soft colours
    Q_PROPERTY(bool isSet READ isSet NOTIFY stateChanged)
    Q_PROPERTY(bool focus READ focus NOTIFY stateChanged)
    // the countdown shows instead of `label`
    Q_PROPERTY(bool counting READ counting NOTIFY stateChanged)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged)
    Q_PROPERTY(QString countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(QString tooltip READ tooltip CONSTANT)

public:
    explicit SleepTimerLabel(QObject *parent = nullptr);
    ~SleepTimerLabel() override;

    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);

    bool isSet() const { return m_state.set; }
    bool focus() const { return m_state.focus; }
    bool counting() const { return m_state.counting; }
    QString label() const { return m_state.label; }
    QString countdown() const { return m_countdown; }
    static QString tooltip();

    // "m:ss", or "h:mm:ss" with hours, of the whole seconds left (a started
    // second counting whole).
    static QString countdownText(qint64 milliseconds);
    // The text when no countdown ticks: "Focus & Minuteur" without a timer,
    // else "Focus · N min" or "Arrêt · N min".
    static QString timerLabel(std::optional<int> minutes, bool focus);

Q_SIGNALS:
    void mixerChanged();
    void clockChanged();
    void stateChanged();
    void countdownChanged();

private:
    struct State
    {
        bool set = false;
        bool focus = false;
        bool counting = false;
        QString label;
        friend bool operator==(const State &, const State &) = default;
    };
    void refresh();

    QPointer<AudioMixer> m_mixer;
    QPointer<InterfaceClock> m_clock;
    QList<QMetaObject::Connection> m_links;
    QPointer<Platform::ClockTimer> m_timer;
    State m_state;
    QString m_countdown;
};
