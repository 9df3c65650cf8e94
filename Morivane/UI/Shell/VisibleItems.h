#pragma once

#include <QJsonArray>
#include <QString>

class QQuickItem;
class QQuickWindow;

// What the program's windows show at this moment, for the test that drives
// it from outside as a person does: each shown window, and in it each shown
// item that has a name, a text or an accessible name, and each menu's or
// popup's surface, with where it is on the screen. An item is
// shown when it and its parents are visible, not fully transparent, and some
// of it lies inside its window and the parents that clip it.
namespace VisibleItems {

// One object per shown window: "window" (its object name or title),
// "rect" [x, y, width, height] on the screen, "screen" (the rect of the
// screen it is on), and "items", each with
// "name", "text", "type", "rect" (the part of it that is shown), "size"
// (its whole width and height), "enabled", and where the item has them,
// "accessible" (the name a screen reader says), "checked" and "truncated".
QJsonArray describe();
QJsonArray describe(QQuickWindow *window);

} // namespace VisibleItems
