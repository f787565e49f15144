// The common cell actions and the usual and menu screens: the keys offered, the last answer
// shown, the menu-tree test, tree loading, the menu modes and the menu's jumps.
#include "cards/ScreenRequests.h"
#include "engine_support.h"
#include "runtime/text.h"
#include "support/launch.h"

#include <algorithm>

namespace {

// Plays small trees through the engine and checks the position, cards and trace they leave. These
// cells form the common tree: 1,1 leads to the question 2,1, whose yes and no both lead to 3,1,
// followed by 4,1 and the result 5,1. Because 3,1 carries the desactiv part and is passed without
// a key, VALID and then yes or no are enough to stand on 4,1 with three cells behind. The fixture
// loads the cells as menu9911, and some tests write them again under other names so that only the
// name can make a difference.
const std::initializer_list<std::string> kCells = {
    "<debut poslig=1 poscol=1 destl=2 destc=1>",
    "<par>",
    "<phrase code=960001>",
    "</phrase>",
    "</par>",
    "</debut>",
    "<test poslig=2 poscol=1 destouil=3 destouic=1 destnonl=3 destnonc=1>",
    "<par>",
    "<phrase code=960006>",
    "</phrase>",
    "</par>",
    "</test>",
    "<act poslig=3 poscol=1 destl=4 destc=1>",
    "<par>",
    "<phrase code=960005>",
    "</phrase>",
    "</par>",
    "<desactiv>",
    "</desactiv>",
    "</act>",
    "<act poslig=4 poscol=1 destl=5 destc=1>",
    "<par>",
    "<phrase code=960008>",
    "</phrase>",
    "</par>",
    "</act>",
    "<result poslig=5 poscol=1>",
    "<par>",
    "<phrase code=960009>",
    "</phrase>",
    "</par>",
    "</result>"};

class CellActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteTree("menu9911", kCells);
        ASSERT_EQ(dispatcher.Load("menu9911"), 1);
    }
    // The keys of the usual screen built for the current cell, sorted.
    std::vector<int> KeysOfUsualScreen(int keepAnswerKeys) {
        // With the container emptied, index 0 below is the card that Usual_TreatFirst adds.
        dispatcher.Cards().Flush();
        // A fatal ASSERT returns without a value and compiles only in void functions, so this
        // helper, which returns the keys, uses EXPECT.
        EXPECT_EQ(Engine().Usual_TreatFirst(&dispatcher.Cards(), 1, keepAnswerKeys), 1);
        const auto* request = dynamic_cast<const ParamDisplayUsualCells*>(dispatcher.Cards()[0]->request);
        std::vector<int> keys;
        for (int i = 0; i < request->display.keys.GetItemsInContainer(); ++i)
            keys.push_back(request->display.keys[i]->code);
        // Sorting makes the comparison independent of the order in which the screen lists its
        // keys. Duplicates are kept, so a help key offered twice would still show up as a second
        // 5.
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_F(CellActionsTest, TheUsualScreenOffersTheKeysOfItsCell) {
    const struct {
        int line;
        int keep;
        std::vector<int> keys;
    } cases[] = {
        // restart 8, print 21, ZAVUZEV 12, help 5 (once), F5 9 and F2 18 in a root tree
        {1, 1, {5, 7, 8, 9, 12, 18, 21}},       // FIRST: valid instead of next
        {1, 0, {5, 8, 9, 12, 18, 21}},          // without the answer keys
        {2, 1, {1, 2, 4, 5, 8, 9, 12, 18, 21}}, // TEST: yes, no, previous
        {2, 0, {4, 5, 8, 9, 12, 18, 21}},
    };
    for (const auto& c : cases) {
        StandOn(At(c.line, 1));
        EXPECT_EQ(KeysOfUsualScreen(c.keep), c.keys) << "line " << c.line << " keep " << c.keep;
    }
}

// Looking up the last answer also has a side effect. Going back from 4,1, the engine passes the
// desactiv cell 3,1, switches the trace on again and sets that cell's state, then reports the
// question 2,1 with the yes or no in words.
TEST_F(CellActionsTest, TheLastAnswerIsShownInTheDictionarysWordsAndPassingADeactivationSwitchesTheTraceOn) {
    const struct {
        int key;
        const char* type;
        const char* answer;
    } cases[] = {
        {Key::_YES, "TEST", "OUI"},
        {Key::_NO, "TEST", "NON"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9911"), 1);
        dispatcher.Cards().Flush();
        // VALID leaves the first cell and the second key answers the question. The order matters,
        // as the first cell offers neither yes nor no.
        dispatcher.Press(Key::_VALID);
        dispatcher.Press(c.key); // then through the "<desactiv" cell, passed forward
        dispatcher.RunScript(8);
        ASSERT_EQ(Position(), "menu9911 4,1");
        // TRACE.TXT is off, as after that cell was reached back.
        Trace::Desactiver();
        // Previous_Cell is the cell the engine came from, so from 4,1 it is 3,1 whichever answer
        // was given.
        TreeCell* desactiv = Current()->Previous_Cell;
        ASSERT_TRUE(desactiv && desactiv->Content && desactiv->Content->m_bDesactiv);
        // The state is set to 2 by hand so that the 1 checked below can only come from
        // GetPreviousAnswer.
        desactiv->Content->m_nEtat = 2;
        std::string type, answer;
        EXPECT_EQ(Engine().GetPreviousAnswer(type, answer), 1);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(g_bTraceDesactivee, 0);
        EXPECT_EQ(desactiv->Content->m_nEtat, 1);
    }
    // An answer that is no yes or no stays as it is.
    ASSERT_EQ(dispatcher.Load("menu9911"), 1);
    dispatcher.Cards().Flush();
    dispatcher.Press(Key::_VALID);
    // The engine now stands on 2,1 with only the first cell behind it. Its answer comes back as
    // NEXT, whereas a yes is turned into OUI.
    dispatcher.RunScript(4);
    std::string type, answer;
    EXPECT_EQ(Engine().GetPreviousAnswer(type, answer), 1);
    EXPECT_EQ(type, "FIRST");
    EXPECT_EQ(answer, "NEXT");
    // The first cell has no earlier question.
    ASSERT_EQ(dispatcher.Load("menu9911"), 1);
    // The strings still hold the values of the call before, so only the return value 0 tells that
    // nothing was found.
    EXPECT_EQ(Engine().GetPreviousAnswer(type, answer), 0);
}

// The test for an open menu tree depends on four things at once: the name, the cells behind the
// current one, a pending step back and the cell given as second argument. Each row with result 0
// changes one of them against the first row, which gives 1.
TEST_F(CellActionsTest, AMenuTreeIsOneOpenFurtherBackInTheHistory) {
    for (const char* name : {"menu0211", "menu0311"})
        WriteTree(name, kCells);
    const struct {
        const char* root;
        const char* asked;
        bool stepBack;
        bool sameTreeCell;
        int expected;
    } cases[] = {
        {"menu0211", "menu0211", false, false, 1}, {"menu0211", "MENU0211", false, false, 1},
        {"menu0311", "menu0311", false, false, 0}, // not a menu level
        {"menu0211", "menu0211", true, false, 0},  // a step back is pending
        {"menu0211", "menu0211", false, true, 0},  // the cell is in the tree of the cell before
        {"menu0211", "menu0212", false, false, 0},
    };
    // Each case walks to 4,1 again, so that cells other than the first lie behind the current one.
    // The upper-case row gives 1 as well: the case of the name asked for does not matter.
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load(c.root), 1);
        dispatcher.Cards().Flush();
        dispatcher.Press(Key::_VALID);
        dispatcher.Press(Key::_YES);
        dispatcher.RunScript(6);
        ASSERT_EQ(Position(), std::string(c.root) + " 4,1");
        // RetourArriere is a static member and outlives the Load of the next case, so it is set
        // back to 0 after the check. The check is an EXPECT, which lets the loop go on to that
        // reset even when it fails.
        Tree::RetourArriere = c.stepBack ? 1 : 0;
        EXPECT_EQ(Engine().IsMenuCell(c.asked, c.sameTreeCell ? Current() : nullptr), c.expected)
            << c.root << " " << c.asked;
        Tree::RetourArriere = 0;
    }
    // The root tree alone: its first cell is not compared.
    ASSERT_EQ(dispatcher.Load("menu0211"), 1);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(4);
    ASSERT_EQ(Position(), "menu0211 2,1");
    // From 2,1 the only cell behind is 1,1, so the same name that gave 1 from 4,1 now gives 0.
    EXPECT_EQ(Engine().IsMenuCell("menu0211", nullptr), 0);
}

