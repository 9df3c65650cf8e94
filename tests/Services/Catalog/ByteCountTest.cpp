/*
 * Checks that adding byte counts treats a negative operand as zero and stops at the largest qint64
 * instead of overflowing.
 */
#include "Services/Catalog/ByteCount.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ByteCount, SumsSaturateAndIgnoreNegatives)
{
    constexpr auto most = std::numeric_limits<qint64>::max();
    EXPECT_EQ(ByteCount::add(100, 300), 400);
    EXPECT_EQ(ByteCount::add(-5, 300), 300);
    EXPECT_EQ(ByteCount::add(most - 1, 10), most);
    EXPECT_EQ(ByteCount::add(most, most), most);
    EXPECT_EQ(ByteCount::add(std::numeric_limits<qint64>::min(), -1), 0);
}
