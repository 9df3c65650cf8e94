/*
 * Answers from the engine's states, a map keyed by display identifier, whether anything is posed
 * and which picture name stands for it.
 */
#include "Services/Wallpaper/AppliedWallpaper.h"

#include "Services/Wallpaper/WallpaperService.h"

#include <QFileInfo>

#include <algorithm>

namespace AppliedWallpaper {

bool exists(const WallpaperService &engine)
{
    return !engine.states().isEmpty();
}

std::optional<QString> fileName(const WallpaperService &engine)
{
    const auto &states = engine.states();
    if (states.isEmpty())
        return std::nullopt;
    std::optional<QString> first;
    for (const auto &display : engine.connectedDisplays()) {
        const QString key = WallpaperService::id(display);
        if (states.contains(key)) {
            first = key;
            break;
        }
    }
    // Reached when only disconnected displays have a state; the map is not empty, so first() is
    // valid.
    if (!first) {
        auto keys = states.keys();
        std::sort(keys.begin(), keys.end());
        first = keys.first();
    }
    auto name = QFileInfo(states.value(*first).url.path()).completeBaseName();
    // "lake-5k.jpg" gives "lake-5k", then "lake".
    name.remove(QStringLiteral("-5k"));
    return name;
}

} // namespace AppliedWallpaper
