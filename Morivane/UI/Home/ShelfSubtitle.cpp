/*
 * Chooses the small line under a shelf card from the piece, the sky and the time, and tells its
 * readers when that line may have changed. The choice runs from living pieces to series to loops,
 * and the first that yields a text wins. The static functions need no service; text() supplies
 * them with the wallpaper's weather and the current time. Changes of service, clock or sky all
 * pass through bump().
 */
#include "UI/Home/ShelfSubtitle.h"

#include "Model/CapitalizedFirst.h"
#include <QCoreApplication>
#include "Model/MomentNames.h"
#include "Platform/Clock.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"

namespace {

QString seasonAnd(const Piece &piece, const SkyContext &sky, const QString &title)
{
    if (piece.shownSeasons().isEmpty())
        return title;
    // The parameter hides the free function of the same name, so the leading :: is needed to reach
    // it.
    return ::title(piece.shownSeason(sky.season())) + QStringLiteral(" · ") + title;
}

} // namespace

std::optional<QString> ShelfSubtitle::subtitle(const Piece &piece, const SkyContext &sky, const QDateTime &now)
{
    // the line starts with a capital, whatever title comes first
    if (auto line = subtitleLine(piece, sky, now))
        return capitalizedFirst(*line);
    return std::nullopt;
}

// A living piece always gets a line and never reaches the later cases. A series with no frame in
// force falls through to the loop word, and a piece with none of these gets nothing.
std::optional<QString> ShelfSubtitle::subtitleLine(const Piece &piece, const SkyContext &sky, const QDateTime &now)
{
    if (piece.isLiving()) {
        const auto weather = sky.effective().weather;
        const auto position = capitalizedFirst(MomentNames::title(sky.positionName()));
        const auto shown = piece.shownWeathers();
        // A piece that shows pluie but not orage still counts as showing an orage, and the line
        // then names the orage itself.
        const bool showsWeather = shown.contains(weather) || (weather == Weather::orage && shown.contains(Weather::pluie));
        // Clear weather is never named; the season, if the piece has any, takes its place before
        // the position.
        if (weather != Weather::clair && showsWeather)
            return capitalizedFirst(title(weather)) + QStringLiteral(" · ") + position;
        return seasonAnd(piece, sky, position);
    }
    if (piece.hasSeries()) {
        const auto place = sky.coordinate();
        const auto moments = piece.adjustedMoments(place ? std::optional(place->latitude) : std::nullopt,
                                                   place ? std::optional(place->longitude) : std::nullopt, now,
                                                   std::nullopt);
        if (const auto frames = Piece::current(moments, now))
            return seasonAnd(piece, sky, capitalizedFirst(MomentNames::title(frames->now.name)));
    }
    if (piece.loop)
        return QCoreApplication::translate("ShelfCards", "Animée");
    return std::nullopt;
}

QString ShelfSubtitle::accessibleName(const QString &title, bool isCurrent)
{
    return isCurrent ? title + QCoreApplication::translate("ShelfCards", ", sur ton bureau") : title;
}

WallpaperService *ShelfSubtitle::wallpaper() const
{
    return m_wallpaper;
}

void ShelfSubtitle::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    // Handles from the previous service and its weather are dropped before the new ones are
    // stored, so a replaced service no longer bumps the revision.
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    m_wallpaper = wallpaper;
    if (wallpaper) {
        m_watch << connect(wallpaper, &WallpaperService::currentPieceIDChanged, this, &ShelfSubtitle::bump);
        if (auto *sky = wallpaper->weather())
            m_watch << connect(sky, &WeatherService::skyChanged, this, &ShelfSubtitle::bump)
                    << connect(sky, &WeatherService::coordinateChanged, this, &ShelfSubtitle::bump);
    }
    Q_EMIT wallpaperChanged();
    bump();
}

void ShelfSubtitle::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    bump();
}

QString ShelfSubtitle::text(const QVariant &value) const
{
    // A missing service, a missing weather or a value that is not a piece gives an empty text, the
    // same result as a piece with no subtitle.
    if (!m_wallpaper || !m_wallpaper->weather() || !value.canConvert<Piece>())
        return {};
    const auto now = m_clock ? m_clock->clock().now() : Platform::Clock::current().now();
    return subtitle(value.value<Piece>(), *m_wallpaper->weather(), now).value_or(QString());
}

void ShelfSubtitle::bump()
{
    // text() hands out plain strings that cannot update themselves; a new number tells readers to
    // ask again.
    ++m_revision;
    Q_EMIT revisionChanged();
}
