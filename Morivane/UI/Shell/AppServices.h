#pragma once

// the services' whole types: QML reads them through their meta-objects
#include "Services/System/Connectivity.h"
#include "Services/System/MiniPlayerControl.h"
#include "Services/System/NotificationService.h"
#include "Services/System/StartupService.h"
#include "Services/System/UpdaterService.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/Sky/RotationService.h"
#include "Services/Wallpaper/DesktopPreview.h"
#include "Services/System/PageNavigation.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Shell/MenuModel.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/WindowCoordinator.h"

#include "UI/Design/ProvidedSingleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The one way the running program's services reach QML: a singleton of
// Morivane.UI, handed out like `Theme`, holding the services pages may use
// as typed constant properties. Only QML reads it; it passes each service
// on to the typed properties of the view models that need it. A page never
// creates a service.
class AppServices : public QObject, public ProvidedSingleton<AppServices>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Catalog *catalog READ catalog CONSTANT)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper CONSTANT)
    Q_PROPERTY(RotationService *rotation READ rotation CONSTANT)
    Q_PROPERTY(UpdaterService *updater READ updater CONSTANT)
    Q_PROPERTY(StartupService *startup READ startup CONSTANT)
    Q_PROPERTY(NotificationService *notifications READ notifications CONSTANT)
    Q_PROPERTY(CacheManager *cache READ cache CONSTANT)
    Q_PROPERTY(Connectivity *connectivity READ connectivity CONSTANT)
    Q_PROPERTY(AudioLibrary *audioLibrary READ audioLibrary CONSTANT)
    Q_PROPERTY(AudioMixer *mixer READ mixer CONSTANT)
    Q_PROPERTY(MyWallpapers *myWallpapers READ myWallpapers CONSTANT)
    Q_PROPERTY(MiniPlayerControl *mini READ mini CONSTANT)
    Q_PROPERTY(PageNavigation *navigator READ navigator CONSTANT)
    Q_PROPERTY(DesktopPreview *desktopPreview READ desktopPreview CONSTANT)
    Q_PROPERTY(WindowCoordinator *coordinator READ coordinator CONSTANT)
    Q_PROPERTY(SceneHost *host READ host CONSTANT)
    Q_PROPERTY(MenuModel *menu READ menu CONSTANT)

public:
    // In the order the pages meet them. Every one is required; each must
    // outlive this object.
    struct Services
    {
        Catalog *catalog = nullptr;
        WallpaperService *wallpaper = nullptr;
        RotationService *rotation = nullptr;
        UpdaterService *updater = nullptr;
        StartupService *startup = nullptr;
        NotificationService *notifications = nullptr;
        CacheManager *cache = nullptr;
        Connectivity *connectivity = nullptr;
        AudioLibrary *audioLibrary = nullptr;
        AudioMixer *mixer = nullptr;
        MyWallpapers *myWallpapers = nullptr;
        PageNavigation *navigator = nullptr;
        DesktopPreview *desktopPreview = nullptr; // none: the scene page offers no try-on
        MiniPlayerControl *mini = nullptr;
    };

    AppServices(Services services, WindowCoordinator &coordinator, SceneHost &host, MenuModel *menu,
                QObject *parent = nullptr);
    ~AppServices() override;


    Catalog *catalog() const { return m_services.catalog; }
    WallpaperService *wallpaper() const { return m_services.wallpaper; }
    RotationService *rotation() const { return m_services.rotation; }
    UpdaterService *updater() const { return m_services.updater; }
    StartupService *startup() const { return m_services.startup; }
    NotificationService *notifications() const { return m_services.notifications; }
    CacheManager *cache() const { return m_services.cache; }
    Connectivity *connectivity() const { return m_services.connectivity; }
    AudioLibrary *audioLibrary() const { return m_services.audioLibrary; }
    AudioMixer *mixer() const { return m_services.mixer; }
    MyWallpapers *myWallpapers() const { return m_services.myWallpapers; }
    MiniPlayerControl *mini() const { return m_services.mini; }
    PageNavigation *navigator() const { return m_services.navigator; }
    DesktopPreview *desktopPreview() const { return m_services.desktopPreview; }
    WindowCoordinator *coordinator() const { return &m_coordinator; }
    SceneHost *host() const { return &m_host; }
    // The application's commands (none in tests that need no menu).
    MenuModel *menu() const { return m_menu; }
    const Services &services() const { return m_services; }

private:
    Services m_services;
    WindowCoordinator &m_coordinator;
    SceneHost &m_host;
    MenuModel *m_menu;
};
