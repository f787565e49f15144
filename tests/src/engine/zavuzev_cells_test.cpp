// System-diagnosis (ZAVUZEV) cells, the MDiag module's answers and the notification answers.
#include "cards/MDiagAnswers.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "engine_support.h"
#include "tree/Contexte.h"

#include <memory>

namespace {

// The digits give line and column: the start 1,1 leads to the launch cell 2,1 and that to the
// question 3,1. There destoui goes to 4,1 and destnon to the information screen 4,2, and both of
// these end at 5,1. The positions expected by the tests rest on this layout, so moving a cell here
// changes them.
const std::initializer_list<std::string> kZavuzevTree = {
    "<debut poslig=1 poscol=1 destl=2 destc=1>", "<par>", "<phrase code=960001>", "</phrase>", "</par>", "</debut>",
    // the launch cell
    "<act poslig=2 poscol=1 destl=3 destc=1>", "<zavuzev>", "<par>", "<phrase code=960005>", "</phrase>", "</par>",
    "<famille>INJ", "</famille>", "</zavuzev>", "</act>",
    // a question, then two cells
    "<test poslig=3 poscol=1 destouil=4 destouic=1 destnonl=4 destnonc=2>", "<par>", "<phrase code=960006>",
    "</phrase>", "</par>", "</test>", "<act poslig=4 poscol=1 destl=5 destc=1>", "<par>", "<phrase code=960008>",
    "</phrase>", "</par>", "</act>", "<act poslig=4 poscol=2 destl=5 destc=1>", "<ecraninfo>", "</ecraninfo>", "<par>",
    "<phrase code=960010>", "</phrase>", "</par>", "</act>", "<result poslig=5 poscol=1>", "<par>",
    "<phrase code=960012>", "</phrase>", "</par>", "</result>"};

// The tests either queue an answered card by hand and call one engine reaction directly, or press
// keys and let the dispatcher run. In the first way the queue is flushed beforehand, so that the
// cards counted afterwards come from the test or from the reaction.
class ZavuzevCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tree must be written before Load can find it by name. A failed Load ends SetUp with
        // a fatal failure, so the test body is then not run.
        WriteTree("menu9931", kZavuzevTree);
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
    }
    // Walks to the cell at 3,1 (the question), so that a step back has somewhere to go.
    void WalkToTheQuestion() {
        // The first valid key leaves 1,1 and the second leaves the launch cell 2,1. No global test
        // results are set at this point, so the launch cell simply moves on instead of starting
        // ZAVUZEV.
        dispatcher.Press(Key::_VALID);
        dispatcher.Press(Key::_VALID);
        dispatcher.RunScript(8);
        ASSERT_EQ(Position(), "menu9931 3,1");
    }
    // An answered card of the engine to MDiag with that answer.
    static IdCard* MDiagCard(int code, const StatusZAVUZEV& answer) {
        // The card gets its own clone, so one answer built on the stack can serve several cards
        // and may go out of scope before they do.
        auto* card = EngineCard(code, false, IdCard::MDIAG);
        card->answer.reset(answer.Clone());
        return card;
    }
    // An answered notification card of that caller.
    static IdCard* Notification(int caller, int key, int waitForKey = 1, int goBack = 0, int branch = 0) {
        // The defaults describe a plain message that waits for a key, with no go-back and a zero
        // outcome; a test passes just the value it varies. The code is not set here, yet Count
        // finds these cards under _IFC_NOTIFICATION, so it comes with the request itself.
        auto* request = new ParamIfcNotification;
        request->wait_for_key = waitForKey;
        request->flag_2 = goBack;
        request->outcome = branch;
        auto* card = new IdCard;
        card->caller = caller;
        card->addressee = IdCard::SCREEN;
        card->request = request;
        // With the answer already in place the card looks like one the screen has dealt with, and
        // the reaction can be called without a display.
        auto answer = std::make_unique<StatusIfcNotification>();
        answer->touche_appuyee = Key(key);
        card->answer = std::move(answer);
        return card;
    }
    // Counts by request code alone, whoever sent the card and whether or not it is answered.
    int Count(int code) {
        int n = 0;
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i)
            if (dispatcher.Cards()[i]->request->code == code) ++n;
        return n;
    }
};

