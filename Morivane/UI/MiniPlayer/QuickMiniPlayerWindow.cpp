/*
 * Builds the mini player's window through the panel factory, owns it in a unique_ptr and turns its
 * events into the base class's signals. create() has to come first: before it, and again after
 * destroy(), the methods that act on the window do nothing or return an empty result. Drags reach
 * this class as signals of the QML content, while key presses and close requests come through the
 * event filter. The filter only emits or opens the menu and does not destroy the window itself.
 * The two screen queries work without a window.
 */
#include "UI/MiniPlayer/QuickMiniPlayerWindow.h"

#include "Foundation/MemoryTrim.h"
#include "UI/Design/FloatingPanel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

QuickMiniPlayerWindow::QuickMiniPlayerWindow(const FloatingPanel &factory, QVariantMap services, QObject *parent)
    : MiniPlayerWindow(parent)
    , m_factory(factory)
    , m_services(std::move(services))
{
}

QuickMiniPlayerWindow::~QuickMiniPlayerWindow() = default;

void QuickMiniPlayerWindow::create(const QRect &frame)
{
    // A window left from an earlier create() goes first, so its filter and connections do not
    // linger beside the new one's.
    destroy();
    m_window = m_factory.create(QStringLiteral("MiniPlayerView"), frame.size(), m_services, kCornerRadius);
    if (!m_window)
        return;
    m_window->setObjectName(QStringLiteral("miniPlayer"));
    m_window->setTitle(tr("Mini-lecteur"));
    FloatingPanel::setFrame(*m_window, frame);
    m_window->installEventFilter(this);
    if (auto *item = content()) {
        // The two signals are declared in QML, so they are matched by name at run time: renaming
        // one there still compiles but leaves the drag dead.
        QObject::connect(item, SIGNAL(dragPressed()), this, SLOT(takeKeyboard()));
        QObject::connect(item, SIGNAL(dragMoved()), this, SLOT(startMove()));
    }
    // Connected after the first setFrame(), so a position change made during that call is not
    // reported as a move. A diagonal move changes both coordinates and emits moved() twice.
    connect(m_window.get(), &QWindow::xChanged, this, &MiniPlayerWindow::moved);
    connect(m_window.get(), &QWindow::yChanged, this, &MiniPlayerWindow::moved);
}

void QuickMiniPlayerWindow::showUnactivated()
{
    if (!m_window)
        return;
    if (m_window->isVisible())
        m_window->raise();
    else
        FloatingPanel::show(*m_window);
}

void QuickMiniPlayerWindow::destroy()
{
    if (!m_window)
        return;
    // Filter and connections go before hide(), so nothing that hiding sets off comes back as a
    // close or a move.
    m_window->removeEventFilter(this);
    m_window->disconnect(this);
    m_window->hide();
    // the window may be delivering the click or the key that closes it
    m_window.release()->deleteLater();
    // its render thread's heap is left with the window's pictures freed in it
    MemoryTrim::soon();
}

QQuickItem *QuickMiniPlayerWindow::content() const
{
    return m_window ? FloatingPanel::content(*m_window) : nullptr;
}

QRect QuickMiniPlayerWindow::frame() const
{
    return m_window ? m_window->geometry() : QRect();
}

void QuickMiniPlayerWindow::setFrame(const QRect &frame)
{
    if (m_window)
        FloatingPanel::setFrame(*m_window, frame);
}

std::optional<QRect> QuickMiniPlayerWindow::screenArea(const QRect &frame) const
{
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return std::nullopt;
    QScreen *best = nullptr;
    qint64 most = 0;
    for (auto *screen : screens) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        // The strict comparison keeps the earlier screen on a tie and never accepts an area of 0.
        // A 300 by 100 frame with 200 pixels of its width on one screen and 100 on the next gives
        // 20000 against 10000, so the first wins.
        if (area > most) {
            most = area;
            best = screen;
        }
    }
    if (!best) {
        // off every screen: the nearest one
        qint64 nearest = std::numeric_limits<qint64>::max();
        for (auto *screen : screens) {
            const QPoint d = screen->geometry().center() - frame.center();
            // Squares order distances as well as roots do. They need 64 bits: an offset of 50000
            // pixels squares to 2500000000, beyond a 32-bit int.
            const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (distance < nearest) {
                nearest = distance;
                best = screen;
            }
        }
    }
    // `best` is set by now, since the list is not empty and the first distance is below the
    // starting maximum. Screens are compared by full geometry, but the result leaves out the space
    // reserved by the desktop.
    return best->availableGeometry();
}

std::optional<QRect> QuickMiniPlayerWindow::primaryArea() const
{
    if (auto *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return std::nullopt;
}

QuickMiniPlayerWindow::Key QuickMiniPlayerWindow::keyAction(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape)
        return Key::cancel;
    if (key == Qt::Key_Menu)
        return Key::menu;
    // Qt tells no Caps Lock: Space with it on is plain Space
    const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
    if (key == Qt::Key_Space && !(modifiers & held))
        return Key::space;
    return Key::none;
}

void QuickMiniPlayerWindow::takeKeyboard()
{
    // from now on Space and Escape reach it
    if (m_window)
        FloatingPanel::takeFocus(*m_window);
}

void QuickMiniPlayerWindow::startMove()
{
    if (m_window)
        m_window->startSystemMove();
}

bool QuickMiniPlayerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // After destroy() the pointer is null, so an event of the old window fails this test and
    // passes through.
    if (watched != m_window.get())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (keyAction(key->key(), key->modifiers())) {
        case Key::space:
            Q_EMIT spacePressed();
            return true;
        case Key::cancel:
            Q_EMIT cancelPressed();
            return true;
        case Key::menu:
            if (auto *item = content())
                QMetaObject::invokeMethod(item, "openMenu");
            return true;
        case Key::none:
            return false;
        }
    }
    // Refusing the close and returning true keeps the window alive, so its teardown goes through
    // destroy() with the filter and connections removed in order.
    if (event->type() == QEvent::Close) {
        // closed by the window manager: the user's dismissal, which destroys it
        event->ignore();
        Q_EMIT cancelPressed();
        return true;
    }
    return false;
}
