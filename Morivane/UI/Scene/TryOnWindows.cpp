/*
 * Sends the gallery out of the way for a try-on, brings it back afterwards, and floats a small bar
 * near the bottom of the primary screen. showBar() builds the bar when m_bar is empty and
 * otherwise reuses it; hideBar() gives it up, so the next showBar() builds a new one.
 */
#include "TryOnWindows.h"

#include "UI/Design/FloatingPanel.h"
#include "UI/Shell/WindowCoordinator.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <cmath>

TryOnWindows::TryOnWindows(const FloatingPanel &panels, DesktopPreview &preview)
    : m_panels(panels)
    , m_preview(preview)
{
}

TryOnWindows::~TryOnWindows() = default;

void TryOnWindows::minimizeGallery()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (WindowCoordinator::isGallery(window) && window->isVisible() && !WindowCoordinator::isMinimized(window))
            window->showMinimized();
    }
}

void TryOnWindows::raiseGallery()
{
    QWindow *window = WindowCoordinator::galleryWindow(true);
    if (!window)
        return;
    // Restored before raising, since raise() changes the stacking order and not the minimised
    // state.
    if (WindowCoordinator::isMinimized(window))
        window->showNormal();
    window->raise();
    window->requestActivate();
}

QPoint TryOnWindows::barPosition(const std::optional<QRect> &available)
{
    if (!available)
        return {0, 0};
    // For an area of 1920 by 1040 at the origin, x = 960 - 300 = 660 and y = 1040 - 32 - 72 = 936.
    // QRect::bottom() would give 1039, one short, hence top plus height.
    const double x = available->left() + available->width() / 2.0 - kBarSize.width() / 2.0;
    const int bottom = available->top() + available->height();
    return {int(std::lround(x)), bottom - kBarMargin - kBarSize.height()};
}

void TryOnWindows::showBar()
{
    if (!m_bar)
        m_bar = m_panels.create(QStringLiteral("DesktopPreviewBar"), kBarSize,
                                {{QStringLiteral("preview"), QVariant::fromValue<QObject *>(&m_preview)}}, kBarRadius);
    if (!m_bar)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_bar->setPosition(barPosition(screen ? std::optional(screen->availableGeometry()) : std::nullopt));
    FloatingPanel::show(*m_bar);
}

void TryOnWindows::hideBar()
{
    if (!m_bar)
        return;
    m_bar->hide();
    // "Revenir" and "Garder ce fond" end the try-on from the bar's own click
    // handler: the window goes once that handler has returned
    m_bar.release()->deleteLater();
}