TEST_F(ZavuzevCellsTest, AnsweredLaunchAndEndCardsInOneStepHandleOnlyTheLaunch) {
    WalkToTheQuestion();
    dispatcher.Cards().Flush();
    StatusZAVUZEV next;
    next.aller_cellule_suivante = 1;
    // The end card is queued before the launch card on purpose: the launch is still the one
    // handled, so its code decides and not its place in the queue. The end card must survive the
    // step, while one _FINIHM_ZAVUZEV card is added.
    dispatcher.Cards().Add(MDiagCard(IdCard::_FIN_ARBRE_ZAVUZEV, next));
    dispatcher.Cards().Add(MDiagCard(IdCard::_LANCE_ZAVUZEV, next));
    EXPECT_EQ(Engine().React_To_ZAVUZEV(&dispatcher.Cards()), 1);
    EXPECT_EQ(Count(IdCard::_LANCE_ZAVUZEV), 0);
    EXPECT_EQ(Count(IdCard::_FIN_ARBRE_ZAVUZEV), 1) << "left for a later step";
    EXPECT_EQ(Count(IdCard::_FINIHM_ZAVUZEV), 1);
}

TEST_F(ZavuzevCellsTest, AnAnswerWithoutTreeMovesByItsKeyAndItsNextCellFlag) {
    // Each case starts on the launch cell 2,1. The valid key goes by the next-cell flag: 0 steps
    // back to 1,1 and raises RetourArriere, 1 goes on to 3,1. The restart key leaves the position
    // alone on a tree of kind 2 but first moves to 3,1 on one of kind 6, and in both cases it
    // leaves a _MEMOTRACE card.
    const struct {
        int key;
        int next;
        int kind;
        const char* position;
        int back;
        bool restart;
    } cases[] = {
        {Key::_VALID, 0, 2, "menu9931 1,1", 1, false}, // steps back one cell
        {Key::_VALID, 1, 2, "menu9931 3,1", 0, false},
        {Key::_RESTART, 0, 2, "menu9931 2,1", 0, true},
        {Key::_RESTART, 0, 6, "menu9931 3,1", 0, true}, // on a symptom tree, to the next cell first
    };
    for (const auto& c : cases) {
        // The case before may have moved the position and has changed the kind of its tree, so the
        // tree is loaded afresh and walked to 2,1 again.
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
        dispatcher.Cards().Flush();
        dispatcher.Press(Key::_VALID);
        dispatcher.RunScript(4);
        ASSERT_EQ(Position(), "menu9931 2,1");
        dispatcher.Cards().Flush();
        // The kind is overwritten in the loaded tree after the walk, so the walk itself runs with
        // the kind that loading gave.
        Current()->Owner_Tree->Kind = c.kind;
        StatusZAVUZEV answer;
        answer.touche_appuyee = Key(c.key);
        answer.aller_cellule_suivante = c.next;
        dispatcher.Cards().Add(MDiagCard(IdCard::_LANCE_ZAVUZEV, answer));
        // RetourArriere is static and outlives a case, and even a test. It is cleared before the
        // reaction so that a 1 can come from nowhere else, and again at the end of the loop.
        Tree::RetourArriere = 0;
        // The trace grows from case to case. Searching from this length on keeps the last restart
        // case from being satisfied by the text that the restart before it wrote.
        const size_t traced = TraceTxt().size();
        EXPECT_EQ(Engine().React_To_ZAVUZEV(&dispatcher.Cards()), 1);
        EXPECT_EQ(Position(), c.position) << c.key << " " << c.kind;
        EXPECT_EQ(Tree::RetourArriere, c.back) << c.key << " " << c.kind;
        EXPECT_EQ(Count(IdCard::_MEMOTRACE), c.restart ? 1 : 0);
        EXPECT_EQ(TraceTxt().find("$PH$61112\r\n\r\n", traced) != std::string::npos, c.restart);
        EXPECT_EQ(Count(IdCard::_LANCE_ZAVUZEV), 0);
        EXPECT_EQ(Count(IdCard::_FINIHM_ZAVUZEV), 1);
        Tree::RetourArriere = 0;
    }
}

