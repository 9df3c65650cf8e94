/*
 * Loads the still picture for the scene on the home page and works out which loop may play with
 * it. The setters mostly store a value and signal it; a load begins in restart(), reached when the
 * key changes or when QML has finished building the object. m_generation is the shared guard:
 * restart(), a change of scene and the destructor raise it, and load() compares its own number
 * with it after each wait. Set the piece before the key, because a new scene alone makes a running
 * load stale without starting another.
 */
#include "UI/Home/HeroLoader.h"

#include "Platform/Clock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Cards/SceneImageProvider.h"

#include <QFileInfo>
#include <QQmlEngine>

HeroLoader::~HeroLoader()
{
    ++m_generation;
}

QVariant HeroLoader::pieceValue() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

void HeroLoader::setPieceValue(const QVariant &value)
{
    // A value that holds no Piece, such as undefined from QML, empties the scene.
    setPiece(value.canConvert<Piece>() ? std::optional(value.value<Piece>()) : std::nullopt);
}

void HeroLoader::setPiece(const std::optional<Piece> &piece)
{
    if (m_piece == piece)
        return;
    // No scene counts as the empty identifier, so going from none to a scene is a change too. New
    // data under the same identifier leaves a running load valid, since load() works on its own
    // copy.
    const bool other = (m_piece ? m_piece->id : QString()) != (piece ? piece->id : QString());
    m_piece = piece;
    Q_EMIT pieceChanged();
    Q_EMIT loopChanged();
    // another scene makes a running load stale; the key restarts the load
    if (other)
        ++m_generation;
}

void HeroLoader::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT keyChanged();
    restart();
}

Catalog *HeroLoader::catalog() const
{
    return m_catalog;
}

void HeroLoader::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    Q_EMIT servicesChanged();
}

WallpaperService *HeroLoader::wallpaper() const
{
    return m_wallpaper;
}

void HeroLoader::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    // Dropped by its handle before the member changes, so the former service can no longer trigger
    // loopChanged here.
    disconnect(m_loopsWatch);
    m_wallpaper = wallpaper;
    if (wallpaper)
        m_loopsWatch = connect(wallpaper, &WallpaperService::animateLoopsChanged, this, &HeroLoader::loopChanged);
    Q_EMIT servicesChanged();
    Q_EMIT loopChanged();
}

void HeroLoader::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT servicesChanged();
}

void HeroLoader::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT loopChanged();
}

void HeroLoader::setHoveredName(const QString &name)
{
    if (m_hoveredName == name)
        return;
    m_hoveredName = name;
    Q_EMIT loopChanged();
}

QString HeroLoader::identity() const
{
    // After clear() the path is empty and the identity falls back to the scene's identifier.
    if (!m_sourcePath.isEmpty())
        return m_sourcePath;
    return m_piece ? m_piece->id : QString();
}

QUrl HeroLoader::loop() const
{
    if (!m_piece || !m_wallpaper || !m_wallpaper->weather() || !m_wallpaper->animateLoops() || m_reduceMotion)
        return {};
    const auto hovered = m_hoveredName.isEmpty() ? std::nullopt : std::optional(m_hoveredName);
    return m_piece->activeLoopURL(*m_wallpaper->weather(), hovered).value_or(QUrl());
}

void HeroLoader::componentComplete()
{
    if (auto *engine = qmlEngine(this))
        SceneImageProvider::install(*engine);
    m_complete = true;
    restart();
}

QDateTime HeroLoader::now() const
{
    return m_clock ? m_clock->clock().now() : Platform::Clock::current().now();
}

void HeroLoader::restart()
{
    if (!m_complete)
        return;
    // Raised even when there is no scene to load, so that an earlier load cannot bring its picture
    // back after clear().
    ++m_generation;
    if (!m_piece) {
        clear();
        return;
    }
    // The returned task is not kept: a QCoro task starts at once and runs on without its handle,
    // which is why load() needs the generation to know it is outdated.
    load(m_generation, *m_piece);
}

// The piece is passed by value because the coroutine outlives the call. It looks on disk, then
// downloads the still, then fetches the loop.
QCoro::Task<> HeroLoader::load(quint64 generation, Piece piece)
{
    const QPointer self(this);
    const auto stale = [&] { return !self || generation != m_generation || !m_piece || m_piece->id != piece.id; };
    if (!m_wallpaper || !m_wallpaper->weather())
        co_return;
    QPointer<Downloader> downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    const auto still = piece.activeStillURL(*m_wallpaper->weather(), std::nullopt, now());
    const auto path = still.toLocalFile();

    // the first look: the still on disk, or the base still's stand-in
    if (QFileInfo::exists(path) || still == piece.still) {
        auto looking = Thumbnails::sceneImage(piece, still, downloader, true);
        const auto image = co_await std::move(looking);
        if (stale())
            co_return;
        // This verdict may be temporary, as the download below clears the flag when it brings a
        // picture.
        setFailed(!image);
        if (!image)
            clear();
        else if (!(m_image.cacheKey() == image->cacheKey() && m_sourcePath == path))
            show(*image, path);
    }

    // The file is looked up again, since it may have arrived during the wait above.
    if (!QFileInfo::exists(path) && downloader && downloader->isRemote(still)) {
        auto fetching = Thumbnails::downloadedSceneImage(piece, still, downloader);
        const auto picture = co_await std::move(fetching);
        if (stale())
            co_return;
        if (picture) {
            setFailed(false);
            show(picture->image, picture->standIn ? piece.id : path);
        } else if (m_image.isNull()) {
            // A failed download leaves a picture already shown in place; only an empty hero is
            // marked as failed.
            setFailed(true);
        }
    }

    // Sent before the loop is fetched, so a slow loop download does not hold it back.
    Q_EMIT stillShown(QVariant::fromValue(piece));

    if (!m_wallpaper || !m_wallpaper->animateLoops() || m_reduceMotion)
        co_return;
    const auto hovered = m_hoveredName.isEmpty() ? std::nullopt : std::optional(m_hoveredName);
    const auto loop = piece.candidateLoopURL(*m_wallpaper->weather(), hovered);
    if (!loop || QFileInfo::exists(loop->toLocalFile()) || !downloader)
        co_return;
    auto fetching = downloader->ensure({*loop});
    co_await std::move(fetching);
    if (stale())
        co_return;
    // The file on disk decides, not the end of the download.
    if (QFileInfo::exists(loop->toLocalFile())) {
        ++m_loopReadyTick;
        Q_EMIT loopChanged();
    }
}

void HeroLoader::show(const QImage &image, const QString &path)
{
    m_image = image;
    m_sourcePath = path;
    // The held picture is replaced before the signal, because source() reads from it.
    m_picture.show(image);
    Q_EMIT pictureChanged();
}

void HeroLoader::clear()
{
    if (m_picture.source().isEmpty() && m_sourcePath.isEmpty() && m_image.isNull())
        return;
    m_image = {};
    m_sourcePath.clear();
    m_picture.hide();
    Q_EMIT pictureChanged();
}

void HeroLoader::setFailed(bool failed)
{
    if (m_failed == failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}
