/*
 * Turns key presses on a focused card into open and pose signals. setTarget hangs an event filter
 * on the card, eventFilter sees the presses before the card does, and decide picks the action
 * without touching any state. Presses it does not act on pass through to the card.
 */
#include "UI/Cards/CardKeys.h"

#include <QKeyEvent>

CardKeys::Action CardKeys::decide(int key, Qt::KeyboardModifiers modifiers, bool isAutoRepeat)
{
    if (isAutoRepeat)
        return Action::none;
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!isReturn && key != Qt::Key_Space)
        return Action::none;
    // Control matters only with Return or Enter, so Ctrl+Space still opens.
    if (isReturn && modifiers.testFlag(Qt::ControlModifier))
        return Action::pose;
    return Action::open;
}

void CardKeys::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    // Without this the old card would go on sending its events here.
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    Q_EMIT targetChanged();
}

bool CardKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (decide(key->key(), key->modifiers(), key->isAutoRepeat())) {
    case Action::none:
        return false;
    case Action::open:
        event->accept();
        Q_EMIT open();
        return true;
    case Action::pose:
        event->accept();
        Q_EMIT pose();
        return true;
    }
    return false;
}
