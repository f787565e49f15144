// Measurement graph cells: the request of each step and its wait display, the life of the
// recording manager across the steps, and the keys that end a step.
#include "cards/PreparationRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "engine_support.h"
#include "measure/CGestionMPM.h"
#include "tree/Contexte.h"

namespace {

// Checks the measurement graph cells against a tree written by SetUp: cell 1 opens it, cells 2 to
// 6 hold one graph mode each, cell 7 is plain and cell 8 has no next cell. A test stands on a
// cell, lets the dispatcher tick or calls an engine method itself, then reads the cards, the
// position and the traces. Reactions are tested without a screen: an answered card is put into the
// list and the engine consumes it. The CGestionMPM singleton carries state from step to step, so
// it is freed before and after each test.
std::vector<std::string> GraphCell(int line, const char* mode, bool withNext = true) {
    const std::string l = std::to_string(line);
    return {withNext ? "<act poslig=" + l + " poscol=1 destl=" + std::to_string(line + 1) + " destc=1>"
                     : "<act poslig=" + l + " poscol=1>",
            std::string("<mpmgraphiques action=\"") + mode + "\">", "</mpmgraphiques>", "</act>"};
}

// The order gives the tree lines: entry i is written at line i + 2, so acquisition is cell 3 and
// graphe cell 6. The second-pass test turns a line back into its mode with line - 2.
const char* const kModes[] = {"selection", "acquisition", "restitution", "list_graph", "graphe"};

class GraphCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CGestionMPM::freeInstance();
        std::vector<std::string> lines = {"<debut poslig=1 poscol=1 destl=2 destc=1>",
                                          "<par>",
                                          "<phrase code=960001>",
                                          "</phrase>",
                                          "</par>",
                                          "</debut>"};
        for (int i = 0; i < 5; ++i)
            for (const std::string& line : GraphCell(i + 2, kModes[i]))
                lines.push_back(line);
        for (const char* line : {"<act poslig=7 poscol=1 destl=8 destc=1>", "<par>", "<phrase code=960010>",
                                 "</phrase>", "</par>", "</act>"})
            lines.push_back(line);
        // Written without destl and destc, so Next has nowhere to go from cell 8.
        for (const std::string& line : GraphCell(8, "list_graph", false))
            lines.push_back(line);
        WriteTreeLines("menu9941", lines);
        ASSERT_EQ(dispatcher.Load("menu9941"), 1);
    }
    void TearDown() override {
        CGestionMPM::freeInstance();
        EngineTest::TearDown();
    }
    void WriteTreeLines(const std::string& name, const std::vector<std::string>& cells) {
        std::string text = "<arbdiag numfich=" + name + ">\r\n<cel>\r\n";
        for (const std::string& line : cells)
            text += line + "\r\n";
        text += "</cel>\r\n";
        // The two digits after "menu" name the folder: menu9941 goes to DATA/MENU/99, menu0251 to
        // DATA/MENU/02. A name shorter than four characters would make substr throw.
        inst.WriteFile("DATA/MENU/" + name.substr(4, 2) + "/" + name + ".S", text);
    }
    // Goes cell by cell from the first one instead of jumping, so that the cells passed are there
    // for Prev to return to. Nothing ticks on the way, hence no request is sent. The ASSERT ends
    // the loop when no next cell can be reached, but it leaves this helper only, not the test.
    void WalkTo(int line) {
        StandOn(At(1, 1));
        while (Current()->Position.line != line) {
            ASSERT_EQ(Engine().SkipToNextCell(), 1);
            StandOn(Current());
        }
    }
    // The recording manager, made with a page of its own; its page tells whether it was freed.
    static void MakeManager() { CGestionMPM::getInstance()->m_strFichierHtml = "C:\\MPM\\graphe.htm"; }
    // getInstance makes a new manager when there is none, so a freed one shows as a page that
    // differs. Asking therefore leaves a manager behind, even after a free.
    static bool ManagerKept() { return CGestionMPM::getInstance()->m_strFichierHtml == "C:\\MPM\\graphe.htm"; }
    // Null both when no graph card is pending and when the pending card holds another type of
    // request.
    const ParamMPMGraphiques* GraphRequest() {
        const IdCard* card = dispatcher.Pending(IdCard::_LANCE_MPM_GRAPHIQUES);
        return card ? dynamic_cast<const ParamMPMGraphiques*>(card->request) : nullptr;
    }
    // An answered code-106 card of that mode and key.
    void Answered(const char* mode, int key) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        auto* request = new ParamMPMGraphiques;
        request->commande = mode;
        card->request = request;
        auto* answer = new StatusMPMGraphiques;
        answer->SetHitKey(Key(key));
        card->answer.reset(answer);
        dispatcher.Cards().Add(card);
    }
};

