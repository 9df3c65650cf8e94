/*
 * Loads the still of one scene, either the given piece or the engine's backdrop, and keeps it in
 * step with the sky. Property changes and service signals lead to restart(), which compares a key
 * made of scene and sky with the loaded one and starts load() only when there is something new to
 * fetch. load() is a coroutine that shows a first image, then a downloaded one if the file is
 * absent. Each start raises m_generation, and a load that wakes with an older number stops without
 * touching the picture. Nothing loads before componentComplete().
 */
#include "UI/Cards/SceneImageLoader.h"

#include "Platform/Clock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "UI/Cards/SceneImageProvider.h"

#include <QFileInfo>
#include <QQmlEngine>

SceneImageLoader::~SceneImageLoader()
{
    // A load that is still suspended no longer matches the generation.
    ++m_generation;
}

QVariant SceneImageLoader::pieceValue() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

void SceneImageLoader::setPieceValue(const QVariant &value)
{
    setPiece(value.canConvert<Piece>() ? std::optional<Piece>(value.value<Piece>()) : std::nullopt);
}

void SceneImageLoader::setPiece(const std::optional<Piece> &piece)
{
    if (m_piece == piece)
        return;
    m_piece = piece;
    Q_EMIT pieceChanged();
    restart();
}

std::optional<Piece> SceneImageLoader::shownPiece() const
{
    // In backdrop mode the piece property is ignored, and the scene is known only once both engine
    // and catalog are set.
    if (!m_followBackdrop)
        return m_piece;
    if (!m_engine || !m_catalog)
        return std::nullopt;
    return m_engine->backdropPiece(*m_catalog);
}

void SceneImageLoader::setFollowBackdrop(bool follow)
{
    if (m_followBackdrop == follow)
        return;
    m_followBackdrop = follow;
    Q_EMIT followBackdropChanged();
    // The backdrop signals are connected only in follow mode, so the connections must be rebuilt
    // when the mode changes.
    watch();
    restart();
}

Catalog *SceneImageLoader::catalog() const
{
    return m_catalog;
}

WallpaperService *SceneImageLoader::engine() const
{
    return m_engine;
}

void SceneImageLoader::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    Q_EMIT catalogChanged();
    watch();
    restart();
}

void SceneImageLoader::setEngine(WallpaperService *engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    Q_EMIT engineChanged();
    watch();
    restart();
}

// Starts no load: the clock is only read the next time activeStill() works out the still.
void SceneImageLoader::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
}

void SceneImageLoader::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    restart();
}

// restart() does nothing until m_complete is set, so the properties QML assigns during creation
// lead to one load instead of one each. The image provider is installed first, before any picture
// can be published.
void SceneImageLoader::componentComplete()
{
    if (auto *engine = qmlEngine(this))
        SceneImageProvider::install(*engine);
    m_complete = true;
    restart();
}

// Names what the picture depends on, as id/season/weather/position, or the id alone without a
// weather service. A sky signal that leaves these parts as they were gives an equal key, and
// restart() then keeps the current picture.
QString SceneImageLoader::key() const
{
    const auto piece = shownPiece();
    if (!piece)
        return {};
    if (!m_engine || !m_engine->weather())
        return piece->id;
    const auto &sky = *m_engine->weather();
    return piece->id + QLatin1Char('/') + toRaw(sky.season()) + QLatin1Char('/') + toRaw(sky.effective().weather)
        + QLatin1Char('/') + sky.positionName();
}

std::optional<QUrl> SceneImageLoader::activeStill() const
{
    const auto piece = shownPiece();
    if (!piece)
        return std::nullopt;
    if (!m_engine || !m_engine->weather())
        return piece->still;
    // Falls back on the platform clock when no interface clock is set.
    const auto now = m_clock ? m_clock->clock().now() : Platform::Clock::current().now();
    return piece->activeStillURL(*m_engine->weather(), std::nullopt, now);
}

void SceneImageLoader::watch()
{
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    const auto again = [this] { restart(); };
    if (m_engine && m_engine->weather())
        m_watch << connect(m_engine->weather(), &WeatherService::skyChanged, this, again);
    if (m_followBackdrop) {
        if (m_engine)
            m_watch << connect(m_engine, &WallpaperService::currentPieceChanged, this, again)
                    << connect(m_engine, &WallpaperService::currentPieceIDChanged, this, again);
        if (m_catalog)
            m_watch << connect(m_catalog, &Catalog::piecesChanged, this, again);
    }
}

void SceneImageLoader::restart()
{
    if (!m_complete)
        return;
    // Done before the key test, so hasPiece stays right even while the view is inactive and its
    // key is empty.
    if (const bool has = shownPiece().has_value(); has != m_hasPiece) {
        m_hasPiece = has;
        Q_EMIT hasPieceChanged();
    }
    const auto newKey = m_active ? key() : QString();
    if (newKey != m_loadedKey) {
        m_loadedKey = newKey;
        Q_EMIT keyChanged();
    } else if (!newKey.isEmpty() || !m_picture.source().isEmpty()) {
        return;
    }
    // Makes any load in flight stale before the early exit below, so that it cannot bring a
    // picture back after clear().
    ++m_generation;
    const auto piece = shownPiece();
    const auto still = activeStill();
    if (!m_active || !piece || !still) {
        // nothing to draw, or off screen: hold no picture
        setLoading(false);
        clear();
        return;
    }
    // before the first picture of this view, the remembered one when it is this still's
    if (m_picture.source().isEmpty())
        if (const auto cached = Thumbnails::cachedSceneImage(*piece, *still))
            show(*cached, *still);
    load(m_generation, *piece, *still);
}

// The piece and still are taken by value because the coroutine outlives the call: restart()
// returns at the first suspension, and references to its locals would dangle.
QCoro::Task<> SceneImageLoader::load(quint64 generation, Piece piece, QUrl still)
{
    const QPointer self(this);
    // Tested after each co_await, since the loader may have been destroyed or restarted meanwhile.
    // self comes first: once it is null, m_generation must not be read. A stale load also leaves
    // the loading flag alone, as it now belongs to the newer load or to restart().
    const auto current = [&] { return self && generation == m_generation; };
    QPointer<Downloader> downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    setLoading(true);

    auto first = Thumbnails::sceneImage(piece, still, downloader, false);
    const auto image = co_await std::move(first);
    if (!current())
        co_return;
    if (image)
        show(*image, still);

    // The second pass is only for a still that is missing on disk and that the downloader counts
    // as remote; a local file is settled by the first pass.
    const bool onDisk = QFileInfo::exists(still.toLocalFile());
    if (!onDisk && downloader && downloader->isRemote(still)) {
        auto fetching = Thumbnails::downloadedSceneImage(piece, still, downloader);
        const auto picture = co_await std::move(fetching);
        if (!current())
            co_return;
        // a stand-in never replaces a picture already shown
        if (picture && (!picture->standIn || m_picture.source().isEmpty()))
            show(picture->image, still);
    }
    setLoading(false);
}

void SceneImageLoader::show(const QImage &image, const QUrl &still)
{
    m_picture.show(image);
    // The identity is the still's URL, so the first image and the downloaded one of the same still
    // share it.
    m_identity = still.toString();
    Q_EMIT pictureChanged();
}

void SceneImageLoader::clear()
{
    if (m_picture.isEmpty())
        return;
    m_picture.hide();
    m_identity.clear();
    Q_EMIT pictureChanged();
}

void SceneImageLoader::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}
