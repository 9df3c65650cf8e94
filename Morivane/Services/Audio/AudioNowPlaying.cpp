/*
 * Carries state from the mixer to the system's now-playing controls, and commands the other way.
 * Signals of the mixer and its library lead to `scheduleRefresh`, which queues one `refresh` that
 * reads everything anew and publishes it. Commands go through `perform` to the mixer and publish
 * nothing themselves; the mixer's `changed` signal brings their effect back.
 */
#include "Services/Audio/AudioNowPlaying.h"

#include "Platform/NowPlaying.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"

namespace {
const QString kMorivane = QStringLiteral("Morivane");
}

AudioNowPlaying::AudioNowPlaying(AudioMixer &mixer, Platform::NowPlaying &center, QObject *parent)
    : QObject(parent)
    , m_mixer(mixer)
    , m_center(center)
    , m_subtitle(kMorivane)
{
    connect(&m_center, &Platform::NowPlaying::commandReceived, this, &AudioNowPlaying::perform);
    // Every value `refresh` reads is told by the mixer's `changed`, except the
    // library's tracks; a batch of changes makes one refresh.
    connect(&m_mixer, &AudioMixer::changed, this, &AudioNowPlaying::scheduleRefresh);
    connect(&m_mixer.library(), &AudioLibrary::musicChanged, this, &AudioNowPlaying::scheduleRefresh);
}

AudioNowPlaying::~AudioNowPlaying() = default;

QString AudioNowPlaying::artist(const QString &scene, const QString &ambiance)
{
    // "Forest" with "Rain" gives "Forest · Rain"; "Forest" twice gives just "Forest".
    if (scene == ambiance)
        return scene;
    return scene + QStringLiteral(" \u00B7 ") + ambiance;
}

void AudioNowPlaying::scheduleRefresh()
{
    if (m_refreshDue)
        return;
    m_refreshDue = true;
    // With `this` as context, the queued call is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before `refresh`, so that a change arriving during it queues another one.
            m_refreshDue = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void AudioNowPlaying::refresh()
{
    m_center.setCommandEnabled(Platform::RemoteCommand::NextTrack, m_mixer.canSkipMusic());
    m_center.setCommandEnabled(Platform::RemoteCommand::PreviousTrack, m_mixer.hasMusic());
    if (!m_mixer.hasPlayed() || m_mixer.isPreviewing()) {
        m_center.publish(std::nullopt, Platform::PlaybackState::Stopped);
        return;
    }

    const auto &track = m_mixer.nowPlaying();
    const bool hasSounds = !m_mixer.current().sounds.isEmpty();
    const auto title = m_mixer.title();
    Platform::NowPlayingInfo info;
    // A track takes precedence over the sounds: it gives the title, duration and position, and the
    // ambiance's name moves to the artist line.
    if (track) {
        info.title = track->title;
        info.artist = artist(m_subtitle, title);
        info.duration = track->seconds;
        info.elapsed = m_mixer.musicElapsed().value_or(0.0);
    } else if (hasSounds) {
        info.title = title;
        // When scene and ambiance share a name, the title already shows it, so the artist line
        // falls back to "Morivane".
        info.artist = m_subtitle == title ? kMorivane : m_subtitle;
    }
    // A rate of 0 keeps the system from advancing the elapsed time while paused.
    info.rate = m_mixer.isPlaying() ? 1.0 : 0.0;
    info.artwork = m_artwork;

    // Stopped remains only when nothing plays and there is neither a track nor a sound to resume.
    auto state = Platform::PlaybackState::Stopped;
    if (m_mixer.isPlaying())
        state = Platform::PlaybackState::Playing;
    else if (hasSounds || track)
        state = Platform::PlaybackState::Paused;
    m_center.publish(info, state);
}

void AudioNowPlaying::perform(Platform::RemoteCommand command)
{
    switch (command) {
    case Platform::RemoteCommand::Play:
        m_mixer.play();
        break;
    case Platform::RemoteCommand::Pause:
        m_mixer.pause(PauseReason::user);
        break;
    case Platform::RemoteCommand::TogglePlayPause:
        if (m_mixer.isPlaying())
            m_mixer.pause(PauseReason::user);
        else
            m_mixer.play();
        break;
    case Platform::RemoteCommand::NextTrack:
        // runs on by itself; the next refresh shows the new track
        m_mixer.skipMusic();
        break;
    case Platform::RemoteCommand::PreviousTrack:
        m_mixer.previousMusic();
        break;
    }
}
