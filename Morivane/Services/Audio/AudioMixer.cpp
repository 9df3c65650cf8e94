/*
 * Builds the mixer, takes it down, and works out the values that pages read from its state. Most
 * of those answers start from `current`, which lets a preview win over the selected source and
 * falls back to the scene when the selection no longer resolves; the music and sound switches then
 * decide what can be heard. The small setters store through `assign`, so observers hear of real
 * differences only. Decoding is the one step here that leaves the main thread, and it hands back a
 * finished, read-only buffer.
 */
#include "Services/Audio/AudioMixer.h"

#include "Model/SceneRules.h"
#include "Model/Texts.h"
#include "Platform/Clock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/MixerTask.h"
#include "Services/Audio/SoundVault.h"
#include "Foundation/WorkerPool.h"
#include "Platform/AudioFile.h"
#include "Platform/PoolRun.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cmath>

// The scene ambiance starts with no style and no sounds, so `current` has something to fall back
// on before the first scene arrives.
AudioMixer::AudioMixer(AudioLibrary &library, const SoundVault &vault, Defaults &defaults, Platform::Clock &clock,
                       Platform::AudioOutput *output, bool manualRendering, QString store, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_vault(vault)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_sceneAmbiance(Ambiance::make(Texts::tr("Sans fond"), std::nullopt, {}, clock.now()))
    , m_engine(output, clock)
    , m_store(std::move(store))
    , m_manualRendering(manualRendering)
{
    readSettings();
    // The path must be settled before the saved ambiances are read, and those must be in place
    // before the source is restored, since a stored source may name one of them.
    if (m_store.isEmpty())
        m_store = defaultStore();
    buildGraph();
    readSaved();
    restoreSource();
}

AudioMixer::~AudioMixer()
{
    // Cleared first, so that stopping the engine below cannot call back into a mixer that is being
    // destroyed.
    m_engine.onConfigurationChange = nullptr;
    // Raised directly rather than through the setter, so no signal goes out from the destructor;
    // music work started under the older number no longer matches.
    m_musicGeneration += 1;
    for (const auto &task : {m_musicTicker, m_timerTask})
        if (task)
            task->cancel();
    for (const auto &task : std::as_const(m_loopTasks))
        task->cancel();
    for (const auto &task : std::as_const(m_fadeTasks))
        task->cancel();
    m_engine.stop();
}

void AudioMixer::setLastError(std::optional<QString> error)
{
    // `error` is copied in, not moved, because it is read again below. Clearing the error tells
    // observers but does not reach `onError`.
    assign(m_lastError, error, &AudioMixer::lastErrorChanged);
    if (error && onError)
        onError(*error);
}

Ambiance AudioMixer::current() const
{
    if (m_preview)
        return *m_preview;
    switch (m_source.kind()) {
    case Source::Kind::saved:
        // A saved ambiance that is no longer in the list ends the loop without a match, and the
        // scene stands in for it.
        for (const auto &ambiance : m_saved)
            if (ambiance.id == m_source.savedID())
                return ambiance;
        return m_sceneAmbiance;
    case Source::Kind::draft: return m_draft.value_or(m_sceneAmbiance);
    case Source::Kind::scene: break;
    }
    return m_sceneAmbiance;
}

const Piece *AudioMixer::leadPiece() const
{
    // A preview without a piece gives null rather than the scene's piece. The pointer leads into a
    // member, so it must not be kept across a change of that piece.
    if (m_preview)
        return m_previewPiece ? &*m_previewPiece : nullptr;
    if (m_source.isScene() && m_scenePiece)
        return &*m_scenePiece;
    return nullptr;
}

std::optional<MusicTrack> AudioMixer::upcoming() const
{
    // A track already loaded is reported even with music switched off; the switch only rules out
    // the pending track and the guess made from the style.
    if (m_nowPlaying)
        return m_nowPlaying;
    if (!m_musicOn)
        return std::nullopt;
    if (m_pendingTrack)
        return m_pendingTrack;
    const auto style = current().style;
    if (!style)
        return std::nullopt;
    return SceneRules::opening(leadPiece(), style, m_library.music(), m_moment);
}

bool AudioMixer::playable(const Ambiance &ambiance) const
{
    // For music, a style and a library with some track are enough here, whereas `hasMusic` wants a
    // track of that very style. Sounds alone also suffice when they are switched on.
    return (m_musicOn && ambiance.style && !m_library.music().isEmpty()) || (m_soundsOn && !ambiance.sounds.isEmpty());
}

bool AudioMixer::hasSomethingToPlay() const
{
    return playable(current());
}

bool AudioMixer::sceneIsPlayable() const
{
    return playable(m_sceneAmbiance);
}

bool AudioMixer::hasMusic() const
{
    const auto style = current().style;
    return m_musicOn && style && !m_library.music(*style).isEmpty();
}

bool AudioMixer::canSave() const
{
    const auto ambiance = current();
    return ambiance.style || !ambiance.sounds.isEmpty();
}

bool AudioMixer::canSkipMusic() const
{
    return m_musicOn && current().style && musicPool(m_moment).size() > 1;
}

QSet<QString> AudioMixer::weatherSoundIDs() const
{
    if (m_preview || !m_source.isScene())
        return {};
    // The same piece is posed again under a clear sky with moment, position, season and cold
    // unchanged, so that whatever differs is due to the weather alone.
    const Piece *piece = m_scenePiece ? &*m_scenePiece : nullptr;
    const auto clearSky = SceneRules::ambiance(piece, Weather::clair, m_moment, m_position, m_season, m_cold,
                                               m_library.soundIDs(), m_clock.now());
    QSet<QString> candidates = SceneRules::weatherSoundIDs(piece, m_weather);
    switch (m_weather) {
    case Weather::pluie: candidates << QStringLiteral("pluie") << QStringLiteral("pluie-vitre"); break;
    case Weather::neige: candidates << QStringLiteral("neige"); break;
    case Weather::orage: candidates << QStringLiteral("orage"); break;
    case Weather::clair:
    case Weather::brume: break;
    }
    QSet<QString> brought;
    for (const auto &id : std::as_const(candidates)) {
        // In rain, if the clear-sky ambiance already has "pluie" and only the real one has
        // "pluie-vitre", just "pluie-vitre" is returned, provided its file is not unavailable.
        if (!clearSky.contains(id) && m_sceneAmbiance.contains(id) && state(id) != SoundState::unavailable)
            brought.insert(id);
    }
    return brought;
}

QString AudioMixer::title() const
{
    if (m_preview || !m_source.isDraft())
        return current().name;
    // A draft goes by the name of the saved ambiance it came from. If that one has been deleted,
    // the draft's own name is used, unless it is only the generic label, in which case the scene's
    // name is.
    if (m_draftOrigin.isSaved()) {
        for (const auto &ambiance : m_saved)
            if (ambiance.id == m_draftOrigin.savedID())
                return ambiance.name;
    }
    if (m_draftOrigin.isScene() || !m_draft || m_draft->name == Texts::tr("Modifiée"))
        return m_sceneAmbiance.name;
    return m_draft->name;
}

float AudioMixer::musicGain() const
{
    // The volume is squared to give the gain, so a setting of 0.5 gives 0.25; switched off, the
    // gain is 0 and the setting is kept.
    return m_musicOn ? float(m_musicVolume * m_musicVolume) : 0.0f;
}

float AudioMixer::soundsGain() const
{
    return m_soundsOn ? float(m_soundsVolume * m_soundsVolume) : 0.0f;
}

SoundState AudioMixer::state(const QString &soundID) const
{
    return m_states.value(soundID, SoundState::ready);
}

void AudioMixer::refreshTimerMinutes()
{
    std::optional<int> minutes;
    if (m_timer != SleepTimer::off && m_timerLeft) {
        double left = *m_timerLeft;
        // Without an anchor the countdown is frozen and the stored seconds stand. With 600 s
        // stored and an anchor 30 s old, 570 s remain, which is 9.5 minutes and shows as 10. An
        // overrun is held at 0.
        if (m_timerAnchor)
            left -= double(m_timerAnchor->msecsTo(m_clock.now())) / 1000.0;
        minutes = int(std::ceil(std::max(left, 0.0) / 60.0));
    }
    assign(m_timerMinutes, minutes, &AudioMixer::timerMinutesChanged);
}

void AudioMixer::setSource(Source source) { assign(m_source, source, &AudioMixer::sourceChanged); }
void AudioMixer::setSceneAmbiance(Ambiance ambiance) { assign(m_sceneAmbiance, std::move(ambiance), &AudioMixer::sceneAmbianceChanged); }
void AudioMixer::setDraft(std::optional<Ambiance> draft) { assign(m_draft, std::move(draft), &AudioMixer::draftChanged); }
void AudioMixer::setDraftOrigin(Source origin) { assign(m_draftOrigin, origin, &AudioMixer::draftOriginChanged); }
void AudioMixer::setSaved(QList<Ambiance> saved) { assign(m_saved, std::move(saved), &AudioMixer::savedChanged); }
void AudioMixer::setPreview(std::optional<Ambiance> preview) { assign(m_preview, std::move(preview), &AudioMixer::previewChanged); }
void AudioMixer::setCause(std::optional<QString> cause) { assign(m_cause, std::move(cause), &AudioMixer::causeChanged); }
void AudioMixer::setCauseAt(std::optional<QDateTime> at) { assign(m_causeAt, std::move(at), &AudioMixer::causeAtChanged); }
void AudioMixer::setWeather(Weather weather) { assign(m_weather, weather, &AudioMixer::weatherChanged); }
void AudioMixer::setMoment(DayMoment moment) { assign(m_moment, moment, &AudioMixer::momentChanged); }
void AudioMixer::setPosition(QString position) { assign(m_position, std::move(position), &AudioMixer::positionChanged); }
void AudioMixer::setSeason(std::optional<Season> season) { assign(m_season, season, &AudioMixer::seasonChanged); }
void AudioMixer::setCold(bool cold) { assign(m_cold, cold, &AudioMixer::coldChanged); }
void AudioMixer::setScenePiece(std::optional<Piece> piece) { assign(m_scenePiece, std::move(piece), &AudioMixer::scenePieceChanged); }
void AudioMixer::setPreviewPiece(std::optional<Piece> piece) { assign(m_previewPiece, std::move(piece), &AudioMixer::previewPieceChanged); }
void AudioMixer::setBeforePreview(std::optional<BeforePreview> before) { assign(m_beforePreview, before, &AudioMixer::beforePreviewChanged); }
void AudioMixer::setBeforeDesktopPreview(std::optional<BeforeDesktopPreview> before) { assign(m_beforeDesktopPreview, before, &AudioMixer::beforeDesktopPreviewChanged); }
// Neither this nor the anchor's setter recomputes the minutes; `refreshTimerMinutes` does that.
void AudioMixer::setTimerLeft(std::optional<double> left) { assign(m_timerLeft, left, &AudioMixer::timerLeftChanged); }
void AudioMixer::setTimerAnchor(std::optional<QDateTime> anchor) { assign(m_timerAnchor, std::move(anchor), &AudioMixer::timerAnchorChanged); }
void AudioMixer::setPlaying(bool playing) { assign(m_isPlaying, playing, &AudioMixer::isPlayingChanged); }
void AudioMixer::setPausedBy(std::optional<PauseReason> reason) { assign(m_pausedBy, reason, &AudioMixer::pausedByChanged); }
void AudioMixer::setHasPlayed(bool played) { assign(m_hasPlayed, played, &AudioMixer::hasPlayedChanged); }
void AudioMixer::setMusicStartedAt(std::optional<QDateTime> at) { assign(m_musicStartedAt, std::move(at), &AudioMixer::musicStartedAtChanged); }
void AudioMixer::setNowPlaying(std::optional<MusicTrack> track) { assign(m_nowPlaying, std::move(track), &AudioMixer::nowPlayingChanged); }
void AudioMixer::setPendingTrack(std::optional<MusicTrack> track) { assign(m_pendingTrack, std::move(track), &AudioMixer::pendingTrackChanged); }
void AudioMixer::setActive(int active) { assign(m_active, active, &AudioMixer::activeChanged); }
void AudioMixer::setMusicGeneration(int generation) { assign(m_musicGeneration, generation, &AudioMixer::musicGenerationChanged); }

void AudioMixer::setState(const QString &soundID, std::optional<SoundState> state)
{
    // The change is made on a copy because `assign` compares old with new; editing the field in
    // place would leave nothing to compare and no signal would go out. Removing an entry makes
    // `state` answer `ready` again.
    auto states = m_states;
    if (state)
        states.insert(soundID, *state);
    else
        states.remove(soundID);
    assign(m_states, std::move(states), &AudioMixer::statesChanged);
}

QCoro::Task<std::shared_ptr<const AudioBuffer>> AudioMixer::decode(QUrl file)
{
    // The task captures its own vault and path and nothing of the mixer, so the worker thread does
    // not touch main-thread state. A URL that is not a local file gives an empty path.
    auto decoding = Platform::runOn(WorkerPool::files(), [vault = m_vault, path = file.toLocalFile()] {
        std::shared_ptr<const AudioBuffer> none;
        const auto opened = vault.openFile(path);
        if (!opened.file)
            return none;
        auto buffer = std::make_shared<AudioBuffer>();
        buffer->samples = opened.file->readAll();
        // a sound without a single frame, or cut short by a decoding error, is unreadable
        if (buffer->frames() == 0 || !opened.file->error().isEmpty())
            return none;
        // Filled while still writable, then handed over as const, so holders can share the samples
        // without copying. The explicit type matches the null returns above, as the lambda needs a
        // single return type.
        return std::shared_ptr<const AudioBuffer>(std::move(buffer));
    });
    co_return co_await decoding;
}
