#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// What makes a window of its own behave as a menu: while `window` shows it
// holds the pointer, so that a press anywhere outside it is told
// (`pressedOutside`) rather than acting on what lies under it, and it takes
// the keyboard. The keyboard is not handed back to the window that had it:
// activating the gallery would send the mini player away. `place` puts such
// a window on the screen. Main thread.
class PopupGrab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit PopupGrab(QObject *parent = nullptr);
    ~PopupGrab() override;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

    // The top-left corner of a popup of `size` asked to open at `at` (in
    // screen coordinates) on the screen there: at `at` when it fits in that
    // screen's free area; otherwise to the left of and above `at` where that
    // side has the room, and pushed inside the area's edges as a last resort.
    Q_INVOKABLE QPoint place(QPointF at, QSizeF size) const;
    static QPoint placeIn(QPoint at, QSize size, const QRect &area);

Q_SIGNALS:
    void windowChanged();
    void pressedOutside();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void shown();
    void hidden();
    void tryGrab();

    QPointer<QWindow> m_window;
    bool m_grabbed = false;
    int m_grabTries = 0;
};
