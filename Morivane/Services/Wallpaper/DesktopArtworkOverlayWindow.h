#pragma once

#include "Platform/DesktopWindow.h"
#include "Platform/Displays.h"

#include <memory>

namespace Platform {
class DesktopWindows;
}

// A display's still above the desktop's icons, while artwork mode hides
// them: opaque and black where the still cannot be read. Closed when destroyed.
class DesktopArtworkOverlayWindow
{
public:
    DesktopArtworkOverlayWindow(Platform::DesktopWindows &windows, const Platform::DisplayInfo &display,
                                const QString &imagePath);

    // The platform window; none where the session has no desktop level.
    Platform::DesktopWindow *window() const { return m_window.get(); }
    void tearDown() { m_window.reset(); }

private:
    std::unique_ptr<Platform::DesktopWindow> m_window;
};
