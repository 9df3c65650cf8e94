#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AudioMixer;
class Catalog;
class RotationService;
class SceneHost;
class UpdaterService;
class WallpaperService;
class WindowCoordinator;

// The application's commands, shown as one menu behind the top menu's last
// icon (F10) and bound to window-wide shortcuts: "Affichage", "Scène",
// "Ambiance", "Aide", "Réglages…" and "Quitter Morivane". Every title and
// enabled state follows the services, so the menu is current when it opens.
class MenuModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by AppServices")
    // Menus, in order: each a map with "title" and "items"; a top-level
    // command is a menu without items carrying "id". An item has "id",
    // "title", "shortcut" (portable text, "Ctrl+1"), "enabled", "checkable",
    // "checked", "kind" ("item", "separator", "submenu"), and "keys", the
    // shortcut as the user reads it ("Ctrl+Alt+Droite").
    Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)
    // Every item with a shortcut, for the window's key bindings: "id",
    // "shortcut", "enabled".
    Q_PROPERTY(QVariantList shortcuts READ shortcuts NOTIFY menusChanged)

public:
    struct Services
    {
        Catalog &catalog;
        WallpaperService &wallpaper;
        RotationService &rotation;
        AudioMixer &mixer;
        UpdaterService *updater; // the version for the support mail; "?" without
    };
    // What other parts fill in; an empty hook leaves its item out or disabled.
    struct Hooks
    {
        // [chrome]: asks to confirm, then takes the scene off the desktop.
        std::function<void()> removeWallpaper;
        // [mini-player]: whether it is open, and opening or closing it.
        std::function<bool()> miniPlayerOpen;
        std::function<void()> toggleMiniPlayer;
        // The global hot keys hold Ctrl+Alt+B: the window then leaves it to them.
        std::function<bool()> bareDesktopGrabbed;
        // Opens an address in the user's browser or mail program.
        std::function<void(const QUrl &)> openUrl;
        // [panel]: with no tray to show the icon, "Ouvrir le panneau" opens it.
        std::function<bool()> trayMissing;
        std::function<void()> openPanel;
    };

    MenuModel(Services services, SceneHost &host, WindowCoordinator &coordinator, Hooks hooks,
              QObject *parent = nullptr);

    void setHooks(Hooks hooks);
    Hooks &hooks() { return m_hooks; }

    QVariantList menus() const;
    QVariantList shortcuts() const;
    // The item with that id (empty when none).
    QVariantMap item(const QString &id) const;

    // Runs the item, when it is enabled.
    Q_INVOKABLE void trigger(const QString &id);

    static QUrl helpUrl(bool french);

Q_SIGNALS:
    void menusChanged();

private:
    struct Entry;
    QList<QList<Entry>> build() const;
    void toggleFavorite();
    void notify();

    Services m_services;
    SceneHost &m_host;
    WindowCoordinator &m_coordinator;
    Hooks m_hooks;
    bool m_notifyQueued = false;
};
