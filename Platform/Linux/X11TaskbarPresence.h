#pragma once

#include "TaskbarPresence.h"

namespace Platform {

// Skip-taskbar and skip-pager states of a window on X11 (and XWayland):
// written as the window's property before it is first shown, asked of the
// window manager once it is. Under Wayland proper, nothing.
class X11TaskbarPresence : public TaskbarPresence
{
public:
    void setHidden(QWindow &window, bool hidden) override;

    // The window carries both states (read back from the X server).
    static bool isHidden(const QWindow &window);
};

} // namespace Platform