TEST_F(GraphCellsTest, EachStepSendsOneRequestAndAWaitDisplay) {
    Contexte& context = *Engine().Context;
    context.PushCommercialType("DEMO BREAK", 1);
    context.PushCommercialNum(SerialNumber(4321));
    context.SetVIN("VF7DEMO0000000001");
    TypeOfCalculo calculo;
    calculo.Familly = "INJ";
    context.SetCalculo(calculo);
    // The ECU is the engine's; the selection takes the context's first.
    const struct {
        // The order of the rows matters: cells 3 and 4 run while the engine's ECU still reads ALL,
        // then the selection takes INJ from the context, and the list after it shows that INJ has
        // stayed. With the selection first, ALL would not be met at all.
        int line;
        const char* mode;
        int addressee;
        bool managerFreed;
        // The page sent: only the restitution takes the manager's file, the other modes here send
        // the blank page even though a manager was made before the tick.
        const char* page;
        const char* family;
    } cases[] = {
        {3, "acquisition", IdCard::COMMUNICATION, false, "about:blank", "ALL"},
        {4, "restitution", IdCard::SCREEN, false, "C:\\MPM\\graphe.htm", "ALL"},
        {2, "selection", IdCard::SCREEN, true, "about:blank", "INJ"},
        {5, "list_graph", IdCard::SCREEN, true, "about:blank", "INJ"},
    };
    for (const auto& c : cases) {
        dispatcher.Cards().Flush();
        StandOn(At(c.line, 1));
        MakeManager();
        dispatcher.Tick();
        ASSERT_EQ(dispatcher.Ticks().back().cards.size(), 2u) << c.mode;
        EXPECT_EQ(dispatcher.Ticks().back().cards[1], "1->2 #4 usual ACT keys  [Veuillez patienter]") << c.mode;
        const ParamMPMGraphiques* request = GraphRequest();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->commande, c.mode);
        EXPECT_EQ(dispatcher.Pending(IdCard::_LANCE_MPM_GRAPHIQUES)->addressee, c.addressee) << c.mode;
        EXPECT_EQ(request->page, c.page) << c.mode;
        EXPECT_EQ(request->m_Car.NameOf, "DEMO BREAK");
        EXPECT_EQ(request->m_Car.SerialNumber, 4321);
        EXPECT_EQ(request->vin, "VF7DEMO0000000001");
        EXPECT_EQ(request->m_Calculo.Familly, c.family) << c.mode;
        // Read after the tick, as the call itself makes a manager if the step freed it;
        // MakeManager marks that one again in the next turn.
        EXPECT_EQ(ManagerKept(), !c.managerFreed) << c.mode;
        EXPECT_EQ(Position(), "menu9941 " + std::to_string(c.line) + ",1");
    }
    EXPECT_EQ(Engine().Current_Calculo.Familly, "INJ");
    // A restitution without a manager shows the blank page.
    CGestionMPM::freeInstance();
    dispatcher.Cards().Flush();
    StandOn(At(4, 1));
    CGestionMPM::freeInstance();
    ASSERT_EQ(Engine().Exec_Treat_RestitutionMPMGraphiques(&dispatcher.Cards()), 1);
    EXPECT_EQ(GraphRequest()->page, "about:blank");
}

