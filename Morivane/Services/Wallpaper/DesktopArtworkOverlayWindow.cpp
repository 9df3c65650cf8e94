/*
 * Covers one display with its still, decoded within a pixel budget drawn from the display's size
 * and scale.
 */
#include "DesktopArtworkOverlayWindow.h"

#include "DesktopStillImage.h"
#include "Platform/DesktopWindows.h"

DesktopArtworkOverlayWindow::DesktopArtworkOverlayWindow(Platform::DesktopWindows &windows,
                                                         const Platform::DisplayInfo &display, const QString &imagePath)
    : m_window(windows.create(display.geometry, Platform::DesktopWindow::Kind::Overlay, true))
{
    // Without a window the object stays empty and window() returns null.
    if (!m_window)
        return;
    const QImage image = DesktopStillImage::load(
        imagePath, DesktopStillImage::pixelBudget(display.geometry.size(), display.devicePixelRatio));
    if (!image.isNull())
        m_window->setImage(image);
    // Raised even without an image.
    m_window->raise();
}