TEST_F(ZavuzevCellsTest, ASymptomTreeIsEnteredOrTheCellShownAgainWhenItCannotBeLoaded) {
    WalkToTheQuestion();
    dispatcher.Cards().Flush();
    StatusZAVUZEV missing;
    missing.arbre_symptome = "more9999";
    missing.type_arbre = 6;
    dispatcher.Cards().Add(MDiagCard(IdCard::_ETAT_SYMPTOME_ZAVUZEV, missing));
    dispatcher.Cards().Add(EngineCard(IdCard::_DISPLAYUSUALCELLS, true));
    // When the symptom tree cannot be loaded the answer is still used up, but the engine stays on
    // its cell. RetourArriere is raised although the position does not change, and no
    // _FINIHM_ZAVUZEV card is sent.
    EXPECT_EQ(Engine().React_To_ZAVUZEV(&dispatcher.Cards()), 1);
    EXPECT_EQ(Position(), "menu9931 3,1");
    EXPECT_EQ(Tree::RetourArriere, 1);
    EXPECT_EQ(Count(IdCard::_ETAT_SYMPTOME_ZAVUZEV), 0);
    EXPECT_EQ(Count(IdCard::_FINIHM_ZAVUZEV), 0) << "the ZAVUZEV windows stay";
    Tree::RetourArriere = 0;

    dispatcher.Cards().Flush();
    StatusZAVUZEV found;
    found.arbre_symptome = "more0002";
    found.titre_arbre = "Symptôme";
    found.type_arbre = 6;
    dispatcher.Cards().Add(MDiagCard(IdCard::_ETAT_SYMPTOME_ZAVUZEV, found));
    EXPECT_EQ(Engine().React_To_ZAVUZEV(&dispatcher.Cards()), 1);
    EXPECT_EQ(Position(), "more0002 1,1");
    EXPECT_EQ(Current()->Owner_Tree->Kind, 6);
    // The count is asserted because the two cards are then read by index. Their order matters too:
    // the title, taken from titre_arbre, comes before the second card.
    ASSERT_EQ(dispatcher.Cards().GetItemsInContainer(), 2);
    EXPECT_EQ(EngineDispatcherDouble::Describe(*dispatcher.Cards()[0]), "1->2 #1 title [Symptôme]");
    EXPECT_EQ(EngineDispatcherDouble::Describe(*dispatcher.Cards()[1]), "1->2 #36");
}

// After a global test the valid key of a launch cell starts ZAVUZEV; MDiag answers "not
// available", ZAVUZEV is switched off and the cell comes back with its keys.
TEST_F(ZavuzevCellsTest, ZavuzevNotAvailableShowsTheCellAgainWithItsKeys) {
    // The stored results are what makes the valid key on 2,1 launch ZAVUZEV; without them the same
    // key moves on, as in WalkToTheQuestion. The refusal drops them again, which is why the last
    // valid key of this test reaches 3,1.
    Engine().Context->SetResultatsTestGlobal(new SetOfResultatsTestGlobal);
    dispatcher.Answer(IdCard::_LANCE_ZAVUZEV, [](const IdCard&) {
        auto* answer = new StatusZAVUZEV;
        answer->ZAVUZEV_disponible = 0;
        return answer;
    });
    dispatcher.Press(Key::_VALID);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(10);
    ASSERT_EQ(Position(), "menu9931 2,1") << dispatcher.Log();
    const std::string log = dispatcher.Log();
    EXPECT_NE(log.find("card 1->6 #39"), std::string::npos) << log;
    // Nothing stands between "keys" and the bracket, so this display went out with an empty key
    // list while the launch was under way.
    EXPECT_NE(log.find("card 1->2 #4 usual ACT keys  ["), std::string::npos) << "the cell without keys\n" << log;
    EXPECT_NE(log.find("card 1->2 #36"), std::string::npos) << log;
    EXPECT_EQ(Engine().Context->HasResultatsTestGlobal(), 0);
    // Shown again with its keys, the valid key now moves on.
    const IdCard* usual = dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS);
    // The pointer is checked before it is used. The cast below holds because the card was looked
    // up by the code of that request type.
    ASSERT_NE(usual, nullptr);
    EXPECT_GT(static_cast<const ParamDisplayUsualCells*>(usual->request)->display.keys.GetItemsInContainer(), 0);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(6);
    EXPECT_EQ(Position(), "menu9931 3,1");
}

