/*
 * Turns key presses in the gallery window into steps through a scene's moments or a switch of the
 * full frame. While active, the object filters the whole application's events, and each
 * window-level press is gathered into a Press value holding the key, the window's state and the
 * explorer's neighbours. decide, which reads nothing but that value, picks the action, and the
 * filter carries it out on the explorer or by signal. A press that leads to an action is consumed;
 * any other goes on to the window.
 */
#include "PieceKeys.h"

#include "PieceExplorer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

PieceKeys::~PieceKeys()
{
    // Takes the filter off the application before this object goes; when already inactive it does
    // nothing.
    setActive(false);
}

PieceKeys::Action PieceKeys::decide(const Press &press)
{
    if (!press.galleryWindow || press.modalOpen || press.editingText)
        return Action::Pass;
    // Shift and the keypad flag are not in this mask, so Shift+Right still steps.
    if (press.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return Action::Pass;
    switch (press.key) {
    case Qt::Key_Right:
        // At the end of the series the arrow is passed on rather than consumed, so the focused
        // item can still use it.
        return press.hasNext ? Action::Next : Action::Pass;
    case Qt::Key_Left:
        return press.hasPrevious ? Action::Previous : Action::Pass;
    case Qt::Key_Space:
        return Action::ToggleFullFrame;
    default:
        return Action::Pass;
    }
}

bool PieceKeys::isGallery(const QWindow *window)
{
    // A prefix match: "gallery" and a name such as "gallery2" both count.
    return window && window->objectName().startsWith(QLatin1String("gallery"));
}

bool PieceKeys::modalPopupOpen(const QWindow *window)
{
    const auto *quick = qobject_cast<const QQuickWindow *>(window);
    if (!quick || !quick->contentItem() || !quick->contentItem()->parentItem())
        return false;
    // the popups of Qt Quick Controls live on the window's overlay
    for (auto *layer : quick->contentItem()->parentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (auto *item : layer->childItems()) {
            if (!item->isVisible())
                continue;
            // Climbs the QObject parents, not the visual ones, and judges only the nearest popup:
            // it must be both modal and opened, else the loop goes on to the next item.
            for (QObject *owner = item; owner; owner = owner->parent()) {
                if (owner->inherits("QQuickPopup")) {
                    if (owner->property("modal").toBool() && owner->property("opened").toBool())
                        return true;
                    break;
                }
            }
        }
    }
    return false;
}

bool PieceKeys::editingText(const QWindow *window)
{
    const auto *quick = qobject_cast<const QQuickWindow *>(window);
    const auto *focus = quick ? quick->activeFocusItem() : nullptr;
    // The types are matched by class name, which needs no private Qt header and also takes in
    // derived types such as TextField and TextArea.
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

void PieceKeys::setExplorer(PieceExplorer *explorer)
{
    if (explorer == m_explorer)
        return;
    m_explorer = explorer;
    Q_EMIT explorerChanged();
}

void PieceKeys::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // one filter at a time, however often the page appears
    if (!qApp)
        return;
    qApp->removeEventFilter(this);
    if (active)
        qApp->installEventFilter(this);
    Q_EMIT activeChanged();
}

bool PieceKeys::eventFilter(QObject *watched, QEvent *event)
{
    // a press goes to the window, then to its items: acting on the window's
    // delivery alone acts once
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !m_explorer)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *window = static_cast<QWindow *>(watched);
    Press press;
    press.key = key->key();
    press.modifiers = key->modifiers();
    press.galleryWindow = isGallery(window);
    // Leaves before the item tree is searched for popups; decide tests the same flag again for
    // callers that fill a Press themselves.
    if (!press.galleryWindow)
        return false;
    press.modalOpen = m_sheetOpen || modalPopupOpen(window);
    press.editingText = editingText(window);
    press.hasNext = m_explorer->hasNextMoment();
    press.hasPrevious = m_explorer->hasPreviousMoment();
    switch (decide(press)) {
    case Action::Pass:
        return false;
    case Action::Next:
        m_explorer->stepMoment(1);
        return true;
    case Action::Previous:
        m_explorer->stepMoment(-1);
        return true;
    case Action::ToggleFullFrame:
        Q_EMIT toggleFullFrame();
        return true;
    }
    return false;
}
