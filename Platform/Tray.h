#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {

// The application's icon in the desktop's tray (StatusNotifierItem or the
// older tray protocol). Showing it where no tray exists does nothing.
class Tray : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Tray() override = default;

    // A tray exists now.
    virtual bool isAvailable() const = 0;
    // The icon by its resource name ("MenuBarIcon", "MenuBarIconOn") and its tooltip.
    virtual void show(const QString &iconName, const QString &tooltip) = 0;
    virtual void setIcon(const QString &iconName) = 0;
    virtual void hide() = 0;

    // One row of the icon's own menu, for hosts that only show menus.
    struct MenuEntry
    {
        QString title;
        QString keys; // shown beside the title, binds nothing
        std::function<void()> action;
    };
    virtual void setMenu(const QList<MenuEntry> &entries) = 0;
    // Where the icon is on the screen, when the host tells it.
    virtual std::optional<QRect> iconGeometry() const = 0;

Q_SIGNALS:
    // The icon was clicked (its primary action).
    void activated();
    void availabilityChanged();
};

} // namespace Platform
