#include "UI/Home/ShelfMetrics.h"

#include <algorithm>
#include <cmath>

ShelfMetrics::Columns ShelfMetrics::columns(double width)
{
    if (!std::isfinite(width))
        width = 0;
    const double a = (width + gap) / step;
    // clamped before the cast: a huge width must not overflow the count
    const int count = std::max(1, int(std::trunc(std::min(a, 1e6))));
    const double cardWidth = std::max(1.0, (width - gap * (count - 1)) / count);
    return {count, cardWidth};
}
