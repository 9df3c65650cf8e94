/*
 * Ties a mouse grab and an application-wide event filter to the visibility of one window. Showing
 * it activates it and starts the attempts to grab; hiding or replacing it undoes both. Presses
 * outside reach `eventFilter` either through the grab or through another window, and both end in
 * `pressedOutside`. The window is not hidden here: that is left to whoever listens.
 */
#include "PopupGrab.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QtMath>
#include <QTimer>

#include <algorithm>

PopupGrab::PopupGrab(QObject *parent)
    : QObject(parent)
{
}

PopupGrab::~PopupGrab()
{
    qApp->removeEventFilter(this);
    if (m_window && m_grabbed)
        m_window->setMouseGrabEnabled(false);
}

void PopupGrab::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    // Released while `m_window` still names the old window, since `hidden` acts on that member.
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
        hidden();
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible)
                shown();
            else
                hidden();
        });
        // A window already on screen sends no visibility change, so it is taken up here.
        if (m_window->isVisible())
            shown();
    }
    Q_EMIT windowChanged();
}

QPoint PopupGrab::placeIn(QPoint at, QSize size, const QRect &area)
{
    // With an area from 0 to 1920 and a length of 300, 1500 stays and 1700 flips to 1400. With an
    // area from 0 to 400, 250 fits on neither side and becomes 100. A popup longer than the area
    // starts at its near edge.
    const auto axis = [](int wanted, int length, int start, int end) {
        if (wanted + length <= end)
            return std::max(wanted, start);
        // the other side of the point, else against the far edge
        if (wanted - length >= start)
            return wanted - length;
        return std::max(start, end - length);
    };
    // The ends are computed as start plus length, because `QRect::right()` and `bottom()` lie one
    // pixel short.
    return {axis(at.x(), size.width(), area.x(), area.x() + area.width()),
            axis(at.y(), size.height(), area.y(), area.y() + area.height())};
}

QPoint PopupGrab::place(QPointF at, QSizeF size) const
{
    const QPoint point = at.toPoint();
    QScreen *screen = QGuiApplication::screenAt(point);
    // The point may lie on no screen: the window's own is used then, else the primary one.
    if (!screen)
        screen = m_window && m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return point;
    return placeIn(point, QSize(qCeil(size.width()), qCeil(size.height())), screen->availableGeometry());
}

void PopupGrab::shown()
{
    m_grabTries = 0;
    // a press the window server hands to another of our windows despite the grab
    qApp->installEventFilter(this);
    m_window->requestActivate();
    tryGrab();
}

// The pointer can be taken once the window is on screen: asked at once, and
// again a few times while the window server has not mapped it yet.
void PopupGrab::tryGrab()
{
    // A timer may fire after the window was hidden or the pointer already taken.
    if (!m_window || !m_window->isVisible() || m_grabbed)
        return;
    // asked again once on screen: a window manager may have refused it before
    if (m_window->isExposed() && !m_window->isActive())
        m_window->requestActivate();
    m_grabbed = m_window->isExposed() && m_window->setMouseGrabEnabled(true);
    // Timer retries alone give twenty attempts over about 475 ms; a later expose event still tries
    // again.
    if (!m_grabbed && ++m_grabTries < 20)
        QTimer::singleShot(25, this, &PopupGrab::tryGrab);
}

void PopupGrab::hidden()
{
    qApp->removeEventFilter(this);
    if (m_window && m_grabbed)
        m_window->setMouseGrabEnabled(false);
    m_grabbed = false;
}

bool PopupGrab::eventFilter(QObject *watched, QEvent *event)
{
    // Only window objects are considered, and returning true swallows the press before that window
    // acts on it.
    if (watched != m_window && event->type() == QEvent::MouseButtonPress && watched->isWindowType() && m_window
        && m_window->isVisible()) {
        Q_EMIT pressedOutside();
        return true;
    }
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Expose:
            QTimer::singleShot(0, this, &PopupGrab::tryGrab);
            break;
        case QEvent::MouseButtonPress: {
            const auto *press = static_cast<QMouseEvent *>(event);
            // Under the grab, a press elsewhere arrives here with a position outside the window,
            // such as x = -5.
            if (!QRectF(QPointF(0, 0), m_window->size()).contains(press->position())) {
                Q_EMIT pressedOutside();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
