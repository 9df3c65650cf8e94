#pragma once

#include <QObject>
#include <QString>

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

Q_SIGNALS:
    // The icon was clicked (its primary action).
    void activated();
    void availabilityChanged();
};

} // namespace Platform
