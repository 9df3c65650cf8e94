#pragma once

#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// What the widget bridge asks of the audio engine besides what it observes
// of `AudioMixer`: the music navigation, the sound switch and the running
// sleep timer, under the engine's own names; `AudioMixerWidgetAudio` passes
// them to the engine.
class WidgetAudio
{
public:
    virtual ~WidgetAudio() = default;

    // Moves to the next track of the pool; returns once it has started.
    virtual QCoro::Task<> skipMusic() = 0;
    // Back to the start of the track, or to the track before.
    virtual QCoro::Task<> previousMusic() = 0;
    // Takes the sound out of what plays, or adds it at `volume`.
    virtual void toggleSound(const QString &soundID, double volume, bool addToAmbiance) = 0;
    // The seconds left on the sleep timer; none when no timer is set.
    virtual std::optional<double> timerRemaining() const = 0;
    // When the running sleep timer ends.
    virtual std::optional<QDateTime> timerEnds() const = 0;
};
