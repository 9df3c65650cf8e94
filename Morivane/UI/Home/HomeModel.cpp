/*
 * Derives the scene to show, the shelf and the hero key from the catalogue, the wallpaper service
 * and the shelf focus. When one of these changes, refresh() recomputes all three and signals only
 * those that differ. A focus takes precedence over the posted scene until a new scene is posted,
 * the shelf is switched or dropFocus() clears it. watch() ties the services' signals to this path
 * and must run again whenever a service is replaced.
 */
#include "UI/Home/HomeModel.h"

#include "Model/TitleOrder.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Home/ShelfStepper.h"

#include <algorithm>

std::optional<Piece> HomeModel::current(const Catalog &catalog, const WallpaperService &wallpaper)
{
    if (auto posted = wallpaper.postedPiece(catalog))
        return posted;
    // With no posted scene to show, the one being applied stands in, provided the catalogue knows
    // it.
    if (const auto applying = wallpaper.applyingPieceID())
        return catalog.piece(*applying);
    return std::nullopt;
}

std::optional<Piece> HomeModel::active(const Catalog &catalog, const std::optional<QString> &focus,
                                       const std::optional<Piece> &current)
{
    // A focus whose scene is not in the catalogue is passed over, and the current scene is shown
    // instead.
    if (focus)
        if (auto focused = catalog.piece(*focus))
            return focused;
    return current;
}

QList<Piece> HomeModel::shelfList(const QList<Piece> &pieces, bool animated, const std::optional<QString> &currentId)
{
    QList<Piece> list;
    for (const auto &piece : pieces) {
        const bool keep = animated ? piece.shelves().contains(Piece::Shelf::loop)
                                   : (piece.isLiving() || piece.hasSeries());
        if (keep)
            list << piece;
    }
    TitleOrder::sort(list);
    // The posted scene moves to the front and the others keep their title order: with C posted, A
    // B C D becomes C A B D. A posted scene that is not on this shelf changes nothing.
    if (currentId) {
        const auto at = std::find_if(list.begin(), list.end(), [&](const Piece &p) { return p.id == *currentId; });
        if (at != list.end() && at != list.begin())
            std::rotate(list.begin(), at, at + 1);
    }
    return list;
}

// A change in any part gives a new key, even for the same scene. Without a sky, scene "lake" among
// 12 pieces gives "lake/12", and no scene gives "/12"; a sky adds its season, weather and
// position.
QString HomeModel::heroKey(const std::optional<Piece> &active, qsizetype count, const SkyContext *sky)
{
    QStringList parts{active ? active->id : QString(), QString::number(count)};
    if (sky)
        parts << toRaw(sky->season()) << toRaw(sky->effective().weather) << sky->positionName();
    return parts.join(QLatin1Char('/'));
}

Catalog *HomeModel::catalog() const
{
    return m_catalog;
}

void HomeModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    Q_EMIT catalogChanged();
    watch();
}

WallpaperService *HomeModel::wallpaper() const
{
    return m_wallpaper;
}

void HomeModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    // Recorded at once, so that postedChanged() does not take the scene already posted for a new
    // one and flash.
    m_postedId = wallpaper ? wallpaper->currentPieceID() : std::nullopt;
    Q_EMIT wallpaperChanged();
    watch();
}

void HomeModel::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void HomeModel::setShowAnimated(bool animated)
{
    if (m_showAnimated == animated)
        return;
    m_showAnimated = animated;
    // the new list starts at its beginning, and the page shows the posted scene again
    setShelfFirst(std::nullopt);
    setFocusedPieceId(std::nullopt);
    Q_EMIT showAnimatedChanged();
    // Clearing the focus refreshes only if one was set, so the new shelf is built here for the
    // other case.
    refresh();
}

void HomeModel::setShelfFirst(const std::optional<QString> &id)
{
    if (m_shelfFirst == id)
        return;
    m_shelfFirst = id;
    Q_EMIT shelfFirstChanged();
}

void HomeModel::setShelfFirstText(const QString &id)
{
    setShelfFirst(id.isEmpty() ? std::nullopt : std::optional(id));
}

void HomeModel::setFocusedPieceId(const std::optional<QString> &id)
{
    if (m_focus == id)
        return;
    m_focus = id;
    Q_EMIT focusedPieceIdChanged();
    refresh();
}

QVariant HomeModel::activePieceValue() const
{
    return m_active ? QVariant::fromValue(*m_active) : QVariant();
}

std::optional<QString> HomeModel::currentPieceId() const
{
    return m_wallpaper ? m_wallpaper->currentPieceID() : std::nullopt;
}

QString HomeModel::shelfCurrent() const
{
    // The posted identifier serves when no scene could be resolved, for example when the catalogue
    // lacks it.
    return m_active ? m_active->id : currentPieceIdText();
}

