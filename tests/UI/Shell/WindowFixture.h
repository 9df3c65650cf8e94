#pragma once

#include "Services/System/Appearance.h"
#include "Platform/Testing/TestDesktopColorScheme.h"
#include "Platform/Testing/TestTaskbarPresence.h"
#include "Platform/Testing/TestWindowButtonLayout.h"
#include "UI/Design/InterfaceClock.h"
#include "UI/Design/Theme.h"
#include "UI/Shell/AppServices.h"
#include "UI/Shell/MenuModel.h"
#include "UI/Shell/RemoveWallpaper.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/WindowCoordinator.h"

#include "ShellFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

// The interface of the running program over a ShellFixture's application
// state: the theme, the services handed to QML, the scene host with its
// coordinator and menu. `openGallery` creates the real gallery window.
class WindowFixture : public ShellFixture
{
protected:
    WindowFixture();
    ~WindowFixture() override;

    // Builds the interface (after the test set the settings it wants).
    void build();
    QQuickWindow *openGallery();
    // The first item under the gallery's content with that object name.
    QQuickItem *item(const QString &objectName) const;
    static QQuickItem *find(QQuickItem *root, const QString &objectName);
    QObject *galleryState() const;
    QString destination() const;

    Platform::Testing::TestDesktopColorScheme desktop{false};
    Platform::Testing::TestTaskbarPresence taskbar;
    Platform::Testing::TestWindowButtonLayout buttons;
    std::unique_ptr<Appearance> appearance;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<InterfaceClock> interfaceClock;
    std::unique_ptr<SceneHost> host;
    std::unique_ptr<WindowCoordinator> coordinator;
    std::unique_ptr<MenuModel> menu;
    std::unique_ptr<AppServices> services;
    RemoveWallpaper removeWallpaper{nullptr};
    QList<QUrl> opened;  // what the menus asked the desktop to open
    int terminations = 0;
    bool bareDesktopGrabbed = false;
};
