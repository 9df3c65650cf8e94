/*
 * Turns a scene's series of moments into coloured segments and a caption, and loads the still of
 * the segment under the pointer. Segments and caption are not stored: each read works them out
 * again from the piece, the weather service and the clock, and stripChanged tells the view to read
 * again. A hover goes from enter to load, a coroutine that can wait for a download and then for a
 * decode. m_generation ties the two together: a new hover or a clear raises it, and a load that
 * wakes with an older number stops. The preview is held in SceneImageProvider and is released here
 * when replaced, cleared or at destruction.
 */
#include "UI/Home/DayStripModel.h"

#include "Foundation/WorkerPool.h"
#include "Model/CapitalizedFirst.h"
#include "Model/MomentNames.h"
#include "Platform/Clock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Cards/SceneImageProvider.h"
#include "Platform/PoolRun.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent>

DayStripModel::~DayStripModel()
{
    ++m_generation;
    SceneImageProvider::release(m_preview);
}

QColor DayStripModel::skyColor(double f)
{
    // The bounds are exclusive and tested in rising order: 0.25 gives 0xE8A3B0, while 0.3 already
    // falls through to 0x9CC6EE. The first and last colours are the same, so the strip starts and
    // ends alike.
    if (f < 0.2)
        return QColor(0x2B3266);
    if (f < 0.3)
        return QColor(0xE8A3B0);
    if (f < 0.45)
        return QColor(0x9CC6EE);
    if (f < 0.6)
        return QColor(0x5A9BE0);
    if (f < 0.72)
        return QColor(0xE9C27A);
    if (f < 0.84)
        return QColor(0xE88A4F);
    return QColor(0x2B3266);
}

QList<Piece::Moment> DayStripModel::shownMoments(const Piece &piece, const SkyContext &sky, const QDateTime &now)
{
    // A season override wins over the calendar's season.
    const auto season = sky.seasonOverride().value_or(sky.calendarSeason());
    const auto place = sky.coordinate();
    return piece.adjustedMoments(place ? std::optional(place->latitude) : std::nullopt,
                                 place ? std::optional(place->longitude) : std::nullopt, now, season);
}

QString DayStripModel::caption(const std::optional<Piece::Frames> &frames, const std::optional<Piece::Moment> &hovered)
{
    // A hovered moment takes the caption even when there are no frames, so this test comes first.
    if (hovered)
        return QCoreApplication::translate("DayStrip", "%1 · aperçu solaire")
            .arg(capitalizedFirst(MomentNames::title(hovered->name)));
    if (!frames)
        return {};
    return QCoreApplication::translate("DayStrip", "%1 jusqu'à %2")
        .arg(capitalizedFirst(MomentNames::title(frames->now.name)), Piece::switchTime(frames->next));
}

QVariant DayStripModel::pieceValue() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

void DayStripModel::setPieceValue(const QVariant &value)
{
    // A value that holds no Piece, such as undefined from QML, clears the piece.
    setPiece(value.canConvert<Piece>() ? std::optional(value.value<Piece>()) : std::nullopt);
}

void DayStripModel::setPiece(const std::optional<Piece> &piece)
{
    if (m_piece == piece)
        return;
    m_piece = piece;
    Q_EMIT pieceChanged();
    Q_EMIT stripChanged();
}

Catalog *DayStripModel::catalog() const
{
    return m_catalog;
}

void DayStripModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    // No stripChanged here: the catalog only serves load, and neither segments nor caption read
    // it.
    m_catalog = catalog;
    Q_EMIT catalogChanged();
}

WallpaperService *DayStripModel::wallpaper() const
{
    return m_wallpaper;
}

void DayStripModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    // Without this, the previous weather service would go on refreshing the strip. Disconnecting
    // an empty handle, as on the first call, does nothing.
    disconnect(m_skyWatch);
    m_wallpaper = wallpaper;
    if (wallpaper && wallpaper->weather()) {
        auto *sky = wallpaper->weather();
        m_skyWatch = connect(sky, &WeatherService::skyChanged, this, &DayStripModel::stripChanged);
    }
    Q_EMIT wallpaperChanged();
    Q_EMIT stripChanged();
}

void DayStripModel::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    Q_EMIT stripChanged();
}

QDateTime DayStripModel::now() const
{
    return m_clock ? m_clock->clock().now() : Platform::Clock::current().now();
}

