#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"

#include <QDBusConnection>
#include <QMutex>

namespace Platform {

// KDE Plasma: the image wallpaper of each screen, set and read through the
// shell's own D-Bus interface (org.kde.plasmashell, /PlasmaShell).
class PlasmaDesktopPictures : public DesktopPictures
{
public:
    explicit PlasmaDesktopPictures(QDBusConnection bus = QDBusConnection::sessionBus());

    std::optional<QUrl> currentPicture(const DisplayInfo &display) override;
    bool setPicture(const QUrl &file, const DisplayInfo &display, QString *error) override;
    QStringList systemPictureFolders() const override;

private:
    // What this Plasma offers, from its introspection data: the two
    // wallpaper methods take their parameters as a{sv} or, in later
    // versions, as JSON text.
    struct Api
    {
        bool setWallpaper = false;
        bool setWallpaperJson = false;
        bool wallpaper = false;
    };
    std::optional<Api> introspect(QString *error) const;
    std::optional<uint> plasmaScreen(const DisplayInfo &display, QString *error) const;
    std::optional<QString> image(const Api &api, uint screen) const;

    QDBusConnection m_bus;
    QMutex m_mutex;
    DesktopPictureMemory m_memory;
};

} // namespace Platform
