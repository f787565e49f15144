// The engine step: the order of the reactions, the cards it removes or keeps, when it builds,
// the back branch, moving on from cells that build nothing, and the step's failures.
#include "cards/ScreenRequests.h"
#include "engine_support.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <algorithm>

namespace {

// The walk branches at (2,1): yes goes to (3,1) and then to the empty cell (4,1), no goes to (3,2)
// and then to (5,1). The two branches end in different dead ends, so the keys a test presses
// decide which one it meets. The last cell opens <test_batterie> and <par> and closes neither,
// which is what makes its content unreadable. Changing a destination here moves the positions the
// tests expect.
const std::initializer_list<std::string> kWalk = {
    "<debut poslig=1 poscol=1 destl=2 destc=1>", "<par>", "<phrase code=960001>", "</phrase>", "</par>", "</debut>",
    "<test poslig=2 poscol=1 destouil=3 destouic=1 destnonl=3 destnonc=2>", "<par>", "<phrase code=960006>",
    "</phrase>", "</par>", "</test>", "<act poslig=3 poscol=1 destl=4 destc=1>", "<par>", "<phrase code=960005>",
    "</phrase>", "</par>", "</act>", "<act poslig=3 poscol=2 destl=5 destc=1>", "<par>", "<phrase code=960008>",
    "</phrase>", "</par>", "</act>",
    // an empty cell that leads nowhere
    "<act poslig=4 poscol=1>", "<vide>", "</vide>", "</act>",
    // a cell whose content cannot be read
    "<act poslig=5 poscol=1>", "<test_batterie>", "<par>", "</act>"};

class EngineStepTest : public EngineTest {
protected:
    // The base fixture is set up first, and the tree must be written before it can be loaded. A
    // failed ASSERT here keeps the test body from running, so no test starts without a loaded
    // tree.
    void SetUp() override {
        EngineTest::SetUp();
        WriteTree("menu9901", kWalk);
        ASSERT_EQ(dispatcher.Load("menu9901"), 1);
    }
    // The request codes of the cards in the list, in order.
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i)
            codes.push_back(dispatcher.Cards()[i]->request->code);
        return codes;
    }
    // Filters on the presence of an answer and keeps list order. Compared with Codes(), it tells
    // an answered card that stayed from an unanswered one with the same code.
    std::vector<int> AnsweredCodes() {
        std::vector<int> codes;
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i)
            if (dispatcher.Cards()[i]->answer) codes.push_back(dispatcher.Cards()[i]->request->code);
        return codes;
    }
    // Matches the whole traced name, so React_To_TelecodagePR is not taken for
    // React_To_TelecodagePR_MMC.
    bool Ran(const std::vector<std::string>& begun, const std::string& name) {
        return std::count(begun.begin(), begun.end(), "Action_React::" + name) > 0;
    }
};

// The cards are added in an order unlike the expected one, to show that list position does not
// decide. With 4 then 8 answered, React_To_LectDef still runs before React_To_DisplayUsualCells.
// Codes 45 and 46 form a chain: both are answered, yet one reaction runs and the other waits.
// Codes 1, 2 and 3 are no chain, so all three run in one call.
TEST_F(EngineStepTest, ReactsToEveryAnsweredCodeInTheTableOrderAndOnlyTheFirstOfAChain) {
    const struct {
        std::vector<int> answered; // added in this order
        std::vector<std::string> ran;
        std::vector<std::string> waiting;
    } cases[] = {
        {{4, 8}, {"React_To_LectDef", "React_To_DisplayUsualCells"}, {}},
        {{46, 45}, {"React_To_SaisieInfosPR"}, {"React_To_TelecodagePR"}},
        {{47, 73, 72}, {"React_To_TelecodagePR_MMC"}, {"React_To_GetRefHard_Soft_MMC", "React_To_TelecodageConfig"}},
        {{49, 48}, {"React_To_LireJDD"}, {"React_To_AfficherJDD"}},
        {{41, 39, 40}, {"React_To_ZAVUZEV"}, {}},
        {{106, 31, 13, 12, 7},
         {"React_To_LectureZi", "React_To_LectureParam", "React_To_TestAct", "React_To_Notification",
          "React_To_LanceMPMGraphiques"},
         {}},
        {{2, 1, 3}, {"React_To_DisplayTreeTitle", "React_To_DisplayBigTitle", "React_To_DisplayMenu"}, {}},
    };
    for (const auto& c : cases) {
        // Cards left by the previous case, such as the waiting ones of a chain, would otherwise
        // react in this one.
        dispatcher.Cards().Flush();
        for (int code : c.answered)
            dispatcher.Cards().Add(EngineCard(code, true));
        // The trace keeps growing over the cases; the mark limits the check to what this call
        // began.
        const size_t mark = DebugMark();
        EXPECT_EQ(Engine().React_To_Status(&dispatcher.Cards()), 1);
        std::vector<std::string> reactions;
        // rfind with position 0 is a prefix test. The 14 characters cut off are "Action_React::",
        // which leaves names in the form used by the table.
        for (const std::string& name : BegunSince(mark))
            if (name.rfind("Action_React::React_To_", 0) == 0) reactions.push_back(name.substr(14));
        EXPECT_EQ(reactions, c.ran) << "answered " << c.answered.size() << " codes, first " << c.answered[0];
        for (const std::string& name : c.waiting)
            EXPECT_FALSE(Ran(BegunSince(mark), name)) << name;
    }
}

