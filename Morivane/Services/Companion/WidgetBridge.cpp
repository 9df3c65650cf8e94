/*
 * Turns the state of the engine, the wallpaper, the sky and the catalog into a snapshot for the
 * widget. Signals of those services lead to `changed`, which arms a single-shot timer; its timeout
 * runs `write`, which builds a fresh snapshot, compares it with the last one saved and stops there
 * when nothing visible differs. Otherwise it saves, remembers the snapshot, looks at the picture
 * and asks the widget to draw again. The command queue calls `write` directly, without the delay.
 */
#include "Services/Companion/WidgetBridge.h"

#include "Foundation/Log.h"
#include "Model/AudioWords.h"
#include "Model/MomentNames.h"
#include "Model/SleepTimer.h"
#include "Model/Weather.h"
#include "Platform/Clock.h"
#include "Platform/WidgetCenter.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/AudioMixerStateView.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Companion/WidgetAudio.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// What a snapshot holds is what "widget.json" holds: a number that is not
// finite is written as 0 (or left out), so it is made so here too, or the
// one kept in memory would never equal the next and every turn would save.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

std::optional<double> finiteOnly(std::optional<double> value)
{
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// An unset time and an invalid one both become none, so no meaningless date reaches the snapshot.
std::optional<SharedDate> sharedDate(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return std::nullopt;
    return SharedDate::fromDateTime(*time);
}

} // namespace

// The order matters: `write` stops `m_settle`, so the timer must exist before the first write and
// before any signal is connected. That first write runs inside the constructor, so its `saved`
// goes out before a caller can connect to it.
WidgetBridge::WidgetBridge(AudioMixer &mixer, WidgetAudio &audio, AudioLibrary &library, WallpaperService &wallpaper,
                           Catalog &catalog, Platform::WidgetCenter &center, Platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_mixer(mixer)
    , m_audio(audio)
    , m_library(library)
    , m_wallpaper(wallpaper)
    , m_catalog(catalog)
    , m_center(center)
    , m_clock(clock)
    , m_launchedAt(SharedDate::fromDateTime(clock.now()))
{
    {
        auto purging = Platform::runOn(WorkerPool::files(), &WidgetBridge::purgeLegacySoundImages);
        Q_UNUSED(purging)
    }
    watchQueue();
    m_settle = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_settle, &Platform::ClockTimer::timeout, this, &WidgetBridge::write);
    write();
    observe();
}

WidgetBridge::~WidgetBridge() = default;

void WidgetBridge::observe()
{
    const auto wallpaper = &m_wallpaper;
    connect(wallpaper, &WallpaperService::currentPieceIDChanged, this, &WidgetBridge::changed);
    connect(wallpaper, &WallpaperService::currentPieceChanged, this, &WidgetBridge::changed);
    if (const auto sky = m_wallpaper.weather()) {
        // The braces need signals of one single type; a signal with other parameters must get a
        // connect of its own.
        for (const auto signal : {&WeatherService::skyChanged, &WeatherService::weatherChanged,
                                  &WeatherService::momentChanged, &WeatherService::positionChanged,
                                  &WeatherService::overrideChanged, &WeatherService::positionOverrideChanged,
                                  &WeatherService::seasonOverrideChanged, &WeatherService::calendarSeasonChanged})
            connect(sky, signal, this, &WidgetBridge::changed);
    }
    // everything `current`, the words and the timer read
    for (const auto signal : {&AudioMixer::isPlayingChanged, &AudioMixer::musicOnChanged,
                              &AudioMixer::nowPlayingChanged, &AudioMixer::sourceChanged,
                              &AudioMixer::sceneAmbianceChanged, &AudioMixer::draftChanged,
                              &AudioMixer::previewChanged, &AudioMixer::savedChanged, &AudioMixer::timerChanged,
                              &AudioMixer::timerLeftChanged, &AudioMixer::timerAnchorChanged,
                              &AudioMixer::timerMinutesChanged, &AudioMixer::musicStartedAtChanged,
                              &AudioMixer::pausedByChanged, &AudioMixer::soundsOnChanged, &AudioMixer::causeChanged,
                              &AudioMixer::statesChanged, &AudioMixer::playersChanged})
        connect(&m_mixer, signal, this, &WidgetBridge::changed);
    connect(&m_catalog, &Catalog::piecesChanged, this, &WidgetBridge::changed);
    connect(&m_library, &AudioLibrary::soundsChanged, this, &WidgetBridge::changed);
    connect(&m_library, &AudioLibrary::musicChanged, this, &WidgetBridge::changed);
}

