/*
 * Pure index arithmetic, with no state kept between steps.
 */
#include "UI/Home/ShelfStepper.h"

#include <algorithm>

namespace ShelfStepper {

std::optional<Step> step(const QStringList &ids, const std::optional<QString> &active, int delta, int columns)
{
    const auto n = int(ids.size());
    if (n == 0)
        return std::nullopt;
    const auto reference = active.value_or(ids.first());
    const int i = std::max(0, int(ids.indexOf(reference)));
    const int focus = ((i + delta) % n + n) % n;
    // With 10 ids and 4 columns, focus 9 gives min(6, 8), so 6 starts the row; focus 0 gives 0.
    const int first = std::min(std::max(0, n - std::max(1, columns)), std::max(0, focus - 1));
    return Step{focus, first};
}

} // namespace ShelfStepper