TEST_F(ZavuzevCellsTest, ALaunchCellReachedByAStepBackTellsMDiagThatItsTreeIsLeft) {
    WalkToTheQuestion();
    dispatcher.Press(Key::_PREV);
    dispatcher.Tick();
    // The cards of the first tick are not looked at; the display of the cell stepped back to and
    // the message to MDiag are expected together in the second one.
    const auto& back = dispatcher.Tick();
    EXPECT_EQ(Position(), "menu9931 2,1");
    ASSERT_EQ(back.cards.size(), 2u) << back.Text();
    // Nine characters reach just into the word after the code, so the title itself is left out of
    // the comparison.
    EXPECT_EQ(back.cards[0].substr(0, 9), "1->2 #1 t");
    EXPECT_EQ(back.cards[1], "1->6 #41");
}

TEST_F(ZavuzevCellsTest, NotificationsOfMDiagAndMessagesWithoutWaitMoveNothing) {
    WalkToTheQuestion();
    dispatcher.Cards().Flush();
    dispatcher.Cards().Add(Notification(IdCard::MDIAG, Key::_VALID));
    dispatcher.Cards().Add(Notification(IdCard::ENGINE, Key::_VALID));
    // The card of MDiag comes first and holds up the engine's own one behind it: both remain
    // queued, and the valid key of the second moves nothing in this step.
    EXPECT_EQ(Engine().React_To_Notification(&dispatcher.Cards()), 1);
    EXPECT_EQ(Count(IdCard::_IFC_NOTIFICATION), 2);
    EXPECT_EQ(Position(), "menu9931 3,1");

    dispatcher.Cards().Flush();
    // Without a wait for a key the card is taken off the queue, yet its valid key is ignored and
    // the position stays.
    dispatcher.Cards().Add(Notification(IdCard::ENGINE, Key::_VALID, 0));
    EXPECT_EQ(Engine().React_To_Notification(&dispatcher.Cards()), 1);
    EXPECT_EQ(Count(IdCard::_IFC_NOTIFICATION), 0);
    EXPECT_EQ(Position(), "menu9931 3,1");
}

