/*
 * Checks a list of text lines that keeps a second array of raw lines beside the visible ones.
 * Adding through ListString fills both arrays, the raw line with a $TL$ prefix, while adding
 * through the StringArray base fills only one. The tests use that difference to build uneven
 * lists, then check comparison, marking, joining, copying and appending on each array by itself.
 */
#include "base/ListString.h"

#include "runtime/text.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {
// An empty slot is shown as a marker text, so a stray null pointer fails the comparison instead of
// being dereferenced.
std::vector<std::string> Lines(const StringArray& a) {
    std::vector<std::string> out;
    for (int i = 0; i < a.GetItemsInContainer(); ++i)
        out.push_back(a[i] ? *a[i] : "<null>");
    return out;
}

ListString Make(std::initializer_list<const char*> lines) {
    ListString l;
    for (const char* s : lines)
        l.Add(s);
    return l;
}

using Strings = std::vector<std::string>;
} // namespace

TEST(ListString, AddKeepsARawTwinForTheTrace) {
    ListString l;
    l.Add("abc");
    l.Add("");
    EXPECT_EQ(Lines(l), (Strings{"abc", ""}));
    EXPECT_EQ(Lines(l.GetRawStrings()), (Strings{"$TL$abc", "$TL$"}));
}

TEST(ListString, EqualityComparesLinesUnderTheCaseSwitch) {
    ListString upper = Make({"A"});
    ListString lower = Make({"a"});
    {
        // The switch counts at the moment of comparison: the same two lists differ under one guard
        // and are equal under the other.
        rt::CaseSwitchGuard sensitive(true);
        EXPECT_FALSE(upper == lower);
        EXPECT_TRUE(upper != lower);
    }
    {
        rt::CaseSwitchGuard insensitive(false);
        EXPECT_TRUE(upper == lower);
        EXPECT_FALSE(upper != lower);
    }
    // Raw lines do not count; the number of lines does.
    ListString sameLines = Make({"A"});
    sameLines.GetRawStrings().Add("something else");
    EXPECT_TRUE(upper == sameLines);
    EXPECT_FALSE(upper == Make({"A", "B"}));
}

TEST(ListString, SelectionMarkTouchesTheFirstLineOnly) {
    // Adding never doubles the mark and skips an empty first line, but an empty list gains a line
    // holding just the mark. Removing leaves a lone mark in place.
    struct Case {
        Strings before;
        bool add;
        Strings after;
    };
    const Case cases[] = {
        {{"Menu", "Two"}, true, {">Menu", "Two"}},
        {{">Menu"}, true, {">Menu"}},
        {{}, true, {">"}},
        {{""}, true, {""}},
        {{">Menu"}, false, {"Menu"}},
        {{">"}, false, {">"}},
        {{"Menu"}, false, {"Menu"}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        ListString l;
        for (const std::string& s : c.before)
            l.Add(s);
        c.add ? l.AddSelectionMark() : l.RemoveSelectionMark();
        EXPECT_EQ(Lines(l), c.after);
        // The line added to an empty list has no raw twin, so the raw count stays at 0 there.
        EXPECT_EQ(l.GetRawStrings().GetItemsInContainer(), static_cast<int>(c.before.size())) << "raw lines untouched";
    }
}

TEST(ListString, TextJoinsLinesEachFollowedByABlank) {
    EXPECT_EQ(Make({"a", "b"}).GetText(), "a b ");
    EXPECT_EQ(ListString().GetText(), "");
    std::ostringstream os;
    Make({"a", "b"}).Print(os);
    EXPECT_EQ(os.str(), "a\nb\n");
}

TEST(ListString, CopiesAreDeepAndReplaceBothArrays) {
    ListString source = Make({"one", "two"});
    // Going through the base class leaves three lines but only two raw ones, so the copy must size
    // each array separately. The target starts with four lines to show that old ones are dropped.
    source.StringArray::Add(new std::string("three")); // a line without raw twin
    ListString target = Make({"old", "older", "oldest", "too old"});
    target = source;
    EXPECT_EQ(Lines(target), (Strings{"one", "two", "three"}));
    EXPECT_EQ(Lines(target.GetRawStrings()), (Strings{"$TL$one", "$TL$two"}));

    ListString copy(source);
    *source[0] = "changed";
    *source.GetRawStrings()[0] = "changed";
    EXPECT_EQ(*copy[0], "one");
    EXPECT_EQ(*target.GetRawStrings()[0], "$TL$one");
}

TEST(ListString, AppendSkipsEmptySlotsOfBothArrays) {
    ListString other = Make({"x", "y"});
    other.StringArray::Add(nullptr);
    other.GetRawStrings().StringArray::Add(nullptr);
    ListString l = Make({"a"});
    l.Append(other);
    EXPECT_EQ(Lines(l), (Strings{"a", "x", "y"}));
    EXPECT_EQ(Lines(l.GetRawStrings()), (Strings{"$TL$a", "$TL$x", "$TL$y"}));

    // Appending a list to itself must stop after the three lines it had at the start; a loop that
    // followed the growing count would not end.
    l.Append(l);
    EXPECT_EQ(l.GetItemsInContainer(), 6);
    EXPECT_EQ(l.GetRawStrings().GetItemsInContainer(), 6);
}

TEST(ListString, AssignLinesRebuildsFromAPlainArray) {
    StringArray source(2, 0, 256);
    source.Add(new std::string("P1"));
    source.Add(nullptr);
    source.Add(new std::string("P2"));
    ListString l = Make({"gone"});
    l.AssignLines(source);
    EXPECT_EQ(Lines(l), (Strings{"P1", "P2"}));
    EXPECT_EQ(Lines(l.GetRawStrings()), (Strings{"$TL$P1", "$TL$P2"}));

    ListRawStrings raw;
    // The result matches the three slots of the source, null included, although only two lines
    // arrive.
    EXPECT_EQ(raw.Append(source), 3);
    EXPECT_EQ(Lines(raw), (Strings{"P1", "P2"}));
}
