#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The actions the application offers to the rest of the session, driven
// without its window (the command line, the desktop entry's actions, other
// programs over the session bus).
enum class Intent {
    NextWallpaper,
    RandomWallpaper,
    ToggleLoop,
    ToggleBareDesktop,
    ToggleSound,
    NextMusic,
    SleepTimer,
    PlaySavedAmbiance,
};

namespace Intents {

inline constexpr std::array<Intent, 8> all = {
    Intent::NextWallpaper, Intent::RandomWallpaper, Intent::ToggleLoop, Intent::ToggleBareDesktop,
    Intent::ToggleSound,   Intent::NextMusic,       Intent::SleepTimer, Intent::PlaySavedAmbiance};

// Its name on the command line ("next-wallpaper"), after "--intent".
QString commandName(Intent intent);
std::optional<Intent> fromCommandName(QStringView name);
// Its method on the session bus ("NextWallpaper").
QString method(Intent intent);
std::optional<Intent> fromMethod(QStringView method);
// The localised title ("Fond suivant").
QString title(Intent intent);
// Whether it takes a value: the sleep timer's length, the saved ambiance.
bool takesValue(Intent intent);

} // namespace Intents
