#pragma once

#include "Model/Ambiance.h"
#include "Model/DayMoment.h"
#include "Model/MixerSource.h"
#include "Model/MusicTrack.h"
#include "Model/PauseReason.h"
#include "Model/Piece.h"
#include "Model/Season.h"
#include "Model/SleepTimer.h"
#include "Model/SoundLevel.h"
#include "Model/SoundState.h"
#include "Model/Weather.h"
#include "Services/Audio/AudioBuffer.h"
#include "Services/Audio/AudioEngine.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AudioLibrary;
class AudioStream;
class Defaults;
class MixerTask;
class MixerNode;
class PlayerNode;
struct Sound;
class SoundVault;

namespace Platform {
class AudioOutput;
class Clock;
} // namespace Platform

// The one audio engine of the application: the music of the ambiance in
// force on two decks that cross-fade from track to track into the music bus,
// one layer per ambient sound into the sound bus, both buses into the main
// mixer. It holds what is selected (the scene, a saved ambiance or the
// draft), the playback state with the reason of a pause, and the loading
// state of each sound; pages observe it. Lives on the main thread; only the
// rendering runs elsewhere.
//
// Its aspects live in files of their own beside this one: the buses and
// settings, the sound layers, the music decks, the transport, the editing of
// ambiances, what is kept between launches, the sleep timer, the following
// of the scene and the sky, the previews.
class AudioMixer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool hasPlayed READ hasPlayed NOTIFY hasPlayedChanged)
    Q_PROPERTY(bool musicOn READ musicOn WRITE setMusicOn NOTIFY musicOnChanged)
    Q_PROPERTY(double musicVolume READ musicVolume WRITE setMusicVolume NOTIFY musicVolumeChanged)
    Q_PROPERTY(bool soundsOn READ soundsOn WRITE setSoundsOn NOTIFY soundsOnChanged)
    Q_PROPERTY(double soundsVolume READ soundsVolume WRITE setSoundsVolume NOTIFY soundsVolumeChanged)
    Q_PROPERTY(bool timerChime READ timerChime WRITE setTimerChime NOTIFY timerChimeChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(QString position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool cold READ cold NOTIFY coldChanged)
    // derived values, told by `changed`
    Q_PROPERTY(bool isPreviewing READ isPreviewing NOTIFY changed)
    Q_PROPERTY(bool isDraft READ isDraft NOTIFY changed)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(bool hasSomethingToPlay READ hasSomethingToPlay NOTIFY changed)
    Q_PROPERTY(bool hasMusic READ hasMusic NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool sceneIsPlayable READ sceneIsPlayable NOTIFY changed)
    Q_PROPERTY(bool isPlayingScene READ isPlayingScene NOTIFY changed)
    Q_PROPERTY(bool canSkipMusic READ canSkipMusic NOTIFY changed)
    Q_PROPERTY(bool musicStarting READ musicStarting NOTIFY changed)
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isAudible READ isAudible NOTIFY changed)
    Q_PROPERTY(QString cause READ causeText NOTIFY causeChanged)

