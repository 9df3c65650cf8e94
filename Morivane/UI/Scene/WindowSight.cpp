/*
 * Keeps the seen flag in step with one window by working it out afresh whenever something may have
 * changed. Filtered events, the window's visibility signal and the coverage's changed signal all
 * lead to update(), which emits only when the flag flips. The coverage is shared by all instances
 * and must be provided before setWindow() for its changes to be followed.
 */
#include "WindowSight.h"

#include "Platform/WindowCoverage.h"

#include <QEvent>

namespace {
QPointer<Platform::WindowCoverage> g_coverage;
}

WindowSight::~WindowSight()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void WindowSight::provideCoverage(Platform::WindowCoverage *coverage)
{
    g_coverage = coverage;
}

void WindowSight::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    // Both old connections go before new ones are made; otherwise the former window would still
    // trigger update().
    QObject::disconnect(m_visibility);
    QObject::disconnect(m_covering);
    m_window = window;
    if (window) {
        window->installEventFilter(this);
        m_visibility = connect(window, &QWindow::visibilityChanged, this, &WindowSight::update);
    }
    if (g_coverage)
        m_covering = connect(g_coverage.data(), &Platform::WindowCoverage::changed, this, &WindowSight::update);
    Q_EMIT windowChanged();
    update();
}

bool WindowSight::canBeSeen(const QWindow *window, bool covered)
{
    return window && window->isVisible() && window->isExposed() && window->visibility() != QWindow::Minimized
        && window->visibility() != QWindow::Hidden && !covered;
}

bool WindowSight::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::PlatformSurface:
        // the window's own handling of the event comes first
        QMetaObject::invokeMethod(this, &WindowSight::update, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // The event is only watched: the base filter returns false, so the window still receives it.
    return QObject::eventFilter(watched, event);
}

void WindowSight::update()
{
    const bool covered = g_coverage && m_window && g_coverage->covered(m_window);
    const bool seen = canBeSeen(m_window, covered);
    if (seen == m_seen)
        return;
    m_seen = seen;
    Q_EMIT seenChanged();
}
