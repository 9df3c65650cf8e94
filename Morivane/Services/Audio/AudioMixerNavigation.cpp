#include "Services/Audio/AudioMixer.h"

#include "Services/Audio/AudioLibrary.h"

#include <algorithm>

void AudioMixer::playTrack(const MusicTrack &track)
{
    // first: switching music on below then finds a track on its way and
    // does not start the style's opening one as well
    setPendingTrack(track);
    const auto style = current().style;
    if (!style || *style != track.style || m_source.isScene())
        edit(false, [chosen = track.style](Ambiance &ambiance) { ambiance.style = chosen; });
    if (!m_musicOn)
        setMusicOn(true);
    startChosen(track);
}

QCoro::Task<> AudioMixer::startChosen(MusicTrack track)
{
    QPointer<AudioMixer> self(this);
    auto starting = startMusic(std::move(track), 0, true);
    co_await std::move(starting);
    if (self && !m_isPlaying && hasSomethingToPlay())
        play();
}

QCoro::Task<> AudioMixer::skipMusic()
{
    if (!canSkipMusic())
        co_return;
    // while the first track still opens, the one after it
    auto starting = startMusic(neighbour(upcoming(), 1), 0, true);
    co_await std::move(starting);
}

QCoro::Task<> AudioMixer::previousMusic()
{
    if (!hasMusic())
        co_return;
    // past its first seconds, "previous" means the start of this track
    if (const auto elapsed = musicElapsed(); elapsed && *elapsed > 3.0) {
        auto seeking = seek(0);
        co_await std::move(seeking);
        co_return;
    }
    // the track played before this one, whatever its style, while the
    // catalogue still has it
    std::optional<MusicTrack> candidate;
    if (m_history.size() >= 2) {
        const QString id = m_history[m_history.size() - 2];
        const auto music = m_library.music();
        const auto it = std::find_if(music.begin(), music.end(), [&](const MusicTrack &t) { return t.id == id; });
        if (it != music.end())
            candidate = *it;
    }
    if (!m_history.isEmpty()) {
        m_history.removeLast();
        Q_EMIT historyChanged();
        Q_EMIT changed();
    }
    auto starting = startMusic(candidate ? candidate : neighbour(m_nowPlaying, -1), 0, true);
    co_await std::move(starting);
}

QCoro::Task<> AudioMixer::seek(double seconds)
{
    if (!m_nowPlaying)
        co_return;
    const MusicTrack track = *m_nowPlaying;
    // the catalogue's length bounds the jump; the file's own end bounds the start
    const double at = std::max(0.0, std::min(seconds, track.seconds - 1));
    auto starting = startMusic(track, at, false);
    co_await std::move(starting);
}
