/*
 * Holds what one scene card shows: badge, progress, thumbnail, hover loop and favourite bounce.
 * Badge, progress and favourite text are worked out on each read from the engine and the
 * catalogue, and stateChanged tells readers to read again; watchEngine relays the signals behind
 * it. The thumbnail is fetched instead: a change of piece, engine or sky goes through
 * skyMaybeChanged to reload, which starts a load only for an active card whose key differs from
 * the last one loaded. m_generation numbers the loads, so a late answer is dropped.
 */
#include "UI/Cards/PieceCardModel.h"

#include "Platform/Clock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/Thumbnails.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"

#include <QCoreApplication>

#include <algorithm>

// The first match wins: being applied, then posted, then living, then loop. The last two are left
// out on their own shelf, where they would tell nothing new; a scene that is both living and
// animated can still get the loop badge on the living shelf.
std::optional<PieceCardModel::Badge> PieceCardModel::badge(const Piece &piece, bool applyingThis, bool posted,
                                                           const QString &rayon)
{
    const auto shelf = fromRaw<Piece::Shelf>(rayon);
    if (applyingThis)
        return Badge{QCoreApplication::translate("PieceCard", "Pose…"), QStringLiteral("ic-telecharger"), live};
    if (posted)
        return Badge{QCoreApplication::translate("PieceCard", "Posée"), QStringLiteral("ic-valide"), glass};
    if (piece.isLiving() && shelf != Piece::Shelf::living)
        return Badge{::title(Piece::Tag::living), QStringLiteral("ic-vivant"), live};
    if (piece.isAnimated() && shelf != Piece::Shelf::loop)
        return Badge{::title(Piece::Tag::loop), QStringLiteral("ic-boucle"), glass};
    return std::nullopt;
}

// Places each phase on one 0 to 1 bar. A half-done download gives 0.7 * 0.5 = 0.35, preparing
// stays at 0.78, and screen 1 of 2 gives 0.85 + 0.15 * 1 / 2 = 0.925. Empty when another scene, or
// none, is being applied.
std::optional<double> PieceCardModel::progress(bool applyingThis, const std::optional<ApplyPhase> &phase,
                                               const std::optional<double> &downloaded)
{
    if (!applyingThis || !phase)
        return std::nullopt;
    switch (phase->kind) {
    case ApplyPhase::Kind::screen: {
        // A total of 0 or 1 divides by 1, which also rules out a division by zero.
        const double d = phase->of >= 2 ? phase->of : 1;
        return 0.85 + 0.15 * phase->screen / d;
    }
    case ApplyPhase::Kind::preparing:
        return 0.78;
    case ApplyPhase::Kind::downloading:
        return 0.7 * downloaded.value_or(0);
    }
    return std::nullopt;
}

// Keeps a sliver of bar visible at progress 0 and stops it at full width.
double PieceCardModel::barFraction(double progress)
{
    return std::clamp(progress, minimumBar, 1.0);
}

QString PieceCardModel::meta(const Piece &piece)
{
    const auto badges = piece.badges();
    return badges.isEmpty() ? QCoreApplication::translate("PieceCard", "image fixe")
                            : badges.join(QStringLiteral(", "));
}

QString PieceCardModel::accessibleName(const Piece &piece)
{
    // Both values go in with one arg call, so a "%2" inside a title is not taken for a
    // placeholder.
    return QCoreApplication::translate("PieceCard", "%1, %2").arg(piece.title, meta(piece));
}

PieceCardModel::~PieceCardModel()
{
    ++m_generation;
}

QVariant PieceCardModel::pieceValue() const
{
    return m_piece ? QVariant::fromValue(*m_piece) : QVariant();
}

// A value that cannot be read as a Piece empties the card.
void PieceCardModel::setPieceValue(const QVariant &value)
{
    setPiece(value.canConvert<Piece>() ? std::optional<Piece>(value.value<Piece>()) : std::nullopt);
}

void PieceCardModel::setPiece(const std::optional<Piece> &piece)
{
    if (m_piece == piece)
        return;
    m_piece = piece;
    Q_EMIT pieceChanged();
    Q_EMIT stateChanged();
    refreshLocalLoop();
    // The key rests on the id and the sky, so a piece that differs only in other values keeps its
    // thumbnail.
    skyMaybeChanged();
}

Catalog *PieceCardModel::catalog() const
{
    return m_catalog;
}

WallpaperService *PieceCardModel::engine() const
{
    return m_engine;
}

void PieceCardModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    // The links to the catalogue's favourites and downloader are made there too.
    watchEngine();
    Q_EMIT catalogChanged();
    Q_EMIT stateChanged();
    // load again with the catalogue's downloader
    m_loadedKey.clear();
    reload();
}

void PieceCardModel::setEngine(WallpaperService *engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    watchEngine();
    Q_EMIT engineChanged();
    Q_EMIT stateChanged();
    refreshLocalLoop();
    // The key does not name the engine, so the same key could otherwise hide that the still must
    // be chosen again.
    m_loadedKey.clear();
    skyMaybeChanged();
}

void PieceCardModel::setRayonMontre(const QString &rayon)
{
    if (m_rayon == rayon)
        return;
    m_rayon = rayon;
    Q_EMIT rayonMontreChanged();
    Q_EMIT stateChanged();
}

void PieceCardModel::setClock(InterfaceClock *clock)
{
    if (m_clock == clock)
        return;
    // Timers belong to the clock that created them, so they go before the clock is swapped.
    stopHoverWait();
    delete m_bounceTimer;
    m_clock = clock;
    Q_EMIT clockChanged();
}

void PieceCardModel::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
    // Ends any motion under way. Turning the setting off again starts nothing by itself: the hover
    // loop waits for the next time the pointer enters.
    if (reduce) {
        stopHoverWait();
        setShowHoverLoop(false);
        setFavBounce(false);
    }
}

void PieceCardModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (!active) {
        // off screen: no pending loop, no loop, no picture held
        stopHoverWait();
        setShowHoverLoop(false);
        // Makes a load still in flight drop its answer, which would otherwise put a picture back
        // on a hidden card. Clearing the key lets the same scene load again on return.
        ++m_generation;
        m_loadedKey.clear();
        setThumbnail({});
        return;
    }
    reload();
}

// The loop shows only after the pointer has stayed for hoverLoopWait; leaving earlier stops the
// timer. It needs a clock, a local loop and motion allowed.
void PieceCardModel::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    Q_EMIT hoveringChanged();
    stopHoverWait();
    refreshLocalLoop();
    if (hovering && !m_reduceMotion && !m_localLoop.isEmpty() && m_clock) {
        m_hoverWait = m_clock->clock().createTimer(Platform::ClockTimer::Kind::SingleShot, this);
        connect(m_hoverWait, &Platform::ClockTimer::timeout, this, [this] {
            stopHoverWait();
            // Checked again because a sky or engine change during the wait can take the loop away.
            if (m_hovering && !m_localLoop.isEmpty())
                setShowHoverLoop(true);
        });
        m_hoverWait->start(hoverLoopWait);
        return;
    }
    setShowHoverLoop(false);
}

bool PieceCardModel::isApplyingThis() const
{
    return m_piece && m_engine && m_engine->applyingPieceID() == m_piece->id;
}

bool PieceCardModel::isPosted() const
{
    return m_piece && m_engine && m_engine->currentPieceID() == m_piece->id;
}

bool PieceCardModel::isFavorite() const
{
    return m_piece && m_catalog && m_catalog->favorites().contains(m_piece->id);
}

QString PieceCardModel::favoriteText() const
{
    return isFavorite() ? QCoreApplication::translate("PieceCard", "Retirer des favoris")
                        : QCoreApplication::translate("PieceCard", "Ajouter aux favoris");
}

std::optional<PieceCardModel::Badge> PieceCardModel::currentBadge() const
{
    if (!m_piece)
        return std::nullopt;
    return badge(*m_piece, isApplyingThis(), isPosted(), m_rayon);
}

std::optional<double> PieceCardModel::currentProgress() const
{
    if (!m_engine)
        return std::nullopt;
    std::optional<double> downloaded;
    if (m_catalog)
        downloaded = m_catalog->downloader().progress();
    return progress(isApplyingThis(), m_engine->applyPhase(), downloaded);
}

// Names what the still depends on, as id/weather/position/season, or the id alone without a sky.
// Sky changes that leave these parts equal load nothing.
QString PieceCardModel::skyKey() const
{
    if (!m_piece)
        return {};
    if (!m_engine || !m_engine->weather())
        return m_piece->id;
    const auto &sky = *m_engine->weather();
    return m_piece->id + QLatin1Char('/') + toRaw(sky.effective().weather) + QLatin1Char('/') + sky.positionName()
        + QLatin1Char('/') + toRaw(sky.season());
}

