#pragma once

#include "Platform/WindowKinds.h"

namespace Platform {

// Through the window manager's hints on X11 (and XWayland); on Qt's native
// Wayland platform the compositor alone decides, and nothing is marked.
class X11WindowKinds : public WindowKinds
{
public:
    void markFloating(QWindow &window) override;
};

} // namespace Platform
