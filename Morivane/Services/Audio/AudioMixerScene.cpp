/*
 * Keeps the sound in step with the scene shown. updateScene() stores the new conditions, computes
 * the scene's ambiance from them, announces what changed, applies it and then decides whether the
 * music must change or playback start. While a saved ambiance, a draft or a preview is in charge,
 * it stores the scene but neither announces it nor starts anything. refreshMusic() and
 * clearCause() wait in between, so they check afterwards that the mixer still exists and that
 * nothing newer has taken over.
 */
#include "Services/Audio/AudioMixer.h"

#include "Foundation/Log.h"
#include "Model/SceneRules.h"
#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/MixerTask.h"

namespace {

bool hasFire(const Ambiance &ambiance)
{
    return std::any_of(ambiance.sounds.cbegin(), ambiance.sounds.cend(),
                       [](const SoundLevel &level) { return SceneRules::fires().contains(level.soundID); });
}

} // namespace

void AudioMixer::updateScene(std::optional<Piece> piece, Weather weather, DayMoment moment, QString position,
                             std::optional<Season> season, bool cold, std::optional<QString> temperature,
                             bool startIfIdle)
{
    // The old values are copied before the setters below overwrite them; the announcements and the
    // night test compare against these copies.
    const Ambiance before = m_sceneAmbiance;
    // the first scene the mixer hears of is the one restored at launch, not news
    const bool hadScene = m_scenePiece.has_value();
    // Scenes are compared by id, and having no piece twice in a row counts as the same scene.
    const bool sameScene = (m_scenePiece ? std::optional(m_scenePiece->id) : std::nullopt)
                           == (piece ? std::optional(piece->id) : std::nullopt);
    const Weather weatherBefore = m_weather;
    const bool turnedCold = cold && !m_cold;
    const bool samePosition = m_position == position;
    const DayMoment momentBefore = m_moment;

    setWeather(weather);
    setMoment(moment);
    setPosition(position);
    setSeason(season);
    setCold(cold);
    setScenePiece(piece);

    // Taken before the scene's ambiance is replaced and a preview dropped, so that apply() can
    // compare with what was current until now.
    const Ambiance previous = current();
    setSceneAmbiance(SceneRules::ambiance(piece ? &*piece : nullptr, weather, moment, position, season, cold,
                                          m_library.soundIDs(), m_clock.now()));
    const Ambiance &after = m_sceneAmbiance;

    // a scene posed by hand ends a preview without giving back what played before it
    bool droppedPreview = false;
    if (startIfIdle && m_preview) {
        setPreview(std::nullopt);
        setPreviewPiece(std::nullopt);
        setBeforePreview(std::nullopt);
        droppedPreview = true;
    }

    // a draft made from the old scene's sound has no business over the new scene
    if (!sameScene && m_source.isDraft() && m_draftOrigin.isScene()) {
        setSource(Source::scene());
        // Stored at once, so that the next launch does not return to the abandoned draft.
        persistSource();
    }

    if (!m_source.isScene() || m_preview) {
        // the dropped preview must not keep sounding over the saved ambiance or the draft
        if (droppedPreview)
            apply(previous, true);
        return;
    }

    // The first branch that matches wins, so the order sets the priority: a new background during
    // a new storm announces only the background.
    if (!hadScene) {
        // what the launch restores, weather included, is how things were
    } else if (!sameScene && piece) {
        say(tr("Nouveau fond : %1").arg(piece->title));
    } else if (weather != weatherBefore && weather == Weather::orage) {
        say(tr("Orage ici : tonnerre ajouté."));
    } else if (weather != weatherBefore && weather == Weather::neige) {
        say(tr("Il neige ici : neige ajoutée."));
    } else if (weather != weatherBefore && weather == Weather::pluie) {
        say(tr("Il pleut ici : pluie ajoutée."));
    } else if (turnedCold && hasFire(after)) {
        // Cold alone is not announced: the new ambiance must also hold one of the fire sounds.
        say(temperature ? tr("%1 dehors : feu ravivé.").arg(*temperature) : tr("Froid dehors : feu ravivé."));
    } else if (!samePosition && !before.contains(u"oiseaux") && after.contains(u"oiseaux")) {
        say(tr("Le jour se lève : oiseaux ajoutés."));
    } else if (moment == DayMoment::nuit && after.sounds != before.sounds) {
        say(tr("Nuit : sons de nuit."));
    }

    apply(previous, true);

    const auto now = current();
    const bool sameStyle = previous.style == now.style;
    if (sameScene) {
        // True only on entering or leaving the night. Going from one daytime moment to another
        // compares false with false and lets the track play on.
        const bool nightCrossed = (moment == DayMoment::nuit) != (momentBefore == DayMoment::nuit);
        if (nightCrossed && m_isPlaying && m_musicOn && m_nowPlaying && sameStyle) {
            // A track that also belongs to the pool of the new moment is kept, so crossing into
            // night does not cut it needlessly.
            const auto pool = declaredOrFamilyPool(moment);
            const bool fits = std::any_of(pool.cbegin(), pool.cend(),
                                          [&](const MusicTrack &t) { return t.id == m_nowPlaying->id; });
            if (!fits) {
                // Replaces a line announced further up, since say() keeps only the latest one.
                say(moment == DayMoment::nuit ? tr("Nuit : musique de nuit.") : tr("Le jour se lève : musique de jour."));
                refreshMusic(3.0);
            }
        }
        if (!startIfIdle)
            return;
    } else {
        if (m_isPlaying && m_musicOn && sameStyle && now.style && m_nowPlaying) {
            // An empty list means the piece asks for no particular tracks, and the current one
            // goes on.
            const auto wanted = piece && piece->ambiance ? piece->ambiance->tracks(moment) : QList<QString>{};
            if (!wanted.isEmpty() && !wanted.contains(m_nowPlaying->id))
                refreshMusic(2.0);
        }
        if (startIfIdle && !m_musicOn)
            setMusicOn(true);
    }

    // A new scene overrides a pause made by the user, but the same scene does not. A pause for
    // another reason, such as the sleep timer, holds in both cases.
    if (startIfIdle && !m_isPlaying && (!m_pausedBy || (!sameScene && m_pausedBy == PauseReason::user))
        && hasSomethingToPlay())
        play();
}