public:
    using Source = MixerSource;

    // The playback state kept while a sound preview runs.
    struct BeforePreview
    {
        bool playing = false;
        std::optional<PauseReason> reason;
        friend bool operator==(const BeforePreview &, const BeforePreview &) = default;
    };
    // The playback state kept while a desktop try-on runs.
    struct BeforeDesktopPreview
    {
        bool playing = false;
        std::optional<PauseReason> reason;
        bool music = false;
        friend bool operator==(const BeforeDesktopPreview &, const BeforeDesktopPreview &) = default;
    };
    // The next track, opened and waiting for (or playing in) the cross-fade.
    struct Queued
    {
        MusicTrack track;
        std::shared_ptr<AudioStream> file; // the whole track, decoded as it plays
        qint64 start = 0;  // the active deck's sample time at which the cross-fade begins
        qint64 length = 1; // the whole file, in output frames
        bool started = false;
        friend bool operator==(const Queued &, const Queued &) = default;
    };
    // One ambient sound's layer. Its node exists from the moment the file is
    // ready and the layer joins the graph; before that it is null.
    struct Layer
    {
        PlayerNode *node = nullptr;
        quint64 serial = 0;
        bool isAttached() const { return node != nullptr; }
        friend bool operator==(const Layer &, const Layer &) = default;
    };

    // The format every music connection uses and deck positions count in.
    struct Format
    {
        double sampleRate;
        int channels;
    };
    static constexpr Format musicFormat{44100.0, 2};

    // The engine plays through `output` (none: it can only render offline).
    // `store` is the saved ambiances file, empty for the default one. With
    // `manualRendering` the graph renders offline, through `engine().render`.
    AudioMixer(AudioLibrary &library, const SoundVault &vault, Defaults &defaults, Platform::Clock &clock,
               Platform::AudioOutput *output, bool manualRendering = false, QString store = {},
               QObject *parent = nullptr);
    ~AudioMixer() override;

    // ---- state (stored fields)
    Source source() const { return m_source; }
    const Ambiance &sceneAmbiance() const { return m_sceneAmbiance; }
    const std::optional<Ambiance> &draft() const { return m_draft; }
    Source draftOrigin() const { return m_draftOrigin; }
    const QList<Ambiance> &saved() const { return m_saved; }
    const std::optional<Ambiance> &preview() const { return m_preview; }
    bool isPlaying() const { return m_isPlaying; }
    std::optional<PauseReason> pausedBy() const { return m_pausedBy; }
    const std::optional<MusicTrack> &nowPlaying() const { return m_nowPlaying; }
    const QMap<QString, SoundState> &states() const { return m_states; }
    std::optional<QString> lastError() const { return m_lastError; }
    std::optional<QString> cause() const { return m_cause; }
    std::optional<QDateTime> causeAt() const { return m_causeAt; }
    bool hasPlayed() const { return m_hasPlayed; }
    Weather weather() const { return m_weather; }
    DayMoment moment() const { return m_moment; }
    QString position() const { return m_position; }
    std::optional<Season> season() const { return m_season; }
    bool cold() const { return m_cold; }
    const std::optional<Piece> &scenePiece() const { return m_scenePiece; }
    const std::optional<Piece> &previewPiece() const { return m_previewPiece; }
    std::optional<BeforePreview> beforePreview() const { return m_beforePreview; }
    std::optional<BeforeDesktopPreview> beforeDesktopPreview() const { return m_beforeDesktopPreview; }
    const std::optional<MusicTrack> &pendingTrack() const { return m_pendingTrack; }
    bool musicOn() const { return m_musicOn; }
    double musicVolume() const { return m_musicVolume; }
    bool soundsOn() const { return m_soundsOn; }
    double soundsVolume() const { return m_soundsVolume; }
    bool timerChime() const { return m_timerChime; }
    SleepTimer timer() const { return m_timer; }
    std::optional<double> timerLeft() const { return m_timerLeft; }
    std::optional<QDateTime> timerAnchor() const { return m_timerAnchor; }
    std::optional<int> timerMinutes() const { return m_timerMinutes; }
    std::optional<QDateTime> musicStartedAt() const { return m_musicStartedAt; }
    AudioLibrary &library() const { return m_library; }
    AudioEngine &engine() { return m_engine; }
    const std::array<PlayerNode *, 2> &decks() const { return m_decks; }
    MixerNode &musicBus() const { return *m_musicBus; }
    MixerNode &soundBus() const { return *m_soundBus; }
    int active() const { return m_active; }
    qint64 headStart() const { return m_headStart; }
    qint64 headLength() const { return m_headLength; }
    double headOffset() const { return m_headOffset; }
    const std::optional<Queued> &queued() const { return m_queued; }
    bool preparingNext() const { return m_preparingNext; }
    std::optional<QDateTime> nextRetryAfter() const { return m_nextRetryAfter; }
    bool introFade() const { return m_introFade; }
    int musicGeneration() const { return m_musicGeneration; }
    float outroGain() const { return m_outroGain; }
    std::optional<double> lastElapsed() const { return m_lastElapsed; }
    const QStringList &history() const { return m_history; }
    const QMap<QString, Layer> &players() const { return m_players; }
    const QMap<QString, std::shared_ptr<const AudioBuffer>> &files() const { return m_files; }
    QList<QString> loopTaskIDs() const { return m_loopTasks.keys(); }
    QList<QString> fadeTaskKeys() const { return m_fadeTasks.keys(); }
    QString store() const { return m_store; }
    bool manualRendering() const { return m_manualRendering; }
    Defaults &defaults() const { return m_defaults; }

    // Setting a text passes it to `onError`, also the same text again.
    void setLastError(std::optional<QString> error);
    std::function<void(const QString &)> onError;

    // ---- derived values
    Ambiance current() const;
    std::optional<MusicTrack> upcoming() const;
    bool isPreviewing() const { return m_preview.has_value(); }
    bool isDraft() const { return !m_preview && m_source.isDraft(); }
    bool hasDraft() const { return m_draft.has_value(); }
    const Piece *leadPiece() const;
    bool hasSomethingToPlay() const;
    bool hasMusic() const;
    bool canSave() const;
    bool sceneIsPlayable() const;
    bool isPlayingScene() const { return m_isPlaying && m_source.isScene(); }
    bool canSkipMusic() const;
    bool musicStarting() const { return m_isPlaying && m_pendingTrack && !m_nowPlaying; }
    bool timerRunning() const { return m_timerAnchor.has_value(); }
    QSet<QString> weatherSoundIDs() const;
    QString title() const;
    float musicGain() const;
    float soundsGain() const;

    // A sound's loading state; `ready` when it has none.
    SoundState state(const QString &soundID) const;
    // Whole minutes left of the sleep timer, a started minute counting whole.
    void refreshTimerMinutes();

    // ---- buses and settings
    void setMusicOn(bool on);
    void setMusicVolume(double volume);
    void setSoundsOn(bool on);
    void setSoundsVolume(double volume);
    void setTimerChime(bool on);
    // Brings the sound layers in line with `current` while playing.
    void syncSounds();
    // Puts a change of `current` into effect; `previous` played before it.
    void apply(const Ambiance &previous, bool restartMusic);
    // The engine stopped on its own (its output changed): start it again.
    void recoverEngine();

    // ---- transport
    void toggle();
    void play();
    void pause(PauseReason reason);
    void resume(PauseReason ifPausedBy);
    void stop();

    // ---- sound layers
    void startPlayer(const SoundLevel &level);
    void tearDown(const QString &soundID, bool immediate, bool keepState);
    // Moves `node`'s volume to `target` in steps of 50 ms, then runs `then`;
    // replaces the fade running under `key`.
    void fade(const QString &key, PlayerNode *node, float target, double seconds,
              std::function<void()> then = {});

    // ---- ambiance editing
    // Makes `source` what plays (the draft only when there is one), playing
    // when stopped or paused and something can be heard.
    void select(Source source);
    // The one road by which what plays changes: `current` with `change`
    // becomes the draft, or the draft that plays takes it.
    void edit(bool restartMusic, const std::function<void(Ambiance &)> &change);
    void choose(std::optional<MusicStyle> style);
    // Removes the sound from what plays, or adds it at `volume`: to the mix
    // in place, or as a new mix of that sound alone when playback was
    // stopped or paused by the user and `addToAmbiance` is false. A sound
    // that failed is tried again instead.
    void toggleSound(const QString &soundID, double volume, bool addToAmbiance);
    void setVolume(const QString &soundID, double volume);
    // Saves what plays under the trimmed name and selects it; a blank name
    // or nothing to save changes nothing and gives `current`.
    Ambiance saveCurrent(const QString &name);
    // Overwrites the saved ambiance of that identifier with what plays.
    void update(const Ambiance &ambiance);
    // Keeps the name as given; only a blank one is refused.
    void rename(QUuid id, const QString &name);
    void deleteSaved(const Ambiance &ambiance);
    // Throws the draft away, back to what it was made from.
    void revert();
    // What plays when the application starts: the restored source when it
    // can be heard, else the scene's.
    void startAtLaunch();

    // ---- kept between launches
    // The source and the draft, in the settings.
    void persistSource();
    // The saved ambiances, written whole and atomically to `store`.
    void persist();
    // The source a stored word names; the scene for anything unknown.
    Source savedSource(const std::optional<QString> &word) const;
    void restoreSource();
    // "Morivane/ambiances.json" in the user's data folder.
    static QString defaultStore();

    // ---- sleep timer
    // Sets the timer to its full length (or clears it), counting down while
    // playback runs; a focus length also starts playback.
    void setTimer(SleepTimer choice);
    std::optional<double> timerRemaining() const;
    std::optional<QDateTime> timerEnds() const;

    // ---- scene following
    // The one road by which the posed scene and the sky reach the mixer: the
    // scene ambiance follows them, and while the scene plays without a
    // preview the sound moves to it and says why. `startIfIdle`: the user
    // has posed a scene by hand since the previous call.
    void updateScene(std::optional<Piece> piece, Weather weather, DayMoment moment, QString position,
                     std::optional<Season> season, bool cold, std::optional<QString> temperature, bool startIfIdle);
    // A track is loaded with music on, or a ready sound of what plays is
    // above silence with sounds on; bus volumes and playback do not count.
    bool isAudible() const;
    // Shows why the sound changed, for 600 s unless a newer line replaces it.
    void say(const QString &text);
    static constexpr std::chrono::seconds kCauseLife{600};

    // ---- previews
    // Plays the scene ambiance of `piece` under the given sky, the mixer's
    // last sky filling what is not given, until `endPreview`.
    void startPreview(std::optional<Piece> piece, std::optional<Weather> weather = std::nullopt,
                      std::optional<DayMoment> moment = std::nullopt, std::optional<QString> position = std::nullopt,
                      std::optional<Season> season = std::nullopt);
    // Back to what played before the first of a run of previews.
    void endPreview();
    // A desktop try-on begins: the playing state and the music switch are kept.
    BeforeDesktopPreview desktopPreviewBegins();
    // A desktop try-on ends: hands back (and forgets) what was kept.
    std::optional<BeforeDesktopPreview> desktopPreviewEnds();
    // The try-on was reverted: takes back the music and playback it added,
    // never starting anything.
    void restore(const std::optional<BeforeDesktopPreview> &before);

    // ---- music decks
    QList<MusicTrack> musicPool(DayMoment moment) const;
    QList<MusicTrack> declaredOrFamilyPool(DayMoment moment) const;
    // What an ambiance made from what plays keeps of its music beyond its
    // style (`Ambiance::tracks`): the pool heard, the track playing first
    // when it lies outside it; none when that is just the style's tracks.
    QList<QString> heardTracks() const;
    std::optional<MusicTrack> neighbour(const std::optional<MusicTrack> &track, int step) const;
    QCoro::Task<> startStyle();
    QCoro::Task<> startMusic(std::optional<MusicTrack> track, double seconds, bool remember);
    void stopMusic(bool keepGeneration);
    void startDecks();
    void startMusicTicker();
    std::optional<double> musicElapsed();
    QCoro::Task<> fadeOutMusic(double seconds);
    // One step of the music's timing; the ticker runs it.
    QCoro::Task<> tickMusic(std::optional<int> generation = std::nullopt);
    std::chrono::milliseconds tickDelay();

    // ---- music navigation: each command starts one track afresh
    // Plays `track`, making its style that of what plays and switching music
    // on; returns before the track sounds, and playback starts once it does.
    void playTrack(const MusicTrack &track);
    QCoro::Task<> skipMusic();
    // Back to the start of the track after its first 3 s, else to the track before.
    QCoro::Task<> previousMusic();
    // Starts the track again at `seconds`, kept within its catalogue length.
    QCoro::Task<> seek(double seconds);

    // ---- for the other aspects (editing, scene following, previews,
    // persistence, sleep timer, guards)
    void setSource(Source source);
    void setSceneAmbiance(Ambiance ambiance);
    void setDraft(std::optional<Ambiance> draft);
    void setDraftOrigin(Source origin);
    void setSaved(QList<Ambiance> saved);
    void setPreview(std::optional<Ambiance> preview);
    void setCause(std::optional<QString> cause);
    void setCauseAt(std::optional<QDateTime> at);
    void setWeather(Weather weather);
    void setMoment(DayMoment moment);
    void setPosition(QString position);
    void setSeason(std::optional<Season> season);
    void setCold(bool cold);
    void setScenePiece(std::optional<Piece> piece);
    void setPreviewPiece(std::optional<Piece> piece);
    void setBeforePreview(std::optional<BeforePreview> before);
    void setBeforeDesktopPreview(std::optional<BeforeDesktopPreview> before);
    void setTimerLeft(std::optional<double> left);
    void setTimerAnchor(std::optional<QDateTime> anchor);

