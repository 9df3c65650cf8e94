#pragma once

#include "App/IntentBridge.h"
#include "Foundation/TestMode.h"
#include "Services/Companion/SaverHandOff.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class AudioGuards;
class AudioLibrary;
class AudioMixer;
class AudioNowPlaying;
class AudioSceneLink;
class CacheManager;
class Catalog;
class Connectivity;
class Defaults;
class DesktopPreview;
class EngineIntents;
class HotKeyService;
class LanternClock;
class MiniPlayer;
class MixerIntents;
class RotationIntents;
class MyWallpapers;
class Navigator;
class NotificationService;
class QNetworkAccessManager;
class RotationService;
class SoundVault;
class StartupService;
class UpdaterService;
class WallpaperService;
class WidgetAudio;
class WidgetBridge;

namespace Platform {
class AudioOutput;
class Clock;
class DesktopPictures;
class DesktopWindows;
class DisplaySleep;
class Displays;
class FileManager;
class PictureCheck;
class HeicWriter;
class HotKeys;
class LocationProvider;
class LoginItem;
class MicrophoneMonitor;
class MotionPreference;
class NetworkStatus;
class NowPlaying;
class OtherWindows;
class Notifications;
class PowerSource;
class SleepMonitor;
class VideoFrames;
class VideoLoopers;
class WidgetCenter;
} // namespace Platform

// The root of the running application: builds every long-lived service in
// a fixed order, gives each the others it needs, ties them together, fills
// the intents' bridge, announces an update installed since the last run,
// gives the hot keys their actions and starts the initial load. It never
// waits for a load, a download or a permission. Main thread; lives until
// the process ends.
class AppState : public QObject
{
    Q_OBJECT
public:
    // The platform facilities the services are built on; each must outlive
    // the application state.
    struct Facilities
    {
        Platform::Displays &displays;
        Platform::DesktopPictures &pictures;
        Platform::DesktopWindows &windows;
        Platform::VideoLoopers &loopers;
        Platform::MotionPreference &motion;
        Platform::PowerSource &power;
        Platform::DisplaySleep &displaySleep;
        Platform::SleepMonitor &sleep;
        Platform::LocationProvider *location; // none: the sky follows no place
        const Platform::HeicWriter &heic;
        Platform::VideoFrames &frames;
        const Platform::PictureCheck &pictureCheck;
        Platform::Notifications &notifications;
        Platform::LoginItem &loginItem;
        Platform::HotKeys &hotKeys;
        Platform::FileManager &fileManager;
        Platform::NetworkStatus &network;
        Platform::MicrophoneMonitor &microphones;
        Platform::NowPlaying &nowPlaying;
        Platform::WidgetCenter &widgetCenter;
        Platform::AudioOutput *audioOutput; // none: the mixer only renders offline
        Platform::OtherWindows *otherWindows = nullptr; // none: a try-on leaves other programs in sight
        // Started by a test runner: no launch ambiance and no periodic reload.
        bool testRun = TestMode::isOn();
    };

    // Where the files of this run go that are not settings.
    struct Folders
    {
        QString soundScratch;              // the clear copies of protected sounds
        QString ambiances;                 // the saved ambiances; empty for the mixer's own
        SaverHandOff::Folders saver;
    };

    static constexpr std::chrono::hours kReloadInterval{6};

    AppState(Facilities facilities, Folders folders, Defaults &defaults, Platform::Clock &clock,
             QNetworkAccessManager &network, IntentBridge &intents, QObject *parent = nullptr);
    ~AppState() override;

