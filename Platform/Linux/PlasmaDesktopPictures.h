#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"
#include "SerialCalls.h"

#include <QDBusConnection>

#include <chrono>

namespace Platform {

// KDE Plasma: the image wallpaper of each screen, set and read through the
// shell's own D-Bus interface (org.kde.plasmashell, /PlasmaShell).
class PlasmaDesktopPictures : public DesktopPictures
{
public:
    explicit PlasmaDesktopPictures(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<std::optional<QUrl>> currentPicture(DisplayInfo display) override;
    QCoro::Task<SetResult> setPicture(QUrl file, DisplayInfo display) override;
    QStringList systemPictureFolders() const override;

    // How long each call to the shell may take (15 s unless a test says).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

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
    // Each gives nothing and a reason when Plasma does not answer.
    QCoro::Task<std::pair<std::optional<Api>, QString>> introspect() const;
    QCoro::Task<std::pair<std::optional<uint>, QString>> plasmaScreen(DisplayInfo display) const;
    QCoro::Task<std::optional<QString>> image(Api api, uint screen) const;

    QDBusConnection m_bus;
    std::chrono::milliseconds m_timeout{15000};
    SerialCalls m_calls;
    DesktopPictureMemory m_memory;
};

} // namespace Platform