// The kind passed to LoadTreeFile decides the flag: 6 and 7 give CD 1, 5 and 1 give CD 0. The same
// tree is loaded in each case, so the kind is the only thing that varies.
TEST_F(CellActionsTest, ATreeFileOfAMenuLevelIsOpenedWithTheCdFlag) {
    const struct {
        int kind;
        const char* line;
    } cases[] = {
        {6, "LoadTreeFile more0002 kind 6 CD 1"},
        {7, "LoadTreeFile more0002 kind 7 CD 1"},
        {5, "LoadTreeFile more0002 kind 5 CD 0"},
        {1, "LoadTreeFile more0002 kind 1 CD 0"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9911"), 1);
        TreeCell* loader = Current();
        StandOn(loader);
        // The mark is taken before the load, so a debug line written earlier cannot satisfy the
        // search.
        const size_t mark = DebugMark();
        ASSERT_EQ(Engine().LoadTreeFile("more0002", c.kind), 1);
        EXPECT_NE(inst.Debug().find(c.line, mark), std::string::npos) << c.kind;
        EXPECT_EQ(Position(), "more0002 1,1");
        EXPECT_EQ(Current()->Owner_Tree->Kind, c.kind);
        // The two trees are linked both ways: the new first cell points back to the loading cell,
        // and that cell holds the new tree through its Sub_Tree smart pointer.
        EXPECT_EQ(Current()->Previous_Cell, loader);
        EXPECT_EQ(loader->Sub_Tree.get(), Current()->Owner_Tree);
    }
    // A tree that cannot be opened changes nothing.
    ASSERT_EQ(dispatcher.Load("menu9911"), 1);
    EXPECT_EQ(Engine().LoadTreeFile("more9999", 5), -1);
    EXPECT_EQ(Position(), "menu9911 1,1");
    // The trace is still empty at the end, so neither the failed load nor the four that succeeded
    // wrote to it.
    EXPECT_EQ(TraceTxt(), "");
}

// The only first cell of menu0213 applies to ABS, and nothing in this test puts that descriptor
// into the context. The load must then leave the root and the current cell as the very same
// objects, which is why pointers are compared and not names.
TEST_F(CellActionsTest, AMenuTreeWithoutApplicableFirstCellLeavesTheTreesAsTheyAre) {
    WriteTree("menu0213", {"<partdiag>", "<appl>", "<pour>", "<descr>ABS", "</descr>", "</pour>", "</appl>",
                           "<debut poslig=1 poscol=1>", "</debut>", "</partdiag>"});
    WriteTree("menu0211", kCells);
    Tree* root = Engine().Root_Tree;
    TreeCell* cell = Current();
    Engine().LoadSubTree("menu0213", 0);
    EXPECT_EQ(Engine().Root_Tree, root);
    EXPECT_EQ(Current(), cell);
    // A menu tree that applies replaces the whole stack.
    Engine().LoadSubTree("menu0211", 0);
    EXPECT_EQ(Position(), "menu0211 1,1");
    EXPECT_EQ(Engine().Root_Tree, Current()->Owner_Tree);
    // A null Previous_Cell shows that the new root was not hung below the old tree: no way back to
    // menu9911 remains.
    EXPECT_EQ(Current()->Previous_Cell, nullptr);
    EXPECT_EQ(Engine().Root_Tree->Kind, 2);
    EXPECT_EQ(Engine().Last_Tree_Name, "menu0211");
}

// The keys of a menu depend on the tree name together with the launcher's list. The trees menu0100
// and menu9912 have the same cells, so the difference between mode 2 and mode 0 under the portal
// setting comes from more than their content.
TEST_F(CellActionsTest, TheRootMenuAndThePortalMenuHaveTheirOwnModes) {
    WriteTree("menu0100", {"<debut poslig=1 poscol=1 destl=2 destc=1>", "</debut>", "<mlien poslig=2 poscol=1>",
                           "<mitemcell destl=1 destc=1>", "<par>", "<phrase code=1742>", "</phrase>", "</par>",
                           "</mitemcell>", "</mlien>"});
    WriteTree("menu9912", {"<debut poslig=1 poscol=1 destl=2 destc=1>", "</debut>", "<mlien poslig=2 poscol=1>",
                           "<mitemcell destl=1 destc=1>", "<par>", "<phrase code=1742>", "</phrase>", "</par>",
                           "</mitemcell>", "</mlien>"});
    const struct {
        const char* tree;
        bool portal;
        int mode; // 1: exit and language keys; 2: neither those nor previous; 0: previous
    } cases[] = {
        {"menu0000", false, 1}, {"menu0000", true, 0},  {"menu0100", true, 2},
        {"menu0100", false, 0}, {"menu9912", false, 0},
    };
    for (const auto& c : cases) {
        // The list is stored before the tree is loaded, and also when it is empty, because
        // otherwise the portal entry of the case before would still apply.
        StoreLauncherList(c.portal ? "ppsVehArchi=A1" : "");
        ASSERT_EQ(dispatcher.Load(c.tree), 1);
        dispatcher.Cards().Flush();
        StandOn(At(2, 1));
        EXPECT_EQ(Engine().Menu_TreatFirst(&dispatcher.Cards()), 1);
        const ParamDisplayMenu* menu = nullptr;
        // The menu card is searched for by type, as its place among the cards is not fixed here.
        // If there were several, the last one would be taken.
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i)
            if (auto* m = dynamic_cast<const ParamDisplayMenu*>(dispatcher.Cards()[i]->request)) menu = m;
        ASSERT_NE(menu, nullptr);
        ASSERT_GT(menu->menu.GetItemsInContainer(), 0);
        const SetOfKey& keys = menu->menu[0]->keys;
        // Find gives a negative value for a missing key. EXIT is looked up first, so a menu with
        // both keys would count as mode 1; with neither, the mode is 2.
        const int mode = keys.Find(Key::_EXIT) >= 0 ? 1 : keys.Find(Key::_PREV) >= 0 ? 0 : 2;
        EXPECT_EQ(mode, c.mode) << c.tree << (c.portal ? " portal" : "");
    }
}

