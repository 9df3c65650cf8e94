/*
 * Fits the mixer to the `WidgetAudio` interface, so that the bridge needs no knowledge of the
 * mixer's type.
 */
#pragma once

#include "Services/Companion/WidgetAudio.h"

class AudioMixer;

// The audio engine answering the widget bridge.
class AudioMixerWidgetAudio : public WidgetAudio
{
public:
    explicit AudioMixerWidgetAudio(AudioMixer &mixer)
        : m_mixer(mixer)
    {
    }

    QCoro::Task<> skipMusic() override;
    QCoro::Task<> previousMusic() override;
    void toggleSound(const QString &soundID, double volume, bool addToAmbiance) override;
    std::optional<double> timerRemaining() const override;
    std::optional<QDateTime> timerEnds() const override;

private:
    // Held by reference and not owned: the mixer must outlive this object.
    AudioMixer &m_mixer;
};
