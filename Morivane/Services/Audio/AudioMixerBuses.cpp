#include "Services/Audio/AudioMixer.h"

#include "App/Defaults.h"
#include "Services/Audio/MixerNode.h"
#include "Services/Audio/PlayerNode.h"

namespace {
const QString kMusicOn = QStringLiteral("audio.musicOn");
const QString kMusicVolume = QStringLiteral("audio.musicVolume");
const QString kSoundsOn = QStringLiteral("audio.soundsOn");
const QString kSoundsVolume = QStringLiteral("audio.soundsVolume");
const QString kTimerChime = QStringLiteral("audio.timerChime");
} // namespace

void AudioMixer::readSettings()
{
    m_musicOn = m_defaults.boolean(kMusicOn).value_or(true);
    m_musicVolume = m_defaults.number(kMusicVolume).value_or(0.5);
    m_soundsOn = m_defaults.boolean(kSoundsOn).value_or(true);
    m_soundsVolume = m_defaults.number(kSoundsVolume).value_or(0.7);
    m_timerChime = m_defaults.boolean(kTimerChime).value_or(true);
}

void AudioMixer::buildGraph()
{
    m_musicBus = m_engine.addMixer(m_engine.mainMixer());
    m_soundBus = m_engine.addMixer(m_engine.mainMixer());
    for (auto &deck : m_decks) {
        deck = m_engine.addPlayer(*m_musicBus);
        deck->setVolume(0.0f);
    }
    m_musicBus->setOutputVolume(musicGain());
    m_soundBus->setOutputVolume(soundsGain());
    m_engine.mainMixer().setOutputVolume(1.0f);
}

void AudioMixer::setMusicOn(bool on)
{
    const bool wasOn = m_musicOn;
    assign(m_musicOn, on, &AudioMixer::musicOnChanged);
    m_defaults.set(kMusicOn, on);
    m_musicBus->setOutputVolume(musicGain());
    Q_UNUSED(wasOn);
}

void AudioMixer::setMusicVolume(double volume)
{
    assign(m_musicVolume, volume, &AudioMixer::musicVolumeChanged);
    m_defaults.set(kMusicVolume, volume);
    m_musicBus->setOutputVolume(musicGain());
}

void AudioMixer::setSoundsOn(bool on)
{
    assign(m_soundsOn, on, &AudioMixer::soundsOnChanged);
    m_defaults.set(kSoundsOn, on);
    m_soundBus->setOutputVolume(soundsGain());
}

void AudioMixer::setSoundsVolume(double volume)
{
    assign(m_soundsVolume, volume, &AudioMixer::soundsVolumeChanged);
    m_defaults.set(kSoundsVolume, volume);
    m_soundBus->setOutputVolume(soundsGain());
}

void AudioMixer::setTimerChime(bool on)
{
    assign(m_timerChime, on, &AudioMixer::timerChimeChanged);
    m_defaults.set(kTimerChime, on);
}
