/*
 * Checks that text becomes a single file name by swapping each forbidden character for one dash.
 */
#include "runtime/filename.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNamePart, ForbiddenAndControlCharactersBecomeDashes) {
    // The explicit length 7 keeps the text beyond its embedded zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"DEMO BERLINE", "DEMO BERLINE"},
        {"VF7\\..\\..\\setup", "VF7-..-..-setup"},
        {"a/b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i"},
        {std::string("x\0y\ty\x1F\x7F", 7), "x-y-y--"},
        {"Pelvane été", "Pelvane été"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(rt::FileNamePart(in), out) << in;
}

} // namespace
