/*
 * Turns a time in seconds into the splash's values. seg places the time within a span as 0 to 1,
 * ease or smooth softens both ends, and the other methods scale or join the results. No state is
 * kept, so the values can be read in whatever order.
 */
#include "UI/Splash/SplashTimeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double SplashTimeline::seg(double v, double a, double b)
{
    const double u = (v - a) / (b - a);
    // An empty span divides by 0: v equal to a gives not a number, while other values give an
    // infinity that the clamp takes to 0 or 1.
    if (std::isnan(u))
        return 0;
    return std::clamp(u, 0.0, 1.0);
}

double SplashTimeline::ease(double u)
{
    return 0.5 - 0.5 * std::cos(std::numbers::pi * u);
}

double SplashTimeline::smooth(double v, double a, double b)
{
    const double s = seg(v, a, b);
    return s * s * (3 - 2 * s);
}

double SplashTimeline::letter(int i) const
{
    return ease(seg(t, 0.8 + 0.1 * i, 1.9 + 0.1 * i));
}

double SplashTimeline::tracking() const
{
    return 0.22 * (1 - ease(seg(t, 0.8, 2.6))) - 0.015;
}

QPointF SplashTimeline::sun() const
{
    // At 0 s the sun is left of the picture at x = -0.06, at 4 s at its top, (0.5, 0.75), and at 8
    // s to the right at 1.06.
    const double theta = std::numbers::pi * (1 - ease(seg(t, 0, 8)));
    return {0.5 + 0.56 * std::cos(theta), -0.05 + 0.8 * std::sin(theta)};
}

double SplashTimeline::daylight() const
{
    return smooth(t, 2.0, 3.4) * (1 - smooth(t, 5.0, 6.4));
}

double SplashTimeline::titleSunlight() const
{
    const auto s = sun();
    const double dx = (s.x() - 0.5) / 0.3;
    const double dy = (s.y() - 0.75) * 4;
    return std::exp(-(dx * dx + dy * dy)) * smooth(s.y(), -0.05, 0.1);
}

double SplashTimeline::night() const
{
    return std::max(ease(seg(t, 7.6, 9.0)), 1 - ease(seg(t, 0, 1.2)));
}

double SplashTimeline::lantern() const
{
    return ease(seg(t, 4.6, 5.8));
}

double SplashTimeline::lamp() const
{
    return ease(seg(t, 6.4, 7.8));
}

double SplashTimeline::exit() const
{
    return ease(seg(t, 9.6, 10.4));
}

double SplashTimeline::dayInk() const
{
    return smooth(daylight(), 0.35, 0.75);
}

namespace {
QColor mix(int r0, int g0, int b0, int r1, int g1, int b1, double u)
{
    auto channel = [u](int a, int b) { return float((a + (b - a) * u) / 255.0); };
    return QColor::fromRgbF(channel(r0, r1), channel(g0, g1), channel(b0, b1));
}
} // namespace

QColor SplashTimeline::ink() const
{
    const double k = dayInk();
    // Both halves meet at 214, 150, 92 when k is 0.5, so the colour does not jump.
    if (k < 0.5)
        return mix(251, 243, 230, 214, 150, 92, 2 * k);
    return mix(214, 150, 92, 70, 44, 34, 2 * k - 1);
}

QColor SplashTimeline::legalInk() const
{
    return dayInk() < 0.5 ? QColor(251, 243, 230) : QColor(27, 25, 52);
}