QList<DayStripModel::Segment> DayStripModel::segmentList() const
{
    if (!m_piece || !m_piece->hasSeries() || !m_wallpaper || !m_wallpaper->weather())
        return {};
    // One reading of the time serves both the re-timing and the choice of the current frame, so
    // the two cannot disagree.
    const auto at = now();
    const auto moments = shownMoments(*m_piece, *m_wallpaper->weather(), at);
    const auto frames = Piece::current(moments, at);
    QList<Segment> list;
    // The current moment is matched whole, as it comes from this same list. The hovered one is
    // matched by name, because m_hovered is a copy from an earlier call and its re-timed hour may
    // have moved since.
    for (const auto &moment : moments)
        list << Segment{moment, frames && frames->now == moment, m_hovered && m_hovered->name == moment.name};
    return list;
}

bool DayStripModel::hasStrip() const
{
    return !segmentList().isEmpty();
}

QVariantList DayStripModel::segments() const
{
    QVariantList list;
    for (const auto &segment : segmentList())
        list << QVariantMap{{QStringLiteral("color"), skyColor(segment.moment.dayFraction)},
                            {QStringLiteral("now"), segment.now},
                            {QStringLiteral("hovered"), segment.hovered},
                            {QStringLiteral("name"), segment.moment.name}};
    return list;
}

QString DayStripModel::caption() const
{
    if (!m_piece || !m_wallpaper || !m_wallpaper->weather())
        return {};
    const auto at = now();
    return caption(Piece::current(shownMoments(*m_piece, *m_wallpaper->weather(), at), at), m_hovered);
}

void DayStripModel::enter(int index)
{
    const auto list = segmentList();
    // The list is rebuilt on each call, so an index taken from an earlier drawing may no longer
    // exist.
    if (index < 0 || index >= list.size())
        return;
    const auto moment = list.at(index).moment;
    m_hovered = moment;
    m_hoveredIndex = index;
    // The highlight and caption change at once, before the still has been looked for.
    Q_EMIT stripChanged();
    // Raising the number first makes a load still running for the previous segment stale.
    load(++m_generation, moment);
}

void DayStripModel::leave(int index)
{
    if (m_hovered && m_hoveredIndex == index)
        clearHoveredMoment();
}

void DayStripModel::clearHoveredMoment()
{
    // Raised even when nothing is hovered, so that no pending load can bring a preview back.
    ++m_generation;
    // Read before the reset below; a call that finds nothing to clear then emits nothing.
    const bool had = m_hovered.has_value() || !m_preview.isEmpty();
    m_hovered.reset();
    m_hoveredIndex = -1;
    if (!m_preview.isEmpty()) {
        // the hero holds the picture while it fades it out
        SceneImageProvider::release(m_preview);
        m_preview.clear();
        Q_EMIT previewChanged();
    }
    if (had)
        Q_EMIT stripChanged();
}

QCoro::Task<> DayStripModel::load(quint64 generation, Piece::Moment moment)
{
    // The coroutine can outlive the model, so wanted tests this pointer before it reads any
    // member, and is asked again after each wait.
    const QPointer self(this);
    const auto wanted = [&] {
        return self && generation == m_generation && m_hovered && m_hovered->name == moment.name;
    };
    if (!wanted())
        co_return;
    QUrl still = moment.url;
    if (m_piece && m_wallpaper && m_wallpaper->weather())
        still = m_piece->activeStillURL(*m_wallpaper->weather(), moment.name, now());
    // Empty when the URL is not a local file, in which case the existence checks fail.
    const auto path = still.toLocalFile();
    QPointer<Downloader> downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    if (!QFileInfo::exists(path) && downloader && downloader->isRemote(still)) {
        auto ensuring = downloader->ensure({still});
        co_await std::move(ensuring); // a failure shows nothing
        if (!wanted())
            co_return;
    }
    // The file on disk decides, not the outcome of the download: this also covers a missing
    // catalog and a still that is not remote.
    if (!QFileInfo::exists(path))
        co_return;
    // Decoding runs on the image pool to keep the interface thread free. The lambda holds its own
    // copy of the URL and never touches the model.
    auto decoding = Platform::runOn(WorkerPool::images(),
                                      [still] { return Thumbnails::image(still, Thumbnails::scenePixels); });
    const auto image = co_await decoding;
    if (!wanted() || !image)
        co_return;
    showPreview(*image);
}

void DayStripModel::showPreview(const QImage &image)
{
    // The old picture is given up only now that its successor is decoded, so moving between
    // segments does not blank the preview.
    SceneImageProvider::release(m_preview);
    m_preview = SceneImageProvider::store(image);
    Q_EMIT previewChanged();
}
