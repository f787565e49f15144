#include "runtime/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, CaseSwitchGovernsComparisons) {
    ASSERT_TRUE(rt::IsCaseSensitive());
    EXPECT_FALSE(rt::Equal("Rouge", "rouge"));
    EXPECT_FALSE(rt::StartsWith("MENU0000", "menu"));
    {
        rt::CaseSwitchGuard insensitive(false);
        EXPECT_TRUE(rt::Equal("Rouge", "rouge"));
        EXPECT_TRUE(rt::Equal("DÉFAUT", "défaut"));
        EXPECT_TRUE(rt::StartsWith("MENU0000", "menu"));
        EXPECT_EQ(rt::Find("abcMENU", "menu"), 3u);
        EXPECT_FALSE(rt::Equal("abc", "abcd"));
    }
    EXPECT_TRUE(rt::IsCaseSensitive());
    EXPECT_EQ(rt::Find("abcMENU", "menu"), std::string_view::npos);
}

TEST(TextTest, FoldsWindows1252Letters) {
    EXPECT_EQ(rt::Upper("élément œuvre ÿ x×÷"), "ÉLÉMENT ŒUVRE Ÿ X×÷");
    EXPECT_EQ(rt::Lower("ÉLÉMENT ŒUVRE Ÿ ÀÞ"), "élément œuvre ÿ àþ");
    EXPECT_EQ(rt::ToUpper('ß'), 'ß');
    EXPECT_TRUE(rt::EqualNoCase("Véhicule", "VÉHICULE"));
    EXPECT_LT(rt::CompareNoCase("abc", "ABD"), 0);
}

TEST(TextTest, ConvertsToAndFromUtf8) {
    const std::string cp = "Vérifiez l'état du véhicule : 20 €";
    const std::string utf8 = "V\xC3\xA9rifiez l'\xC3\xA9tat du v\xC3\xA9hicule : 20 \xE2\x82\xAC";
    EXPECT_EQ(rt::Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(rt::Utf8ToCp1252(utf8), cp);
    // Bytes without a counterpart become '?' instead of failing the whole text.
    EXPECT_EQ(rt::Cp1252ToUtf8(std::string("a\x81z")), "a?z");
    EXPECT_EQ(rt::Utf8ToCp1252("a\xE4\xB8\xAD" "z"), "a?z");
}

TEST(TextTest, Trims) {
    EXPECT_EQ(rt::Trim(" \t a b \t"), "a b");
    EXPECT_EQ(rt::Trim("a\r"), "a\r");
    EXPECT_EQ(rt::TrimAll(" a\r\n"), "a");
}

} // namespace