QCoro::Task<> AudioMixer::refreshMusic(double fadeSeconds)
{
    QPointer<AudioMixer> self(this);
    // Read before the fade, so that a number changed during the wait shows that other music was
    // asked for meanwhile.
    const int generation = m_musicGeneration;
    auto fading = fadeOutMusic(fadeSeconds);
    co_await std::move(fading);
    // a start, a stop or another change of music came in between: it has the last word
    if (!self || m_musicGeneration != generation || !m_isPlaying || !m_musicOn)
        co_return;
    auto starting = startStyle();
    co_await std::move(starting);
}

// Music counts as soon as it is on and has a track, whatever its volume. A sound counts only once
// it is ready and its gain is above zero.
bool AudioMixer::isAudible() const
{
    if (m_musicOn && m_nowPlaying)
        return true;
    if (!m_soundsOn)
        return false;
    const auto sounds = current().sounds;
    return std::any_of(sounds.cbegin(), sounds.cend(), [&](const SoundLevel &level) {
        const auto state = m_states.constFind(level.soundID);
        return state != m_states.cend() && *state == SoundState::ready && level.gain() > 0;
    });
}

void AudioMixer::say(const QString &text)
{
    const auto at = m_clock.now();
    setCause(text);
    setCauseAt(at);
    qCInfo(lcSon, "annonce : %s", qUtf8Printable(text));
    // the older wait finds another time and leaves the newer line alone
    if (const auto older = std::exchange(m_causeTask, MixerTask::make(m_clock)))
        older->cancel();
    clearCause(m_causeTask, at);
}

// The task is held by value, so it outlives its replacement in m_causeTask while this wait is
// still winding down.
QCoro::Task<> AudioMixer::clearCause(std::shared_ptr<MixerTask> task, QDateTime at)
{
    QPointer<AudioMixer> self(this);
    auto waiting = task->sleep(kCauseLife);
    const bool waited = co_await std::move(waiting);
    // cancelled: a newer line took over, perhaps within the same instant
    if (!waited || !self)
        co_return;
    if (m_causeAt == at)
        setCause(std::nullopt);
}
