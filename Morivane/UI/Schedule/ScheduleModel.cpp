/*
 * Prepares what a schedule page shows: the posted scene, the sun's times, a 24-hour ruler with its
 * marker, and the moments of a scene that has a series. Service signals and a repeating timer both
 * end in announce(), after which the page reads the getters again. The getters work from m_now,
 * read from the clock at construction and on each tick, so values read between two ticks agree on
 * the time. Most of the texts and positions come from functions that take everything as arguments,
 * with the members only gathering the inputs.
 */
#include "UI/Schedule/ScheduleModel.h"

#include "Foundation/AppLanguage.h"
#include "Model/ClockText.h"
#include "Model/CapitalizedFirst.h"
#include "Model/DayMoment.h"
#include "Model/MomentNames.h"
#include "Model/SolarClock.h"
#include "Platform/Clock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Design/InterfaceClock.h"

#include <QLocale>

#include <algorithm>

namespace {

// Uses the interface's own clock when one has been provided, so the page follows the same time as
// the rest of the interface; otherwise the system clock.
Platform::Clock &interfaceClock()
{
    auto *clock = InterfaceClock::provided();
    return clock ? clock->clock() : Platform::Clock::system();
}

} // namespace

// Fills in the interface clock and the system's time zone. The zone is read once, here, and kept
// for the model's lifetime.
ScheduleModel::ScheduleModel(QObject *parent)
    : ScheduleModel(interfaceClock(), QTimeZone::systemTimeZone(), parent)
{
}

ScheduleModel::ScheduleModel(Platform::Clock &clock, const QTimeZone &zone, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_zone(zone)
    , m_now(clock.now())
{
    // the stops and the moment in force are re-read with the marker, not only
    // when a service changes
    m_timer = m_clock.createTimer(Platform::ClockTimer::Kind::Repeating, this);
    connect(m_timer, &Platform::ClockTimer::timeout, this, &ScheduleModel::tick);
    m_timer->start(kTick);
}

ScheduleModel::~ScheduleModel() = default;

void ScheduleModel::watch(QObject *service)
{
    if (!service)
        return;
    connect(service, &QObject::destroyed, this, &ScheduleModel::announce);
}

void ScheduleModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    // The weather service is reached through the wallpaper service, so it has to be disconnected
    // while the old wallpaper pointer is still held.
    if (m_wallpaper) {
        disconnect(m_wallpaper, nullptr, this, nullptr);
        if (auto *sky = m_wallpaper->weather())
            disconnect(sky, nullptr, this, nullptr);
    }
    m_wallpaper = wallpaper;
    if (wallpaper) {
        connect(wallpaper, &WallpaperService::currentPieceIDChanged, this, &ScheduleModel::announce);
        connect(wallpaper, &WallpaperService::currentPieceChanged, this, &ScheduleModel::announce);
        connect(wallpaper, &WallpaperService::statesChanged, this, &ScheduleModel::announce);
        connect(wallpaper, &WallpaperService::applyingPieceIDChanged, this, &ScheduleModel::announce);
        if (auto *sky = wallpaper->weather()) {
            // The sky sets the season, the weather and the place, on which the stops, the sun's
            // times and the texts all depend.
            for (auto signal : {&WeatherService::skyChanged, &WeatherService::coordinateChanged,
                                &WeatherService::celsiusChanged, &WeatherService::overrideChanged,
                                &WeatherService::seasonOverrideChanged, &WeatherService::calendarSeasonChanged})
                connect(sky, signal, this, &ScheduleModel::announce);
        }
    }
    Q_EMIT servicesChanged();
    announce();
}

void ScheduleModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    if (m_catalog)
        disconnect(m_catalog, nullptr, this, nullptr);
    m_catalog = catalog;
    if (catalog)
        connect(catalog, &Catalog::piecesChanged, this, &ScheduleModel::announce);
    Q_EMIT servicesChanged();
    announce();
}

void ScheduleModel::setRulerWidth(qreal width)
{
    // qFuzzyCompare() is relative and of no use when one side is 0, which a ruler's width can be
    // before layout. Adding 1 to both sides keeps the comparison meaningful there.
    if (qFuzzyCompare(m_rulerWidth + 1, width + 1))
        return;
    m_rulerWidth = width;
    // Only the ruler is announced: the width moves positions but changes none of the texts or
    // stops.
    Q_EMIT rulerChanged();
}

void ScheduleModel::announce()
{
    Q_EMIT changed();
    // Ruler positions depend on the time and the place as well as on the width, so they are
    // announced with everything else.
    Q_EMIT rulerChanged();
}