TEST_F(ZavuzevCellsTest, AnInformationScreenAnsweredYesAsksForTheConnection) {
    // YES stays on 4,2 and queues the connection request. NO goes on to 5,1, or with the go-back
    // flag returns to the question 3,1.
    const struct {
        int key;
        int goBack;
        const char* position;
        bool connection;
    } cases[] = {
        {Key::_YES, 0, "menu9931 4,2", true},
        {Key::_NO, 0, "menu9931 5,1", false},
        {Key::_NO, 1, "menu9931 3,1", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
        dispatcher.Cards().Flush();
        WalkToTheQuestion();
        dispatcher.Cards().Flush();
        // The question answered NO leads to the information screen.
        TreeCell* info = Current()->Owner_Tree->NextCell(Engine().Current_Cell, Engine().Context, "NO");
        // The target of NO is asked from the tree and the engine is put there directly, so no key
        // or card of the question is left over to disturb the reaction.
        StandOn(info);
        ASSERT_EQ(Position(), "menu9931 4,2");
        ASSERT_EQ(Current()->Content->EcranInfo, 1);
        dispatcher.Cards().Add(Notification(IdCard::ENGINE, c.key, 1, c.goBack));
        EXPECT_EQ(Engine().React_To_Notification(&dispatcher.Cards()), 1);
        EXPECT_EQ(Position(), c.position) << c.key << " " << c.goBack;
        EXPECT_EQ(Count(IdCard::_IFC_NOTIFICATION), 0);
        const IdCard* connection = dispatcher.Pending(IdCard::_ECRAN_BRANCHEMENT);
        // Both directions are checked: the card must exist for YES and must be absent for NO. The
        // fields are then read only when there is a card.
        ASSERT_EQ(connection != nullptr, c.connection);
        if (connection) {
            const auto* request = static_cast<const ParamEcranBranchement*>(connection->request);
            EXPECT_EQ(request->fonctionnalite, 10);
            EXPECT_EQ(request->message, "");
            EXPECT_EQ(request->vin, "");
        }
    }
}

TEST_F(ZavuzevCellsTest, AValidatedNotificationOnARemoteDownloadFollowsItsBranch) {
    // With a test, outcome 1 takes the yes branch to 4,1, -1 takes the no branch to 4,2 and 0
    // stays. Without one, 1 goes on to 3,1, while 0 and -1 both step back to 1,1. The key is the
    // same in all the cases, so the outcome and the test flag alone make the difference.
    const struct {
        bool testval;
        int branch;
        const char* start;
        const char* position;
    } cases[] = {
        {true, 0, "question", "menu9931 3,1"}, // no move
        {true, 1, "question", "menu9931 4,1"}, {true, -1, "question", "menu9931 4,2"},
        {false, 1, "launch", "menu9931 3,1"},  {false, 0, "launch", "menu9931 1,1"}, // a step back
        {false, -1, "launch", "menu9931 1,1"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
        dispatcher.Cards().Flush();
        if (std::string(c.start) == "question") {
            WalkToTheQuestion();
        } else {
            dispatcher.Press(Key::_VALID);
            dispatcher.RunScript(4);
            ASSERT_EQ(Position(), "menu9931 2,1");
        }
        dispatcher.Cards().Flush();
        Exec& e = Current()->Content->ExecDatas;
        // The tree text declares no download of this kind, so it is planted in the data of the
        // loaded cell. The flag and the object are set together before the reaction reads them.
        e.IsTchgtCalcDistance = 1;
        e.TchgtCalcDistance = std::make_unique<TelechargementCalcDistance>();
        e.TchgtCalcDistance->has_test = c.testval ? 1 : 0;
        dispatcher.Cards().Add(Notification(IdCard::ENGINE, Key::_VALID, 1, 0, c.branch));
        EXPECT_EQ(Engine().React_To_Notification(&dispatcher.Cards()), 1);
        EXPECT_EQ(Position(), c.position) << c.testval << " " << c.branch;
        Tree::RetourArriere = 0;
    }
}

TEST_F(ZavuzevCellsTest, ANotificationMovesByItsKey) {
    // From 2,1 the valid key goes on and the previous key goes back. Restart keeps the position
    // but leaves one _MEMOTRACE card. NO does nothing here, unlike on the information screen,
    // where it leaves the cell.
    const struct {
        int key;
        const char* position;
        bool restart;
    } cases[] = {
        {Key::_VALID, "menu9931 3,1", false},
        {Key::_PREV, "menu9931 1,1", false},
        {Key::_RESTART, "menu9931 2,1", true},
        {Key::_NO, "menu9931 2,1", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9931"), 1);
        dispatcher.Cards().Flush();
        dispatcher.Press(Key::_VALID);
        dispatcher.RunScript(4);
        ASSERT_EQ(Position(), "menu9931 2,1");
        dispatcher.Cards().Flush();
        dispatcher.Cards().Add(Notification(IdCard::ENGINE, c.key));
        EXPECT_EQ(Engine().React_To_Notification(&dispatcher.Cards()), 1);
        EXPECT_EQ(Position(), c.position) << c.key;
        EXPECT_EQ(Count(IdCard::_MEMOTRACE), c.restart ? 1 : 0) << c.key;
        // A step back may leave the static flag raised, and the next case must not begin with it.
        Tree::RetourArriere = 0;
    }
}

} // namespace
