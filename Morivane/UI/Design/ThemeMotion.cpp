/*
 * Pairs a duration given by the caller with fixed Bézier control points, one pair of points for
 * each kind of curve.
 */
#include "UI/Design/ThemeMotion.h"

#include <cmath>

namespace {
MotionCurve make(double seconds, double x1, double y1, double x2, double y2)
{
    // Rounded, not cut, so that a product falling just under a whole number does not lose a
    // millisecond.
    return MotionCurve{int(std::lround(seconds * 1000)), x1, y1, x2, y2};
}
} // namespace

MotionCurve ThemeMotion::out(double seconds)
{
    return make(seconds, 0.22, 0.8, 0.28, 1.0);
}

MotionCurve ThemeMotion::spring(double seconds)
{
    return make(seconds, 0.16, 1.0, 0.3, 1.0);
}

MotionCurve ThemeMotion::easeOut(double seconds)
{
    return make(seconds, 0.0, 0.0, 0.58, 1.0);
}

MotionCurve ThemeMotion::easeInOut(double seconds)
{
    return make(seconds, 0.42, 0.0, 0.58, 1.0);
}