// The jump takes its target from two strings of the item, column and line. A target that leads to
// no cell keeps the menu current and adds nothing to the history. The third row has 20 digits,
// more than a 64-bit integer can hold.
TEST_F(CellActionsTest, AMenuItemWithoutTreeJumpsToItsCellOfTheTree) {
    WriteTree("menu9913", {"<debut poslig=1 poscol=1 destl=2 destc=1>", "</debut>", "<mlien poslig=2 poscol=1>",
                           "<mitemcell destl=3 destc=4>", "<par>", "<phrase code=1742>", "</phrase>", "</par>",
                           "</mitemcell>", "</mlien>", "<act poslig=3 poscol=4>", "<par>", "<phrase code=960005>",
                           "</phrase>", "</par>", "</act>"});
    const struct {
        const char* column;
        const char* line;
        const char* reached;
        size_t history;
    } cases[] = {
        {"4", "3", "menu9913 3,4", 1},
        {"x", "x", "menu9913 2,1", 0}, // read as 0: no such cell, the menu stays
        {"4", "99999999999999999999", "menu9913 2,1", 0},
    };
    for (const auto& c : cases) {
        // The history is shared by the cases, so without this the entry of the first jump would be
        // counted in the two cases that expect none.
        FacadeClientHistoric::Clear();
        ASSERT_EQ(dispatcher.Load("menu9913"), 1);
        dispatcher.Cards().Flush();
        dispatcher.Press(Key::_VALID);
        dispatcher.RunScript(4);
        ASSERT_EQ(Position(), "menu9913 2,1");
        // The file gives 3,4 as target. The loaded item is changed in place instead of writing a
        // tree per case, and the next Load starts from the file again.
        BasicElt& item = *Current()->Content->Menu->items[0];
        item.dest_col = c.column;
        item.dest_line = c.line;
        dispatcher.Choose(0);
        dispatcher.RunScript(4);
        EXPECT_EQ(Position(), c.reached) << c.column << "," << c.line;
        ASSERT_EQ(FacadeClientHistoric::Entries().size(), c.history);
        if (c.history) {
            EXPECT_EQ(FacadeClientHistoric::Entries()[0].text, "Choix du type.");
        }
        // The choice is looked for in the trace in all three cases, also where the jump fails and
        // the menu stays.
        EXPECT_NE(TraceTxt().find("$PH$61109\r\n$PH$1742\r\n\r\n"), std::string::npos);
    }
}