// Removal needs both conditions: a code of the group 35, 36, 37, 64 and an answer. The answered 5,
// 24 and 30 stay because of their code.
TEST_F(EngineStepTest, RemovesTheAnsweredCardsOfTheCodesWithoutReactionAndKeepsTheOthers) {
    for (int code : {35, 36, 37, 64, 5, 24, 30})
        dispatcher.Cards().Add(EngineCard(code, true, IdCard::MDIAG));
    // The same codes again, unanswered this time: these two must survive while their answered
    // twins go.
    for (int code : {35, 64})
        dispatcher.Cards().Add(EngineCard(code, false, IdCard::MDIAG));
    EXPECT_EQ(Engine().React_To_Status(&dispatcher.Cards()), 1);
    EXPECT_EQ(AnsweredCodes(), (std::vector<int>{5, 24, 30}));
    EXPECT_EQ(Codes(), (std::vector<int>{5, 24, 30, 35, 64}));
}

// The pending card 7 makes the first run return 1 with the list unchanged, so a successful result
// does not mean that something was built.
TEST_F(EngineStepTest, AnUnansweredEngineCardStopsForwardBuildingButNotTheBackBranch) {
    dispatcher.Cards().Add(EngineCard(IdCard::_LECTUREZI, false, IdCard::COMMUNICATION));
    EXPECT_EQ(Engine().OneRun(&dispatcher.Cards()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{7}));

    // The flag is static and works once: the run that takes the back branch resets it to 0. Its
    // cards 1 and 4 are appended behind the 7, which is still waiting.
    Tree::RetourArriere = 1;
    EXPECT_EQ(Engine().OneRun(&dispatcher.Cards()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{7, 1, 4}));
    EXPECT_EQ(Tree::RetourArriere, 0);
}

TEST_F(EngineStepTest, ACellReachedBackPopsTheHistoryOfItsKindAndForwardPopsNothing) {
    WriteTree("menu9902", {"<debut poslig=1 poscol=1 destl=2 destc=1>", "<par>", "<phrase code=960001>", "</phrase>",
                           "</par>", "</debut>", "<mlien poslig=2 poscol=1>", "<mitemcell destl=1 destc=1>", "<par>",
                           "<phrase code=1742>", "</phrase>", "</par>", "</mitemcell>", "</mlien>"});
    const struct {
        int line;
        bool back;
        std::vector<int> left; // the client types left in the history
    } cases[] = {
        {1, true, {1}},
        {2, true, {6}},
        {1, false, {1, 6}},
        {2, false, {1, 6}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9902"), 1);
        dispatcher.Cards().Flush();
        // The history is shared by all instances, so entries from an earlier case would be counted
        // in this one.
        FacadeClientHistoric::Clear();
        FacadeClientHistoric history;
        history.Push(1, "menu", 0);
        history.Push(6, "usual", 0);
        StandOn(At(c.line, 1));
        Tree::RetourArriere = c.back ? 1 : 0;
        EXPECT_EQ(Engine().OneRun(&dispatcher.Cards()), 1);
        std::vector<int> left;
        for (const auto& entry : FacadeClientHistoric::Entries())
            left.push_back(entry.type);
        // Sorting makes the comparison independent of the order in which the history stores its
        // entries.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << "line " << c.line << (c.back ? " back" : " forward");
        // A step back puts card 1 first for both kinds of cell. Forward, the first card is that of
        // the cell itself: 2 for the menu, 4 for the usual cell.
        EXPECT_EQ(Codes().front(), c.back ? 1 : (c.line == 2 ? 2 : 4)) << "line " << c.line;
    }
}

// From (4,1) there is no destination to follow, so the engine returns to (3,1) and asks for its
// display again. The one card left at the end is that new, still pending request.
TEST_F(EngineStepTest, AnEmptyCellWithoutNextCellStepsBackAndTheCellBeforeIsShownAgain) {
    dispatcher.Press(Key::_VALID); // FIRST
    dispatcher.Press(Key::_YES);   // TEST
    dispatcher.Press(Key::_VALID); // ACT (3,1) -> the empty cell (4,1)
    dispatcher.RunScript(10);
    EXPECT_EQ(Position(), "menu9901 3,1");
    // The last step shown: the title of the tree and the cell again, as reached back.
    const std::string log = dispatcher.Log();
    EXPECT_NE(log.find("card 1->2 #1 title"), std::string::npos) << log;
    EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 1);
    EXPECT_NE(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS), nullptr);
}

