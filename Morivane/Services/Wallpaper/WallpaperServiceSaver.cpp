/*
 * Links the wallpaper service to the companion screen saver: it forwards install and update
 * requests, relays the saver's notices and hands over the scene to show. m_saver may be null, so
 * the methods check it before using it and otherwise do nothing or return a neutral value.
 * syncSaverSnapshot() gathers the scene from the first display's state, the posted piece and the
 * current piece; it also runs after an installation.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Services/Wallpaper/DesktopVideoService.h"
#include "Services/Companion/SaverHandOff.h"
#include "Services/Sky/WeatherService.h"

#include <QFileInfo>

void WallpaperService::connectSaver()
{
    if (!m_saver)
        return;
    connect(m_saver, &SaverHandOff::installed, this, [this] {
        Q_EMIT saverInstalledChanged();
        syncSaverSnapshot();
    });
    connect(m_saver, &SaverHandOff::notice, this, [this](SaverHandOff::NoticeKind kind, const QString &text) {
        post(kind == SaverHandOff::NoticeKind::Error ? Notice::Kind::error : Notice::Kind::info, text);
    });
}

qint64 WallpaperService::saverRevision() const
{
    return m_saver ? m_saver->saverRevision() : 0;
}

bool WallpaperService::isSaverInstalled() const
{
    return m_saver && m_saver->isSaverInstalled();
}

QCoro::Task<bool> WallpaperService::installCompanionSaver(bool silent)
{
    if (!m_saver)
        co_return false;
    auto installing = m_saver->installCompanionSaver(silent);
    co_return co_await std::move(installing);
}

QCoro::Task<> WallpaperService::updateCompanionSaverIfNeeded()
{
    if (!m_saver)
        co_return;
    auto updating = m_saver->updateCompanionSaverIfNeeded();
    co_await std::move(updating);
}

void WallpaperService::syncSaverSnapshot()
{
    // Emitted before the null check, so listeners are told even when there is no saver to hand the
    // scene to.
    Q_EMIT saverSyncRequested();
    if (!m_saver)
        return;

    // The first display's state, else any.
    const auto displays = connectedDisplays();
    std::optional<QString> screenID;
    std::optional<ScreenState> state;
    if (!displays.isEmpty()) {
        screenID = identifier(displays.first());
        if (const auto found = m_states.constFind(*screenID); found != m_states.cend())
            state = *found;
    }
    // The first display may have no state of its own; any stored one then supplies the paths, and
    // the ID if there is no current scene.
    if (!state && !m_states.isEmpty())
        state = *m_states.cbegin();
    auto piece = screenID ? postedPiece(*screenID) : std::nullopt;
    if (!piece)
        piece = m_currentPiece;

    SaverHandOff::Scene scene;
    scene.pieceID = m_currentPieceID ? m_currentPieceID : (state ? std::optional(state->pieceID) : std::nullopt);
    scene.title = m_currentPiece ? std::optional(m_currentPiece->title) : std::nullopt;
    if (piece) {
        const auto still = piece->activeStillURL(*m_weather, std::nullopt, m_clock.now());
        // A still that is not a local file, or whose file is gone, is passed over; the picture
        // recorded in the display's state then takes its place.
        if (still.isLocalFile() && QFileInfo(still.toLocalFile()).isFile())
            scene.stillPath = still.toLocalFile();
    }
    if (!scene.stillPath && state && state->url.isLocalFile())
        scene.stillPath = state->url.toLocalFile();
    // With animation off the loop path stays unset even if the state has a loop, so only the still
    // is handed over.
    if (m_animateLoops && state && state->loopURL && state->loopURL->isLocalFile())
        scene.loopPath = state->loopURL->toLocalFile();
    scene.pauseOnBattery = m_video->pauseOnBattery();
    // not awaited: the hand-offs run one after another on their own
    m_saver->syncSaverSnapshot(std::move(scene));
}
