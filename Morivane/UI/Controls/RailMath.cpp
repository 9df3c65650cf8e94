/*
 * Stateless arithmetic on a row of cards, where the results of overflows and visibleCount come
 * back as arguments of the arrow rules.
 */
#include "UI/Controls/RailMath.h"

#include <algorithm>
#include <cmath>

bool RailMath::overflows(double contentWidth, double railWidth)
{
    return contentWidth > railWidth + 2;
}

int RailMath::visibleCount(int count, double contentWidth, double railWidth, double padding, double spacing)
{
    if (count <= 0 || contentWidth <= 0 || railWidth <= 0)
        return 1;
    // A row of n items has n - 1 gaps, so one spacing is added before dividing. Ten items 100
    // wide, spacing 10, padding 20: content 1130, pitch 110, and a rail of 500 fits floor(470 /
    // 110) = 4.
    const double pitch = std::max(1.0, (contentWidth - 2 * padding + spacing) / count);
    const double fit = std::floor((railWidth - 2 * padding + spacing) / pitch);
    return std::max(1, int(fit));
}

int RailMath::leadingIndex(const QList<double> &lefts, const QList<double> &widths, double edge)
{
    const auto n = std::min(lefts.size(), widths.size());
    for (qsizetype i = 0; i < n; ++i)
        if (lefts[i] + widths[i] / 2 >= edge)
            return int(i);
    return n > 0 ? int(n - 1) : 0;
}

bool RailMath::canScrollLeft(bool overflows, int index, double scrollMinX)
{
    return overflows && (index > 0 || scrollMinX < -4);
}

bool RailMath::canScrollRight(bool overflows, double railWidth, double scrollMinX, double contentWidth, int index,
                              int count, int visibleCount)
{
    return overflows && railWidth - scrollMinX < contentWidth - 6 && index < std::max(1, count - visibleCount);
}

int RailMath::moveTarget(int index, int delta, int count, int visibleCount)
{
    // Ten items with 4 visible stop at index 6: from 5 a delta of 4 gives 6, from 6 it gives -1.
    const int last = std::max(0, count - visibleCount);
    const int target = delta <= 0 ? std::max(0, index + delta) : std::min(last, index + delta);
    return target == index ? -1 : target;
}
