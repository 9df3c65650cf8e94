#include "Model/ReferenceDate.h"

#include <QTimeZone>

#include <cmath>

namespace ReferenceDate {

namespace {
constexpr double kFrom1970 = 978307200.0; // seconds from 1970-01-01 to 2001-01-01, both UTC
}

double seconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0 - kFrom1970;
}

QDateTime dateTime(double seconds)
{
    const double milliseconds = std::round((seconds + kFrom1970) * 1000.0);
    constexpr double kLimit = 8.64e18; // far beyond any date QDateTime holds, still within qint64
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > kLimit)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), Qt::UTC);
}

} // namespace ReferenceDate
