/*
 * Filters the key events of one window and turns some of them into actions on the home page. A key
 * can pass through handle() twice: as a shortcut override, which only asks whether the key would
 * be taken, and as the press that carries the action out. passesOn() and decide() hold the rules
 * and depend on their arguments alone; handle() gathers these from the window, the home model and
 * the two flags. A key does not change the contemplation flag here: the router sends a request,
 * and whoever answers it must set the property.
 */
#include "UI/Home/HomeKeyRouter.h"

#include "UI/Home/HomeModel.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Ctrl stands for the other platform's Command, Alt for Option, Meta for Control.
constexpr Qt::KeyboardModifiers counted = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr int columnsForKeys = 6;

// Compared by class name, as these Qt Quick classes have no public header. inherits() also accepts
// derived types, so the text fields of Qt Quick Controls count.
bool isText(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

} // namespace

bool HomeKeyRouter::passesOn(bool ownWindow, bool sheetOpen, bool textHasFocus)
{
    return !ownWindow || sheetOpen || textHasFocus;
}

HomeKeyRouter::Action HomeKeyRouter::decide(int key, Qt::KeyboardModifiers modifiers, const Situation &situation)
{
    // Other bits, such as Shift and the keypad flag, are dropped here, so Shift+Left gives the
    // same action as Left.
    const auto mods = modifiers & counted;
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Left:
            return Action::stepBack;
        case Qt::Key_Right:
            return Action::stepForward;
        // The keypad's Enter has its own code, Qt::Key_Enter, and is passed on.
        case Qt::Key_Return:
            return situation.hasActivePiece ? Action::open : Action::pass;
        case Qt::Key_Space:
            return Action::toggleContemplation;
        case Qt::Key_Escape:
            // The full frame comes before the focus: when both are set, one Escape leaves the
            // frame and the next drops the focus.
            if (situation.contemplation)
                return Action::leaveContemplation;
            return situation.focusDiffersFromPosted ? Action::dropFocus : Action::pass;
        default:
            return Action::pass;
        }
    }
    // The test is for equality, so Ctrl+Alt+Return is passed on.
    if (mods == Qt::ControlModifier && key == Qt::Key_Return)
        return situation.hasActivePiece ? Action::pose : Action::pass;
    return Action::pass;
}

HomeKeyRouter::~HomeKeyRouter()
{
    // The pointer is null when the window was destroyed first.
    if (m_window)
        m_window->removeEventFilter(this);
}

QQuickWindow *HomeKeyRouter::window() const
{
    return m_window;
}

void HomeKeyRouter::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    // never more than one filter: the old window's goes first
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
    Q_EMIT windowChanged();
}

HomeModel *HomeKeyRouter::home() const
{
    return m_home;
}

void HomeKeyRouter::setHome(HomeModel *home)
{
    if (m_home == home)
        return;
    m_home = home;
    Q_EMIT homeChanged();
}

void HomeKeyRouter::setContemplation(bool on)
{
    if (m_contemplation == on)
        return;
    m_contemplation = on;
    Q_EMIT contemplationChanged();
}

void HomeKeyRouter::setSheetOpen(bool open)
{
    if (m_sheetOpen == open)
        return;
    m_sheetOpen = open;
    Q_EMIT sheetOpenChanged();
}

bool HomeKeyRouter::handle(QObject *target, QKeyEvent *event, bool perform)
{
    if (!m_home || !m_window)
        return false;
    if (passesOn(target == m_window, m_sheetOpen, isText(m_window->activeFocusItem())))
        return false;
    const auto focus = m_home->focusedPieceId();
    // With "a" posted, a focus on "b" differs and a focus on "a" does not. A focus with nothing
    // posted differs too.
    const Situation situation{m_home->hasActivePiece(), m_contemplation,
                              focus.has_value() && focus != m_home->currentPieceId()};
    const auto action = decide(event->key(), event->modifiers(), situation);
    // A mere question ends here with nothing changed, and gives the same answer as the real press
    // would.
    if (action == Action::pass || !perform)
        return action != Action::pass;
    switch (action) {
    case Action::stepBack:
        m_home->stepShelfPiece(-1, columnsForKeys);
        break;
    case Action::stepForward:
        m_home->stepShelfPiece(1, columnsForKeys);
        break;
    case Action::open:
        Q_EMIT openRequested(m_home->activePieceId());
        break;
    case Action::toggleContemplation:
        Q_EMIT contemplationRequested(!m_contemplation);
        break;
    case Action::leaveContemplation:
        Q_EMIT contemplationRequested(false);
        break;
    case Action::dropFocus:
        m_home->dropFocus();
        break;
    case Action::pose:
        m_home->poseActive(); // nothing while a pose runs, but the key is taken
        break;
    case Action::pass:
        break;
    }
    return true;
}

bool HomeKeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends this event before it looks for a matching shortcut. Accepting it makes the key
    // arrive as an ordinary press, handled below.
    if (event->type() == QEvent::ShortcutOverride) {
        // a key the page takes is not a shortcut of the window's
        if (handle(watched, static_cast<QKeyEvent *>(event), false)) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Returning true keeps the press from reaching the window.
        if (handle(watched, static_cast<QKeyEvent *>(event), true))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
