#pragma once

#include "UI/Design/MotionCurve.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The motion tokens. Every one is a Bézier curve; "spring" names a steeper
// curve without overshoot, not a physical spring.
class ThemeMotion : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(MotionCurve hover READ hover CONSTANT)
    Q_PROPERTY(MotionCurve tile READ tile CONSTANT)
    Q_PROPERTY(MotionCurve page READ page CONSTANT)
    Q_PROPERTY(MotionCurve pose READ pose CONSTANT)
    Q_PROPERTY(MotionCurve image READ image CONSTANT)
    Q_PROPERTY(MotionCurve cascade READ cascade CONSTANT)
    Q_PROPERTY(MotionCurve rise READ rise CONSTANT)
    // The desktop's plain curves, for the few animations that name them.
    Q_PROPERTY(MotionCurve press READ press CONSTANT)
    Q_PROPERTY(MotionCurve toggle READ toggle CONSTANT)

public:
    using QObject::QObject;

    // A fast start and a long, soft landing.
    Q_INVOKABLE static MotionCurve out(double seconds);
    // A steeper start than `out`, no overshoot.
    Q_INVOKABLE static MotionCurve spring(double seconds);
    Q_INVOKABLE static MotionCurve easeOut(double seconds);
    Q_INVOKABLE static MotionCurve easeInOut(double seconds);

    static MotionCurve hover() { return out(0.13); }
    static MotionCurve tile() { return out(0.22); }
    static MotionCurve page() { return out(0.12); }
    static MotionCurve pose() { return out(0.30); }
    static MotionCurve image() { return out(0.42); }
    static MotionCurve cascade() { return out(0.30); }
    static MotionCurve rise() { return spring(0.34); }
    // Pressing a button: ease-out over 0.1 s.
    static MotionCurve press() { return easeOut(0.1); }
    // A switch sliding: ease-in-out over 0.16 s.
    static MotionCurve toggle() { return easeInOut(0.16); }
};
