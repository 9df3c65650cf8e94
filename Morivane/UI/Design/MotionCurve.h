#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One animation of the theme: a cubic Bézier timing curve from (0, 0) to
// (1, 1) over a duration. `curve` is in the form of a Bézier spline easing:
// the two control points, then the end point.
struct MotionCurve
{
    Q_GADGET
    QML_VALUE_TYPE(motionCurve)
    Q_PROPERTY(int duration MEMBER duration CONSTANT)
    Q_PROPERTY(QVariantList curve READ curve CONSTANT)

public:
    int duration = 0; // milliseconds
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    QVariantList curve() const { return {x1, y1, x2, y2, 1.0, 1.0}; }

    friend bool operator==(const MotionCurve &, const MotionCurve &) = default;
};
