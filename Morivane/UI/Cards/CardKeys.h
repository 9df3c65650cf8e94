#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The keys of a focused scene card: Return or Space opens it, Ctrl+Return
// poses it. Put on a card as `CardKeys { target: card; onOpen: …; onPose: … }`;
// it acts while the target holds the keyboard focus, on the first press
// only (not on repeats), and a press it acts on goes no further.
class CardKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)

public:
    enum class Action { none, open, pose };
    Q_ENUM(Action)

    using QObject::QObject;

    // What a key press does.
    static Action decide(int key, Qt::KeyboardModifiers modifiers, bool isAutoRepeat);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

Q_SIGNALS:
    void targetChanged();
    void open();
    void pose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> m_target;
};
