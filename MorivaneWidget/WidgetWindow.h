#pragma once

#include "WidgetFamily.h"

#include <QList>
#include <QPoint>
#include <QQuickView>
#include <QRect>

class NowModel;

// The widget on the desktop: a window of the desktop's own type, below the
// others, on every workspace, out of the task bar and the pager, never
// focused. The pointer reaches it only over its controls and its top row
// (the whole small widget, whose tap is a control); elsewhere clicks go to
// what lies beneath. Dragging the top row moves it; its place is kept.
class WidgetWindow : public QQuickView
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 20;

    // `settingsFile` keeps the places; the default one unless a test gives its own.
    WidgetWindow(WidgetFamily family, NowModel &model, QString settingsFile);

    WidgetFamily family() const { return m_family; }
    // The window's areas that take the pointer, in its own coordinates.
    QList<QRect> inputAreas() const;

    // From the top row: the pointer at `global` while dragging.
    Q_INVOKABLE void beginMove(QPoint global);
    Q_INVOKABLE void moveTo(QPoint global);
    Q_INVOKABLE void endMove();
    // "Retirer le widget": the widget leaves the desktop and does not come back at login.
    Q_INVOKABLE void removeFromDesktop();

Q_SIGNALS:
    void removeRequested();

private:
    void updateInputShape();
    void collect(QQuickItem *item, QList<QRect> &areas) const;

    WidgetFamily m_family;
    QString m_settingsFile;
    QPoint m_grab; // the pointer's offset from the window's corner while dragging
    bool m_moving = false;
    QList<QRect> m_shape;
};
