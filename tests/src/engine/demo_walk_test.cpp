// The demo installation walked by the engine through the dispatcher double, as a technician
// would: the root menu, the vehicle tree with its question, called sub-tree, link and result
// cells, F5 into the more-menu, its help tree, a menu item that loads another tree file, a jump
// inside the menu's tree, the menu item that brings the root menu back, and the restart from the
// vehicle tree; the vehicle tree's trace cells start and close TRACE.TXT, and its entry, country
// and page are answered on the way.
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "engine_support.h"
#include "measure/CGestionMPM.h"
#include "tree/Contexte.h"

namespace {

class DemoWalkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The screens of the vehicle tree: the serial number, the vehicle's identification, the
        // country and the vehicle's page.
        AnswerDemoEntryScreens();
    }
};

// Whether the lines come in this order in the text (other lines between them).
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line + "\r\n", at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "missing in order: " << line;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DemoWalkTest, TheTechnicianWalksTheDemoTreesAndComesBackToTheRootMenu) {
    ASSERT_EQ(dispatcher.Load("menu0000"), 1);
    // The trace dialogs are closed at once.
    dispatcher.AnswerStatus(IdCard::_MEMOTRACE);
    const struct {
        EngineDispatcherDouble::ScreenKey key;
        const char* reached;
        const char* shown; // a card of the tick that shows the cell reached
    } steps[] = {
        {{Key::_VALID, 0, {}, {}},
         "menu0000 2,1",
         "#3 menu [Choix du type.] [Diagnostic du véhicule de démonstration.]"},
        {{Key::_VALID, 1, {}, {}}, "menu0001 1,1", "#4 usual FIRST"},
        // the trace cell that starts TRACE.TXT is passed, then the serial number and the load,
        // then the first action
        {{Key::_VALID, 0, {}, {}}, "menu0001 2,1", "#4 usual ACT keys 8,21,12,5,4,7,9,18 [Branchez l'outil"},
        {{Key::_VALID, 0, {}, {}}, "menu0001 3,1", "#4 usual TEST"},
        {{Key::_YES, 0, {}, {}}, "menu0002 1,1", "[Contrôle du circuit d'injection.]"},
        {{Key::_VALID, 0, {}, {}}, "menu0002 2,1", "[Vérifiez le fusible de l'injection.] after FIRST NEXT"},
        // the empty cell is passed
        {{Key::_VALID, 0, {}, {}}, "menu0002 3,1", "#4 usual RES"},
        // out of the called sub-tree to its return cell, which closes the trace, then the result
        {{Key::_VALID, 0, {}, {}}, "menu0001 5,1", "#20 trace restart 0 end"},
        // back over the trace cell and the sub-tree call to the question
        {{Key::_PREV, 0, {}, {}}, "menu0001 3,1", "#1 title"},
        {{Key::_NO, 0, {}, {}}, "more0001 1,1", "[Le voyant moteur ne signale aucun défaut.]"},
        {{Key::_VALID, 0, {}, {}}, "more0001 2,1", "[Aucun défaut.]"},
        {{Key::_F5, 0, {}, {}}, "more0000 1,1", "[Informations complémentaires sur le véhicule.]"},
        {{Key::_HELP, 0, {}, {}}, "more0002 1,1", "[Aide : vérifiez le branchement de l'outil."},
        {{Key::_VALID, 0, {}, {}}, "more0002 2,1", "[Fin de l'aide."},
        // the end of the help tree comes back to the cell that asked for it
        {{Key::_VALID, 0, {}, {}}, "more0000 1,1", "[Informations complémentaires sur le véhicule.]"},
        {{Key::_VALID, 0, {}, {}}, "more0000 2,1", "#3 menu"},
        // an item that loads another tree file
        {{Key::_VALID, 0, {}, {}}, "more0001 1,1", "[Le voyant moteur ne signale aucun défaut.]"},
        {{Key::_VALID, 0, {}, {}}, "more0001 2,1", "[Aucun défaut.]"},
        // its result cell returns to the menu
        {{Key::_VALID, 0, {}, {}}, "more0000 2,1", "#3 menu [Le voyant moteur ne signale aucun défaut.]"},
        // an item that jumps to a cell of the menu's tree
        {{Key::_VALID, 1, {}, {}}, "more0000 3,1", "[Fin des informations complémentaires.]"},
        {{Key::_PREV, 0, {}, {}}, "more0000 2,1", "#3 menu"},
        // the root menu, already open further back, is loaded afresh as the only tree
        {{Key::_VALID, 2, {}, {}}, "menu0000 1,1", "#4 usual FIRST"},
    };
    for (const auto& step : steps) {
        const size_t before = dispatcher.Ticks().size();
        dispatcher.Push(step.key);
        dispatcher.RunScript(20);
        ASSERT_EQ(Position(), step.reached) << "after key " << step.key.key << "\n" << dispatcher.Log();
        std::string shown;
        for (size_t t = before; t < dispatcher.Ticks().size(); ++t)
            shown += dispatcher.Ticks()[t].Text();
        EXPECT_NE(shown.find(step.shown), std::string::npos) << step.reached << "\n" << shown;
        if (std::string(step.reached) == "menu0001 2,1") {
            for (const char* card :
                 {"#6 entry 7 [Saisissez le numéro de série du véhicule.]",
                  "#4 usual ACT keys 8,21,12,5,4,7,9,18 [Branchez l'outil"})
                EXPECT_NE(shown.find(card), std::string::npos) << card << "\n" << shown;
            EXPECT_EQ(Engine().Context->GetSerialNumber(), 1234567);
            EXPECT_EQ(Engine().Context->HasDescr("CLIM"), 1);
        }
        if (std::string(step.reached) == "menu0001 3,1" && step.key.key == Key::_VALID) {
            // The connection's cell goes on through the vehicle's identification, which names it.
            EXPECT_NE(shown.find("1->3 #42 identification"), std::string::npos) << shown;
            EXPECT_EQ(Engine().Context->GetNomInterne(), "ZK");
        }
        // The engine waits on the screen of the cell reached.
        const IdCard* screen = dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS);
        if (!screen) screen = dispatcher.Pending(IdCard::_DISPLAYMENU);
        ASSERT_NE(screen, nullptr) << step.reached;
        EXPECT_EQ(screen->answer, nullptr);
    }
    // One tree is left: the root menu, with its first cell as the whole history.
    EXPECT_EQ(Engine().Root_Tree, Current()->Owner_Tree);
    EXPECT_EQ(Current()->Previous_Cell, nullptr);
    EXPECT_EQ(Engine().Last_Tree_Name, "menu0000");

    // TRACE.TXT starts again at the vehicle tree's trace cell.
    EXPECT_TRUE(InOrder(TraceTxt(),
                        {
                            "$FLP$*",
                            "$FES$20$TL$SN=TESK2000 COM simulé",
                            "$FLP$*",
                            "$PH$61107$FES$10$TL$1234567",
                            "$FCT$$FPT$$PH$61111$FES$10$PH$473",
                            "$TECH$$FCT$$FET$$TL$menu0002",
                            "$PH$61112",
                            "$FCT$$FPT$$PH$61111$FES$10$PH$14053",
                            "$TECH$$FCT$$FET$$TL$more0001",
                            "$TECH$$FCT$$FET$$TL$MORE0000",
                            "$TECH$$FCT$$FET$$TL$more0002",
                            "$PH$61109",
                            "$TECH$$FCT$$FET$$TL$more0001",
                            "$PH$61109",
                            "$PH$61112",
                            "$PH$61109",
                            "$PH$962303",
                            "$TECH$$FCT$$FET$$TL$menu0000",
                        }))
        << TraceTxt();
    EXPECT_EQ(TraceTxt().find("$TECH$$FCT$$FET$$TL$menu0001"), std::string::npos);

    // Into the vehicle tree again, whose trace cell starts TRACE.TXT afresh, and RESTART there.
    for (const EngineDispatcherDouble::ScreenKey& key : {EngineDispatcherDouble::ScreenKey{Key::_VALID, 0, {}, {}},
                                                         {Key::_VALID, 1, {}, {}},
                                                         {Key::_VALID, 0, {}, {}}})
        dispatcher.Push(key);
    dispatcher.RunScript(20);
    ASSERT_EQ(Position(), "menu0001 2,1") << dispatcher.Log();
    EXPECT_EQ(TraceTxt().rfind("$FLP$*\r\n$FLP$*\r\n\r\n$FES$10$TL$0.1\r\n$FES$20$TL$SN=TESK2000 COM simulé\r\n"
                               "$FES$10$TL$",
                               0),
              0u)
        << TraceTxt();
    dispatcher.Push({Key::_RESTART, 0, {}, {}});
    dispatcher.RunScript(20);
    EXPECT_EQ(Position(), "menu0000 1,1") << dispatcher.Log();
    EXPECT_EQ(Current()->Previous_Cell, nullptr);
    EXPECT_EQ(Engine().Root_Tree, Current()->Owner_Tree);
    EXPECT_EQ(Engine().Context->GetDepth(), 1);
    EXPECT_TRUE(InOrder(
        TraceTxt(), {"$FES$20$TL$SN=TESK2000 COM simulé", "$PH$960005", "$PH$61112", "$TECH$$FCT$$FET$$TL$menu0000"}))
        << TraceTxt();
    const IdCard* first = dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->answer, nullptr);
}

