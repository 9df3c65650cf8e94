#pragma once

#include "Services/Audio/AudioMixer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the transport row (previous, play or pause, next) shows and does
// for the one mixer: the playing and starting flags, which buttons can act
// and the play button's tooltip. It tells `stateChanged` only when one of
// these changed, not at every change of the mixer.
class TransportModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY mixerChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    // the first track is being opened: the ring turns around the button
    Q_PROPERTY(bool starting READ starting NOTIFY stateChanged)
    Q_PROPERTY(bool canPlay READ canPlay NOTIFY stateChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stateChanged)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY stateChanged)
    // empty while something can play; otherwise what to switch on
    Q_PROPERTY(QString playTooltip READ playTooltip NOTIFY stateChanged)

public:
    explicit TransportModel(QObject *parent = nullptr);

    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);

    bool playing() const { return m_state.playing; }
    bool starting() const { return m_state.starting; }
    bool canPlay() const { return m_state.canPlay; }
    bool canGoBack() const { return m_state.canGoBack; }
    bool canSkip() const { return m_state.canSkip; }
    QString playTooltip() const { return m_state.playTooltip; }

    // Each does nothing while its button is disabled. Pausing gives the
    // user as the reason; previous and next return before the track changes.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();

Q_SIGNALS:
    void mixerChanged();
    void stateChanged();

private:
    struct State
    {
        bool playing = false;
        bool starting = false;
        bool canPlay = false;
        bool canGoBack = false;
        bool canSkip = false;
        QString playTooltip;
        friend bool operator==(const State &, const State &) = default;
    };
    void refresh();

    QPointer<AudioMixer> m_mixer;
    QList<QMetaObject::Connection> m_links;
    State m_state;
};