TEST_F(EngineStepTest, AContentThatCannotBeReadEndsTheStepWithoutRequestsAndIsTriedAgain) {
    dispatcher.Press(Key::_VALID); // FIRST
    dispatcher.Press(Key::_NO);    // TEST -> (3,2)
    dispatcher.Press(Key::_VALID); // (3,2) -> (5,1), unreadable
    dispatcher.RunScript(6);
    EXPECT_EQ(Position(), "menu9901 5,1");
    // Two ticks in a row give 0: the failure neither moves the engine off (5,1) nor turns into
    // another result on the next try.
    EXPECT_EQ(dispatcher.Tick().result, 0);
    EXPECT_EQ(dispatcher.Tick().result, 0);
    EXPECT_TRUE(dispatcher.Ticks().back().cards.empty());
    // The answered card stays: the reaction could not read the cell it moved to.
    EXPECT_EQ(AnsweredCodes(), (std::vector<int>{4}));
}

// The card is answered and would normally get its reaction. With the quit message posted, the run
// returns 0 and leaves it in the list, still answered, with no new card beside it.
TEST_F(EngineStepTest, AfterTheQuitMessageTheStepBuildsNothing) {
    dispatcher.Cards().Add(EngineCard(IdCard::_DISPLAYUSUALCELLS, true));
    PostQuitMessage(0);
    EXPECT_EQ(Engine().OneRun(&dispatcher.Cards()), 0);
    EXPECT_EQ(AnsweredCodes(), (std::vector<int>{4}));
    EXPECT_EQ(Codes(), (std::vector<int>{4}));
}

// A local engine is used because the dispatcher's already has a tree from SetUp. A failed load
// leaves the engine as unready as before, with -1 from OneRun, but does not prevent a later load
// from succeeding.
TEST_F(EngineStepTest, AnEngineWithoutTreeIsNotReady) {
    MoteurSGML engine;
    List_IdCard cards;
    EXPECT_EQ(engine.OneRun(&cards), -1);
    EXPECT_EQ(engine.LoadTree("menu9999"), -1);
    EXPECT_EQ(engine.OneRun(&cards), -1);
    // A second load frees the first one's objects and stands on the new tree.
    ASSERT_EQ(engine.LoadTree("menu9901"), 1);
    ASSERT_EQ(engine.LoadTree("menu0000"), 1);
    ASSERT_NE(engine.Current_Cell, nullptr);
    EXPECT_EQ(engine.Current_Cell->Owner_Tree->Name, "menu0000");
    EXPECT_EQ(engine.Last_Tree_Name, "menu0000");
}

// The no branch of (2,1) leads to (3,2), the yes branch to (3,1). Both "tfa" and "TfaMesure" count
// as TFA launches, so neither letter case nor a longer name matters, while "TF" is too short. The
// target decides only whether the message box appears: with 0 it does, with 1 it does not, and the
// no branch is taken either way.
TEST_F(EngineStepTest, TheLaunchOfATfaFunctionTakesTheNoBranch) {
    WriteTree("menu9903", {"<debut poslig=1 poscol=1 destl=2 destc=1>",
                           "<par>",
                           "<phrase code=960001>",
                           "</phrase>",
                           "</par>",
                           "</debut>",
                           "<test poslig=2 poscol=1 destouil=3 destouic=1 destnonl=3 destnonc=2>",
                           "<lance type=LAUNCH>",
                           "</lance>",
                           "</test>",
                           "<act poslig=3 poscol=1>",
                           "<par>",
                           "<phrase code=960005>",
                           "</phrase>",
                           "</par>",
                           "</act>",
                           "<act poslig=3 poscol=2>",
                           "<par>",
                           "<phrase code=960008>",
                           "</phrase>",
                           "</par>",
                           "</act>"});
    const struct {
        const char* type;
        int target;
        const char* reached;
        bool box;
    } cases[] = {
        {"tfa", 0, "menu9903 3,2", true},
        {"TfaMesure", 1, "menu9903 3,2", false},
        // Not a TFA launch: nothing is launched, the cell is passed.
        {"TF", 0, "menu9903 1,1", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9903"), 1);
        dispatcher.Cards().Flush();
        // The target lives in a global object and outlasts the case, so each case sets its own.
        ZORVANE_GlobalExternalData::gObj()->getDataServer()->setTarget(c.target);
        const size_t boxes = inst.Display().MessageBoxes().size();
        StandOn(At(2, 1));
        // Replaces the type read from the tree, so one tree serves all the cases.
        Current()->Content->Type = c.type;
        TreeCell* first = At(1, 1);
        // The "TF" case ends on this cell: passing the launch cell leads back to (1,1), not to
        // either destination of the test.
        Current()->Previous_Cell = first;
        EXPECT_EQ(Engine().Do_Cell(&dispatcher.Cards()), 1) << c.type;
        EXPECT_EQ(Position(), c.reached) << c.type;
        // Boxes accumulate over the cases, hence the comparison with the earlier count. It is an
        // ASSERT because back() below must not be called on an empty list.
        ASSERT_EQ(inst.Display().MessageBoxes().size(), boxes + (c.box ? 1 : 0)) << c.type;
        if (c.box) {
            EXPECT_EQ(inst.Display().MessageBoxes().back().text, "FONCTIONNALITE NON SUPPORTEE");
            EXPECT_EQ(inst.Display().MessageBoxes().back().caption, "RZ2000 32");
        }
    }
}

} // namespace
