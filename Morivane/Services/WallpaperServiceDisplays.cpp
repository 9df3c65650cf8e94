#include "Services/WallpaperService.h"

#include "Platform/Facility.h"

QString WallpaperService::id(const Platform::DisplayInfo &display)
{
    // A display that knows its own identity keeps it even where the system
    // gives no number for it (Wayland); otherwise the identity comes from the
    // system by number.
    if (display.uuid && !display.uuid->isEmpty())
        return *display.uuid;
    if (!display.number)
        return display.name;
    if (const auto uuid = displayUUID(*display.number))
        return *uuid;
    return QStringLiteral("screen-") + QString::number(*display.number);
}

std::optional<QString> WallpaperService::displayUUID(quint32 number)
{
    const auto uuid = Platform::facility<Platform::Displays>().uuidForNumber(number);
    if (!uuid || uuid->isEmpty())
        return std::nullopt;
    return uuid;
}

std::optional<Platform::DisplayInfo> WallpaperService::screen(const QString &identifier)
{
    for (const auto &display : Platform::facility<Platform::Displays>().displays()) {
        if (id(display) == identifier)
            return display;
    }
    return std::nullopt;
}
