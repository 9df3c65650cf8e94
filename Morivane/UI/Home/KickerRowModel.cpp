/*
 * Works out the row's texts on demand and caches none of them: only the piece, the service and the
 * clock are held. The static functions carry the wording rules on plain values, and the members of
 * the same name gather those values from the service and its weather. A single signal, rowChanged,
 * stands for every derived text, so a real change of input and each watched service signal end in
 * it. The clock is read but not watched, so the passing of time shows only after refresh or
 * another change.
 */
#include "UI/Home/KickerRowModel.h"

#include "Model/MomentNames.h"
#include "Model/SolarClock.h"
#include "Platform/Clock.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QCoreApplication>

QString KickerRowModel::line(const Piece &piece, const std::optional<QString> &livingLabel, bool animateLoops,
                             const SkyContext &sky, const QString &skyLine, const QDateTime &now)
{
    if (livingLabel)
        return *livingLabel;
    QStringList parts;
    if (piece.hasSeries()) {
        // The latitude and longitude are passed together or not at all; without a place the series
        // is still adjusted, with both left empty.
        const auto place = sky.coordinate();
        const auto moments = SolarClock::adjust(piece.moments, place ? std::optional(place->latitude) : std::nullopt,
                                                place ? std::optional(place->longitude) : std::nullopt, now);
        if (const auto frames = Piece::current(moments, now))
            parts << MomentNames::title(frames->now.name);
    }
    // The loop word is a fallback: a piece with both a series and a loop shows its moment alone,
    // and a series with no frame in force at this time still gets the word.
    if (parts.isEmpty() && piece.loop)
        parts << (animateLoops ? QCoreApplication::translate("KickerRow", "animée")
                               : QCoreApplication::translate("KickerRow", "immobile"));
    if (!skyLine.isEmpty())
        parts << skyLine;
    return parts.join(QStringLiteral(" · "));
}

QString KickerRowModel::place(bool onDesktop)
{
    return onDesktop ? QCoreApplication::translate("KickerRow", "Sur ton bureau")
                     : QCoreApplication::translate("KickerRow", "Aperçu sur l'Accueil");
}

QString KickerRowModel::screens(int count)
{
    if (count <= 1)
        return {};
    return QCoreApplication::translate("KickerRow", "%1 écrans").arg(count);
}

QVariant KickerRowModel::pieceValue() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

void KickerRowModel::setPieceValue(const QVariant &value)
{
    // A variant that holds no piece, such as a null from QML, clears the piece instead of being
    // ignored.
    setPiece(value.canConvert<Piece>() ? std::optional(value.value<Piece>()) : std::nullopt);
}

void KickerRowModel::setPiece(const std::optional<Piece> &piece)
{
    if (m_piece == piece)
        return;
    m_piece = piece;
    Q_EMIT pieceChanged();
    Q_EMIT rowChanged();
}

WallpaperService *KickerRowModel::wallpaper() const
{
    return m_wallpaper;
}

void KickerRowModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    // The old connections go first; otherwise a replaced service and its weather would keep
    // refreshing this row.
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    m_wallpaper = wallpaper;
    if (wallpaper) {
        m_watch << connect(wallpaper, &WallpaperService::currentPieceIDChanged, this, &KickerRowModel::rowChanged)
                << connect(wallpaper, &WallpaperService::summaryChanged, this, &KickerRowModel::rowChanged)
                << connect(wallpaper, &WallpaperService::animateLoopsChanged, this, &KickerRowModel::rowChanged);
        if (auto *sky = wallpaper->weather())
            m_watch << connect(sky, &WeatherService::skyChanged, this, &KickerRowModel::rowChanged)
                    << connect(sky, &WeatherService::coordinateChanged, this, &KickerRowModel::rowChanged)
                    << connect(sky, &WeatherService::overrideChanged, this, &KickerRowModel::rowChanged)
                    << connect(sky, &WeatherService::celsiusChanged, this, &KickerRowModel::rowChanged);
    }
    Q_EMIT wallpaperChanged();
    Q_EMIT rowChanged();
}

void KickerRowModel::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    Q_EMIT rowChanged();
}

QString KickerRowModel::place() const
{
    // With no piece or no service the row reads as a preview, since nothing then proves that the
    // scene is posted.
    return place(m_piece && m_wallpaper && m_wallpaper->currentPieceID() == m_piece->id);
}

QString KickerRowModel::line() const
{
    if (!m_piece || !m_wallpaper || !m_wallpaper->weather())
        return {};
    const auto now = m_clock ? m_clock->clock().now() : Platform::Clock::current().now();
    auto *sky = m_wallpaper->weather();
    return line(*m_piece, m_wallpaper->livingStateLabel(), m_wallpaper->animateLoops(), *sky, sky->skyLine(), now);
}

bool KickerRowModel::showsLocationLink() const
{
    // An override hides the link even when there is no coordinate.
    auto *sky = m_wallpaper ? m_wallpaper->weather() : nullptr;
    return sky && !sky->coordinate() && !sky->override();
}

QString KickerRowModel::screens() const
{
    return m_wallpaper ? screens(m_wallpaper->appliedScreenCount()) : QString();
}

void KickerRowModel::requestLocation()
{
    if (m_wallpaper && m_wallpaper->weather())
        m_wallpaper->weather()->requestAuthorization();
}
