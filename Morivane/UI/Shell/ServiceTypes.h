/*
 * Describes C++ service classes to the QML type system from outside those classes. Each struct is
 * an empty carrier: moc reads its macros, and the module's registration applies them to the class
 * named in QML_FOREIGN. The structs are independent of each other, so their order has no effect.
 */
#pragma once

// The services QML reaches through AppServices and the view models' typed
// properties, declared to the module so that QML's tooling (qmllint, the
// compiler) knows their properties and methods. QML never creates one.
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/Sky/RotationService.h"
#include "Services/Sky/WeatherService.h"
#include "Services/System/Appearance.h"
#include "Services/System/Connectivity.h"
#include "Services/System/MiniPlayerControl.h"
#include "Services/System/NotificationService.h"
#include "Services/System/PageNavigation.h"
#include "Services/System/StartupService.h"
#include "Services/System/UpdaterService.h"
#include "Services/Wallpaper/DesktopPreview.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

struct CatalogDeclaration
{
    // Gives the struct a meta-object, where the QML macros store their entries as class
    // information; without it moc would pass the struct over.
    Q_GADGET
    QML_FOREIGN(Catalog)
    QML_NAMED_ELEMENT(Catalog)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

// Registration needs the complete foreign type, which is why the service headers are included
// above rather than forward-declared.
struct DownloaderDeclaration
{
    Q_GADGET
    QML_FOREIGN(Downloader)
    QML_NAMED_ELEMENT(Downloader)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

// QML files write the name given in QML_NAMED_ELEMENT, here WallpaperService; the struct's own
// name plays no part there.
struct WallpaperServiceDeclaration
{
    Q_GADGET
    QML_FOREIGN(WallpaperService)
    QML_NAMED_ELEMENT(WallpaperService)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

// Uncreatable still leaves the type usable for typed properties and enum values. Only writing
// DesktopVideoService { } in QML fails, with the quoted text as the error.
struct DesktopVideoServiceDeclaration
{
    Q_GADGET
    QML_FOREIGN(DesktopVideoService)
    QML_NAMED_ELEMENT(DesktopVideoService)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct WeatherServiceDeclaration
{
    Q_GADGET
    QML_FOREIGN(WeatherService)
    QML_NAMED_ELEMENT(WeatherService)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct RotationServiceDeclaration
{
    Q_GADGET
    QML_FOREIGN(RotationService)
    QML_NAMED_ELEMENT(RotationService)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

// Renaming the C++ class means a new QML_FOREIGN argument; changing the QML name also means
// changing the QML that uses it.
struct UpdaterServiceDeclaration
{
    Q_GADGET
    QML_FOREIGN(UpdaterService)
    QML_NAMED_ELEMENT(UpdaterService)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct StartupServiceDeclaration
{
    Q_GADGET
    QML_FOREIGN(StartupService)
    QML_NAMED_ELEMENT(StartupService)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct NotificationServiceDeclaration
{
    Q_GADGET
    QML_FOREIGN(NotificationService)
    QML_NAMED_ELEMENT(NotificationService)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

// The properties, signals and invokable methods come from CacheManager's own meta-object, so a new
// property there needs no edit here.
struct CacheManagerDeclaration
{
    Q_GADGET
    QML_FOREIGN(CacheManager)
    QML_NAMED_ELEMENT(CacheManager)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct ConnectivityDeclaration
{
    Q_GADGET
    QML_FOREIGN(Connectivity)
    QML_NAMED_ELEMENT(Connectivity)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct AudioLibraryDeclaration
{
    Q_GADGET
    QML_FOREIGN(AudioLibrary)
    QML_NAMED_ELEMENT(AudioLibrary)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct AudioMixerDeclaration
{
    Q_GADGET
    QML_FOREIGN(AudioMixer)
    QML_NAMED_ELEMENT(AudioMixer)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

// A further service needs its header included above, plus a struct of its own name with these four
// macros.
struct MyWallpapersDeclaration
{
    Q_GADGET
    QML_FOREIGN(MyWallpapers)
    QML_NAMED_ELEMENT(MyWallpapers)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct MiniPlayerControlDeclaration
{
    Q_GADGET
    QML_FOREIGN(MiniPlayerControl)
    QML_NAMED_ELEMENT(MiniPlayerControl)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct PageNavigationDeclaration
{
    Q_GADGET
    QML_FOREIGN(PageNavigation)
    QML_NAMED_ELEMENT(PageNavigation)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

struct DesktopPreviewDeclaration
{
    Q_GADGET
    QML_FOREIGN(DesktopPreview)
    QML_NAMED_ELEMENT(DesktopPreview)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};

// Registers the type only. The instance QML works with comes from AppServices, so nothing here
// sets its lifetime.
struct AppearanceDeclaration
{
    Q_GADGET
    QML_FOREIGN(Appearance)
    QML_NAMED_ELEMENT(Appearance)
    QML_UNCREATABLE("built by the program, reached through AppServices")
};