// The help key must not count as an answer: the position stays 1,1 and a new usual card is pending
// whose answer is still null.
TEST_F(CellActionsTest, AHelpKeyWithoutHelpTreeOnlyRemovesTheCard) {
    dispatcher.Press(Key::_HELP);
    dispatcher.RunScript(3);
    EXPECT_EQ(Position(), "menu9911 1,1");
    // The cell is shown again, waiting for the next key.
    EXPECT_NE(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS), nullptr);
    EXPECT_EQ(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS)->answer, nullptr);
}

TEST_F(CellActionsTest, TheRestartKeyAsksTheSessionTraceScreenToStartAgain) {
    dispatcher.Press(Key::_RESTART);
    dispatcher.RunScript(3);
    // The card is given no answer in this test, so it is still pending and its request can be
    // inspected.
    const IdCard* card = dispatcher.Pending(IdCard::_MEMOTRACE);
    ASSERT_NE(card, nullptr);
    const auto* request = dynamic_cast<const ParamTraceEvoluee*>(card->request);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->end_of_session, 1);
    EXPECT_EQ(request->trace_file, "TRACE.TXT");
    EXPECT_EQ(card->addressee, IdCard::SCREEN);
    EXPECT_NE(TraceTxt().find("$PH$61112\r\n\r\n"), std::string::npos);
}

} // namespace

