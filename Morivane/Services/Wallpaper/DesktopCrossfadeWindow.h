#pragma once

#include "Platform/Clock.h"
#include "Platform/DesktopWindow.h"
#include "Platform/Displays.h"

#include <QObject>

#include <memory>

namespace Platform {
class DesktopWindows;
class MotionPreference;
}

// The previous desktop picture shown over a display while the new one is
// set, then faded out, so that a picture change reads as a crossfade.
class DesktopCrossfadeWindow : public QObject
{
    Q_OBJECT
public:
    // None with reduced motion, when the previous picture is gone or
    // unreadable, or where the session has no desktop level.
    static std::unique_ptr<DesktopCrossfadeWindow> create(Platform::DesktopWindows &windows,
                                                          Platform::MotionPreference &motion, Platform::Clock &clock,
                                                          const Platform::DisplayInfo &display,
                                                          const QString &previousPath, bool overIcons);

    DesktopCrossfadeWindow(std::unique_ptr<Platform::DesktopWindow> window, Platform::Clock &clock);

    // Fades out, then closes the window; `closed` follows.
    void fadeOutAndClose(std::chrono::milliseconds duration);
    bool isOpen() const { return bool(m_window); }
    Platform::DesktopWindow *window() const { return m_window.get(); }

Q_SIGNALS:
    void closed();

private:
    std::unique_ptr<Platform::DesktopWindow> m_window;
    Platform::ClockTimer *m_fadeEnd;
};