void ScheduleModel::tick()
{
    // The time is refreshed before announcing; in the other order the page would read the getters
    // with the previous instant.
    m_now = m_clock.now();
    announce();
}

WeatherService *ScheduleModel::weather() const
{
    return m_wallpaper ? m_wallpaper->weather() : nullptr;
}

// Page and hero

bool ScheduleModel::hasBackdrop() const
{
    return m_wallpaper && m_catalog && m_wallpaper->backdropPiece(*m_catalog).has_value();
}

std::optional<Piece> ScheduleModel::currentPiece() const
{
    if (!m_wallpaper || !m_catalog)
        return std::nullopt;
    // The posted piece is worked out by the wallpaper service from the catalogue, whereas
    // seriesPiece() looks up the current identifier itself.
    return m_wallpaper->postedPiece(*m_catalog);
}

// Gate for everything about the moments: with no services, no current identifier, an identifier
// missing from the catalogue or a piece without a series, the result is empty, and the stops, the
// explore texts and the current moment are empty in turn.
std::optional<Piece> ScheduleModel::seriesPiece() const
{
    if (!m_wallpaper || !m_catalog || !m_wallpaper->currentPieceID())
        return std::nullopt;
    auto piece = m_catalog->piece(*m_wallpaper->currentPieceID());
    if (!piece || !piece->hasSeries())
        return std::nullopt;
    return piece;
}

QString ScheduleModel::postedID() const
{
    const auto piece = currentPiece();
    return piece ? piece->id : QString();
}

QString ScheduleModel::kicker() const
{
    const auto piece = currentPiece();
    if (!piece)
        return tr("TON ORDINATEUR · RYTHME SOLAIRE");
    return tr("SUR TON BUREAU · ") + piece->title.toUpper();
}

QString ScheduleModel::posedTitle() const
{
    const auto piece = currentPiece();
    return piece ? piece->title : tr("Aucune scène posée");
}

QString ScheduleModel::seriesID() const
{
    const auto piece = seriesPiece();
    return piece ? piece->id : QString();
}

QString ScheduleModel::exploreTitle() const
{
    const auto piece = seriesPiece();
    if (!piece)
        return {};
    // A piece can have a series without being living; it then gets the plain label instead of the
    // one about states.
    return piece->isLiving() ? tr("Explorer ses 120 états") : tr("Fiche de l'œuvre");
}

QString ScheduleModel::exploreTip() const
{
    const auto piece = seriesPiece();
    if (!piece)
        return {};
    return tr("Explorer les saisons et météos de « %1 »").arg(piece->title);
}

std::optional<Coordinate> ScheduleModel::coordinate() const
{
    auto *sky = weather();
    return sky ? sky->coordinate() : std::nullopt;
}

QString ScheduleModel::placeLine() const
{
    return placeLine(coordinate(), m_now, m_zone);
}

QString ScheduleModel::subtitleLine() const
{
    auto *sky = weather();
    // With no place, the text is the one inviting the user to allow location, and the weather and
    // season given here are never read.
    if (!sky)
        return subtitleLine(std::nullopt, m_now, m_zone, Weather::clair, std::nullopt, Season::printemps);
    return subtitleLine(sky->coordinate(), m_now, m_zone, sky->effective().weather, sky->temperatureText(),
                        sky->season());
}

// Ruler

std::optional<std::pair<QDateTime, QDateTime>> ScheduleModel::sunTimes() const
{
    const auto place = coordinate();
    if (!place)
        return std::nullopt;
    // The result may be empty even when the place is known, and callers must treat that case like
    // an unknown place.
    const auto times = SolarClock::times(m_now, place->latitude, place->longitude, m_zone);
    if (!times)
        return std::nullopt;
    return std::pair{times->sunrise, times->sunset};
}

QString ScheduleModel::markerSymbol() const
{
    auto *sky = weather();
    const Sky now = sky ? sky->effective() : Sky{};
    // a clear night shows its moon, not the sun
    if (now.weather == Weather::clair && now.moment == DayMoment::nuit)
        return QStringLiteral("moon.stars.fill");
    return symbol(now.weather);
}

QString ScheduleModel::markerName() const
{
    auto *sky = weather();
    return tr("Maintenant · ") + title(sky ? sky->effective().weather : Weather::clair);
}

qreal ScheduleModel::sunriseX() const
{
    const auto times = sunTimes();
    // Shifted 3 to the left of the exact spot: a sunrise at 06:00 on a ruler 960 wide gives 0.25 *
    // 960 - 3 = 237. Without sun times the position is 0.
    return times ? fraction(times->first, m_zone) * m_rulerWidth - 3 : 0;
}

