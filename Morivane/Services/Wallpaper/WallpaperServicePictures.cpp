/*
 * Puts pictures on displays, gives the earlier ones back, and refreshes the videos and overlays
 * that go with them. rememberPreviousDesktop() notes a display's own picture in m_previousDesktop,
 * set() changes pictures, performRemove() restores the noted ones, and displaysChanged() queues
 * the same for a display that was away during a removal. m_states says which displays carry a
 * scene; refreshVideo() derives from it which ones play a loop, then has refreshBareDesktop()
 * renew the overlays of the others. The notes must be taken before a pose, since afterwards the
 * picture read would be the engine's own.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Foundation/Log.h"
#include "Model/Texts.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Wallpaper/DesktopArtworkOverlayWindow.h"
#include "Services/Wallpaper/DesktopCrossfadeWindow.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "Services/Sky/WeatherService.h"

#include "Platform/DesktopPictures.h"

#include <QFileInfo>

namespace {

bool fileExists(const QUrl &url)
{
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

bool inFolder(const QString &path, const QString &name)
{
    const auto folder = CacheManager::folder(name);
    // The added slash stops a folder with a longer name from matching: with "/c/dynamic",
    // "/c/dynamic/a.heic" passes and "/c/dynamic-old/a.heic" does not.
    return folder && path.startsWith(*folder + QLatin1Char('/'));
}

} // namespace

// Returns nothing on success, and also when the service is destroyed while it waits. The
// parameters are taken by value because a coroutine can outlive the arguments of its caller.
QCoro::Task<std::optional<WallpaperService::SetError>> WallpaperService::set(QUrl url,
                                                                              QList<Platform::DisplayInfo> screens)
{
    QPointer<WallpaperService> self(this);
    struct Target
    {
        Platform::DisplayInfo display;
        std::optional<QUrl> current;
    };
    QList<Target> targets;
    for (const auto &display : screens) {
        auto reading = m_platform.pictures.currentPicture(display);
        const auto current = co_await std::move(reading);
        if (!self)
            co_return std::nullopt;
        // A display whose current picture is not known holds an empty optional, which differs from
        // the URL, so it is set as well.
        if (current != url)
            targets.append({display, current});
    }
    // a display that already shows the picture (kept by the desktop since an
    // earlier run) is left as it is
    qCInfo(lcFond, "image %s : %lld écran(s) à changer, %lld l'affichent déjà", qUtf8Printable(url.fileName()),
           qlonglong(targets.size()), qlonglong(screens.size() - targets.size()));

    QStringList failures;
    const auto count = int(targets.size());
    for (int i = 0; i < count; ++i) {
        const auto &target = targets.at(i);
        // During a pose with three targets this passes 1 of 3, 2 of 3, then 3 of 3; a single
        // target sets no phase.
        if (m_applyingPieceID && count >= 2)
            setApplyPhase(ApplyPhase::onScreen(i + 1, count));
        std::unique_ptr<DesktopCrossfadeWindow> crossfade;
        // The window is built from the old picture before setPicture() replaces it. None is made
        // where a video window is active or the old picture is unknown.
        if (!m_video->hasActiveWindow(identifier(target.display)) && target.current)
            crossfade = DesktopCrossfadeWindow::create(m_platform.windows, m_platform.motion, m_clock, target.display,
                                                       target.current->toLocalFile(), m_bareDesktop);
        auto setting = m_platform.pictures.setPicture(url, target.display);
        const auto result = co_await std::move(setting);
        if (!self)
            co_return std::nullopt;
        if (crossfade) {
            // it closes itself once faded; the engine only keeps it alive until then
            auto *window = crossfade.release();
            // Released from the unique_ptr, which would destroy the window at the end of this
            // turn, before the fade is over. As a child of the service it goes with the service if
            // that ends first.
            window->setParent(this);
            connect(window, &DesktopCrossfadeWindow::closed, window, &QObject::deleteLater);
            window->fadeOutAndClose(kPictureCrossfade);
        }
        // A refusal does not stop the loop. Two of them give one message, such as "Pose impossible
        // sur A : x ; B : y".
        if (!result.shown)
            failures.append(target.display.name + QStringLiteral(" : ") + result.error);
    }
    if (failures.isEmpty())
        co_return std::nullopt;
    co_return SetError{Texts::tr("Pose impossible sur ") + failures.join(QStringLiteral(" ; "))};
}

QCoro::Task<> WallpaperService::rememberPreviousDesktop(QList<Platform::DisplayInfo> screens)
{
    QPointer<WallpaperService> self(this);
    for (const auto &display : screens) {
        const auto key = identifier(display);
        // Tested here to spare a read, and again after the wait, when the map may have gained the
        // entry.
        if (m_previousDesktop.contains(key))
            continue;
        auto reading = m_platform.pictures.currentPicture(display);
        const auto current = co_await std::move(reading);
        if (!self)
            co_return;
        // an entry, once made, is never replaced by a later pose
        if (!current || isOurs(*current) || m_previousDesktop.contains(key))
            continue;
        // isOurs() has kept the engine's own pictures out; with one of them noted here, a removal
        // would bring a scene back.
        m_previousDesktop.insert(key, *current);
    }
}

bool WallpaperService::isOurs(const QUrl &url) const
{
    // The states are asked first, as a posted picture may lie outside the two cache folders tested
    // below.
    if (std::any_of(m_states.cbegin(), m_states.cend(), [&](const ScreenState &state) { return state.url == url; }))
        return true;
    const auto path = url.toLocalFile();
    if (path.isEmpty())
        return false;
    return inFolder(path, QStringLiteral("dynamic")) || inFolder(path, QStringLiteral("catalog"));
}

void WallpaperService::remember(const Piece &piece)
{
    m_postedPieces.insert(piece.id, piece);
    QSet<QString> shown;
    for (const auto &state : m_states)
        shown.insert(state.pieceID);
    // Pieces that no state names are dropped, the one just inserted included, so m_states must
    // already name it when this is called.
    m_postedPieces.removeIf([&](const auto &entry) { return !shown.contains(entry.key()); });
}

QCoro::Task<> WallpaperService::remove()
{
    SerialQueue::Job job = [this] { return performRemove(); };
    auto queued = enqueue(std::move(job));
    co_await std::move(queued);
}

QCoro::Task<> WallpaperService::performRemove()
{
    QPointer<WallpaperService> self(this);
    // Besides the posted displays, those an earlier removal could not reach
    // while they were away: their earlier picture is still remembered.
    QStringList keys = m_states.keys();
    for (auto it = m_previousDesktop.cbegin(); it != m_previousDesktop.cend(); ++it) {
        if (!m_states.contains(it.key()) && screen(it.key(), m_platform.displays))
            keys.append(it.key());
    }
    if (keys.isEmpty())
        co_return;

    setBareDesktop(false);
    // Stopped before the pictures change, because set() makes no crossfade for a display with an
    // active video window.
    m_video->stop();
    int failures = 0;
    int defaultPictures = 0;
    int restored = 0;
    QHash<QString, QUrl> away; // earlier pictures of displays not connected now, kept for their return
    for (const auto &key : std::as_const(keys)) {
        const auto display = screen(key, m_platform.displays);
        const auto remembered = m_previousDesktop.constFind(key);
        if (!display) {
            if (remembered != m_previousDesktop.cend())
                away.insert(key, *remembered);
            continue;
        }
        std::optional<QUrl> earlier;
        // Copied out of the map before set() is awaited, as the iterator may not survive a change
        // of m_previousDesktop. A remembered file that has since been deleted counts as not known
        // and leads to the system's default picture.
        if (remembered != m_previousDesktop.cend() && fileExists(*remembered))
            earlier = *remembered;
        const auto picture = earlier ? earlier : defaultDesktopPicture(m_platform.pictures);
        if (!picture) {
            ++failures;
            continue;
        }
        auto setting = set(*picture, {*display});
        const auto error = co_await std::move(setting);
        if (!self)
            co_return;
        if (error) {
            post(Notice::Kind::error, error->message);
            ++failures;
            continue;
        }
        ++restored;
        if (!earlier)
            ++defaultPictures;
    }

    setStates({});
    setCurrentPiece(std::nullopt);
    setCurrentPieceID(std::nullopt);
    // The entries of the displays restored above go, so a later pose can note their picture
    // afresh; rememberPreviousDesktop() never replaces an existing one.
    m_previousDesktop = away;
    persist();

    if (failures > 0)
        co_return;
    const QString later = Texts::tr("les écrans débranchés retrouveront leur image d'avant à leur retour");
    // With no failure, zero restored means that the displays handled were all away. One default
    // picture among several restored ones is enough for the second text.
    if (restored == 0)
        post(Notice::Kind::info, Texts::tr("Fond retiré : %1.").arg(later));
    else if (defaultPictures > 0)
        post(Notice::Kind::info,
             away.isEmpty()
                 ? Texts::tr("Fond retiré : l'image de bureau par défaut du système est en place (l'image d'avant "
                             "n'était pas connue).")
                 : Texts::tr("Fond retiré : l'image de bureau par défaut du système est en place (l'image d'avant "
                             "n'était pas connue) ; %1.")
                       .arg(later));
    else
        post(Notice::Kind::info, away.isEmpty()
                                     ? Texts::tr("Fond retiré : chaque écran a retrouvé son image d'avant.")
                                     : Texts::tr("Fond retiré : les écrans branchés ont retrouvé leur image d'avant ; "
                                                 "%1.")
                                           .arg(later));
}

void WallpaperService::displaysChanged()
{
    QSet<QString> connected;
    for (const auto &display : connectedDisplays())
        connected.insert(identifier(display));
    QStringList returning;
    for (const auto &key : connected) {
        // m_connected still holds the earlier set here and is replaced after the loop. If it was A
        // and now A and B are connected, B is returning, provided it has no scene and its picture
        // is still noted.
        if (!m_connected.contains(key) && !m_states.contains(key) && m_previousDesktop.contains(key))
            returning.append(key);
    }
    m_connected = connected;
    // With a scene posted, a returning display is the sky follower's to cover;
    // with none, it gets back the picture an earlier removal could not restore.
    if (!returning.isEmpty() && m_states.isEmpty())
        enqueue([this, returning] { return restoreReturningDisplays(returning); });
}

QCoro::Task<> WallpaperService::restoreReturningDisplays(QStringList screenIDs)
{
    QPointer<WallpaperService> self(this);
    bool changed = false;
    for (const auto &key : std::as_const(screenIDs)) {
        const auto display = screen(key, m_platform.displays);
        const auto remembered = m_previousDesktop.constFind(key);
        // The job runs later than it was queued, so the display may have left again, received a
        // scene or been restored by now.
        if (!display || m_states.contains(key) || remembered == m_previousDesktop.cend())
            continue;
        const auto picture = fileExists(*remembered) ? std::optional(*remembered)
                                                     : defaultDesktopPicture(m_platform.pictures);
        if (!picture)
            continue;
        auto setting = set(*picture, {*display});
        const auto error = co_await std::move(setting);
        if (!self)
            co_return;
        // The entry stays in m_previousDesktop, so the display's next return brings another try.
        if (error) {
            qCWarning(lcFond, "image d'avant non rétablie : %s", qUtf8Printable(error->message));
            continue;
        }
        // Removed by key, as the iterator taken before the wait may no longer be valid.
        m_previousDesktop.remove(key);
        changed = true;
    }
    if (changed)
        persist();
}

void WallpaperService::toggleBareDesktop()
{
    if (m_states.isEmpty())
        return;
    setBareDesktop(!m_bareDesktop);
    post(Notice::Kind::info, m_bareDesktop ? Texts::tr("Mode Œuvre activé : icônes du bureau masquées.")
                                           : Texts::tr("Mode Œuvre désactivé : icônes du bureau rétablies."));
}

void WallpaperService::refreshVideo()
{
    m_video->setOverDesktopIcons(m_bareDesktop);
    if (!m_animateLoops) {
        m_video->stop();
        refreshBareDesktop(QSet<QString>());
        return;
    }
    QHash<QString, QUrl> assignments;
    for (const auto &display : connectedDisplays()) {
        const auto key = identifier(display);
        const auto state = m_states.constFind(key);
        if (state != m_states.cend() && state->loopURL && fileExists(*state->loopURL))
            assignments.insert(key, *state->loopURL);
    }
    if (assignments.isEmpty()) {
        m_video->stop();
        // An empty set states that no display plays a video; std::nullopt would make
        // refreshBareDesktop() work it out from m_states.
        refreshBareDesktop(QSet<QString>());
        return;
    }
    m_video->play(assignments);
    const auto keys = assignments.keys();
    refreshBareDesktop(QSet<QString>(keys.cbegin(), keys.cend()));
}

void WallpaperService::refreshBareDesktop(const std::optional<QSet<QString>> &videoScreens)
{
    m_video->setOverDesktopIcons(m_bareDesktop);
    m_artworkOverlays.clear();
    // Raised even when the mode is off, so a buildOverlays() still waiting from before gives up.
    // With the mode on it rises twice: from 4 to 5 here, then to 6 for the new build, and a build
    // holding 4 stops.
    ++m_overlayGeneration;
    if (!m_bareDesktop)
        return;

    QSet<QString> video;
    if (m_animateLoops) {
        if (videoScreens) {
            video = *videoScreens;
        } else if (m_currentPiece && std::any_of(m_states.cbegin(), m_states.cend(), [&](const ScreenState &state) {
                       return state.pieceID == m_currentPiece->id;
                   })) {
            const auto choice = loopChoice(m_states, effectiveLoop(*m_currentPiece));
            if (choice && fileExists(choice->first))
                video = choice->second;
        }
    }
    buildOverlays(++m_overlayGeneration, video);
}

QCoro::Task<> WallpaperService::buildOverlays(quint64 generation, QSet<QString> videoScreens)
{
    QPointer<WallpaperService> self(this);
    for (const auto &display : connectedDisplays()) {
        const auto key = identifier(display);
        if (videoScreens.contains(key))
            continue;
        // Tried in order: the scene's still for the present moment, the file recorded for the
        // display, then the desktop's current picture. The first two need no wait, so the
        // generation is tested after the third alone.
        std::optional<QUrl> picture;
        if (const auto posted = postedPiece(key)) {
            const auto still = posted->activeStillURL(*m_weather, std::nullopt, m_clock.now());
            if (fileExists(still))
                picture = still;
        }
        if (!picture) {
            if (const auto state = m_states.constFind(key); state != m_states.cend())
                picture = state->url;
        }
        if (!picture) {
            auto reading = m_platform.pictures.currentPicture(display);
            picture = co_await std::move(reading);
            // a later refresh has made its own overlays meanwhile
            if (!self || m_overlayGeneration != generation)
                co_return;
        }
        if (picture && fileExists(*picture))
            m_artworkOverlays.push_back(
                std::make_unique<DesktopArtworkOverlayWindow>(m_platform.windows, display, picture->toLocalFile()));
    }
}