Q_SIGNALS:
    // Any observed field changed; the derived values may have.
    void changed();
    void sourceChanged();
    void sceneAmbianceChanged();
    void draftChanged();
    void draftOriginChanged();
    void savedChanged();
    void previewChanged();
    void isPlayingChanged();
    void pausedByChanged();
    void nowPlayingChanged();
    void statesChanged();
    void lastErrorChanged();
    void causeChanged();
    void causeAtChanged();
    void hasPlayedChanged();
    void weatherChanged();
    void momentChanged();
    void positionChanged();
    void seasonChanged();
    void coldChanged();
    void scenePieceChanged();
    void previewPieceChanged();
    void beforePreviewChanged();
    void beforeDesktopPreviewChanged();
    void pendingTrackChanged();
    void musicOnChanged();
    void musicVolumeChanged();
    void soundsOnChanged();
    void soundsVolumeChanged();
    void timerChimeChanged();
    void timerChanged();
    void timerLeftChanged();
    void timerAnchorChanged();
    void timerMinutesChanged();
    void musicStartedAtChanged();
    void activeChanged();
    void queuedChanged();
    void historyChanged();
    void playersChanged();
    void musicGenerationChanged();

private:
    // Stores `value` and tells `signal` and `changed` when it differs.
    template<typename T>
    bool assign(T &field, T value, void (AudioMixer::*signal)())
    {
        if (field == value)
            return false;
        field = std::move(value);
        Q_EMIT(this->*signal)();
        Q_EMIT changed();
        return true;
    }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    QString causeText() const { return m_cause.value_or(QString()); }
    bool playable(const Ambiance &ambiance) const;
    void buildGraph();
    void readSettings();

    // transport and state
    void setPlaying(bool playing);
    void setPausedBy(std::optional<PauseReason> reason);
    void setHasPlayed(bool played);
    void setMusicStartedAt(std::optional<QDateTime> at);
    void logResume(const char *format, std::optional<double> elapsed) const;
    // A pause's bookkeeping: the music's start time and the timer's anchor go.
    void freezeListening();
    // The sleep timer's countdown: anchored while playing, frozen otherwise.
    void startTimerCountdown();
    void freezeTimer();
    QCoro::Task<> runCountdown(std::shared_ptr<MixerTask> task);
    QCoro::Task<> endCountdown(std::shared_ptr<MixerTask> task);
    QCoro::Task<> playEndChime();
    void restoreBuses();

    // saved ambiances
    void readSaved();
    // Sets aside a store that did not read cleanly; false when it could not.
    bool keepStoreAside();

    // scene following
    QCoro::Task<> refreshMusic(double fadeSeconds);
    QCoro::Task<> clearCause(std::shared_ptr<MixerTask> task, QDateTime at);

    // layers
    void setState(const QString &soundID, std::optional<SoundState> state);
    QCoro::Task<> runLayer(Sound sound, QString soundID, quint64 serial, float gain,
                           std::shared_ptr<MixerTask> task);
    void layerFailed(const QString &soundID, const QString &text);
    void detach(PlayerNode *node);
    QCoro::Task<> runFade(std::shared_ptr<MixerTask> task, PlayerNode *node, float from, float target, double seconds,
                          std::function<void()> then);

    // music
    void setNowPlaying(std::optional<MusicTrack> track);
    void setPendingTrack(std::optional<MusicTrack> track);
    void setQueued(std::optional<Queued> queued);
    void setActive(int active);
    void setMusicGeneration(int generation);
    void remember(const QString &trackID);
    // A track opened as a stream from `seconds` (kept inside the file) to its end.
    struct OpenedMusic
    {
        std::shared_ptr<AudioStream> stream;
        qint64 from = 0;   // frames
        qint64 length = 0; // the whole file, in frames
    };
    QCoro::Task<std::optional<OpenedMusic>> openMusic(MusicTrack track, double seconds = 0);
    QCoro::Task<> runTicker(std::shared_ptr<MixerTask> task, int generation);
    std::optional<qint64> deckSample(std::optional<int> deck = std::nullopt) const;
    void stopDeck(int deck);
    // Pauses both decks, keeping their counts for the resume.
    void pauseDecks();
    QCoro::Task<std::shared_ptr<const AudioBuffer>> decode(QUrl file);
    QCoro::Task<> startChosen(MusicTrack track);

    AudioLibrary &m_library;
    const SoundVault &m_vault;
    Defaults &m_defaults;
    Platform::Clock &m_clock;

    Source m_source;
    Ambiance m_sceneAmbiance;
    std::optional<Ambiance> m_draft;
    Source m_draftOrigin;
    QList<Ambiance> m_saved;
    std::optional<Ambiance> m_preview;
    bool m_isPlaying = false;
    std::optional<PauseReason> m_pausedBy;
    std::optional<MusicTrack> m_nowPlaying;
    QMap<QString, SoundState> m_states;
    std::optional<QString> m_lastError;
    std::optional<QString> m_cause;
    std::optional<QDateTime> m_causeAt;
    bool m_hasPlayed = false;
    Weather m_weather = Weather::clair;
    DayMoment m_moment = DayMoment::jour;
    QString m_position = QStringLiteral("jour");
    std::optional<Season> m_season;
    bool m_cold = false;
    std::optional<Piece> m_scenePiece;
    std::optional<Piece> m_previewPiece;
    std::optional<BeforePreview> m_beforePreview;
    std::optional<BeforeDesktopPreview> m_beforeDesktopPreview;
    std::optional<MusicTrack> m_pendingTrack;
    bool m_musicOn = true;
    double m_musicVolume = 0.5;
    bool m_soundsOn = true;
    double m_soundsVolume = 0.7;
    bool m_timerChime = true;
    SleepTimer m_timer = SleepTimer::off;
    std::optional<double> m_timerLeft;
    std::optional<QDateTime> m_timerAnchor;
    std::shared_ptr<MixerTask> m_timerTask;
    std::shared_ptr<MixerTask> m_causeTask;
    std::optional<int> m_timerMinutes;
    std::optional<QDateTime> m_musicStartedAt;

    AudioEngine m_engine;
    std::array<PlayerNode *, 2> m_decks{};
    MixerNode *m_musicBus = nullptr;
    MixerNode *m_soundBus = nullptr;
    int m_active = 0;
    qint64 m_headStart = 0;
    qint64 m_headLength = 0;
    double m_headOffset = 0;
    std::optional<Queued> m_queued;
    bool m_preparingNext = false;
    std::optional<QDateTime> m_nextRetryAfter;
    bool m_introFade = false;
    std::shared_ptr<MixerTask> m_musicTicker;
    int m_musicGeneration = 0;
    float m_outroGain = 1.0f;
    std::optional<double> m_lastElapsed;
    QStringList m_history;
    // Our decks count their time from each start; a pause keeps the count
    // here so that positions hold across it.
    std::array<qint64, 2> m_deckBase{};
    QMap<QString, Layer> m_players;
    QMap<QString, std::shared_ptr<const AudioBuffer>> m_files;
    QMap<QString, std::shared_ptr<MixerTask>> m_loopTasks;
    QMap<QString, std::shared_ptr<MixerTask>> m_fadeTasks;
    // the node each fade-out moves, stopped at once when a newer one replaces it
    QMap<QString, PlayerNode *> m_fadingOut;
    quint64 m_layerSerial = 0;
    QString m_store;
    // the store held something that did not read: it is set aside before
    // it is first written over
    bool m_storeUnclean = false;
    const bool m_manualRendering;
};
