#include "Shared/SharedDate.h"

#include <cmath>

SharedDate SharedDate::fromSystemTime(std::chrono::system_clock::time_point time)
{
    return fromSince1970(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()));
}

SharedDate SharedDate::fromSince1970(std::chrono::nanoseconds since1970)
{
    // whole seconds and the rest apart, so that the rest keeps all its digits
    const auto whole = std::chrono::floor<std::chrono::seconds>(since1970);
    const auto rest = since1970 - whole;
    return SharedDate{double(whole.count() - qint64(referenceFrom1970)) + double(rest.count()) / 1e9};
}

SharedDate SharedDate::fromDateTime(const QDateTime &time)
{
    // in milliseconds: as nanoseconds, a date before 1678 or after 2262 would not fit
    const auto since1970 = std::chrono::milliseconds(time.toMSecsSinceEpoch());
    const auto whole = std::chrono::floor<std::chrono::seconds>(since1970);
    const auto rest = since1970 - whole;
    return SharedDate{double(whole.count() - qint64(referenceFrom1970)) + double(rest.count()) / 1e3};
}

double SharedDate::millisecondsSince1970() const
{
    return seconds * 1000.0 + referenceFrom1970 * 1000.0;
}

QDateTime SharedDate::toDateTime() const
{
    const double milliseconds = millisecondsSince1970();
    if (!std::isfinite(milliseconds))
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(milliseconds)), Qt::UTC);
}
