#pragma once

#include <QDateTime>

#include <chrono>
#include <compare>

// An instant as the shared files write it: seconds since 2001-01-01 00:00:00
// UTC, with a fractional part. A double keeps sub-millisecond precision for
// any date of this era, which the command file names need.
struct SharedDate
{
    double seconds = 0;

    // Seconds from 1970-01-01 to the reference date 2001-01-01, both UTC.
    static constexpr double referenceFrom1970 = 978307200.0;

    // A moment far before any real date (the first day of year 1), the value
    // that stands for "never".
    static constexpr SharedDate distantPast() { return SharedDate{-63114076800.0}; }

    static SharedDate fromSystemTime(std::chrono::system_clock::time_point time);
    static SharedDate fromSince1970(std::chrono::nanoseconds since1970);
    static SharedDate fromDateTime(const QDateTime &time);

    double millisecondsSince1970() const;
    // To the nearest millisecond, in UTC.
    QDateTime toDateTime() const;

    friend auto operator<=>(const SharedDate &, const SharedDate &) = default;
    friend bool operator==(const SharedDate &, const SharedDate &) = default;
};