TEST_F(GraphCellsTest, AnUnknownStepBuildsNothingAndIsPassed) {
    StandOn(At(6, 1));
    EXPECT_EQ(Engine().Exec_Treat_LanceMPMGraphiques(&dispatcher.Cards()), -1);
    EXPECT_EQ(Engine().Exec_Treat_LanceMPMGraphiquesSecond(&dispatcher.Cards()), -1);
    EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 0);
    // Marked after the two direct calls, so the text found below was written by the tick.
    const size_t mark = DebugMark();
    dispatcher.Tick();
    EXPECT_EQ(dispatcher.Ticks().back().result, 1);
    EXPECT_EQ(Position(), "menu9941 7,1");
    EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 0);
    EXPECT_NE(inst.Debug().find("Non Applicable\n", mark), std::string::npos);
}

TEST_F(GraphCellsTest, TheSecondPassAsksAgainAndKeepsTheManager) {
    for (int line = 2; line <= 5; ++line) {
        dispatcher.Cards().Flush();
        StandOn(At(line, 1));
        MakeManager();
        // This flag makes the tick take the second pass, the one for a cell reached by going back.
        // It is static, so it is set before each tick.
        Tree::RetourArriere = 1;
        dispatcher.Tick();
        const std::vector<std::string>& cards = dispatcher.Ticks().back().cards;
        ASSERT_EQ(cards.size(), 3u) << line;
        EXPECT_EQ(cards[0], "1->2 #1 title []");
        EXPECT_EQ(cards[2], "1->2 #4 usual ACT keys  [Veuillez patienter]");
        ASSERT_NE(GraphRequest(), nullptr);
        EXPECT_EQ(GraphRequest()->commande, kModes[line - 2]);
        EXPECT_EQ(dispatcher.Pending(IdCard::_LANCE_MPM_GRAPHIQUES)->addressee,
                  line == 3 ? IdCard::COMMUNICATION : IdCard::SCREEN);
        // On the first pass the selection and the list freed the manager; on the second pass none
        // of the four modes does.
        EXPECT_TRUE(ManagerKept()) << line;
    }
}