    Catalog &catalog() const { return *m_catalog; }
    WallpaperService &wallpaper() const { return *m_wallpaper; }
    RotationService &rotation() const { return *m_rotation; }
    UpdaterService &updater() const { return *m_updater; }
    StartupService &startup() const { return *m_startup; }
    HotKeyService &hotKeys() const { return *m_hotKeys; }
    LanternClock &lantern() const { return *m_lantern; }
    NotificationService &notifications() const { return *m_notifications; }
    CacheManager &cache() const { return *m_cache; }
    Connectivity &connectivity() const { return *m_connectivity; }
    AudioLibrary &audioLibrary() const { return *m_audioLibrary; }
    AudioMixer &mixer() const { return *m_mixer; }
    AudioNowPlaying &nowPlaying() const { return *m_nowPlaying; }
    AudioGuards &audioGuards() const { return *m_audioGuards; }
    AudioSceneLink &sceneLink() const { return *m_sceneLink; }
    WidgetBridge &widgetBridge() const { return *m_widgetBridge; }
    MyWallpapers &myWallpapers() const { return *m_myWallpapers; }
    SaverHandOff &saverHandOff() const { return *m_saverHandOff; }
    Navigator &navigator() const { return *m_navigator; }
    DesktopPreview &desktopPreview() const { return *m_desktopPreview; }
    SoundVault &vault() const { return *m_vault; }
    MiniPlayer &mini() const { return *m_mini; }

    // The catalogue and the sounds have loaded once (each with or without
    // an error) and the page asked for at start has been sent on.
    bool contentLoaded() const { return m_contentLoaded; }

    // The initial load has run to its end (the periodic reload has started).
    bool initialLoadDone() const { return m_initialLoadDone; }

    // Whether the launch splash still shows: the launch ambiance waits until
    // it answers false, asking every 0.1 s. Given by the scene host right
    // after construction; none, nothing is waited for.
    void setSplashShowing(std::function<bool()> showing) { m_splashShowing = std::move(showing); }
    static constexpr std::chrono::milliseconds kSplashPoll{100};

Q_SIGNALS:
    void contentLoadedChanged();
    void initialLoadFinished();

private:
    void checkUpdatedVersion();
    void tellSettingsSetAside();
    void configureMiniPlayer();
    void configureHotKeys();
    void startInitialLoad(bool launchedAtLogin);
    QCoro::Task<> initialLoad(bool launchedAtLogin);
    QCoro::Task<> launchAmbiance();
    void routeLaunchPage();
    QCoro::Task<> periodicReload();
    QCoro::Task<> loadContent();
    QCoro::Task<> backOnline();
    QUrl soundRoot() const;
    bool restoreOnLaunch() const;

    Defaults &m_defaults;
    Platform::Clock &m_clock;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<SaverHandOff> m_saverHandOff;
    std::unique_ptr<DesktopPreview> m_desktopPreview;
    std::unique_ptr<Catalog> m_catalog;
    std::unique_ptr<WallpaperService> m_wallpaper;
    std::unique_ptr<MyWallpapers> m_myWallpapers;
    std::unique_ptr<RotationService> m_rotation;
    std::unique_ptr<LanternClock> m_lantern;
    std::unique_ptr<StartupService> m_startup;
    std::unique_ptr<HotKeyService> m_hotKeys;
    std::unique_ptr<CacheManager> m_cache;
    std::unique_ptr<SoundVault> m_vault;
    std::unique_ptr<AudioLibrary> m_audioLibrary;
    std::unique_ptr<AudioMixer> m_mixer;
    std::unique_ptr<Connectivity> m_connectivity;
    std::unique_ptr<AudioNowPlaying> m_nowPlaying;
    std::unique_ptr<AudioGuards> m_audioGuards;
    std::unique_ptr<AudioSceneLink> m_sceneLink;
    std::unique_ptr<WidgetAudio> m_widgetAudio;
    std::unique_ptr<WidgetBridge> m_widgetBridge;
    std::unique_ptr<MiniPlayer> m_mini;
    std::unique_ptr<UpdaterService> m_updater;
    std::unique_ptr<EngineIntents> m_engineIntents;
    std::unique_ptr<MixerIntents> m_mixerIntents;
    std::unique_ptr<RotationIntents> m_rotationIntents;
    std::function<bool()> m_splashShowing;
    const bool m_testRun;
    bool m_contentLoaded = false;
    bool m_initialLoadDone = false;
};
