/*
 * Assembles the program's interface around an application state, hands the shared objects to QML,
 * and takes them down again in a set order. build() creates each part after those it refers to,
 * and openGallery() then produces a window that is exposed and has the keyboard. The lookups after
 * it read the open window and give null or an empty string when there is none.
 */
#include "WindowFixture.h"

#include "UI/Shell/ChromeLayout.h"
#include "UI/Shell/GalleryState.h"

#include "App/MiniPlayer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

// A QML plugin linked in statically has to be named in the code, or its types are not registered
// and `import Morivane.UI` fails.
Q_IMPORT_QML_PLUGIN(Morivane_UIPlugin)

WindowFixture::WindowFixture() = default;

// The host goes first, while the services and the theme its QML uses still exist. The
// provide(nullptr) calls then clear pointers that outlive this fixture and would otherwise lead
// the next test to destroyed objects.
WindowFixture::~WindowFixture()
{
    host.reset();
    services.reset();
    AppServices::provide(nullptr);
    Theme::provide(nullptr);
    InterfaceClock::provide(nullptr);
    ChromeLayout::provide(nullptr);
    RemoveWallpaper::provide(nullptr);
}

void WindowFixture::build()
{
    // A second build() in the same test keeps the loaded application state and remakes only the
    // interface.
    if (!app)
        start();
    appearance = std::make_unique<Appearance>(defaults, desktop, platform.motion);
    theme = std::make_unique<Theme>(*appearance, QGuiApplication::font());
    interfaceClock = std::make_unique<InterfaceClock>(clock);
    Theme::provide(theme.get());
    InterfaceClock::provide(interfaceClock.get());
    ChromeLayout::provide(&buttons);
    RemoveWallpaper::provide(&removeWallpaper);
    host = std::make_unique<SceneHost>(defaults, taskbar);
    // Counts the request, so that a quit does not end the test program.
    host->setTerminate([this] { ++terminations; });
    coordinator = std::make_unique<WindowCoordinator>(app->navigator());
    coordinator->registerOpener([this] { host->openGallery(); });
    menu = std::make_unique<MenuModel>(
        MenuModel::Services{app->catalog(), app->wallpaper(), app->rotation(), app->mixer(), &app->updater()}, *host,
        *coordinator,
        MenuModel::Hooks{{}, {}, {}, [this] { return bareDesktopGrabbed; }, [this](const QUrl &url) { opened.append(url); }});
    // Made last because it refers to the coordinator, the host and the menu, and provided before
    // any gallery window is opened.
    services = std::make_unique<AppServices>(
        AppServices::Services{&app->catalog(), &app->wallpaper(), &app->rotation(), &app->updater(), &app->startup(),
                              &app->notifications(), &app->cache(), &app->connectivity(), &app->audioLibrary(),
                              &app->mixer(), &app->myWallpapers(), &app->navigator(), &app->desktopPreview(), &app->mini()},
        *coordinator, *host, menu.get());
    AppServices::provide(services.get());
}

QQuickWindow *WindowFixture::openGallery()
{
    // The opener runs within this call, so the window can be asked for on the next line, but
    // showing it is deferred, hence the wait for its exposure.
    coordinator->openGalleryWindow(std::nullopt, true);
    QQuickWindow *window = host->gallery();
    EXPECT_NE(window, nullptr);
    if (window) {
        EXPECT_TRUE(waitUntil([&] { return window->isExposed(); }));
        // the window's shortcuts (the pages' arrows, Escape) answer only once
        // it has the keyboard, which comes a moment after it shows
        window->requestActivate();
        EXPECT_TRUE(waitUntil([&] { return window->isActive(); }));
    }
    spin(std::chrono::milliseconds(50));
    return window;
}

// Searches depth first, the item itself before its children, so with duplicate names the first one
// met wins. It walks childItems(), the visual tree, which can differ from the QObject tree that
// findChild uses.
QQuickItem *WindowFixture::find(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = find(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *WindowFixture::item(const QString &objectName) const
{
    return host->gallery() ? find(host->gallery()->contentItem(), objectName) : nullptr;
}

QObject *WindowFixture::galleryState() const
{
    if (!host->gallery())
        return nullptr;
    return host->gallery()->findChild<GalleryState *>();
}

// The cast passes null through, so without a window the result is an empty string and the caller's
// comparison fails without a crash.
QString WindowFixture::destination() const
{
    auto *state = qobject_cast<GalleryState *>(galleryState());
    return state ? state->destinationName() : QString();
}