// The first change of a burst arms the settling delay; the ones that follow
// within it are written with it.
void WidgetBridge::changed()
{
    // A running timer is not restarted, or signals arriving less than a second apart would put the
    // write off forever. Changes at 0, 300 and 900 ms are written together at 1000 ms; one at 1200
    // ms arms the timer again, for 2200 ms.
    if (!m_settle->isActive())
        m_settle->start(settleDelay);
}

void WidgetBridge::fillAudio(WidgetSnapshot &snapshot, AudioMixer &mixer, const WidgetAudio &audio,
                             const AudioLibrary &library)
{
    const auto view = audioStateView(mixer);
    const Ambiance &current = view.current;
    snapshot.musicTitle = AudioWords::music(view);
    snapshot.soundsLine = AudioWords::sounds(view);
    snapshot.ambianceTitle = mixer.title();
    snapshot.sounds.clear();
    snapshot.activeSounds.clear();
    const auto shelf = library.shelf([&current](const QString &id) { return current.contains(id); });
    for (const auto &sound : shelf) {
        const WidgetSnapshot::Item item{sound.id, sound.title, current.contains(sound.id)};
        snapshot.sounds.append(item);
        if (item.on)
            snapshot.activeSounds.append(item);
    }
    const auto &track = mixer.nowPlaying();
    // Two cases end as 0 here: value_or covers a position that is not known, finiteOr one that is
    // not a finite number.
    snapshot.elapsed = finiteOr(mixer.musicElapsed().value_or(0), 0);
    snapshot.duration = finiteOr(track ? track->seconds : 0, 0);
    snapshot.isPlaying = mixer.isPlaying();
    // None means the ambiance has no music style at all, which differs from false, a style whose
    // music is off.
    snapshot.musicOn = current.style ? std::optional<bool>(mixer.musicOn()) : std::nullopt;
    snapshot.sourceLine = AudioWords::source(view);
    // Set only while a track plays, because `unchanged` ignores `elapsed` when the start is set
    // and the same. While paused there is no start, so a moved position counts as a change.
    snapshot.startedAt = mixer.isPlaying() && track ? sharedDate(mixer.musicStartedAt()) : std::nullopt;
    snapshot.timerEnds = mixer.timerRunning() ? sharedDate(audio.timerEnds()) : std::nullopt;
    snapshot.timerRemaining = finiteOnly(audio.timerRemaining());
    snapshot.timerChoice = mixer.timer() == SleepTimer::off
                               ? std::nullopt
                               : std::optional<qint64>(SleepTimers::minutes(mixer.timer()));
    snapshot.canSkip = mixer.canSkipMusic();
    snapshot.canGoBack = mixer.musicOn() && current.style && !library.music(*current.style).isEmpty();
}

bool WidgetBridge::unchanged(const WidgetSnapshot &next, const std::optional<WidgetSnapshot> &last)
{
    if (!last)
        return false;
    // Fields that must not count are copied from `last`, so the final comparison cannot see them.
    // With the same start, 41 s against 42 s elapsed is no change; with a new start, the position
    // is compared too.
    WidgetSnapshot probe = next;
    probe.updated = last->updated;
    // the widget counts the position from the start of the track
    if (next.startedAt && last->startedAt == next.startedAt)
        probe.elapsed = last->elapsed;
    // and the time left from the end of the running timer
    if (next.timerEnds && last->timerEnds == next.timerEnds)
        probe.timerRemaining = last->timerRemaining;
    return probe == *last;
}

void WidgetBridge::write()
{
    // A direct call, as after a widget command, also covers the changes that armed the timer, so
    // the pending write is dropped.
    m_settle->stop();
    const auto posted = m_wallpaper.postedPiece(m_catalog);
    WidgetSnapshot snapshot;
    if (posted)
        snapshot.pieceTitle = posted->title;
    if (const auto sky = m_wallpaper.weather())
        snapshot.momentLine = MomentNames::title(sky->positionName()) + QStringLiteral(" · ")
                              + title(sky->effective().weather);
    fillAudio(snapshot, m_mixer, m_audio, m_library);

    if (unchanged(snapshot, m_last)) {
        // a picture that could not be made before is tried again
        if (m_thumbRetry)
            considerThumb(posted);
        return;
    }
    // Stamped only after the comparison, and only on a snapshot that is going to be saved.
    snapshot.updated = SharedDate::fromDateTime(m_clock.now());
    // On failure `m_last` keeps the older snapshot, so the next write still sees a difference and
    // tries to save again. The widget is not asked to redraw, and `saved` is not emitted.
    if (const auto error = snapshot.save()) {
        qCDebug(lcBridge) << "widget.json non écrit :" << *error;
        return;
    }
    m_last = snapshot;
    considerThumb(posted);
    // Comes after the save, so that a widget drawing again finds the new file.
    m_center.reloadAllTimelines();
    Q_EMIT saved();
}
