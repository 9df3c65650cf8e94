#include "App/MixerIntents.h"

#include "Model/SleepTimer.h"
#include <QCoreApplication>
#include "Services/Audio/AudioMixer.h"

MixerIntents::MixerIntents(AudioMixer &mixer)
    : m_mixer(mixer)
{
}

bool MixerIntents::isPlaying() const
{
    return m_mixer.isPlaying();
}

std::optional<QString> MixerIntents::play()
{
    m_mixer.play();
    if (m_mixer.isPlaying() || !m_mixer.hasSomethingToPlay())
        return std::nullopt;
    return m_mixer.lastError().value_or(QCoreApplication::translate("MixerIntents", "la sortie audio ne répond pas"));
}

bool MixerIntents::canSkip() const
{
    return m_mixer.canSkipMusic();
}

void MixerIntents::pauseByUser()
{
    m_mixer.pause(PauseReason::user);
}

QCoro::Task<> MixerIntents::skipMusic()
{
    return m_mixer.skipMusic();
}

std::optional<QString> MixerIntents::nowPlayingTitle() const
{
    if (const auto &track = m_mixer.nowPlaying())
        return track->title;
    return std::nullopt;
}

void MixerIntents::setTimer(SleepTimerChoice choice)
{
    // Both name the same lengths in minutes.
    m_mixer.setTimer(SleepTimers::fromMinutes(minutes(choice)).value_or(SleepTimer::off));
}

QString MixerIntents::timerTitle() const
{
    return SleepTimers::title(m_mixer.timer());
}

QList<Ambiance> MixerIntents::saved() const
{
    return m_mixer.saved();
}

void MixerIntents::selectSaved(QUuid id)
{
    m_mixer.select(MixerSource::saved(id));
}
