#include "App/AppState.h"

#include "Foundation/AppSettings.h"
#include "Services/System/Connectivity.h"
#include "Foundation/Defaults.h"
#include "App/EngineIntents.h"
#include "Services/System/HotKeyService.h"
#include "Foundation/Log.h"
#include "App/MiniPlayer.h"
#include "App/MixerIntents.h"
#include "App/Navigator.h"
#include "App/RotationIntents.h"
#include "Services/System/NotificationService.h"
#include "Services/System/StartupService.h"
#include "Services/System/UpdaterService.h"
#include "Model/SleepTimer.h"
#include "Services/Audio/AudioGuards.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/AudioMixerWidgetAudio.h"
#include "Services/Audio/AudioNowPlaying.h"
#include "Services/Audio/AudioSceneLink.h"
#include "Services/Audio/SoundVault.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/HashingFileWriter.h"
#include "Services/Sky/LanternClock.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/Sky/RotationService.h"
#include "Services/Wallpaper/DesktopPreview.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Companion/WidgetBridge.h"

#include "Platform/ClockSleep.h"

#include <QCoreApplication>
#include <QPointer>

AppState::AppState(Facilities facilities, Folders folders, Defaults &defaults, Platform::Clock &clock,
                   QNetworkAccessManager &network, IntentBridge &intents, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_testRun(facilities.testRun)
{
    AppSettings::migrateLegacyKeys(defaults);
    // Nothing downloads yet: what a killed run was downloading is stale.
    if (const auto cache = Downloader::cacheDirectory())
        HashingFileWriter::removeLeftoversUnder(*cache);
    m_navigator = std::make_unique<Navigator>();

    // The engine and the rotation take the notification service when they
    // are built, so it comes first.
    m_notifications = std::make_unique<NotificationService>(facilities.notifications, defaults);
    // The engine hands each scene to the screen saver through it.
    m_saverHandOff = std::make_unique<SaverHandOff>(clock, folders.saver);
    m_catalog = std::make_unique<Catalog>(defaults);
    // The engine and the rotation consult the try-on, so it comes before them.
    m_desktopPreview = std::make_unique<DesktopPreview>(clock, facilities.otherWindows);
    m_wallpaper = std::make_unique<WallpaperService>(
        WallpaperService::Facilities{facilities.displays, facilities.pictures, facilities.windows,
                                     facilities.loopers, facilities.motion, facilities.power,
                                     facilities.displaySleep, facilities.sleep, facilities.location, facilities.heic},
        defaults, clock, *m_catalog, m_notifications.get(), m_desktopPreview.get(), m_saverHandOff.get());
    m_myWallpapers = std::make_unique<MyWallpapers>(defaults, facilities.frames, facilities.pictureCheck);
    m_myWallpapers->reload();
    m_rotation = std::make_unique<RotationService>(*m_catalog, *m_wallpaper, defaults, clock, facilities.displays,
                                                   facilities.sleep, m_notifications.get(), m_desktopPreview.get());
    const QPointer<WallpaperService> engine(m_wallpaper.get());
    m_lantern = std::make_unique<LanternClock>(clock, [engine]() -> std::optional<Coordinate> {
        if (!engine || !engine->weather())
            return std::nullopt;
        return engine->weather()->coordinate();
    });
    m_startup = std::make_unique<StartupService>(facilities.loginItem);
    m_startup->refresh();
    m_hotKeys = std::make_unique<HotKeyService>(facilities.hotKeys, defaults);
    m_cache = std::make_unique<CacheManager>(facilities.fileManager);

    m_vault = std::make_unique<SoundVault>(defaults, folders.soundScratch);
    m_audioLibrary = std::make_unique<AudioLibrary>(&m_catalog->downloader());
    // the clear copies the previous run left
    m_vault->purgeScratch();
    m_mixer = std::make_unique<AudioMixer>(*m_audioLibrary, *m_vault, defaults, clock, facilities.audioOutput, false,
                                           folders.ambiances);
    m_desktopPreview->setMixer(m_mixer.get());
    m_connectivity = std::make_unique<Connectivity>(facilities.network);
    m_connectivity->setOnBackOnline([this] { backOnline(); });
    m_nowPlaying = std::make_unique<AudioNowPlaying>(*m_mixer, facilities.nowPlaying);
    m_audioGuards = std::make_unique<AudioGuards>(
        *m_mixer, AudioGuards::Facilities{facilities.sleep, facilities.microphones, facilities.power}, defaults, clock,
        true);
    // starts following the scene and the sky, and applies once
    m_sceneLink = std::make_unique<AudioSceneLink>(*m_mixer, *m_wallpaper, *m_catalog);
    // The now-playing controls show the posted scene the link keeps; the
    // mixer's first change publishes it.
    m_nowPlaying->setSubtitle(m_sceneLink->subtitle());
    m_nowPlaying->setArtwork(m_sceneLink->artwork());
    connect(m_sceneLink.get(), &AudioSceneLink::sceneShown, m_nowPlaying.get(), [this] {
        m_nowPlaying->setSubtitle(m_sceneLink->subtitle());
        m_nowPlaying->setArtwork(m_sceneLink->artwork());
        m_nowPlaying->refresh();
    });
    m_widgetAudio = std::make_unique<AudioMixerWidgetAudio>(*m_mixer);
    m_widgetBridge = std::make_unique<WidgetBridge>(*m_mixer, *m_widgetAudio, *m_audioLibrary, *m_wallpaper,
                                                    *m_catalog, facilities.widgetCenter, clock);

    // The mixer's errors are shown over every page as the engine's notices.
    m_mixer->onError = [engine](const QString &message) {
        if (engine)
            engine->post(Notice::Kind::error, message);
    };
    connect(m_mixer.get(), &AudioMixer::timerChanged, this, [this] {
        qCInfo(lcSon, "minuteur : %s", qUtf8Printable(SleepTimers::title(m_mixer->timer())));
    });
    // the interface gives it its window and the way to the gallery
    m_mini = std::make_unique<MiniPlayer>(defaults, clock, facilities.motion, facilities.widgetCenter);

    m_updater = std::make_unique<UpdaterService>(defaults, clock, network, *m_notifications);
    configureMiniPlayer();

    m_engineIntents = std::make_unique<EngineIntents>(*m_wallpaper);
    m_mixerIntents = std::make_unique<MixerIntents>(*m_mixer);
    m_rotationIntents = std::make_unique<RotationIntents>(*m_rotation, *m_catalog);
    intents.fill({m_engineIntents.get(), m_rotationIntents.get(), m_mixerIntents.get()});

    // No first pose is owed at construction: the first-run onboarding poses
    // the scene the user picks when it closes.
    checkUpdatedVersion();
    tellSettingsSetAside();
    m_wallpaper->updateCompanionSaverIfNeeded();
    configureHotKeys();
    startInitialLoad(StartupService::launchedAtLogin());
}

AppState::~AppState() = default;

void AppState::checkUpdatedVersion()
{
    const auto key = QStringLiteral("lastRunVersion");
    const auto last = m_defaults.string(key);
    const auto version = UpdaterService::version();
    if (last && *last != version) {
        qCInfo(lcApp, "mise à jour installée : %s → %s", qUtf8Printable(*last), qUtf8Printable(version));
        m_notifications->post(NotificationService::Kind::UpdateInstalled, tr("Morivane %1 installé").arg(version),
                              tr("Tes scènes, playlists et réglages ont été conservés."));
    }
    m_defaults.set(key, version);
}

void AppState::tellSettingsSetAside()
{
    // An unreadable settings file starts the application as on a first run:
    // the user learns it, and where the old file went, once.
    const QString aside = m_defaults.movedAsidePath();
    if (aside.isEmpty())
        return;
    m_notifications->post(NotificationService::Kind::UpdateInstalled, tr("Réglages réinitialisés"),
                          tr("Le fichier de réglages était illisible. Morivane repart de zéro ; l'ancien fichier a été mis de côté : %1")
                              .arg(aside));
}

void AppState::configureMiniPlayer()
{
    AudioMixer *mixer = m_mixer.get();
    m_mini->shouldAppear = [mixer] { return mixer->isPlaying(); };
    m_mini->togglePlayback = [mixer] {
        if (!mixer->hasSomethingToPlay())
            return;
        if (mixer->isPlaying())
            mixer->pause(PauseReason::user);
        else
            mixer->play();
    };
}

void AppState::configureHotKeys()
{
    m_hotKeys->setOnAction([this](HotKeyService::Action action) {
        // A next or random scene asked for during an apply is dropped, not queued.
        const bool applying = m_wallpaper->applyingPieceID().has_value();
        switch (action) {
        case HotKeyService::Action::Next:
            if (!applying)
                m_rotation->rotate(tr("à la demande"), true);
            break;
        case HotKeyService::Action::Random:
            if (!applying)
                m_wallpaper->applyRandom();
            break;
        case HotKeyService::Action::BareDesktop:
            m_wallpaper->toggleBareDesktop();
            break;
        }
    });
}

QUrl AppState::soundRoot() const
{
    return QUrl(m_catalog->remoteBase() + QStringLiteral("/audio"));
}

QCoro::Task<> AppState::loadContent()
{
    // side by side, the catalogue first; each keeps its own error
    auto scenes = m_catalog->load();
    auto sounds = m_audioLibrary->load(soundRoot());
    co_await std::move(scenes);
    co_await std::move(sounds);
}

void AppState::startInitialLoad(bool launchedAtLogin)
{
    initialLoad(launchedAtLogin);
}

QCoro::Task<> AppState::initialLoad(bool launchedAtLogin)
{
    const QPointer self(this);
    auto loading = loadContent();
    co_await std::move(loading);
    if (!self)
        co_return;
    routeLaunchPage();
    m_contentLoaded = true;
    Q_EMIT contentLoadedChanged();

    // owed only when an earlier request of this run found no scene
    if (m_wallpaper->needsInitialPose())
        m_wallpaper->requestInitialPose(*m_catalog);
    m_sceneLink->apply();

    const bool autoplay = m_defaults.boolean(QStringLiteral("autoplay")).value_or(true);
    const bool onboarded = m_defaults.boolean(QStringLiteral("hasOnboarded")).value_or(false);
    // runs alongside the rest, waiting for the splash on its own; a test
    // runner's run stays silent
    if (!launchedAtLogin && onboarded && !m_testRun && autoplay)
        launchAmbiance();

    if (restoreOnLaunch()) {
        auto restoring = m_wallpaper->restore(*m_catalog, m_myWallpapers->pieces());
        co_await std::move(restoring);
        if (!self)
            co_return;
    }

    if (m_rotation->mode() == RotationService::Mode::daily || m_rotation->mode() == RotationService::Mode::interval) {
        auto due = m_rotation->catalogReady();
        co_await std::move(due);
        if (!self)
            co_return;
    }
    m_sceneLink->apply();
    m_initialLoadDone = true;
    Q_EMIT initialLoadFinished();
    if (!m_testRun)
        periodicReload();
}

void AppState::routeLaunchPage()
{
    // the command line's page first, then the setting's; after the loads, so
    // that a scene named by the page is found
    auto page = Navigator::pageArgument(QCoreApplication::arguments());
    if (!page)
        page = m_defaults.string(Navigator::kPageKey);
    if (page && !page->isEmpty()) {
        qCInfo(lcApp, "page demandée au lancement : %s", qUtf8Printable(*page));
        m_navigator->go(*page);
    }
}

QCoro::Task<> AppState::launchAmbiance()
{
    const QPointer self(this);
    while (m_splashShowing && m_splashShowing()) {
        auto waiting = Platform::sleepFor(m_clock, kSplashPoll);
        co_await std::move(waiting);
        if (!self)
            co_return;
    }
    m_sceneLink->apply();
    // With no posted scene only an ambiance of the user's own has something to play.
    if (m_wallpaper->currentPieceID() || !m_mixer->source().isScene())
        m_mixer->startAtLaunch();
}

QCoro::Task<> AppState::periodicReload()
{
    const QPointer self(this);
    for (;;) {
        auto waiting = Platform::sleepFor(m_clock, kReloadInterval);
        co_await std::move(waiting);
        if (!self)
            co_return;
        qCInfo(lcApp, "rechargement périodique du catalogue et des sons");
        auto loading = loadContent();
        co_await std::move(loading);
        if (!self)
            co_return;
        m_sceneLink->apply();
    }
}

QCoro::Task<> AppState::backOnline()
{
    const QPointer self(this);
    auto sounds = m_audioLibrary->reloadIfEmpty();
    co_await std::move(sounds);
    if (!self)
        co_return;
    if (!m_catalog->pieces().isEmpty() && !m_catalog->lastError()) {
        if (m_wallpaper->needsInitialPose())
            m_wallpaper->requestInitialPose(*m_catalog);
        m_sceneLink->apply();
        co_return;
    }
    qCInfo(lcApp, "réseau revenu : rechargement du catalogue");
    auto scenes = m_catalog->load();
    co_await std::move(scenes);
    if (!self)
        co_return;
    if (m_wallpaper->needsInitialPose()) {
        m_wallpaper->requestInitialPose(*m_catalog);
    } else if (restoreOnLaunch() && m_wallpaper->currentPieceID()) {
        auto restoring = m_wallpaper->restore(*m_catalog, m_myWallpapers->pieces());
        co_await std::move(restoring);
        if (!self)
            co_return;
    }
    m_sceneLink->apply();
}

bool AppState::restoreOnLaunch() const
{
    return m_defaults.boolean(QStringLiteral("restoreOnLaunch")).value_or(true);
}
