/*
 * Holds the old picture over a display, then lets it go. create() makes every check and shows the
 * window; fadeOutAndClose() starts the fade and a timer, whose timeout destroys the window and
 * emits closed.
 */
#include "DesktopCrossfadeWindow.h"

#include "DesktopStillImage.h"
#include "Platform/DesktopWindows.h"
#include "Platform/MotionPreference.h"

#include <QFileInfo>

std::unique_ptr<DesktopCrossfadeWindow> DesktopCrossfadeWindow::create(Platform::DesktopWindows &windows,
                                                                       Platform::MotionPreference &motion,
                                                                       Platform::Clock &clock,
                                                                       const Platform::DisplayInfo &display,
                                                                       const QString &previousPath, bool overIcons)
{
    if (motion.reduceMotion() || !QFileInfo(previousPath).isFile())
        return nullptr;
    const QImage image = DesktopStillImage::load(
        previousPath, DesktopStillImage::pixelBudget(display.geometry.size(), display.devicePixelRatio));
    // The picture is decoded before any window is created, so a failure leaves nothing on screen.
    if (image.isNull())
        return nullptr;
    auto window = windows.create(display.geometry, Platform::DesktopWindow::Kind::Crossfade, overIcons);
    if (!window)
        return nullptr;
    window->setImage(image);
    window->raise();
    return std::make_unique<DesktopCrossfadeWindow>(std::move(window), clock);
}

DesktopCrossfadeWindow::DesktopCrossfadeWindow(std::unique_ptr<Platform::DesktopWindow> window, Platform::Clock &clock)
    : m_window(std::move(window))
    , m_fadeEnd(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
{
    connect(m_fadeEnd, &Platform::ClockTimer::timeout, this, [this] {
        // Destroyed before the signal, so isOpen() is already false in the slots.
        m_window.reset();
        Q_EMIT closed();
    });
}

void DesktopCrossfadeWindow::fadeOutAndClose(std::chrono::milliseconds duration)
{
    if (!m_window)
        return;
    m_window->fadeOut(duration);
    // The timer closes the window, not the end of the fade itself, so both take the same duration.
    // A negative one is raised to 0.
    m_fadeEnd->start(std::max(duration, std::chrono::milliseconds(0)));
}
