/*
 * Checks that the short form of a path is the path itself, copied with its terminator: 0 means
 * success, and a null pointer or a buffer too small gives another value.
 */
#include "files/shortpath.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ShortPathTest, TheShortFormIsThePathItself) {
    const std::string path = "DATA\\MENU\\00\\menu0000.S";
    char buffer[64] = "";
    EXPECT_EQ(CGATHA32_GetShortPathName(path.c_str(), buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), path);

    // No room for the terminator: refused, the buffer untouched.
    char exact[4] = {'x', 'x', 'x', 'x'};
    EXPECT_NE(CGATHA32_GetShortPathName("abcd", exact, sizeof exact), 0);
    EXPECT_EQ(exact[3], 'x');
    EXPECT_NE(CGATHA32_GetShortPathName(nullptr, buffer, sizeof buffer), 0);
    EXPECT_NE(CGATHA32_GetShortPathName("a", nullptr, 4), 0);
}

} // namespace