namespace {

// Two answers are registered before the script starts, because the cards they belong to come up on
// the way to menu0001. The serial-number entry gets none, which stops the run at 6,1 with trees
// still loaded.
TEST_F(CellActionsTest, UnwindingAllTreesLeavesNoCurrentCell) {
    // The diagnosis road takes the desktop's vehicle type on its way.
    dispatcher.AnswerStatus(IdCard::_CHGT_VEHICULE);
    dispatcher.Answer(IdCard::_CONTEXTEITEM, [](const IdCard& card) {
        // The answer starts from the items of the request and marks the first one as selected. The
        // cast is to a reference, so a request of another type throws instead of giving null.
        auto* answer = new StatusContexteItems;
        answer->items = dynamic_cast<const ParamContexteItems&>(*card.request).items;
        answer->items[0]->selected = 1;
        return answer;
    });
    ASSERT_EQ(dispatcher.Load("menu0000"), 1);
    dispatcher.Press(Key::_VALID);
    dispatcher.Choose(1);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(10);
    ASSERT_EQ(Position(), "menu0001 6,1"); // the serial-number entry waits for its screen
    Engine().PopAllTrees();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(Engine().Root_Tree, nullptr);
    // Without a current cell a step returns -1, so a caller can tell this from a normal run.
    EXPECT_EQ(Engine().OneRun(&dispatcher.Cards()), -1);
    // The engine starts again from a new root tree.
    ASSERT_EQ(Engine().LoadTree("menu0000"), 1);
    EXPECT_EQ(Position(), "menu0000 1,1");
}

} // namespace