void PieceCardModel::toggleFavorite()
{
    if (!m_piece || !m_catalog)
        return;
    if (!m_reduceMotion)
        setFavBounce(true);
    m_catalog->toggleFavorite(*m_piece);
    // With reduced motion the favourite still toggles, but there is no bounce to time.
    if (!m_favBounce || !m_clock)
        return;
    // a second click restarts the bounce's time
    if (!m_bounceTimer) {
        m_bounceTimer = m_clock->clock().createTimer(Platform::ClockTimer::Kind::SingleShot, this);
        connect(m_bounceTimer, &Platform::ClockTimer::timeout, this, [this] { setFavBounce(false); });
    }
    m_bounceTimer->start(favBounceTime);
}

void PieceCardModel::watchEngine()
{
    // Old links go first, or every call would double the signals and the former engine would still
    // be heard.
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    const auto changed = [this] { Q_EMIT stateChanged(); };
    if (m_engine) {
        m_watch << connect(m_engine, &WallpaperService::currentPieceIDChanged, this, changed)
                << connect(m_engine, &WallpaperService::applyingPieceIDChanged, this, changed)
                << connect(m_engine, &WallpaperService::applyPhaseChanged, this, changed);
        if (auto *sky = m_engine->weather())
            m_watch << connect(sky, &WeatherService::skyChanged, this, [this] {
                refreshLocalLoop();
                skyMaybeChanged();
            });
    }
    if (m_catalog) {
        m_watch << connect(m_catalog, &Catalog::favoritesChanged, this, changed)
                << connect(&m_catalog->downloader(), &Downloader::progressChanged, this, [this] {
                       // The downloader is the catalogue's, not this card's, so its progress
                       // counts only while this scene is being applied.
                       if (isApplyingThis())
                           Q_EMIT stateChanged();
                   });
    }
}

void PieceCardModel::skyMaybeChanged()
{
    Q_EMIT skyKeyChanged();
    reload();
}

void PieceCardModel::reload()
{
    if (!m_active || !m_piece)
        return;
    const auto key = skyKey();
    if (key == m_loadedKey)
        return;
    // Set before the load ends, so a second call with the same key does not start another.
    m_loadedKey = key;
    // the shimmer shows until the new thumbnail is there
    setThumbnail({});
    load(++m_generation);
}

// Needs a piece, which reload has checked. It works on a copy, since m_piece may change during the
// wait.
QCoro::Task<> PieceCardModel::load(quint64 generation)
{
    const QPointer self(this);
    const Piece piece = *m_piece;
    QUrl still = piece.still;
    if (m_engine && m_engine->weather()) {
        const auto now = m_clock ? m_clock->clock().now() : Platform::Clock::current().now();
        still = piece.activeStillURL(*m_engine->weather(), std::nullopt, now);
    }
    // Empty when the sky picks the piece's own still.
    const std::optional<QUrl> source = still == piece.still ? std::nullopt : std::optional<QUrl>(still);
    Downloader *downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    auto asking = Thumbnails::url(piece, source, downloader);
    const auto url = co_await std::move(asking);
    // self is tested first, because reading m_generation needs a living card. If load 4 answers
    // after load 5 has begun, 4 no longer matches and its picture is dropped.
    if (!self || generation != m_generation)
        co_return;
    setThumbnail(url.value_or(QUrl()));
}

// Without a piece or a sky the loop is empty, and a hover loop already showing ends with it.
void PieceCardModel::refreshLocalLoop()
{
    QUrl loop;
    if (m_piece && m_engine && m_engine->weather())
        loop = m_piece->activeLoopURL(*m_engine->weather()).value_or(QUrl());
    if (loop == m_localLoop)
        return;
    m_localLoop = loop;
    Q_EMIT localLoopChanged();
    if (m_localLoop.isEmpty())
        setShowHoverLoop(false);
}

void PieceCardModel::setThumbnail(const QUrl &url)
{
    if (m_thumbnail == url)
        return;
    m_thumbnail = url;
    Q_EMIT thumbnailChanged();
}

void PieceCardModel::setShowHoverLoop(bool show)
{
    if (m_showHoverLoop == show)
        return;
    m_showHoverLoop = show;
    Q_EMIT showHoverLoopChanged();
}

void PieceCardModel::setFavBounce(bool bounce)
{
    if (m_favBounce == bounce)
        return;
    m_favBounce = bounce;
    Q_EMIT favBounceChanged();
}

void PieceCardModel::stopHoverWait()
{
    if (!m_hoverWait)
        return;
    m_hoverWait->stop();
    // Not a plain delete: this also runs inside the timer's own timeout.
    m_hoverWait->deleteLater();
    m_hoverWait = nullptr;
}
