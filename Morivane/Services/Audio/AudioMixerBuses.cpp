/*
 * Keeps the audio settings, builds the node graph and brings what plays in line with the current
 * ambiance. The music and sound setters update the member, write it to m_defaults and push the new
 * gain to their bus, so buildGraph has to run before them. apply compares the ambiance before and
 * after a change to settle the music, then leaves the sound layers to syncSounds. recoverEngine
 * brings the layers and the track back when the engine has stopped during playback.
 */
#include "Services/Audio/AudioMixer.h"

#include "Foundation/Defaults.h"
#include "Services/Audio/MixerNode.h"
#include "Services/Audio/MixerTask.h"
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
    // The defaults hold only while nothing is stored. The members are written directly, without
    // the change signals that the setters send through assign.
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
        // The decks start silent, and tickMusic raises them once a track plays.
        deck->setVolume(0.0f);
    }
    m_musicBus->setOutputVolume(musicGain());
    m_soundBus->setOutputVolume(soundsGain());
    m_engine.mainMixer().setOutputVolume(1.0f);
    // The callback is kept by the engine, so it checks that the mixer still exists before calling
    // it.
    QPointer<AudioMixer> self(this);
    m_engine.onConfigurationChange = [self] {
        if (self)
            self->recoverEngine();
    };
}

void AudioMixer::setMusicOn(bool on)
{
    // Read before assign overwrites it: only a real change from off to on may start the style, and
    // only when no track is playing or being opened.
    const bool wasOn = m_musicOn;
    assign(m_musicOn, on, &AudioMixer::musicOnChanged);
    m_defaults.set(kMusicOn, on);
    m_musicBus->setOutputVolume(musicGain());
    if (!wasOn && on && m_isPlaying && !m_nowPlaying && !m_pendingTrack)
        startStyle();
    if (!on)
        stopMusic(false);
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
    if (m_isPlaying)
        syncSounds();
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

void AudioMixer::syncSounds()
{
    if (!m_isPlaying)
        return;
    const auto now = current();
    for (const auto &level : now.sounds) {
        const auto layer = m_players.find(level.soundID);
        if (!m_soundsOn) {
            if (layer != m_players.end())
                tearDown(level.soundID, false, false);
        } else if (layer == m_players.end()) {
            startPlayer(level);
        } else if (layer->node) {
            // A layer whose node is still null has nothing to fade yet. The short fade, 4 steps of
            // 50 ms, smooths volume changes.
            fade(level.soundID, layer->node, level.gain(), 0.2);
        }
    }
    // keys() returns a separate list, so tearDown can remove entries from m_players during the
    // loop.
    for (const auto &id : m_players.keys())
        if (!now.contains(id))
            tearDown(id, false, false);
}

void AudioMixer::apply(const Ambiance &previous, bool restartMusic)
{
    const auto now = current();
    if (!now.style) {
        stopMusic(false);
    } else if (restartMusic && now.style != previous.style) {
        if (m_isPlaying && m_musicOn)
            startStyle();
        else
            stopMusic(false);
    }
    // Needed beside syncSounds, which returns early when nothing plays; it also clears the state
    // of a removed sound that has no layer left.
    for (const auto &level : previous.sounds)
        if (!now.contains(level.soundID))
            tearDown(level.soundID, false, false);
    syncSounds();
}

void AudioMixer::recoverEngine()
{
    if (!m_isPlaying || m_engine.isRunning())
        return;
    // where the track was when the output went: the decks still hold it
    const auto elapsed = musicElapsed();
    if (const auto error = m_engine.start()) {
        setLastError(*error);
        // silent time must not count as listening: the bookkeeping of a pause
        setPlaying(false);
        freezeListening();
        return;
    }
    for (const auto &layer : std::as_const(m_players))
        if (layer.node)
            layer.node->play();
    // The track reopens where it was, and false keeps it from being added to the history a second
    // time.
    if (m_nowPlaying)
        startMusic(m_nowPlaying, elapsed.value_or(0), false);
}
