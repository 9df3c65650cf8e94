/*
 * Derives the caption and action row from the explorer's scene, the wallpaper engine, the
 * catalogue and the try-on controller, keeping no copy of their state. connectServices() funnels
 * their signals into the single changed() signal, on which the view reads the getters again. The
 * static functions turn plain values into texts and fractions, and the member versions feed them
 * live state. Posing goes from poseEverywhere() or poseOn() through apply() to the engine, whose
 * signals then come back as changed(). Explorer and services may be null, so getters fall back to
 * an empty or false value.
 */
#include "PieceCaptionModel.h"

#include "UI/Scene/PieceExplorer.h"

#include "Foundation/AppLanguage.h"
#include "Model/Category.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/DesktopPreview.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <cmath>

PieceCaptionModel::PieceCaptionModel(QObject *parent)
    : QObject(parent)
{
}

// The new explorer is followed before the signals go out. servicesChanged() covers the explorer
// property itself, changed() every value derived from it.
void PieceCaptionModel::setExplorer(PieceExplorer *explorer)
{
    if (explorer == m_explorer)
        return;
    m_explorer = explorer;
    connectServices();
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

void PieceCaptionModel::setTryOn(DesktopPreview *tryOn)
{
    if (tryOn == m_tryOn)
        return;
    m_tryOn = tryOn;
    connectServices();
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

// Rebuilds the whole set of connections, so it can be called again whenever a source is replaced.
void PieceCaptionModel::connectServices()
{
    // Old links go first: otherwise a second call would leave the former explorer connected and
    // make sources that stayed emit changed() twice.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    const auto follow = [this](auto *sender, auto signal) {
        if (sender)
            m_connections.append(connect(sender, signal, this, &PieceCaptionModel::changed));
    };
    // Comes before the explorer test so that the try-on controller is followed even while there is
    // no explorer.
    if (m_tryOn)
        follow(m_tryOn.data(), &DesktopPreview::changed);
    if (!m_explorer)
        return;
    follow(m_explorer.data(), &PieceExplorer::changed);
    follow(m_explorer.data(), &PieceExplorer::pieceChanged);
    // the services the explorer is given later are followed then
    m_connections.append(connect(m_explorer, &PieceExplorer::servicesChanged, this, [this] {
        // Runs the full rebuild, which also replaces the connection that triggered it.
        connectServices();
        Q_EMIT changed();
    }));
    if (auto *engine = m_explorer->wallpaper()) {
        follow(engine, &WallpaperService::applyingPieceIDChanged);
        follow(engine, &WallpaperService::applyPhaseChanged);
        follow(engine, &WallpaperService::statesChanged);
        follow(engine, &WallpaperService::currentPieceIDChanged);
        follow(engine, &WallpaperService::summaryChanged);
        follow(engine, &WallpaperService::saverInstalledChanged);
        // The engine may have no video service; its signals are then left out and statusLine()
        // treats the video as neither paused nor playing.
        if (auto *video = engine->video()) {
            follow(video, &DesktopVideoService::isPlayingChanged);
            follow(video, &DesktopVideoService::pauseReasonChanged);
        }
    }
    if (auto *catalog = m_explorer->catalog()) {
        follow(catalog, &Catalog::favoritesChanged);
        follow(&catalog->downloader(), &Downloader::progressChanged);
    }
}

QString PieceCaptionModel::categoryTitle() const
{
    return m_explorer && m_explorer->piece() ? m_explorer->piece()->category.title : QString();
}

// One mark serves two cases: a living scene, or one that has a series.
bool PieceCaptionModel::hasLivingMark() const
{
    if (!m_explorer || !m_explorer->piece())
        return false;
    return m_explorer->piece()->isLiving() || m_explorer->piece()->hasSeries();
}

bool PieceCaptionModel::isAnimated() const
{
    return m_explorer && m_explorer->isAnimated();
}

QString PieceCaptionModel::livingTitle()
{
    return title(Piece::Tag::living);
}

QString PieceCaptionModel::animatedTitle()
{
    return title(Piece::Tag::loop);
}

QString PieceCaptionModel::factsLine() const
{
    if (!m_explorer)
        return QString();
    const auto missing = m_explorer->facts().missing;
    // The text for zero missing is compared as a string and hidden, so the line shows only when
    // something is left to download.
    if (!missing || *missing == PieceExplorer::missingText(0))
        return QString();
    return *missing;
}

// The cases are tried in order and the first match wins. For an animated current scene, a pause
// reason beats playback, and playback beats the living label. An animated scene with no reason
// that is not playing falls through to the living label, or to the plain desktop text if there is
// none.
std::optional<QString> PieceCaptionModel::statusLine(bool isCurrent, bool animated,
                                                     const std::optional<QString> &pauseReason, bool playing,
                                                     bool saverInstalled, const std::optional<QString> &livingStateLabel)
{
    // No value at all, rather than an empty text, is what makes hasStatusLine() false.
    if (!isCurrent)
        return std::nullopt;
    if (pauseReason && animated)
        return tr("Animation en pause : %1").arg(*pauseReason);
    if (!pauseReason && animated && playing) {
        return saverInstalled ? tr("En lecture 4K sur le bureau · économiseur d'écran synchronisé")
                              : tr("En lecture 4K sur le bureau · image 5K sur l'écran verrouillé");
    }
    if (livingStateLabel)
        return tr("Sur le bureau · %1").arg(*livingStateLabel);
    return tr("Sur le bureau et l'écran de verrouillage");
}

std::optional<QString> PieceCaptionModel::statusLine() const
{
    if (!m_explorer || !m_explorer->wallpaper())
        return std::nullopt;
    const auto *engine = m_explorer->wallpaper();
    const auto *video = engine->video();
    return statusLine(m_explorer->isCurrent(), isAnimated(), video ? video->pauseReason() : std::nullopt,
                      video && video->isPlaying(), engine->isSaverInstalled(), engine->livingStateLabel());
}

// True only when the scene being applied is the one on this page. While another scene is applied,
// busy() is true and this is false, which disables the pose button.
bool PieceCaptionModel::posing() const
{
    if (!m_explorer || !m_explorer->wallpaper() || !m_explorer->piece())
        return false;
    return m_explorer->wallpaper()->applyingPieceID() == m_explorer->piece()->id;
}

bool PieceCaptionModel::busy() const
{
    return m_explorer && m_explorer->wallpaper() && m_explorer->wallpaper()->isApplying();
}

bool PieceCaptionModel::isCurrent() const
{
    return m_explorer && m_explorer->isCurrent();
}

// The label follows the phase only while this page's scene is being posed; a pose of another scene
// leaves the ordinary label.
QString PieceCaptionModel::poseTitle(bool posing, const std::optional<ApplyPhase> &phase,
                                     std::optional<double> download)
{
    if (!posing)
        return tr("Mettre en fond d'écran");
    if (!phase)
        return tr("Préparation…");
    switch (phase->kind) {
    case ApplyPhase::Kind::downloading: {
        // Rounded to a whole percent: 0.426 gives 43, and an unknown progress counts as 0.
        const int percent = int(std::round(download.value_or(0) * 100));
        return tr("Téléchargement %1").arg(AppLanguage::percent(percent));
    }
    case ApplyPhase::Kind::preparing: return tr("Préparation…");
    case ApplyPhase::Kind::screen: return tr("Écran %1 sur %2").arg(phase->screen).arg(phase->of);
    }
    return tr("Préparation…");
}

// Maps the phases onto one bar that moves forward: downloading fills 0 to 0.7, preparing stands at
// 0.78, and the screens share the stretch from 0.85 to 1. Half a download gives 0.35; screen 1 of
// 2 gives 0.925 and screen 2 of 2 gives 1.
std::optional<double> PieceCaptionModel::poseProgress(bool posing, const std::optional<ApplyPhase> &phase,
                                                      std::optional<double> download)
{
    if (!posing || !phase)
        return std::nullopt;
    switch (phase->kind) {
    case ApplyPhase::Kind::downloading: return 0.7 * download.value_or(0);
    case ApplyPhase::Kind::preparing: return 0.78;
    // The product is a double, so the division keeps its fraction; max() keeps a count of 0 from
    // dividing by zero.
    case ApplyPhase::Kind::screen: return 0.85 + 0.15 * phase->screen / std::max(phase->of, 1);
    }
    return std::nullopt;
}

QString PieceCaptionModel::poseTitleText() const
{
    if (!m_explorer || !m_explorer->wallpaper())
        return poseTitle(false, std::nullopt, std::nullopt);
    auto *catalog = m_explorer->catalog();
    return poseTitle(posing(), m_explorer->wallpaper()->applyPhase(),
                     catalog ? catalog->downloader().progress() : std::nullopt);
}

std::optional<double> PieceCaptionModel::poseProgressFraction() const
{
    if (!m_explorer || !m_explorer->wallpaper())
        return std::nullopt;
    auto *catalog = m_explorer->catalog();
    return poseProgress(posing(), m_explorer->wallpaper()->applyPhase(),
                        catalog ? catalog->downloader().progress() : std::nullopt);
}

QVariant PieceCaptionModel::poseProgressValue() const
{
    const auto fraction = poseProgressFraction();
    // An invalid QVariant reaches QML as undefined, which keeps "no progress" apart from a
    // progress of 0.
    return fraction ? QVariant(*fraction) : QVariant();
}

QString PieceCaptionModel::screenLabel(const Platform::DisplayInfo &display, const WallpaperService &wallpaper)
{
    const auto posted = wallpaper.postedPiece(WallpaperService::id(display));
    if (!posted)
        return display.name;
    return display.name + QStringLiteral(" — ") + posted->title;
}

// The position in this list is the index poseOn() expects, as both walk connectedDisplays() in its
// order.
QStringList PieceCaptionModel::screenTitles() const
{
    QStringList titles;
    if (!m_explorer || !m_explorer->wallpaper())
        return titles;
    const auto *engine = m_explorer->wallpaper();
    for (const auto &display : engine->connectedDisplays())
        titles.append(screenLabel(display, *engine));
    return titles;
}

// Blocked by a pose of any scene, not just this page's, and by a preview already running.
bool PieceCaptionModel::tryOnEnabled() const
{
    return !busy() && !(m_tryOn && m_tryOn->isPreviewing());
}

QString PieceCaptionModel::tryOnHelp()
{
    return tr("Aperçu réel sur ton bureau pendant %1 s, puis retour automatique").arg(DesktopPreview::kSeconds);
}

// Scenes of the user's own category have no favourite mark.
bool PieceCaptionModel::showsFavorite() const
{
    return m_explorer && m_explorer->piece() && m_explorer->piece()->category.id != Category::mine().id;
}

bool PieceCaptionModel::isFavorite() const
{
    if (!m_explorer || !m_explorer->catalog() || !m_explorer->piece())
        return false;
    return m_explorer->catalog()->favorites().contains(m_explorer->piece()->id);
}

// Gives false without an explorer, engine or scene; otherwise the engine's own result.
QCoro::Task<bool> PieceCaptionModel::apply(QList<Platform::DisplayInfo> screens)
{
    if (!m_explorer || !m_explorer->wallpaper() || !m_explorer->piece())
        co_return false;
    auto *engine = m_explorer->wallpaper();
    auto *weather = engine->weather();
    // Must precede the pose, so that the scene is not applied under a forced sky the user did not
    // pin to the desktop.
    if (weather && weather->override() && !m_explorer->forceOnDesktop())
        weather->force(std::nullopt, std::nullopt, std::nullopt);
    auto *catalog = m_explorer->catalog();
    auto posing = engine->apply(*m_explorer->piece(), std::move(screens), catalog ? &catalog->downloader() : nullptr,
                                true);
    co_return co_await std::move(posing);
}

void PieceCaptionModel::poseEverywhere()
{
    // poseEnabled() stays true while this scene is being posed, so posing() is tested too;
    // together they refuse a second pose during one under way.
    if (!m_explorer || !m_explorer->wallpaper() || !poseEnabled() || posing())
        return;
    apply(m_explorer->wallpaper()->connectedDisplays()); // runs on by itself
}

void PieceCaptionModel::poseOn(int index)
{
    if (!m_explorer || !m_explorer->wallpaper() || busy())
        return;
    const auto displays = m_explorer->wallpaper()->connectedDisplays();
    // The list is read afresh, and a display may have gone since the menu was built, so the index
    // is checked against the current count.
    if (index < 0 || index >= displays.size())
        return;
    apply({displays.at(index)}); // runs on by itself
}

void PieceCaptionModel::tryOnDesktop()
{
    // Tests the state itself instead of relying on the button being disabled.
    if (!m_tryOn || !m_explorer || !m_explorer->piece() || !tryOnEnabled())
        return;
    auto *catalog = m_explorer->catalog();
    m_tryOn->start(*m_explorer->piece(), m_explorer->wallpaper(), catalog ? &catalog->downloader() : nullptr);
}

void PieceCaptionModel::toggleFavorite()
{
    if (m_explorer && m_explorer->catalog() && m_explorer->piece())
        m_explorer->catalog()->toggleFavorite(*m_explorer->piece());
}