TEST_F(GraphCellsTest, TheKeyEndsTheStepAndNextEndsTheManagerAfterAGraphOrTheList) {
    const struct {
        // The mode goes into the answered card, not the tree: the engine stands on the acquisition
        // cell in each row, so what differs comes from the card. Next and Valid lead from 3 to 4,
        // Prev to 2, and Restart stays on 3. The manager goes only when a restitution or the list
        // is left forwards.
        const char* mode;
        int key;
        const char* reached;
        bool freed;
    } cases[] = {
        {"selection", Key::_NEXT, "menu9941 4,1", false},   {"acquisition", Key::_NEXT, "menu9941 4,1", false},
        {"restitution", Key::_NEXT, "menu9941 4,1", true},  {"list_graph", Key::_NEXT, "menu9941 4,1", true},
        {"restitution", Key::_VALID, "menu9941 4,1", true}, {"restitution", Key::_PREV, "menu9941 2,1", false},
        {"list_graph", Key::_PREV, "menu9941 2,1", false},  {"list_graph", Key::_RESTART, "menu9941 3,1", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9941"), 1);
        dispatcher.Cards().Flush();
        WalkTo(3);
        MakeManager();
        Answered(c.mode, c.key);
        EXPECT_EQ(Engine().React_To_LanceMPMGraphiques(&dispatcher.Cards()), 1);
        EXPECT_EQ(Position(), c.reached) << c.mode << " key " << c.key;
        EXPECT_EQ(ManagerKept(), !c.freed) << c.mode << " key " << c.key;
        EXPECT_EQ(dispatcher.Pending(IdCard::_LANCE_MPM_GRAPHIQUES), nullptr);
        if (c.key == Key::_RESTART) {
            ASSERT_NE(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr);
            EXPECT_NE(TraceTxt().find("$PH$61112\r\n\r\n"), std::string::npos);
        }
    }
    // A cell without next cell stays; the answer is removed all the same.
    ASSERT_EQ(dispatcher.Load("menu9941"), 1);
    dispatcher.Cards().Flush();
    WalkTo(7);
    ASSERT_EQ(Engine().SkipToNextCell(), 1);
    StandOn(Current());
    Answered("list_graph", Key::_NEXT);
    const size_t mark = DebugMark();
    // Still 1 with nowhere to go: the failed move shows in the debug text, not in the result.
    EXPECT_EQ(Engine().React_To_LanceMPMGraphiques(&dispatcher.Cards()), 1);
    EXPECT_EQ(Position(), "menu9941 8,1");
    EXPECT_EQ(dispatcher.Cards().GetItemsInContainer(), 0);
    EXPECT_NE(inst.Debug().find("CelluleSuivante", mark), std::string::npos);
}

TEST_F(GraphCellsTest, PrevOntoAMenuTreeOpenFurtherBackLoadsItAfreshAfterATitle) {
    // A root menu whose last cell links to the same menu: its copy's first cell, reached back
    // from the copy's graph cell, is a menu tree open further back.
    std::vector<std::string> lines = {"<debut poslig=1 poscol=1 destl=2 destc=1>",
                                      "<par>",
                                      "<phrase code=960001>",
                                      "</phrase>",
                                      "</par>",
                                      "</debut>"};
    for (const std::string& line : GraphCell(2, "list_graph"))
        lines.push_back(line);
    // Cell 2 leads to this link, and the link back to the menu it stands in, which opens a second
    // tree of the same name.
    lines.push_back("<lien poslig=3 poscol=1 numfich=menu0251>");
    lines.push_back("</lien>");
    WriteTreeLines("menu0251", lines);
    ASSERT_EQ(dispatcher.Load("menu0251"), 1);
    dispatcher.Cards().Flush();
    WalkTo(2);
    Answered("list_graph", Key::_NEXT);
    ASSERT_EQ(Engine().React_To_LanceMPMGraphiques(&dispatcher.Cards()), 1);
    TreeCell* copyFirst = Current();
    ASSERT_NE(copyFirst->Owner_Tree, Engine().Root_Tree);
    StandOn(copyFirst);
    ASSERT_EQ(Engine().SkipToNextCell(), 1);
    StandOn(Current());
    ASSERT_EQ(Position(), "menu0251 2,1");

    // The Next above freed the manager, as it left a list forwards; it is made again so that the
    // end can show that Prev keeps it.
    MakeManager();
    Answered("list_graph", Key::_PREV);
    // Prev would lead to the copy's first cell; the engine loads the menu again instead, so
    // copyFirst is not looked at any more.
    ASSERT_EQ(Engine().React_To_LanceMPMGraphiques(&dispatcher.Cards()), 1);
    // The menu is the only tree, its first cell the whole history.
    EXPECT_EQ(Position(), "menu0251 1,1");
    EXPECT_EQ(Current()->Owner_Tree, Engine().Root_Tree);
    EXPECT_EQ(Current()->Previous_Cell, nullptr);
    ASSERT_EQ(dispatcher.Cards().GetItemsInContainer(), 1);
    EXPECT_EQ(EngineDispatcherDouble::Describe(*dispatcher.Cards()[0]), "1->2 #1 title []");
    EXPECT_TRUE(ManagerKept());
    EXPECT_NE(TraceTxt().find("$TECH$$FCT$$FET$$TL$menu0251\r\n\r\n"), std::string::npos);
}

} // namespace