// The vehicle type chosen on the root menu (the second of the list), then the vehicle tree's entry.
void ChooseTheTypeAndEnterTheVehicleTree(EngineDispatcherDouble& dispatcher) {
    dispatcher.AnswerStatus(IdCard::_CHGT_VEHICULE);
    dispatcher.Answer(IdCard::_CONTEXTEITEM, [](const IdCard& card) {
        auto* answer = new StatusContexteItems;
        answer->items = dynamic_cast<const ParamContexteItems&>(*card.request).items;
        answer->items[1]->selected = 1;
        answer->prise_16_voies = 1;
        return answer;
    });
    dispatcher.Answer(IdCard::_LANCE_MPM_GRAPHIQUES, [](const IdCard&) {
        auto* answer = new StatusMPMGraphiques;
        answer->SetHitKey(Key(Key::_NEXT));
        return answer;
    });
    ASSERT_EQ(dispatcher.Load("menu0000"), 1);
    dispatcher.Press(Key::_VALID);
    dispatcher.Choose(0);          // the vehicle type
    dispatcher.Press(Key::_VALID); // the vehicle tree's entry
    dispatcher.RunScript(40);
}

TEST_F(DemoWalkTest, TheTechnicianChoosesTheVehicleTypeThenReachesTheStoredMeasurements) {
    ChooseTheTypeAndEnterTheVehicleTree(dispatcher);
    ASSERT_EQ(Position(), "menu0001 2,1") << dispatcher.Log();
    const std::string log = dispatcher.Log();
    for (const char* card : {"#11 items [DEMO BERLINE] [DEMO BREAK] [DEMO FOURGON]", "1->3 #37",
                             "#2 big title [DEMO BREAK] [0]", "#6 entry 7"})
        EXPECT_NE(log.find(card), std::string::npos) << card << "\n" << log;
    int32_t socket = 0;
    EXPECT_EQ(Engine().Context->GetTypeCommercial(socket), "DEMO BREAK");
    EXPECT_EQ(socket, 1);
    EXPECT_EQ(Engine().Context->GetSerialNumber(), 1234567);
    // The vehicle tree's trace cell starts TRACE.TXT afresh before the entry.
    EXPECT_TRUE(InOrder(TraceTxt(), {"$FES$20$TL$SN=TESK2000 COM simulé", "$PH$61107$FES$10$TL$1234567"}))
        << TraceTxt();

    // F5, then the measurements of the more-menu: their menu offers the list of recordings, left
    // to the end of its road, which comes back to that menu, and the stored screens.
    dispatcher.Press(Key::_F5);
    dispatcher.Press(Key::_VALID);
    dispatcher.Choose(3);
    dispatcher.Press(Key::_VALID);
    dispatcher.Choose(0);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(40);
    ASSERT_EQ(Position(), "more0037 3,1") << dispatcher.Log();
    EXPECT_NE(dispatcher.Log().find("#106 graph list_graph page about:blank"), std::string::npos);
    EXPECT_EQ(dispatcher.Pending(IdCard::_AFFMEMOTEP), nullptr);
    dispatcher.Press(Key::_VALID);
    dispatcher.Choose(1);
    dispatcher.RunScript(40);
    ASSERT_EQ(Position(), "more0003 3,1") << dispatcher.Log();
    const IdCard* stored = dispatcher.Pending(IdCard::_AFFMEMOTEP);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->answer, nullptr);
    CGestionMPM::freeInstance();
}

TEST_F(DemoWalkTest, TheTechnicianChoosesTheCountryAndReadsThePagesOfTheMechanicalPreparation) {
    ChooseTheTypeAndEnterTheVehicleTree(dispatcher);
    ASSERT_EQ(Position(), "menu0001 2,1") << dispatcher.Log();
    // F5, then the more-menu's mechanical preparation: the country, the vehicle's page and the three
    // pages of the preparation, up to its end.
    dispatcher.Press(Key::_F5);
    dispatcher.Press(Key::_VALID);
    dispatcher.Choose(15);
    dispatcher.Press(Key::_VALID);
    dispatcher.RunScript(40);
    ASSERT_EQ(Position(), "more0006 7,1") << dispatcher.Log();
    for (const char* card :
         {"#22 countries [PAYSFR] [PAYSBE]", "#25 page vehicule.htm", "#25 page PVN_DEMO_MECA_1_3.htm",
          "#25 page PVN_DEMO_MECA_3_3.htm", "[Fin de la préparation mécanique.]"})
        EXPECT_NE(dispatcher.Log().find(card), std::string::npos) << card << "\n" << dispatcher.Log();
    EXPECT_EQ(Engine().Context->GetPays(), "PAYSFR");
}

} // namespace
