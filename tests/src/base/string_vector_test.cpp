/*
 * Checks StringVector and SplitString through their public calls. Make builds a vector with a
 * chosen case flag and Items reads it back through the iterator, so that results can be compared
 * with plain lists. The look-up case checks that the vector's own flag decides a comparison and
 * that the global case switch comes back unchanged; the others cover bounds, iteration, copies and
 * splitting.
 */
#include "base/StringVector.h"

#include "runtime/text.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

Strings Items(const StringVector& v) {
    Strings out;
    for (StringVector::Iterator it(v); !it.AtEnd(); ++it)
        out.push_back(it.Current());
    return out;
}

// Flag 1 compares letters exactly, flag 0 ignores case.
StringVector Make(const Strings& items, int caseFlag = 1) {
    StringVector v;
    for (const std::string& s : items)
        v.Add(s);
    v.SetCaseSensitive(caseFlag);
    return v;
}
} // namespace

// Both states of the global switch are paired with both flags. The expected result depends on the
// flag alone: with 0, "ABC" matches "Abc" at index 1.
TEST(StringVector, LookUpsFollowTheVectorsFlagAndRestoreTheSwitch) {
    for (bool globalSwitch : {true, false}) {
        for (int flag : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "switch " << globalSwitch << ", flag " << flag);
            rt::CaseSwitchGuard guard(globalSwitch);
            StringVector v = Make({"Xyz", "Abc"}, flag);
            const int expected = flag == 0 ? 1 : 0;

            EXPECT_EQ(v.HasMember("ABC"), expected);
            EXPECT_EQ(rt::IsCaseSensitive(), globalSwitch);

            // -5 is neither an index nor INT_MAX, so a miss must write the index too.
            int index = -5;
            EXPECT_EQ(v.Find("ABC", index), expected);
            EXPECT_EQ(index, expected ? 1 : INT_MAX);
            EXPECT_EQ(rt::IsCaseSensitive(), globalSwitch);

            // The pointer leads to the stored string itself, so addresses are compared and not
            // texts.
            std::string* found = nullptr;
            EXPECT_EQ(v.FindString("ABC", found), expected);
            EXPECT_EQ(found, expected ? &v[1] : nullptr);

            // Flag 0 on the left is enough, although the vector on the right has Make's default of
            // 1.
            EXPECT_EQ(v == Make({"XYZ", "ABC"}), expected);
            EXPECT_EQ(v != Make({"XYZ", "ABC"}), 1 - expected);
            EXPECT_EQ(rt::IsCaseSensitive(), globalSwitch);

            // Removal comes last because the checks above need both strings.
            EXPECT_EQ(v.Remove("ABC"), expected);
            EXPECT_EQ(v.Count(), 2 - expected);
            EXPECT_EQ(rt::IsCaseSensitive(), globalSwitch);
        }
    }
}

TEST(StringVector, AddFormsAndInsertion) {
    StringVector v;
    v.Add(std::string("s"));
    // A null pointer and a '\0' are not skipped: both add an empty string.
    v.Add(static_cast<const char*>(nullptr));
    v.Add("c-text");
    v.Add('\0');
    v.Add('z');
    EXPECT_EQ(Items(v), (Strings{"s", "", "c-text", "", "z"}));

    StringVector w = Make({"a", "c"});
    // An index may run from 0 up to the count. 3 is refused while two strings are held and works
    // as an append once "b" has made them three. An empty text is refused as well.
    EXPECT_EQ(w.AddAt("", 0), 0);
    EXPECT_EQ(w.AddAt("x", -1), -1);
    EXPECT_EQ(w.AddAt("x", 3), 0);
    EXPECT_EQ(w.AddAt("b", 1), 1);
    EXPECT_EQ(w.AddAt("d", 3), 1);
    EXPECT_EQ(Items(w), (Strings{"a", "b", "c", "d"}));
    // With four strings, index 4 is just past the end and removes nothing.
    w.RemoveAt(4);
    w.RemoveAt(0);
    EXPECT_EQ(Items(w), (Strings{"b", "c", "d"}));
}

TEST(StringVector, IndexOutsideGivesAnEmptyStringThatIsNotStored) {
    StringVector v = Make({"a", "b"});
    v[2] = "written";
    EXPECT_EQ(v.Count(), 2);
    EXPECT_EQ(v[2], "");
    EXPECT_EQ(v[-1], "");
    const StringVector& c = v;
    EXPECT_EQ(c[7], "");
    EXPECT_EQ(c[1], "b");
}

TEST(StringVector, IteratorVisitsTheStringsHeldWhenItWasBuilt) {
    StringVector v = Make({"a", "b"});
    StringVector::Iterator it(v);
    v.Add("c");
    Strings seen;
    for (; !it.AtEnd(); it++)
        seen.push_back(it.Current());
    EXPECT_EQ(seen, (Strings{"a", "b"}));
    it.Restart();
    EXPECT_EQ(it.Current(), "a");
}

TEST(StringVector, CopiesTakeTheStringsAndTheFlag) {
    StringVector source = Make({"A", "B"}, 0);
    StringVector target = Make({"old"});
    target = source;
    EXPECT_EQ(Items(target), (Strings{"A", "B"}));
    EXPECT_EQ(target.IsCaseSensitive(), 0);
    target = target;
    EXPECT_EQ(target.Count(), 2);
    StringVector copy(source);
    source[0] = "changed";
    EXPECT_EQ(copy[0], "A");
    // Appending a vector to itself must stop at the two strings held at the start, or it would go
    // on copying its own additions.
    copy.Append(copy);
    EXPECT_EQ(Items(copy), (Strings{"A", "B", "A", "B"}));
    copy.Flush();
    EXPECT_TRUE(copy.IsEmpty());
}

// Empty pieces are dropped, unlike with StringTripperParams::Split. Trimming takes off blanks but
// not tabs, and a piece of blanks alone disappears with it while it stays without it.
TEST(SplitString, PiecesBetweenSeparators) {
    struct Case {
        std::string text;
        int trim;
        Strings pieces;
    };
    const Case cases[] = {
        {"BECB, ECOLE", 1, {"BECB", "ECOLE"}},
        {"BECB, ECOLE", 0, {"BECB", " ECOLE"}},
        {",,A,,B,", 1, {"A", "B"}},
        {" , ", 1, {}},
        {" , ", 0, {" ", " "}},
        {"  x  ,\ty ", 1, {"x", "\ty"}},
        {"", 1, {}},
    };
    for (const Case& c : cases) {
        StringVector v;
        SplitString(c.text, v, ',', c.trim);
        EXPECT_EQ(Items(v), c.pieces) << "'" << c.text << "' trim " << c.trim;
    }
}

TEST(SplitString, LongPiecesAreKeptWholeAndAppended) {
    const std::string longA(5000, 'a');
    const std::string longB(1024, 'b');
    StringVector v = Make({"kept"});
    SplitString(" " + longA + " ;" + longB, v, ';', 1);
    ASSERT_EQ(v.Count(), 3);
    EXPECT_EQ(v[0], "kept");
    EXPECT_EQ(v[1], longA);
    EXPECT_EQ(v[2], longB);
}
