/*
 * Brings one gallery window to the front, finding it by object name among the top-level windows at
 * the time of the call, so no window pointer is stored that could go stale. A request first
 * changes the page, then ends the splash, then raises a window or calls the registered opener.
 */
#include "UI/Shell/WindowCoordinator.h"

#include "Services/System/PageNavigation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

WindowCoordinator::WindowCoordinator(PageNavigation &navigation, QObject *parent)
    : QObject(parent)
    , m_navigation(navigation)
{
}

void WindowCoordinator::registerOpener(Opener opener)
{
    m_opener = std::move(opener);
}

void WindowCoordinator::setSplash(Splash splash)
{
    m_splash = std::move(splash);
}

bool WindowCoordinator::isGallery(const QWindow *window)
{
    return window && window->objectName().startsWith(QLatin1String("gallery"));
}

bool WindowCoordinator::isMinimized(const QWindow *window)
{
    return window->windowStates().testFlag(Qt::WindowMinimized);
}

QWindow *WindowCoordinator::galleryWindow(bool raisable)
{
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!isGallery(window))
            continue;
        if (!raisable || window->isVisible() || isMinimized(window))
            return window;
    }
    return nullptr;
}

void WindowCoordinator::bringForward(QWindow *window)
{
    // Clears just the minimised flag, so a maximised window comes back maximised.
    if (isMinimized(window))
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    // A window hidden by opacity still counts as visible, so showing it would not be enough.
    if (window->opacity() < 1)
        window->setOpacity(1);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->requestActivate();
}

void WindowCoordinator::openGalleryWindow(const std::optional<QString> &page, bool skipSplash)
{
    if (page)
        m_navigation.go(*page);
    // Calling an empty std::function throws, so both callbacks are tested before use.
    if (skipSplash && m_splash.isShowing && m_splash.isShowing() && m_splash.skip)
        m_splash.skip();
    if (QWindow *window = galleryWindow(true)) {
        bringForward(window);
        return;
    }
    // No window to raise: the scene host always creates one (never a
    // round trip through a link).
    if (m_opener)
        m_opener();
    // a window created during this turn comes forward on the next
    QTimer::singleShot(0, this, [] {
        // The new window may not be visible yet, so hidden ones count here too; if the opener made
        // none, nothing happens.
        if (QWindow *window = galleryWindow(false))
            bringForward(window);
    });
}

void WindowCoordinator::openGallery(const QString &page)
{
    openGalleryWindow(page.isEmpty() ? std::nullopt : std::optional<QString>(page), true);
}
