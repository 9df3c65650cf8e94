#pragma once

namespace Morivane {
// The application's identity on the desktop: the name of its desktop entry,
// of its autostart entry and of its window class.
inline constexpr char kApplicationId[] = "com.corvalisstudio.Morivane";
}