qreal ScheduleModel::sunsetX() const
{
    const auto times = sunTimes();
    return times ? fraction(times->second, m_zone) * m_rulerWidth - 3 : 0;
}

QVariantList ScheduleModel::ticks() const
{
    QVariantList list;
    const bool french = AppLanguage::isFrench();
    for (int hour : {0, 6, 12, 18, 24})
        list.append(QVariantMap{{QStringLiteral("x"), tickX(hour, m_rulerWidth)},
                                {QStringLiteral("label"), rulerHourLabel(hour, french)}});
    return list;
}

// Stops

QList<Piece::Moment> ScheduleModel::momentList() const
{
    const auto piece = seriesPiece();
    if (!piece)
        return {};
    auto *sky = weather();
    const auto place = coordinate();
    std::optional<Season> season;
    // Left unset without a weather service, so that the piece is told the season is unknown rather
    // than given a default one.
    if (sky)
        season = sky->season();
    // Latitude and longitude are passed as two optionals but are set or empty together, since both
    // come from the same place.
    return piece->adjustedMoments(place ? std::optional(place->latitude) : std::nullopt,
                                  place ? std::optional(place->longitude) : std::nullopt, m_now, season, m_zone);
}

QList<ScheduleModel::Stop> ScheduleModel::stops() const
{
    const auto piece = seriesPiece();
    if (!piece)
        return {};
    auto *sky = weather();
    return stops(*piece, momentList(), sky ? sky->effective().weather : Weather::clair,
                 sky ? sky->season() : Season::printemps);
}

QVariantList ScheduleModel::stopList() const
{
    const auto piece = seriesPiece();
    const auto current = currentMomentName();
    QVariantList list;
    // Reading piece inside the loop is sound because stops() is empty whenever there is no series
    // piece.
    for (const auto &stop : stops()) {
        // The display title is used only for texts. The raw name stays the key, both for matching
        // the current moment and in the page address.
        const auto name = capitalizedFirst(MomentNames::title(stop.name));
        const bool isCurrent = current && *current == stop.name;
        auto accessible = name + tr(", dès ") + stop.time;
        if (isCurrent)
            accessible += tr(", en ce moment");
        // The page entry joins the piece and the moment: a piece "abc" and a stop "nuit" give
        // "piece:abc#nuit".
        list.append(QVariantMap{
            {QStringLiteral("name"), stop.name},
            {QStringLiteral("title"), name},
            {QStringLiteral("time"), stop.time},
            {QStringLiteral("url"), stop.url},
            {QStringLiteral("current"), isCurrent},
            {QStringLiteral("accessibleName"), accessible},
            {QStringLiteral("tip"), tr("Ouvrir « %1 » dès %2").arg(name, stop.time)},
            {QStringLiteral("page"), QStringLiteral("piece:") + piece->id + QLatin1Char('#') + stop.name},
        });
    }
    return list;
}

std::optional<QString> ScheduleModel::currentMomentName() const
{
    // Uses the same adjusted moments as the stops, so the moment marked as current follows the
    // times shown on the page.
    return currentMomentName(momentList(), m_now, m_zone);
}

QString ScheduleModel::noSeriesText() const
{
    // Two different reasons for having no stops: a scene is posted but has no series, or no scene
    // is posted at all.
    if (currentPiece())
        return tr("Cette œuvre garde une lumière unique toute la journée. Les scènes vivantes évoluent avec le "
                  "soleil et la météo.");
    return tr("Pose une scène vivante sur ton bureau pour voir ses six moments se relayer au fil du soleil.");
}

// Natural evolution

bool ScheduleModel::isSkyForced() const
{
    auto *sky = weather();
    return sky && sky->override().has_value();
}

QString ScheduleModel::evolutionStatus() const
{
    // Without a place there is no status, even if the sky is forced.
    if (!hasCoordinate())
        return {};
    return isSkyForced() ? tr("État figé") : tr("Automatique");
}

QString ScheduleModel::weatherSeasonLine() const
{
    auto *sky = weather();
    if (!sky)
        return {};
    return capitalizedFirst(sky->skyLine()) + QStringLiteral(" · ") + title(sky->season()).toLower();
}

void ScheduleModel::requestLocation()
{
    if (auto *sky = weather())
        sky->requestAuthorization();
}

void ScheduleModel::useRealSky()
{
    if (auto *sky = weather())
        sky->force(std::nullopt, std::nullopt, std::nullopt);
}

// Rules

