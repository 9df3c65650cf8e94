#pragma once

#include "Compositing.h"

namespace Platform {

// On X11 a compositing manager owns the selection _NET_WM_CM_S<screen>; a
// Wayland session is always composited; anything else (offscreen) is not.
class LinuxCompositing : public Compositing
{
public:
    bool isActive() const override;
};

} // namespace Platform
