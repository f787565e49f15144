/*
 * Checks which keys SetKeysForNode offers for a tree cell, and in what order. The answer depends
 * on the type of the cell, the kind of its tree, the cell before it and its content, all of which
 * a small Node helper wires together. In these cases each list opens with RESTART, PRINT and
 * ZAVUZEV, and cell types without keys of their own stop there.
 */
#include "base/SetOfKeyWithTools.h"

#include "cards/ContexteItems.h"
#include "support/installation.h"
#include "tree/CellContent.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::vector<int> Codes(const SetOfKey& keys) {
    std::vector<int> codes;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i)
        codes.push_back(keys[i]->code);
    return codes;
}

// Short names for the key codes, to keep the tables readable. The enum is unscoped, so its values
// convert to int by themselves and fit the vectors that Codes returns.
enum : int {
    YES = Key::_YES,
    NO = Key::_NO,
    NEXT = Key::_NEXT,
    PREV = Key::_PREV,
    HELP = Key::_HELP,
    VALID = Key::_VALID,
    RESTART = Key::_RESTART,
    F5 = Key::_F5,
    ZAVUZEV = Key::_ZAVUZEV,
    F2 = Key::_F2,
    PRINT = Key::_PRINT,
};

// A cell of that type in a tree of that kind, with a previous cell when asked.
struct Node {
    // The cell points at the tree and the previous cell of the same Node, so a Node must stay
    // where it was built: the pointers of a copy would still lead into the original.
    Tree tree;
    Boxe returnBoxe;
    TreeCell previous;
    TreeCell cell;
    Node(const char* type, int kind, bool hasPrevious) {
        tree.Kind = kind;
        cell.Type_Of_Cell = type;
        cell.Owner_Tree = &tree;
        previous.Owner_Tree = &tree;
        if (hasPrevious) cell.Previous_Cell = &previous;
    }
    std::vector<int> Keys() {
        // A new set on each call, so that Keys can be asked again after a change to the cell
        // without gathering old keys.
        SetOfKeyWithTools keys;
        // An EXPECT and not an ASSERT, since gtest allows the latter only in functions that return
        // void.
        EXPECT_EQ(keys.SetKeysForNode(&cell), 0);
        return Codes(keys);
    }
};

using SetOfKeyWithToolsTest = InstallationTest;

TEST_F(SetOfKeyWithToolsTest, KeysByCellTypeTreeKindAndHistory) {
    // F5 and F2 come with kinds 2, 6 and 7 and are missing for 0, 1 and 5. ACT and TEST offer PREV
    // even without a previous cell, while FIRST and RES need one. A RES cell gets VALID in kinds 1
    // and 5 whether or not a cell precedes it.
    const struct {
        const char* type;
        int kind;
        bool previous;
        std::vector<int> keys;
    } cases[] = {
        {"ACT", 2, true, {RESTART, PRINT, ZAVUZEV, HELP, PREV, VALID, F5, F2}},
        {"ACT", 1, false, {RESTART, PRINT, ZAVUZEV, HELP, PREV, VALID}},
        {"TEST", 6, false, {RESTART, PRINT, ZAVUZEV, HELP, PREV, YES, NO, F5, F2}},
        {"FIRST", 7, false, {RESTART, PRINT, ZAVUZEV, NEXT, HELP, F5, F2}},
        {"FIRST", 5, true, {RESTART, PRINT, ZAVUZEV, NEXT, HELP, PREV}},
        {"RES", 1, true, {RESTART, PRINT, ZAVUZEV, HELP, PREV, VALID}},
        {"RES", 5, false, {RESTART, PRINT, ZAVUZEV, HELP, VALID}},
        {"RES", 2, true, {RESTART, PRINT, ZAVUZEV, HELP, PREV, F5, F2}}, // no menu, no call: no VALID
        {"RES", 0, false, {RESTART, PRINT, ZAVUZEV, HELP}},
        {"NOTYPE", 2, true, {RESTART, PRINT, ZAVUZEV}},
        {"SOUS ARBRE", 2, true, {RESTART, PRINT, ZAVUZEV}},
        {"LIEN", 2, true, {RESTART, PRINT, ZAVUZEV}},
        {"MULTI", 2, true, {RESTART, PRINT, ZAVUZEV}},
        {"TITRE ARBRE", 2, true, {RESTART, PRINT, ZAVUZEV}},
    };
    for (const auto& c : cases) {
        Node node(c.type, c.kind, c.previous);
        EXPECT_EQ(node.Keys(), c.keys) << c.type << " in a tree of kind " << c.kind;
    }
}

TEST_F(SetOfKeyWithToolsTest, AResultOfKind2ValidatesOnlyTowardsAMenuOrAPendingCall) {
    // Mark 1 makes the previous cell a menu, mark 2 gives it a pending return. Either is enough to
    // add VALID, which the same RES cell of kind 2 lacks in the table above.
    for (int mark : {1, 2}) {
        Node node("RES", 2, true);
        if (mark == 1)
            node.previous.Menu_Cell = 1;
        else
            node.previous.Gosub_Return = &node.returnBoxe;
        EXPECT_EQ(node.Keys(), (std::vector<int>{RESTART, PRINT, ZAVUZEV, HELP, PREV, VALID, F5, F2})) << mark;
    }
}

TEST_F(SetOfKeyWithToolsTest, TheContentSetsTheHelpFlagAndAnUnloadHidesTheWayBack) {
    Node node("ACT", 2, true);
    node.cell.Content = std::make_unique<TCellContent>();
    TCellContent& content = *node.cell.Content;
    // Set to 1 although there is no help, so that the 0 read below proves that the call writes the
    // flag.
    content.HelpAvailable = 1;
    content.AjoutContexte.decharge = 1;
    // Compared with the same ACT cell in the table, PREV alone is gone, although a previous cell
    // exists.
    EXPECT_EQ(node.Keys(), (std::vector<int>{RESTART, PRINT, ZAVUZEV, HELP, VALID, F5, F2}));
    EXPECT_EQ(content.HelpAvailable, 0);

    // Loading again keeps the way back.
    content.AjoutContexte.charge = std::make_unique<Charge>();
    // The help turns the flag to 1 but adds no key: HELP was already in the list without it.
    content.Aide = std::make_unique<Help>("AIDE01");
    EXPECT_EQ(node.Keys(), (std::vector<int>{RESTART, PRINT, ZAVUZEV, HELP, PREV, VALID, F5, F2}));
    EXPECT_EQ(content.HelpAvailable, 1);

    // No removal on a cell without keys of its own.
    Node plain("NOTYPE", 2, true);
    plain.cell.Content = std::make_unique<TCellContent>();
    plain.cell.Content->AjoutContexte.decharge = 1;
    // Set with no help present, as for the ACT cell, where it fell to 0; here it stays at 1,
    // because a cell without keys of its own leaves the flag untouched.
    plain.cell.Content->HelpAvailable = 1;
    EXPECT_EQ(plain.Keys(), (std::vector<int>{RESTART, PRINT, ZAVUZEV}));
    EXPECT_EQ(plain.cell.Content->HelpAvailable, 1);
}

} // namespace
