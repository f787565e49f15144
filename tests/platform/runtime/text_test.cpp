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
// the letters Windows-1252 has become its own, the others are kept, each as one '?' where the
// text is stored for another run.
TEST(TextTest, KeepsTheLettersWindows1252LacksForUtf8) {
    const struct {
        std::string utf8;
        std::string stored; // as WithoutKeptLetters leaves it
    } cases[] = {
        {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 \xCE\xA9 atelier@example.com", "????? ? atelier@example.com"},
        {"\xC5\x81ukasz Wi\xC5\x9Bniewski", "?ukasz Wi?niewski"},
        {"Garage M\xC3\xBCller \xE2\x82\xAC", "Garage Müller €"},
        {"\xF0\x9F\x94\xA7 cl\xC3\xA9", "? clé"},
        {"\xD9\x85\xE2\x80\x8C\xD9\x8A", "???"}, // a joiner between two letters, as some scripts write names
    };
    for (const auto& c : cases) {
        const std::string kept = rt::Utf8ToCp1252Kept(c.utf8);
        EXPECT_EQ(rt::Cp1252ToUtf8(kept), c.utf8);
        EXPECT_EQ(rt::WithoutKeptLetters(kept), c.stored);
        EXPECT_EQ(rt::Utf8ToCp1252(c.utf8).find('\x81'), std::string::npos);
    }
    const std::string kept = rt::Utf8ToCp1252Kept("a\xD0\x96z");
    EXPECT_EQ(rt::KeptLetterLength(kept, 0), 0u);
    EXPECT_EQ(rt::KeptLetterLength(kept, 1), kept.size() - 2);
    EXPECT_EQ(rt::Utf8ToCp1252Kept("a\xC3z"), "a?z");
}

// Bytes from outside the program (a vehicle's answer, a simulation file, an older run's trace, a
// setup line) that read like a kept letter are undefined bytes, never a character; and no kept
// letter, even in this run's form, carries a control, a direction override or isolate, an
// invisible format character or a non-character.
TEST(TextTest, NoTextFromOutsideIsDecodedAsAKeptLetter) {
    const std::string key = rt::Utf8ToCp1252Kept("\xD0\x96").substr(1, 16);
    ASSERT_EQ(key.size(), 16u);
    const struct {
        std::string text;
        std::string utf8;
    } outside[] = {
        {"Calorix\x81" "202E;9661234580", "Calorix?202E;9661234580"},
        {"\x81" "FFFF;", "?FFFF;"},
        {"\x81" "416;\x81" "41;", "?416;?41;"},
        {"a\x81z", "a?z"},
        {"\x81;", "?;"},
        // A kept letter of another run, whose key is not this run's.
        {"\x81GHIJKLMNOPQRSTUV416;", "?GHIJKLMNOPQRSTUV416;"},
        // This run's form, holding what no kept letter may hold.
        {"\x81" + key + "202E;", "?" + key + "202E;"},
        {"\x81" + key + "2067;", "?" + key + "2067;"},
        {"\x81" + key + "FFFF;", "?" + key + "FFFF;"},
        {"\x81" + key + "9B;", "?" + key + "9B;"},
        {"\x81" + key + "D800;", "?" + key + "D800;"},
        {"\x81" + key + "110000;", "?" + key + "110000;"},
        {"\x81" + key + "E0001;", "?" + key + "E0001;"},
    };
    for (const auto& c : outside) {
        EXPECT_EQ(rt::Cp1252ToUtf8(c.text), c.utf8) << c.text;
        EXPECT_EQ(rt::KeptLetterLength(c.text, c.text.find('\x81')), 0u) << c.text;
        EXPECT_EQ(rt::WithoutKeptLetters(c.text), c.text);
    }
    // Given to be kept: a direction override, an isolate, a mark of direction, a zero-width space,
    // a byte order mark, a C1 control, a separator of lines, a non-character.
    for (const char* odd : {"\xE2\x80\xAE", "\xE2\x81\xA7", "\xE2\x80\x8F", "\xE2\x80\x8B", "\xEF\xBB\xBF", "\xC2\x9B",
                            "\xE2\x80\xA8", "\xEF\xBF\xBF"}) {
        const std::string kept = rt::Utf8ToCp1252Kept(std::string("a") + odd + "b");
        EXPECT_EQ(kept, "a?b") << odd;
        EXPECT_EQ(rt::Cp1252ToUtf8(kept), "a?b") << odd;
    }
}

TEST(TextTest, Trims) {
    EXPECT_EQ(rt::Trim(" \t a b \t"), "a b");
    EXPECT_EQ(rt::Trim("a\r"), "a\r");
    EXPECT_EQ(rt::TrimAll(" a\r\n"), "a");
}

} // namespace
