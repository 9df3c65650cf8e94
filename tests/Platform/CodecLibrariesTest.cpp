#include "Linux/CodecLibraries.h"

#include <gtest/gtest.h>

// Every function handed on to FFmpeg or libheif is found, in the library it
// is looked up in, under the name and in the version the headers give: a
// function moved to another library or gone from a newer one is named here
// rather than ending the program the first time it decodes.
TEST(CodecLibraries, EveryFunctionHandedOnIsFoundInItsLibrary)
{
    EXPECT_EQ(Platform::CodecLibraries::unresolved(), QStringList());
    EXPECT_TRUE(Platform::CodecLibraries::anyLoaded());
}