QVariantList HomeModel::shelfPiecesValue() const
{
    QVariantList list;
    list.reserve(m_shelf.size());
    for (const auto &piece : m_shelf)
        list << QVariantMap{{QStringLiteral("id"), piece.id},
                            {QStringLiteral("title"), piece.title},
                            {QStringLiteral("piece"), QVariant::fromValue(piece)}};
    return list;
}

QString HomeModel::shelfRoute() const
{
    return m_showAnimated ? QStringLiteral("animated") : QStringLiteral("living");
}

void HomeModel::stepShelfPiece(int delta, int columns)
{
    // The identifiers are copied first because setFocusedPieceId() runs refresh(), which may
    // replace m_shelf; the positions in step refer to this copy.
    QStringList ids;
    for (const auto &piece : std::as_const(m_shelf))
        ids << piece.id;
    const auto step = ShelfStepper::step(ids, m_active ? std::optional(m_active->id) : std::nullopt, delta, columns);
    if (!step)
        return;
    Q_EMIT hoverEnded();
    setFocusedPieceId(ids.at(step->focus));
    setShelfFirst(ids.at(step->first));
    Q_EMIT shelfScrollAnimated();
}

bool HomeModel::dropFocus()
{
    // A focus on the posted scene itself is left alone, as dropping it would not change the scene
    // shown.
    if (!m_focus || m_focus == currentPieceId())
        return false;
    setFocusedPieceId(std::nullopt);
    // Read after the focus is cleared, since that call refreshes the shelf.
    setShelfFirst(m_shelf.isEmpty() ? std::nullopt : std::optional(m_shelf.first().id));
    Q_EMIT shelfScrollAnimated();
    return true;
}

void HomeModel::poseActive()
{
    // A pose already running blocks another one, so repeated presses do not pile up.
    if (!m_wallpaper || !m_active || m_wallpaper->isApplying())
        return;
    Downloader *downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    // not awaited: the engine queues the pose and reports it itself
    auto posing = m_wallpaper->apply(*m_active, m_wallpaper->connectedDisplays(), downloader, true);
    Q_UNUSED(posing)
}

void HomeModel::watch()
{
    // Both services are linked afresh below, so old links must go first, or the service that
    // stayed would trigger each refresh twice.
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    const auto again = [this] { refresh(); };
    if (m_catalog)
        m_watch << connect(m_catalog, &Catalog::piecesChanged, this, again);
    if (m_wallpaper) {
        // A new posted identifier has its own slot because it also clears the focus and may flash;
        // the other signals only need a refresh.
        m_watch << connect(m_wallpaper, &WallpaperService::currentPieceIDChanged, this, &HomeModel::postedChanged)
                << connect(m_wallpaper, &WallpaperService::currentPieceChanged, this, again)
                << connect(m_wallpaper, &WallpaperService::applyingPieceIDChanged, this, again)
                << connect(m_wallpaper, &WallpaperService::statesChanged, this, again);
        // The sky is part of the hero key, so its changes must lead to a refresh.
        if (auto *sky = m_wallpaper->weather())
            m_watch << connect(sky, &WeatherService::skyChanged, this, again);
    }
    refresh();
}

void HomeModel::postedChanged()
{
    const auto posted = currentPieceId();
    // A signal that repeats the known identifier stops here; otherwise it would drop the user's
    // focus and flash for nothing.
    if (posted == m_postedId)
        return;
    m_postedId = posted;
    Q_EMIT currentPieceIdChanged();
    setFocusedPieceId(std::nullopt);
    Q_EMIT hoverEnded();
    if (!m_reduceMotion)
        Q_EMIT flash();
    // Needed when no focus was set. If clearing one has already refreshed, this second pass finds
    // no difference and signals nothing.
    refresh();
}

void HomeModel::refresh()
{
    std::optional<Piece> current;
    // Both services are needed to find the current scene. Without a catalogue the scene and the
    // shelf end up empty.
    if (m_catalog && m_wallpaper)
        current = HomeModel::current(*m_catalog, *m_wallpaper);
    auto active = m_catalog ? HomeModel::active(*m_catalog, m_focus, current) : current;
    // The scene is signalled before the hero key below, so a HeroLoader fed from both can have its
    // piece before the key starts the load.
    if (active != m_active) {
        m_active = std::move(active);
        Q_EMIT activePieceChanged();
    }
    auto shelf = m_catalog ? shelfList(m_catalog->pieces(), m_showAnimated, currentPieceId()) : QList<Piece>();
    if (shelf != m_shelf) {
        m_shelf = std::move(shelf);
        Q_EMIT shelfPiecesChanged();
    }
    // Built from the updated m_active, so this step must follow the one that sets it.
    const auto key = heroKey(m_active, m_catalog ? m_catalog->pieces().size() : 0,
                             m_wallpaper ? m_wallpaper->weather() : nullptr);
    if (key != m_heroKey) {
        m_heroKey = key;
        Q_EMIT heroKeyChanged();
    }
}
