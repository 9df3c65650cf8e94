/*
 * Plays an ambiance for a preview and afterwards gives playback back as it was. startPreview()
 * notes the playback state once per run of previews, and endPreview() uses that note to stop what
 * only the preview had started. The desktop preview keeps a separate snapshot, which its caller
 * hands to restore().
 */
#include "Services/Audio/AudioMixer.h"

#include "Foundation/Log.h"
#include "Model/SceneRules.h"
#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"

void AudioMixer::startPreview(std::optional<Piece> piece, std::optional<Weather> weather,
                              std::optional<DayMoment> moment, std::optional<QString> position,
                              std::optional<Season> season)
{
    // a run of previews goes back to what played before the first of them
    if (!m_preview)
        setBeforePreview(BeforePreview{m_isPlaying, m_pausedBy});
    const Ambiance previous = current();

    const Weather w = weather.value_or(m_weather);
    const QString n = position.value_or(m_position);
    // A moment that is not given is derived from the position, not taken from m_moment, so
    // previewing another position brings its own time of day.
    const DayMoment m = moment.value_or(dayMomentFromPosition(n));
    const std::optional<Season> s = season ? season : m_season;

    qCInfo(lcSon, "aperçu : %s", qUtf8Printable(piece ? piece->id : QStringLiteral("-")));
    setPreviewPiece(piece);
    setPreview(SceneRules::ambiance(piece ? &*piece : nullptr, w, m, n, s, m_cold, m_library.soundIDs(), m_clock.now()));
    apply(previous, false);

    if (!m_preview->style) {
        if (!m_isPlaying)
            play();
    } else if (m_isPlaying) {
        if (m_musicOn)
            startStyle();
        else
            setMusicOn(true); // switching on starts the preview's music
    } else {
        stopMusic(false);
        if (!m_musicOn)
            setMusicOn(true);
        play();
    }
}

void AudioMixer::endPreview()
{
    if (!m_preview)
        return;
    const Ambiance previous = current();
    // Copied first, because the next line clears the member.
    const auto before = m_beforePreview;
    setBeforePreview(std::nullopt);
    setPreview(std::nullopt);
    setPreviewPiece(std::nullopt);

    // playback that only the preview started stops again, in the state it was in
    if (before && !before->playing && m_isPlaying) {
        pause(before->reason.value_or(PauseReason::user));
        // pause() needs a reason, so user stands in when none was recorded. This line then puts
        // the recorded value back, even an empty one, so that idle playback does not end up marked
        // as paused by the user.
        setPausedBy(before->reason);
        stopMusic(false);
    }
    apply(previous, true);
}

AudioMixer::BeforeDesktopPreview AudioMixer::desktopPreviewBegins()
{
    const BeforeDesktopPreview before{m_isPlaying, m_pausedBy, m_musicOn};
    setBeforeDesktopPreview(before);
    return before;
}

std::optional<AudioMixer::BeforeDesktopPreview> AudioMixer::desktopPreviewEnds()
{
    // The snapshot is handed out once: a second call gives nothing, and restore() ignores that.
    const auto before = m_beforeDesktopPreview;
    setBeforeDesktopPreview(std::nullopt);
    return before;
}

// Only switches things off. Music that was on before and is off now stays off.
void AudioMixer::restore(const std::optional<BeforeDesktopPreview> &before)
{
    if (!before)
        return;
    if (!before->music && m_musicOn)
        setMusicOn(false);
    if (!before->playing && m_isPlaying)
        pause(before->reason.value_or(PauseReason::user));
}
