#pragma once

#include "Platform/Displays.h"

#include <QString>
#include <QUrl>

#include <optional>

// The wallpaper engine. For now its type-level operations: how a display is
// identified, and the system's default desktop picture.
class WallpaperService
{
public:
    // The display identifier: the display's UUID, else "screen-" and its
    // number, else its name.
    static QString id(const Platform::DisplayInfo &display);
    // The UUID of the display with that number, when the system gives one.
    static std::optional<QString> displayUUID(quint32 number);
    // The first connected display, in the system's order, with that identifier.
    static std::optional<Platform::DisplayInfo> screen(const QString &identifier);

    // The distribution's desktop picture for a display with no usable earlier picture.
    static std::optional<QUrl> defaultDesktopPicture();
};
