/*
 * Converts known dates to seconds from the start of 2001 and back, negative before it; for
 * instance 1710072000 s since 1970, less 978307200, gives 731764800.
 */
#include "Shared/SharedDate.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(SharedDate, CountsSecondsFrom2001AndKeepsWhatItsSourceKnows)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(SharedDate::fromDateTime(reference).seconds, 0.0);
    EXPECT_EQ(SharedDate::fromDateTime(reference.addMSecs(-1500)).seconds, -1.5);
    EXPECT_EQ(SharedDate::fromDateTime(QDateTime(QDate(2024, 3, 10), QTime(12, 0, 0, 123), Qt::UTC)).seconds,
              731764800.123);
    EXPECT_EQ(SharedDate{731764800.123}.toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(12, 0, 0, 123), Qt::UTC));

    // nanoseconds from 1970, before and after it: the fraction survives to the microsecond
    const auto in2024 = SharedDate::fromSince1970(1710072000123456789ns);
    // Neighbouring doubles of this size lie about 1.2e-7 s apart, so the last nanosecond digits
    // are lost and equality would be too strict. The next tolerance is in milliseconds, hence 1e-3
    // for the same microsecond.
    EXPECT_NEAR(in2024.seconds, 731764800.123456789, 1e-6);
    EXPECT_NEAR(in2024.millisecondsSince1970(), 1710072000123.456789, 1e-3);
    EXPECT_NEAR(SharedDate::fromSince1970(-250ms).seconds, -978307200.25, 1e-9);

    EXPECT_LT(SharedDate::distantPast(), SharedDate::fromDateTime(QDateTime(QDate(1000, 1, 1), QTime(0, 0), Qt::UTC)));
    // dates whose nanoseconds since 1970 would not fit in 64 bits
    EXPECT_EQ(SharedDate::fromDateTime(QDateTime(QDate(1000, 1, 1), QTime(0, 0), Qt::UTC)).seconds, -31588531200.0);
    // The half second is exact in binary, so equality holds even this far out.
    EXPECT_EQ(SharedDate::fromDateTime(QDateTime(QDate(3001, 1, 1), QTime(0, 0, 0, 500), Qt::UTC)).seconds, 31556908800.5);
}