double ScheduleModel::fraction(const QDateTime &date, const QTimeZone &zone)
{
    // The date is moved to the zone first, because both the day and its start depend on it. An
    // instant late in the evening in UTC may already belong to the next local day.
    const auto local = date.toTimeZone(zone);
    // startOfDay() rather than a fixed 00:00, since some zones have days on which midnight is
    // skipped.
    const auto start = local.date().startOfDay(zone);
    // The share of 24 hours elapsed since the day began: on an ordinary day 06:00 gives 0.25 and
    // 18:30 gives 66,600,000 / 86,400,000, about 0.771.
    return double(start.msecsTo(local)) / 86'400'000.0;
}

QString ScheduleModel::rulerHourLabel(int hour, bool french)
{
    // Both languages get the same hours; only the form changes, as in "18 h" against "6 PM".
    if (french)
        return QString::number(hour) + QStringLiteral(" h");
    switch (hour) {
    case 0:
    case 24: return QStringLiteral("12 AM");
    case 6: return QStringLiteral("6 AM");
    case 12: return QStringLiteral("12 PM");
    case 18: return QStringLiteral("6 PM");
    // Reached only for hours outside the five that ticks() asks for; 9 would read "9:00".
    default: return QString::number(hour) + QStringLiteral(":00");
    }
}

qreal ScheduleModel::tickX(int hour, qreal width)
{
    // The ends are kept inside the ruler and the other labels are pulled back by 22, half of the
    // 44 reserved at the right end. On a width of 960, hour 0 is at 0, hour 6 at 240 - 22 = 218
    // and hour 24 at 916.
    if (hour <= 0)
        return 0;
    if (hour >= 24)
        return width - 44;
    return width * hour / 24.0 - 22;
}

qreal ScheduleModel::markerX(double fraction, qreal width)
{
    // Pulled back by 28, then held between 0 and width - 58 so that the marker stays on the ruler.
    // On a width of 960, a fraction of 0.5 gives 452, 0.01 gives -18.4 and so 0, and 0.99 gives
    // 922.4 and so 902.
    return std::min(width - 58, std::max<qreal>(0, fraction * width - 28));
}

QString ScheduleModel::clockText(const QDateTime &at, const QTimeZone &zone)
{
    return hourMinute(at.toTimeZone(zone).time());
}

QString ScheduleModel::placeLine(std::optional<Coordinate> place, const QDateTime &now, const QTimeZone &zone)
{
    // Two cases share the fixed-hours text below: no place, and a place for which no sun times
    // were found.
    if (place) {
        if (const auto times = SolarClock::times(now, place->latitude, place->longitude, zone))
            return tr("Lever %1 · coucher %2").arg(clockText(times->sunrise, zone), clockText(times->sunset, zone));
    }
    return tr("Lieu inconnu · heures fixes");
}

QString ScheduleModel::subtitleLine(std::optional<Coordinate> place, const QDateTime &now, const QTimeZone &zone,
                                    Weather weather, std::optional<QString> temperature, Season season)
{
    if (!place)
        return tr("Heures fixes · Autorise la localisation ci-dessous pour suivre ton soleil et ta météo réelle.");
    // The weather comes first, then the temperature if there is one, then the season. A missing
    // temperature leaves no gap, because the separators are added only by the join.
    QStringList parts{capitalizedFirst(title(weather))};
    if (temperature)
        parts.append(*temperature);
    parts.append(title(season).toLower());
    return placeLine(place, now, zone) + QStringLiteral(" · ") + parts.join(QStringLiteral(" · "));
}

QList<ScheduleModel::Stop> ScheduleModel::stops(const Piece &series, const QList<Piece::Moment> &moments,
                                                Weather weather, Season season)
{
    QList<Stop> list;
    list.reserve(moments.size());
    for (const auto &moment : moments) {
        QUrl url = moment.url;
        // A living series has an image for each weather, moment and season, so the stop shows the
        // one for the sky given. If there is none for that combination, the moment's own image
        // stays.
        if (series.isLiving()) {
            if (auto state = series.state(weather, dayMomentFromPosition(moment.name), season, moment.name))
                url = *state;
        }
        // The time shown is when the series switches to this moment, which is why the page words
        // it as "dès".
        list.append({moment.name, Piece::switchTime(moment), url});
    }
    return list;
}

std::optional<QString> ScheduleModel::currentMomentName(const QList<Piece::Moment> &moments, const QDateTime &at,
                                                        const QTimeZone &zone)
{
    // Empty when no frame applies at that instant; stopList() then marks no stop as current.
    const auto frames = Piece::current(moments, at, zone);
    if (!frames)
        return std::nullopt;
    return frames->now.name;
}
