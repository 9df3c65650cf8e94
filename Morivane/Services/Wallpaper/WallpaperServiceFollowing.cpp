/*
 * Keeps the posted scenes up to date while the sky, the workspace, sleep and the set of displays
 * change. follow() connects the sources: a sky change queues followSky() for the affected pieces,
 * and the others lead to reapply(), which throttles and queues performReapply(). Both jobs read
 * m_states, put pictures on screen through set() and record the new files. They can suspend at a
 * co_await, so they check the service through a QPointer and look entries up again afterwards.
 * Settled display changes also cover new screens and refresh the videos.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Foundation/Log.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Sky/WeatherService.h"
#include "Foundation/WorkerPool.h"

#include "Platform/DesktopWindows.h"
#include "Platform/SleepMonitor.h"
#include "Platform/PoolRun.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

bool fileExists(const QUrl &url)
{
    // An empty or remote URL gives false, and so does a folder.
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

// The distinct scenes of the displays, in no particular order.
QSet<QString> shownPieceIDs(const QHash<QString, ScreenState> &states)
{
    QSet<QString> ids;
    for (const auto &state : states)
        ids.insert(state.pieceID);
    return ids;
}

} // namespace

void WallpaperService::follow()
{
    // The weather service may still hold the callback once this object is gone, so it goes through
    // a QPointer. The connections below need none: they have this object as context and end with
    // it.
    QPointer<WallpaperService> self(this);
    m_weather->setOnChange([self] {
        if (self)
            self->livingStateChanged();
    });
    m_weather->start();

    connect(&m_platform.windows, &Platform::DesktopWindows::workspaceChanged, this,
            [this] { reapply(false, false); });
    connect(&m_platform.sleep, &Platform::SleepMonitor::woke, this, [this] {
        // in its "wake" mode the rotation poses a new scene by itself
        if (!m_wakeReapplySuppressed)
            reapply(true, false);
    });
    // A burst of display changes brings one reaction, once they have settled.
    m_displayChangeTimer = m_clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this);
    connect(m_displayChangeTimer, &Platform::ClockTimer::timeout, this, &WallpaperService::displaysSettled);
    // The timer has to exist before this connection, since the lambda uses it without a null
    // check.
    connect(&m_platform.displays, &Platform::Displays::changed, this,
            [this] { m_displayChangeTimer->start(kDisplayChangeWait); });

    purgeOldSeriesImages();
}

void WallpaperService::purgeOldSeriesImages()
{
    const auto folder = CacheManager::folder(QStringLiteral("dynamic"));
    if (!folder)
        return;
    // The files recorded in m_states are handed over as the set to keep, those of displays now
    // away included. The set is built here so that the worker thread need not read m_states.
    QSet<QUrl> keep;
    for (const auto &state : std::as_const(m_states))
        keep.insert(state.url);
    // not awaited: it touches nothing of the engine
    const auto purging = Platform::runOn(WorkerPool::files(), DynamicHEIC::purgeOrphans, *folder, keep,
                                           kSeriesPurgeAgeSeconds, m_clock.now());
    Q_UNUSED(purging);
}

void WallpaperService::displaysSettled()
{
    // Forced, because the throttle could otherwise drop this call just after a wake or a workspace
    // change.
    reapply(true, true);
    coverNewScreens();
    // also rebuilds the artwork overlays
    refreshVideo();
}

void WallpaperService::reapply(bool refreshSeries, bool force)
{
    if (m_states.isEmpty())
        return;
    const auto now = m_clock.now();
    // A call within the wait, the exact limit included, is dropped and not postponed. Forced runs
    // also set m_lastReapply, so they hold back the unforced ones that follow.
    if (!force && m_lastReapply.isValid() && m_lastReapply.msecsTo(now) <= kReapplyThrottle.count())
        return;
    m_lastReapply = now;
    enqueue([this, refreshSeries] { return performReapply(refreshSeries); });
}

QCoro::Task<> WallpaperService::performReapply(bool refreshSeries)
{
    QPointer<WallpaperService> self(this);
    QHash<QString, QUrl> refreshed; // piece → its renewed series image
    if (refreshSeries) {
        // Goes through distinct pieces, so a scene on three displays has its series built once.
        for (const auto &pieceID : shownPieceIDs(m_states)) {
            const auto piece = m_postedPieces.constFind(pieceID);
            if (piece == m_postedPieces.cend() || !piece->hasSeries())
                continue;
            auto building = seriesHEIC(*piece);
            const auto result = co_await std::move(building);
            if (!self)
                co_return;
            // a failure keeps the display's current image
            if (const auto *file = std::get_if<QUrl>(&result))
                refreshed.insert(pieceID, *file);
        }
    }

    const auto seriesFolder = CacheManager::folder(QStringLiteral("dynamic"));
    // A copy of the keys: m_states can change while set() is awaited, which could invalidate an
    // iterator over it. A key gone by then is skipped.
    const auto keys = m_states.keys();
    for (const auto &key : keys) {
        const auto state = m_states.constFind(key);
        if (state == m_states.cend())
            continue;
        auto file = state->url;
        // only a display that shows a series image gets the renewed one
        const bool seriesDisplay = seriesFolder && file.isLocalFile()
                                   && QFileInfo(file.toLocalFile()).absolutePath() == QDir::cleanPath(*seriesFolder);
        if (const auto fresh = refreshed.constFind(state->pieceID);
            fresh != refreshed.cend() && seriesDisplay && *fresh != file) {
            // Recorded before the display is looked up, so a display that is away gets the renewed
            // image in its state too.
            setState(key, ScreenState{state->pieceID, *fresh, state->loopURL});
            file = *fresh;
        }
        const auto display = screen(key, m_platform.displays);
        if (!display || !fileExists(file))
            continue;
        // set() leaves the display alone when it already shows the file. An error is posted and
        // the loop goes on to the next display.
        auto setting = set(file, {*display});
        const auto error = co_await std::move(setting);
        if (!self)
            co_return;
        if (error)
            post(Notice::Kind::error, error->message);
    }
    if (!refreshed.isEmpty())
        persist();
}

QList<Piece> WallpaperService::livingPosted() const
{
    QList<Piece> living;
    for (const auto &pieceID : shownPieceIDs(m_states)) {
        const auto piece = m_postedPieces.constFind(pieceID);
        if (piece != m_postedPieces.cend()
            && (piece->isLiving() || piece->hasSeries() || !piece->shownSeasons().isEmpty()))
            living.append(*piece);
    }
    return living;
}

void WallpaperService::livingStateChanged()
{
    for (const auto &piece : livingPosted())
        livingStateChanged(piece);
}

void WallpaperService::livingStateChanged(const Piece &piece)
{
    enqueue([this, piece] { return followSky(piece); });
}

QCoro::Task<> WallpaperService::followSky(Piece piece)
{
    QPointer<WallpaperService> self(this);
    const auto sky = m_weather->effective();
    const auto season = m_weather->season();
    const auto position = m_weather->positionName();

    if (m_downloader) {
        auto ensuring = m_downloader->ensure(piece.requiredFiles(sky.weather, sky.moment, season, position));
        const auto failure = co_await std::move(ensuring);
        if (!self)
            co_return;
        // A failed download ends the job before anything changes, so the displays keep the picture
        // they have.
        if (failure) {
            post(Notice::Kind::error, failure->message());
            co_return;
        }
    }
    auto choosing = desktopFile(piece);
    const auto choice = co_await std::move(choosing);
    if (!self)
        co_return;
    if (const auto *error = std::get_if<QString>(&choice)) {
        post(Notice::Kind::error, *error);
        co_return;
    }
    const auto file = std::get<QUrl>(choice);
    const auto loop = effectiveLoop(piece);

    QStringList shownOn; // the displays of the piece
    QStringList toChange; // those whose still is another
    // Read after the waits, since the scene may have left some displays meanwhile. With the scene
    // on A and B, and B alone recorded with another still, shownOn holds A and B, toChange holds
    // B.
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        if (it->pieceID != piece.id)
            continue;
        shownOn.append(it.key());
        if (it->url != file)
            toChange.append(it.key());
    }
    if (shownOn.isEmpty())
        co_return;
    QList<Platform::DisplayInfo> screens;
    for (const auto &key : std::as_const(toChange)) {
        if (const auto display = screen(key, m_platform.displays))
            screens.append(*display);
    }

    bool changed = !screens.isEmpty();
    if (!screens.isEmpty() && fileExists(file)) {
        auto setting = set(file, screens);
        const auto error = co_await std::move(setting);
        if (!self)
            co_return;
        // m_states keeps the old file here, so the next sky change finds the difference and tries
        // again.
        if (error) {
            post(Notice::Kind::error, error->message);
            co_return;
        }
        // the displays away now too: they show the scene's new still when they return
        for (const auto &key : std::as_const(toChange)) {
            if (const auto state = m_states.find(key); state != m_states.end())
                state->url = file;
        }
    }
    for (const auto &key : std::as_const(shownOn)) {
        const auto state = m_states.find(key);
        if (state != m_states.end() && state->loopURL != loop) {
            state->loopURL = loop;
            changed = true;
        }
    }
    if (changed) {
        Q_EMIT statesChanged();
        persist();
    }
    refreshVideo();
}

void WallpaperService::coverNewScreens()
{
    // only a scene that a pose of this run put on the main display
    if (!m_currentPiece)
        return;
    QList<Platform::DisplayInfo> uncovered;
    for (const auto &display : connectedDisplays()) {
        // A display that was away but still has its entry in m_states does not count as uncovered
        // when it returns.
        if (!m_states.contains(identifier(display)))
            uncovered.append(display);
    }
    if (uncovered.isEmpty())
        return;
    apply(*m_currentPiece, uncovered, m_downloader.data(), false);
}
