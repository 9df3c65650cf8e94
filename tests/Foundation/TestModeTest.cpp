/*
 * Pins the accepted value: "1" with whitespace around it ignored, and nothing looser.
 */
#include "Foundation/TestMode.h"

#include <gtest/gtest.h>

TEST(TestModeTest, OnlyAOneTurnsItOn)
{
    EXPECT_TRUE(TestMode::fromValue("1"));
    EXPECT_TRUE(TestMode::fromValue(" 1\n"));
    for (const char *value : {"", "0", "true", "yes", "11"})
        EXPECT_FALSE(TestMode::fromValue(value)) << value;
}
