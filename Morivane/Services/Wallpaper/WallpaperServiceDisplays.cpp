#include "Services/Wallpaper/WallpaperService.h"

#include "Platform/Facility.h"

QString WallpaperService::id(const Platform::DisplayInfo &display, const Platform::Displays &displays)
{
    // A display that knows its own identity keeps it even where the system
    // gives no number for it (Wayland); otherwise the identity comes from the
    // system by number.
    if (display.uuid && !display.uuid->isEmpty())
        return *display.uuid;
    if (!display.number)
        return display.name;
    if (const auto uuid = displayUUID(*display.number, displays))
        return *uuid;
    return QStringLiteral("screen-") + QString::number(*display.number);
}

QString WallpaperService::id(const Platform::DisplayInfo &display)
{
    // the system is asked only when the display does not know its identity
    if ((display.uuid && !display.uuid->isEmpty()) || !display.number)
        return display.uuid && !display.uuid->isEmpty() ? *display.uuid : display.name;
    return id(display, Platform::facility<Platform::Displays>());
}

std::optional<QString> WallpaperService::displayUUID(quint32 number, const Platform::Displays &displays)
{
    const auto uuid = displays.uuidForNumber(number);
    if (!uuid || uuid->isEmpty())
        return std::nullopt;
    return uuid;
}

std::optional<QString> WallpaperService::displayUUID(quint32 number)
{
    return displayUUID(number, Platform::facility<Platform::Displays>());
}

std::optional<Platform::DisplayInfo> WallpaperService::screen(const QString &identifier,
                                                              const Platform::Displays &displays)
{
    for (const auto &display : displays.displays()) {
        if (id(display, displays) == identifier)
            return display;
    }
    return std::nullopt;
}

std::optional<Platform::DisplayInfo> WallpaperService::screen(const QString &identifier)
{
    return screen(identifier, Platform::facility<Platform::Displays>());
}
