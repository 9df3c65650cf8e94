/*
 * Hands each widget request straight to the mixer and keeps no state of its own. The two track
 * changes return the mixer's own task, so awaiting them awaits the mixer's work.
 */
#include "Services/Audio/AudioMixerWidgetAudio.h"

#include "Services/Audio/AudioMixer.h"

QCoro::Task<> AudioMixerWidgetAudio::skipMusic()
{
    return m_mixer.skipMusic();
}

QCoro::Task<> AudioMixerWidgetAudio::previousMusic()
{
    return m_mixer.previousMusic();
}

void AudioMixerWidgetAudio::toggleSound(const QString &soundID, double volume, bool addToAmbiance)
{
    m_mixer.toggleSound(soundID, volume, addToAmbiance);
}

std::optional<double> AudioMixerWidgetAudio::timerRemaining() const
{
    return m_mixer.timerRemaining();
}

std::optional<QDateTime> AudioMixerWidgetAudio::timerEnds() const
{
    return m_mixer.timerEnds();
}
