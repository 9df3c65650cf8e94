#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

// Sums of file sizes, which come from manifests and file systems: a negative
// count counts as 0, and a sum stops at the largest count instead of
// overflowing.
namespace ByteCount {

constexpr qint64 add(qint64 a, qint64 b)
{
    constexpr auto most = std::numeric_limits<qint64>::max();
    a = std::max<qint64>(a, 0);
    b = std::max<qint64>(b, 0);
    return a > most - b ? most : a + b;
}

} // namespace ByteCount
