/*
 * Reads what is posed on the displays and puts an earlier pose back. The queries answer from
 * m_currentPieceID, m_currentPiece and m_states, which may disagree: an ID can be held without its
 * piece. A snapshot copies the states, the current ID and the posted pieces. Restoring a snapshot
 * that has states queues performRollBack(), which resets the fields first, then sets the pictures
 * display by display, and ends by persisting and refreshing the video.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Model/MomentNames.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/WeatherService.h"

#include <QFileInfo>

std::optional<Piece> WallpaperService::postedPiece(const Catalog &catalog) const
{
    // the catalogue's entry may be newer than the piece posed
    if (m_currentPieceID) {
        if (auto piece = catalog.piece(*m_currentPieceID))
            return piece;
    }
    return m_currentPiece;
}

std::optional<QString> WallpaperService::livingStateLabel() const
{
    if (!m_currentPiece || !m_currentPiece->isLiving())
        return std::nullopt;
    auto label = ::title(m_weather->effective().weather) + QStringLiteral(" · ")
                 + MomentNames::title(m_weather->positionName());
    if (m_weather->override())
        label += tr(" (forcé)");
    return label;
}

int WallpaperService::appliedScreenCount() const
{
    int count = 0;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        // Without a current scene every stored state qualifies, otherwise only those of that
        // scene. Its display must also be connected: states for A and B with only A plugged in
        // give 1.
        if ((!m_currentPieceID || it->pieceID == *m_currentPieceID) && screen(it.key(), m_platform.displays))
            ++count;
    }
    return count;
}

bool WallpaperService::currentPieceIsOrphan() const
{
    return m_currentPieceID && !m_currentPiece && !m_states.isEmpty();
}

std::optional<Piece> WallpaperService::backdropPiece(const Catalog &catalog) const
{
    if (auto piece = postedPiece(catalog))
        return piece;
    // The first listed scene that the catalogue has wins. If none is there the catalogue's first
    // piece serves.
    for (const auto &pieceID : fallbackSceneIDs) {
        if (auto piece = catalog.piece(pieceID))
            return piece;
    }
    if (catalog.pieces().isEmpty())
        return std::nullopt;
    return catalog.pieces().first();
}

WallpaperService::Snapshot WallpaperService::snapshot() const
{
    return Snapshot{m_states, m_currentPieceID, m_postedPieces};
}

QCoro::Task<> WallpaperService::restore(Snapshot snapshot)
{
    if (snapshot.states.isEmpty()) {
        // nothing was posted before the try-on
        auto removing = remove();
        co_await std::move(removing);
        co_return;
    }
    // The job keeps its own copy of the snapshot, since it may wait behind other poses before it
    // runs.
    SerialQueue::Job job = [this, snapshot] { return performRollBack(snapshot); };
    auto queued = enqueue(std::move(job));
    co_await std::move(queued);
}

QCoro::Task<> WallpaperService::performRollBack(Snapshot snapshot)
{
    // The service can be destroyed while a picture is being set, so this guard is checked after
    // the wait before any member is touched again.
    QPointer<WallpaperService> self(this);
    setStates(snapshot.states);
    setCurrentPieceID(snapshot.currentPieceID);
    m_postedPieces = snapshot.pieces;
    // A missing ID is mapped to the end iterator, so "no current scene" and "scene not in the
    // snapshot" both clear the current piece below.
    const auto current = snapshot.currentPieceID ? snapshot.pieces.constFind(*snapshot.currentPieceID)
                                                 : snapshot.pieces.cend();
    setCurrentPiece(current != snapshot.pieces.cend() ? std::optional(*current) : std::nullopt);

    // The very files of the snapshot: a display that is away or whose file
    // is gone keeps the tried picture.
    for (auto it = snapshot.states.cbegin(); it != snapshot.states.cend(); ++it) {
        const auto display = screen(it.key(), m_platform.displays);
        if (!display || !it->url.isLocalFile() || !QFileInfo(it->url.toLocalFile()).isFile())
            continue;
        auto setting = set(it->url, {*display});
        const auto error = co_await std::move(setting);
        if (!self)
            co_return;
        // A failure on one display is only reported; the loop goes on with the others.
        if (error)
            post(Notice::Kind::error, error->message);
    }
    persist();
    refreshVideo();
}
