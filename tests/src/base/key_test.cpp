/*
 * Checks keys, which pair a code with a label from the phrase dictionary, and the ordered sets
 * that hold them. The helpers build a set from plain codes and read its codes back, so the tests
 * can compare simple vectors. The fixture writes a small dictionary for the tests that look at
 * labels; the others work on codes, order and copies. Comparison and printing go by code, while
 * copies also carry the label.
 */
#include "base/Key.h"

#include "support/installation.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class T> std::string PrintOf(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}

// Add must return 1 for a repeated code too, since sets such as 4, 4, 7 are built here.
SetOfKey Keys(const std::vector<int>& codes) {
    SetOfKey keys;
    for (int code : codes)
        EXPECT_EQ(keys.Add(code), 1);
    return keys;
}

std::vector<int> Codes(const SetOfKey& keys) {
    std::vector<int> codes;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i)
        codes.push_back(keys[i]->code);
    return codes;
}

class KeyTest : public InstallationTest {
protected:
    // Each line holds a phrase number, a tab and the text. Number 3 is also the code of NEXT, so
    // the empty label of NEXT shows that a code is not simply looked up as a phrase number.
    void SetUp() override { inst.WriteFile("DICO/THESAUFR.DBZ", "473\tOui\r\n14053\tNon\r\n3\tSuite\r\n"); }
};

TEST_F(KeyTest, AnswersOfATestCellAreLabelledFromTheDictionary) {
    EXPECT_EQ(Key(Key::_YES).label, "Oui");
    EXPECT_EQ(Key(Key::_NO).label, "Non");
    EXPECT_EQ(Key(Key::_NEXT).label, "") << "only YES and NO have a label";
    EXPECT_EQ(Key().code, Key::_UNDEFINED);
    EXPECT_EQ(KeyBase().code, 0);

    // Labels never take part in a comparison; assignment between keys carries the label.
    Key yes(Key::_YES);
    Key relabelled(Key::_YES);
    relabelled.label = "Ja";
    EXPECT_TRUE(yes == relabelled);
    EXPECT_TRUE(yes != Key(Key::_NO));
    Key pressed;
    pressed = relabelled;
    EXPECT_EQ(pressed.code, Key::_YES);
    EXPECT_EQ(pressed.label, "Ja");
    Key copy(yes);
    EXPECT_EQ(copy.label, "Oui");

    // A copy into the base part carries the code only.
    Key target(Key::_NEXT);
    // The cast selects the assignment of the base class, which knows no label. The target
    // therefore becomes YES but keeps the empty label it had as NEXT.
    static_cast<KeyBase&>(target) = yes;
    EXPECT_EQ(target.code, Key::_YES);
    EXPECT_EQ(target.label, "");

    // Keys made in a set are labelled the same way.
    SetOfKey keys = Keys({Key::_YES, Key::_NO});
    EXPECT_EQ(keys[0]->label, "Oui");
    EXPECT_EQ(keys[1]->label, "Non");
}

TEST_F(KeyTest, AMissingPhraseLeavesAnEmptyLabel) {
    // This replaces the dictionary of the fixture before the key is made, so the phrase for YES
    // can't be found.
    inst.WriteFile("DICO/THESAUFR.DBZ", "3\tSuite\n");
    EXPECT_EQ(Key(Key::_YES).label, "");
}

TEST(KeyPrintTest, OnlySomeCodesHaveAPrintedName) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "UNDEFINED"}, {1, "YES"},       {2, "NO"},           {3, "NEXT"},        {4, "PREV"},
        {5, "HELP"},      {7, "UNDEFINED"}, {20, "ACCESSCHEMA"}, {707, "UNDEFINED"}, {-1, "UNDEFINED"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(PrintOf(KeyBase(code)), std::string("Type Key ") + name + "\n") << code;
    // VALID has no printed name, so it shows as UNDEFINED although the set holds its real code.
    EXPECT_EQ(PrintOf(Keys({Key::_NEXT, Key::_VALID, Key::_ACCESSCHEMA})),
              "Type Key NEXT\nType Key UNDEFINED\nType Key ACCESSCHEMA\n");
    EXPECT_EQ(PrintOf(SetOfKey()), "");
}

TEST(SetOfKeyTest, EqualityIsByCodeAndOrder) {
    struct Case {
        std::vector<int> a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {{4, 7}, {4, 7}, true}, {{4, 7}, {7, 4}, false}, {{}, {}, true},
        {{4}, {4, 4}, false},   {{4}, {}, false},        {{1, 2, 3}, {1, 2, 5}, false},
    };
    for (const Case& c : cases) {
        // Each pair is compared in both directions, so a set that is only the beginning of the
        // other, like 4 against 4, 4, must differ from either side.
        const SetOfKey a = Keys(c.a), b = Keys(c.b);
        EXPECT_EQ(a == b, c.equal) << ::testing::PrintToString(c.a) << " " << ::testing::PrintToString(c.b);
        EXPECT_EQ(a != b, !c.equal);
        EXPECT_EQ(b == a, c.equal);
    }

    // Labels do not count.
    SetOfKey labelled = Keys({1, 3});
    labelled[0]->label = "autre";
    EXPECT_TRUE(labelled == Keys({1, 3}));
}

TEST(SetOfKeyTest, FindRemoveAndCopies) {
    EXPECT_EQ(SetOfKey().Find(4), -1);

    SetOfKey keys = Keys({4, 4, 7});
    // Find gives the first matching index, 0 for the doubled 4. Remove takes out both 4s, and an
    // absent code changes nothing.
    EXPECT_EQ(keys.Find(4), 0);
    EXPECT_EQ(keys.Find(7), 2);
    EXPECT_EQ(keys.Find(8), -1);
    keys.Remove(8);
    EXPECT_EQ(Codes(keys), (std::vector<int>{4, 4, 7}));
    keys.Remove(4);
    EXPECT_EQ(Codes(keys), (std::vector<int>{7}));

    SetOfKey source = Keys({3, 21, 8});
    source[1]->label = "Imprimer";
    SetOfKey copy(source);
    // The target starts with more keys than the source, so a leftover fourth key would show up.
    SetOfKey assigned = Keys({1, 2, 5, 9});
    assigned = source;
    for (const SetOfKey* s : {&copy, &assigned}) {
        EXPECT_EQ(Codes(*s), (std::vector<int>{3, 21, 8}));
        EXPECT_EQ((*s)[1]->label, "Imprimer");
        EXPECT_NE((*s)[1], source[1]) << "new keys";
    }
    source.Remove(21);
    EXPECT_EQ(copy.Find(21), 1);
    // Self-assignment must not clear the keys before they are copied.
    assigned = assigned;
    EXPECT_EQ(Codes(assigned), (std::vector<int>{3, 21, 8}));
}

} // namespace
