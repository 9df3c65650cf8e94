#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The rules of the rail, a sideways strip of cards paged by two arrows:
// whether it overflows, how many items fit, which item leads, when each
// arrow may move it and where a press takes it. Plain arithmetic on the
// measured widths, recomputed on each use.
class RailMath : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The row is wider than the strip by more than 2 pixels.
    Q_INVOKABLE static bool overflows(double contentWidth, double railWidth);
    // How many items fit in the strip; 1 until both widths are measured.
    Q_INVOKABLE static int visibleCount(int count, double contentWidth, double railWidth, double padding,
                                        double spacing);
    // The item at the leading edge for a scroll offset: the first whose
    // middle lies past the strip's leading edge (`lefts` and `widths` in row
    // coordinates, `edge` = offset + leading inset). 0 for no items.
    Q_INVOKABLE static int leadingIndex(const QList<double> &lefts, const QList<double> &widths, double edge);
    // `scrollMinX`: the row's leading edge relative to the strip (0 at rest,
    // negative once scrolled forward).
    Q_INVOKABLE static bool canScrollLeft(bool overflows, int index, double scrollMinX);
    Q_INVOKABLE static bool canScrollRight(bool overflows, double railWidth, double scrollMinX, double contentWidth,
                                           int index, int count, int visibleCount);
    // The index an arrow press moves to, or -1 when it stays where it is.
    Q_INVOKABLE static int moveTarget(int index, int delta, int count, int visibleCount);
};
