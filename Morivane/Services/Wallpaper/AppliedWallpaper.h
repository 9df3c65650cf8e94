#pragma once

#include <QString>

#include <optional>

class WallpaperService;

// What the engine has posed, whatever the scene: queries the pages share.
namespace AppliedWallpaper {

// Some display has a posed scene.
bool exists(const WallpaperService &engine);

// The still's file name (no extension, every "-5k" taken out) of the first
// display with a posed scene: the connected ones in the system's order (the
// primary first), then the others by identifier, so that the answer never
// depends on a hash's order. None when nothing is posed.
std::optional<QString> fileName(const WallpaperService &engine);

} // namespace AppliedWallpaper
