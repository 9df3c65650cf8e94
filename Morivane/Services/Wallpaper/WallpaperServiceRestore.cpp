/*
 * Puts the stored scenes back on the displays, and chooses a first scene when nothing was posed
 * yet. restore() refreshes m_postedPieces, groups the connected displays by stored scene and
 * awaits apply() for one group after another. If no connected display has a state, one stored
 * scene goes on all of them. A scene that the catalogue lacks is sought among the extra pieces,
 * then by closestPiece(), first through its files and then through its key.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Services/Catalog/Catalog.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A numbered variant of a scene key ends in "-s" and digits.
QString keyBase(const QString &key)
{
    // Only the last suffix goes: "cliff-s3" becomes "cliff", "cliff-s1-s2" becomes "cliff-s1", and
    // "cliff-s" stays whole because a digit is required.
    static const QRegularExpression numbered(QStringLiteral("-s\\d+$"));
    return QString(key).remove(numbered);
}

} // namespace

std::optional<Piece> WallpaperService::closestPiece(const QString &pieceID, const QHash<QString, ScreenState> &states,
                                                    const QList<Piece> &pieces)
{
    // Only the files the scene's own displays were given: a file that
    // another display shows belongs to that display's scene.
    QSet<QUrl> shown;
    for (const auto &state : states) {
        if (state.pieceID == pieceID)
            shown.insert(state.url);
    }
    // Files are the first evidence, as they hold even when category and key have both changed. The
    // first piece in list order whose still, moment or state file is shown wins.
    for (const auto &piece : pieces) {
        if (shown.contains(piece.still))
            return piece;
        if (std::any_of(piece.moments.cbegin(), piece.moments.cend(),
                        [&](const Piece::Moment &moment) { return shown.contains(moment.url); }))
            return piece;
        if (std::any_of(piece.states.cbegin(), piece.states.cend(), [&](const QUrl &url) { return shown.contains(url); }))
            return piece;
    }

    // The rest needs an ID of the form category/key. Empty parts are dropped, so "/sea//cliff"
    // still gives two, while "cliff" alone finds nothing.
    const auto parts = pieceID.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    const auto &category = parts.at(0);
    const auto &key = parts.at(1);
    const auto base = keyBase(key);
    QList<Piece> family;
    for (const auto &piece : pieces) {
        if (piece.category.id == category)
            family.append(piece);
    }
    // For "sea/cliff-s3" this accepts "cliff-s3" or "cliff" within "sea". Otherwise the loop after
    // it accepts a sole relative such as "cliff-s1", but gives nothing if "cliff-s1" and
    // "cliff-s2" both exist.
    for (const auto &piece : std::as_const(family)) {
        if (piece.key == key || piece.key == base)
            return piece;
    }
    std::optional<Piece> only;
    for (const auto &piece : std::as_const(family)) {
        if (keyBase(piece.key) != base)
            continue;
        if (only) // two scenes could stand for it: neither does
            return std::nullopt;
        only = piece;
    }
    return only;
}

QCoro::Task<> WallpaperService::restore(Catalog &catalog, QList<Piece> extra)
{
    QPointer<WallpaperService> self(this);
    QHash<QString, Piece> extraByID;
    for (const auto &piece : std::as_const(extra)) {
        // Of two extra pieces with the same ID the first is kept.
        if (!extraByID.contains(piece.id))
            extraByID.insert(piece.id, piece);
    }
    const auto resolve = [&](const QString &pieceID) -> std::optional<Piece> {
        if (auto piece = catalog.piece(pieceID))
            return piece;
        if (const auto piece = extraByID.constFind(pieceID); piece != extraByID.cend())
            return *piece;
        return closestPiece(pieceID, m_states, catalog.pieces());
    };
    // Unlike resolve(), this prefers the piece recorded in m_postedPieces, so a scene that can no
    // longer be resolved may still be posed from its recorded piece.
    const auto posted = [&](const QString &pieceID) -> std::optional<Piece> {
        if (const auto piece = m_postedPieces.constFind(pieceID); piece != m_postedPieces.cend())
            return *piece;
        return resolve(pieceID);
    };

    // The IDs are gathered in a set so that a scene on several displays is resolved once. Where
    // resolving fails, an entry already in m_postedPieces is left as it was.
    QSet<QString> storedIDs;
    for (const auto &state : std::as_const(m_states))
        storedIDs.insert(state.pieceID);
    for (const auto &pieceID : std::as_const(storedIDs)) {
        if (const auto piece = resolve(pieceID))
            m_postedPieces.insert(pieceID, *piece);
    }

    QMap<QString, QList<Platform::DisplayInfo>> groups; // by scene, each in the system's display order
    for (const auto &display : connectedDisplays()) {
        if (const auto state = m_states.constFind(identifier(display)); state != m_states.cend())
            groups[state->pieceID].append(display);
    }

    bool applied = false;
    // The downloader may go away during the waits below; the QPointer then yields null and not a
    // dangling address.
    QPointer<Downloader> downloader(&catalog.downloader());
    if (!groups.isEmpty()) {
        // ascending, the current scene last
        auto order = groups.keys();
        if (m_currentPieceID && order.removeOne(*m_currentPieceID))
            order.append(*m_currentPieceID);
        for (const auto &pieceID : std::as_const(order)) {
            const auto piece = posted(pieceID);
            if (!piece)
                continue; // its displays keep what the desktop shows
            auto applying = apply(*piece, groups.value(pieceID), downloader.data(), false);
            co_await std::move(applying);
            if (!self)
                co_return;
            applied = true;
        }
    } else {
        // the displays were exchanged: one stored scene goes on all of them
        const auto pieceID = m_states.isEmpty() ? m_currentPieceID : std::optional(m_states.cbegin()->pieceID);
        if (const auto piece = pieceID ? posted(*pieceID) : std::nullopt) {
            auto applying = apply(*piece, connectedDisplays(), downloader.data(), false);
            co_await std::move(applying);
            if (!self)
                co_return;
            applied = true;
        }
    }

    if (applied) {
        // the poses' own notices are not for a launch
        setNotice(std::nullopt);
        co_return;
    }
    // Reached when nothing was stored, or when no stored scene could be turned into a piece.
    reapply(true, false);
    refreshVideo();
}

void WallpaperService::requestInitialPose(Catalog &catalog)
{
    // A stored state, a current scene or a pose under way each means that a first pose is not
    // needed, so the flag is lowered and nothing is replaced.
    if (!m_states.isEmpty() || m_currentPieceID || m_applyingPieceID) {
        setNeedsInitialPose(false);
        return;
    }
    std::optional<Piece> piece;
    for (const auto &pieceID : fallbackSceneIDs) {
        if ((piece = catalog.piece(pieceID)))
            break;
    }
    if (!piece && !catalog.pieces().isEmpty())
        piece = catalog.pieces().first();
    // With an empty catalogue the need is recorded in the flag; a later call with pieces present
    // lowers it and poses.
    if (!piece) {
        setNeedsInitialPose(true);
        return;
    }
    setNeedsInitialPose(false);
    // not awaited: the pose takes its turn on the chain
    apply(*piece, connectedDisplays(), &catalog.downloader(), true);
}
