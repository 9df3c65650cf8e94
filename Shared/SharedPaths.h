#pragma once

#include <QString>

// Folders that the application, the widget and the screen saver share.
namespace SharedPaths {

// The shared container, "$XDG_DATA_HOME/K4XRQ7MZT9.com.corvalisstudio.morivane".
QString container();
// Creates the container with mode 0700 when it is missing; false when it
// cannot be made or is not a private folder of this user.
bool ensureContainer();

} // namespace SharedPaths
