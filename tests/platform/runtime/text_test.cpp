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

// A text of any script (a name of the setup) kept in a program's text reaches UTF-8 as written:
// the letters Windows-1252 has become its own, the others are kept; what merely looks like a kept
// letter stays as it was.
TEST(TextTest, KeepsTheLettersWindows1252LacksForUtf8) {
    const struct {
        std::string utf8;
        std::string kept;
    } cases[] = {
        {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 \xCE\xA9 atelier@example.com",
         "\x81" "416;\x81" "430;\x81" "43D;\x81" "43D;\x81" "430; \x81" "3A9; atelier@example.com"},
        {"\xC5\x81ukasz Wi\xC5\x9Bniewski", "\x81" "141;ukasz Wi\x81" "15B;niewski"},
        {"Garage M\xC3\xBCller \xE2\x82\xAC", "Garage Müller €"},
        {"\xF0\x9F\x94\xA7 cl\xC3\xA9", "\x81" "1F527; clé"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::Utf8ToCp1252Kept(c.utf8), c.kept);
        EXPECT_EQ(rt::Cp1252ToUtf8(c.kept), c.utf8);
        EXPECT_EQ(rt::Utf8ToCp1252(c.utf8).find('\x81'), std::string::npos);
    }
    EXPECT_EQ(rt::Utf8ToCp1252Kept("a\xC3z"), "a?z");
    for (const std::string& odd : {std::string("a\x81z"), std::string("a\x81" "41;"), std::string("\x81;"),
                                   std::string("\x81" "110000;"), std::string("\x81" "D800;")})
        EXPECT_EQ(rt::Cp1252ToUtf8(odd).find('\x81'), std::string::npos) << odd;
    EXPECT_EQ(rt::Cp1252ToUtf8("\x81" "41;"), "?41;");
}

TEST(TextTest, Trims) {
    EXPECT_EQ(rt::Trim(" \t a b \t"), "a b");
    EXPECT_EQ(rt::Trim("a\r"), "a\r");
    EXPECT_EQ(rt::TrimAll(" a\r\n"), "a");
}

} // namespace
