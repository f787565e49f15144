// Actuator-test, application-function and coding cells: where each request goes and what it
// carries, the TRACE.TXT lines, the moves by the answer, the failures, the end of the program
// asked from the screen, and the walk back over these cells.
#include "cards/Answers.h"
#include "cards/ScreenRequests.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/UsualDisplay.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "engine_support.h"
#include "forms/dialogs.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "support/screen.h"
#include "support/sgml.h"
#include "tree/Contexte.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <algorithm>

namespace {

Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }
// The type is what the engine routes on: the tests below expect TeleAssistance and
// ZQR_DESACTIVATION to go to the screen, ACT_POMPE to the ECU, and nothing to be sent for zavuzev.
Strings EcuTest(const std::string& type, const std::string& family = "INJ") {
    return {"<testactionneurs>", "<type>" + type, "</type>", "<famille>" + family, "</famille>", "</testactionneurs>"};
}
// Bounds for a value test, both excluded: the function cell that carries it takes its yes exit for
// 2 and its no exit for 1 and 3. It has to stay above kTree, whose initialisation copies it,
// because constants like these are built in the order they are written.
const Strings kBetween1And3 = {"<testval type=encadre>",
                               "<valeur classe=u>",
                               "<val>1",
                               "</val>",
                               "</valeur>",
                               "<valeur classe=u>",
                               "<val>3",
                               "</val>",
                               "</valeur>",
                               "</testval>"};
Strings Coding(const Strings& test = {}) {
    return Cat({{"<telecodage>", "<type>CODAGE_INJ", "</type>", "<famille>INJ", "</famille>", "<systeme>INJ2004",
                 "</systeme>"},
                test,
                {"</telecodage>"}});
}

const Strings kTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>", "<act poslig=2 poscol=1 destl=3 destc=1>"},
    Par(960005),
    EcuTest("TeleAssistance"),
    {"</act>", "<act poslig=3 poscol=1 destl=4 destc=1>"},
    Par(960005),
    EcuTest("zavuzev"),
    {"</act>", "<act poslig=4 poscol=1 destl=5 destc=1>"},
    Par(960005),
    EcuTest("ACT_POMPE"),
    {"</act>", "<act poslig=5 poscol=1 destl=6 destc=1>"},
    Par(960005),
    {"<testactionneurs>", "<voiea numero=1>", "<plus>", "</plus>", "<frequence>20", "</frequence>", "</voiea>",
     "<voieb numero=2>", "<plus>", "</plus>", "</voieb>", "</testactionneurs>"},
    {"</act>", "<act poslig=6 poscol=1 destl=7 destc=1>"},
    Par(960005),
    EcuTest("ZQR_DESACTIVATION"),
    {"</act>", "<test poslig=7 poscol=1 destouil=9 destouic=1 destnonl=9 destnonc=2>"},
    Par(960006),
    {"<apprentissage>", "<type>APP_VANNE", "</type>", "<famille>INJ", "</famille>", "</apprentissage>"},
    {"</test>", "<test poslig=8 poscol=1 destouil=9 destouic=1 destnonl=9 destnonc=2>"},
    Par(960006),
    Cat({{"<operationspecifique type=PURGE fonction=PURGE_CIRCUIT>"},
         Par(960006),
         {"<famille>INJ", "</famille>"},
         kBetween1And3,
         {"</operationspecifique>"}}),
    {"</test>", "<test poslig=10 poscol=1 destouil=9 destouic=1 destnonl=9 destnonc=2>"},
    Par(960006),
    Coding(kBetween1And3),
    {"</test>", "<act poslig=11 poscol=1 destl=9 destc=1>"},
    Par(960005),
    Coding(),
    {"</act>", "<act poslig=12 poscol=1 destl=9 destc=2>"},
    Par(960005),
    Coding(kBetween1And3),
    {"</act>", "<result poslig=9 poscol=1>"},
    Par(960009),
    {"</result>", "<result poslig=9 poscol=2>"},
    Par(960010),
    {"</result>"},
});

// A report manager whose mode and maintenance-reset flag the test sets.
class ReportDouble : public CGestionPVN {
public:
    void setModePVN(int p_iMode) override { mode = p_iMode; }
    int getModePVN() override { return mode; }
    int getRAZIndicateur() override { return raz; }
    int mode = 0;
    int raz = 0;
};

class ActionCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The application functions need the newer tags, the actuator tests and codings the older.
        std::string setup = inst.ReadFile("setup.ini");
        const size_t dtd = setup.find("DtdVersion=OLD");
        // Without this check a missing entry would make replace throw on an out-of-range position.
        // The 14 below is the length of the text searched for and must change with it.
        ASSERT_NE(dtd, std::string::npos);
        setup.replace(dtd, 14, "DtdVersion=DTD_MIXTE");
        inst.WriteSetup(setup);
        std::string text = "<arbdiag numfich=menu9951>\r\n<cel>\r\n";
        for (const std::string& line : kTree)
            text += line + "\r\n";
        inst.WriteFile("DATA/MENU/99/menu9951.S", text + "</cel>\r\n");
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        report = new ReportDouble;
        CGestionPVN::setInstance(report);
    }
    void TearDown() override {
        CGestionPVN::freeInstance();
        EngineTest::TearDown();
    }

    // The tests mostly pass this list straight to the engine's methods instead of letting the
    // dispatcher step: an Exec_Treat call puts its cards here, the test hangs an answer on one,
    // and the matching React_To call reads it and moves the walk.
    List_IdCard& Cards() { return dispatcher.Cards(); }
    // Stands on the cell with the history the walk would give it (the entry cell before).
    void On(int line) {
        TreeCell* entry = At(1, 1);
        StandOn(At(line, 1));
        // The Second methods go back to this cell, which is why the walk-back tests expect 1,1.
        // Flushing afterwards drops the cards of an earlier step, so Pending and KeysShown see
        // what the next call produces and nothing older.
        Current()->Previous_Cell = entry;
        Cards().Flush();
    }
    IdCard* Card(int code) {
        IdCard* card = dispatcher.Pending(code);
        EXPECT_NE(card, nullptr) << code;
        return card;
    }
    // The first card of the code answered with the answer.
    void AnswerWith(int code, Status* answer) {
        // The card takes ownership of the answer. When there is no card nothing else would free
        // it, so it is deleted here; the caller gives the pointer up in both cases.
        IdCard* card = Card(code);
        if (card)
            card->answer.reset(answer);
        else
            delete answer;
    }
    std::vector<std::string> Described() {
        std::vector<std::string> out;
        for (int i = 0; i < Cards().GetItemsInContainer(); ++i)
            out.push_back(EngineDispatcherDouble::Describe(*Cards()[i]));
        return out;
    }
    std::string Where() {
        return std::to_string(Current()->Position.line) + "," + std::to_string(Current()->Position.column);
    }
    const ParamDisplayUsualCells* LastDisplay() {
        const IdCard* found = nullptr;
        for (int i = 0; i < Cards().GetItemsInContainer(); ++i)
            if (Cards()[i]->request->code == IdCard::_DISPLAYUSUALCELLS) found = Cards()[i];
        return found ? dynamic_cast<const ParamDisplayUsualCells*>(found->request) : nullptr;
    }
    // Empty both when no display card is waiting and when the last one carries no keys. The loop
    // condition tests the pointer first, so a null display is not read.
    std::vector<int> KeysShown() {
        std::vector<int> keys;
        const auto* display = LastDisplay();
        for (int i = 0; display && i < display->display.keys.GetItemsInContainer(); ++i)
            keys.push_back(display->display.keys[i]->code);
        return keys;
    }
    static bool Has(const std::vector<int>& keys, int key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // The message box that the next reaction shows: its text, once it is answered by Enter.
    void AnswerTheBox(std::string& shown) {
        // These steps are lined up before the reaction runs, since the box does not exist yet and
        // the reaction waits for it to be closed. The text is read before Enter closes the window.
        // The string is captured by reference and filled during the reaction, so it must outlive
        // it and holds nothing useful earlier.
        inst.Display().WaitFor("the box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        inst.Display().Do("read", [&] { shown = inst.Display().ScreenText(); });
        inst.Display().PressKey(VK_RETURN);
    }
    // The global test found this ECU for the family.
    void GlobalTestFound(const std::string& family, const std::string& ecu) {
        // Puts one result into the context, where a request looks it up by family: a cell of
        // family INJ then goes out with INJ_V2. The release call hands the set over to the
        // context, so this method no longer frees it.
        auto results = std::make_unique<SetOfResultatsTestGlobal>();
        auto* result = new ResultatTestGlobal;
        result->famille = family;
        result->calculateur = ecu;
        results->Add(result);
        Engine().Context->SetResultatsTestGlobal(results.release());
    }

    ReportDouble* report = nullptr;
};

// ---------------------------------------------------------------- actuator tests

TEST_F(ActionCellsTest, TeleAssistanceGoesToTheScreenButOnlyTheExactTypeCopiesTheIdentity) {
    // Both spellings are routed to the screen, while copying the answer's identity needs the exact
    // one: TeleAssistance leaves VF7OLD and 100, teleassistance ends with VF7NEW and 2000. Each
    // turn starts from a freshly loaded tree, since the cell's type is overwritten in place.
    for (const char* type : {"TeleAssistance", "teleassistance"}) {
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        On(2);
        Current()->Content->ExecDatas.TestAct->param.text = type;
        Engine().Context->SetVIN("VF7OLD");
        Engine().Context->SetKM("100");
        ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1);
        const auto* request = dynamic_cast<const ParamTestActionneurs*>(Card(IdCard::_TESTACT)->request);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(Card(IdCard::_TESTACT)->addressee, IdCard::SCREEN) << type;
        EXPECT_EQ(request->answer_type, 0);
        EXPECT_EQ(request->vin, "VF7OLD");
        EXPECT_EQ(request->km, "100");
        EXPECT_TRUE(KeysShown().empty()) << "the cell waits without keys";
        EXPECT_NE(TraceTxt().find(std::string("$PH$26656$FES$10$TL$") + type + "\r\n\r\n"), std::string::npos);

        auto* answer = new StatusTestActionneurs;
        answer->vin = "VF7NEW";
        answer->km = "2000";
        AnswerWith(IdCard::_TESTACT, answer);
        ASSERT_EQ(Engine().React_To_TestAct(&Cards()), 1);
        const bool exact = std::string(type) == "teleassistance";
        EXPECT_EQ(Engine().Context->GetVIN(), exact ? "VF7NEW" : "VF7OLD") << type;
        EXPECT_EQ(Engine().Context->GetKM(), exact ? "2000" : "100") << type;
        EXPECT_EQ(Where(), "3,1") << type;
        EXPECT_FALSE(rt::win::QuitPosted());
    }
}

TEST_F(ActionCellsTest, AnEmptyTeleAssistanceAnswerLeavesTheContextAlone) {
    On(2);
    // The exact spelling is needed here: the other one copies nothing whatever the answer holds,
    // and the test would pass without reaching the case it is about.
    Current()->Content->ExecDatas.TestAct->param.text = "teleassistance";
    Engine().Context->SetVIN("VF7OLD");
    Engine().Context->SetKM("100");
    ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1);
    AnswerWith(IdCard::_TESTACT, new StatusTestActionneurs);
    ASSERT_EQ(Engine().React_To_TestAct(&Cards()), 1);
    EXPECT_EQ(Engine().Context->GetVIN(), "VF7OLD");
    EXPECT_EQ(Engine().Context->GetKM(), "100");
    EXPECT_EQ(Where(), "3,1");
}

TEST_F(ActionCellsTest, AZavuzevTestSendsNothingAndWalkedBackAfterAGlobalTestRunsTheZavuzevPass) {
    On(3);
    ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1);
    EXPECT_EQ(dispatcher.Pending(IdCard::_TESTACT), nullptr);
    // No card goes out, so no answer can move the walk on. Keys are shown instead, unlike the
    // TeleAssistance cell, which waits for its answer without any.
    EXPECT_FALSE(KeysShown().empty()) << "the cell waits for the technician";
    EXPECT_EQ(TraceTxt().find("26656"), std::string::npos);

    // Walked back without a global test: one step back more.
    On(3);
    ASSERT_EQ(Engine().Exec_Treat_TestActSecond(&Cards()), 1);
    EXPECT_EQ(Where(), "1,1");
    EXPECT_EQ(Cards().GetItemsInContainer(), 0);

    // The walk back above left the cell, so it is entered again. This time a global test result is
    // in the context, and the same call stays on 3,1 and sends a card instead of stepping back to
    // 1,1.
    On(3);
    GlobalTestFound("INJ", "INJ_V2");
    ASSERT_EQ(Engine().Exec_Treat_TestActSecond(&Cards()), 1);
    EXPECT_EQ(Where(), "3,1");
    EXPECT_NE(dispatcher.Pending(IdCard::_FIN_ARBRE_ZAVUZEV), nullptr);
}

TEST_F(ActionCellsTest, AnEcuTestSendsTheEcuTheGlobalTestIdentifiedAndTheCellKeepsIt) {
    On(4);
    // The result has to be in the context before the request is built. The lookup goes by the
    // cell's family, INJ, and the ECU found is written both to the request and into the cell
    // itself.
    GlobalTestFound("INJ", "INJ_V2");
    ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1);
    IdCard* card = Card(IdCard::_TESTACT);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->addressee, IdCard::COMMUNICATION);
    const auto& request = dynamic_cast<const ParamTestActionneurs&>(*card->request);
    EXPECT_EQ(request.answer_type, IdCard::_STATUS);
    EXPECT_EQ(request.test.calculo.AccurateType, "INJ_V2");
    EXPECT_EQ(request.test.param.text, "ACT_POMPE");
    EXPECT_EQ(request.test.ecu_test, 1);
    EXPECT_EQ(request.test.harness_test, 0);
    EXPECT_EQ(Current()->Content->ExecDatas.TestAct->calculo.AccurateType, "INJ_V2");
    EXPECT_EQ(Engine().Current_Calculo.Familly, "INJ");
    EXPECT_NE(TraceTxt().find("$PH$26656$FES$10$TL$ACT_POMPE\r\n\r\n"), std::string::npos) << TraceTxt();

    // Walking back never runs the test again.
    ASSERT_EQ(Engine().Exec_Treat_TestActSecond(&Cards()), 1);
    EXPECT_EQ(Where(), "1,1");
}

TEST_F(ActionCellsTest, EveryOutcomeOfAnEcuTestMovesOnAndOnlyASuccessPushesTheZones) {
    struct {
        const char* name;
        // Each case builds its answer when asked, because the card that receives it becomes its
        // owner.
        std::function<Status*()> answer;
        bool pushed;
    } cases[] = {
        {"success with ECUs",
         [] {
             auto* a = new StatusTestActionneurs;
             a->calculos.reset(new SetOfCalculo);
             auto* ecu = new TypeOfCalculo;
             ecu->Familly = "INJ";
             a->calculos->Add(ecu);
             a->calculo_name = "INJ_V3";
             return a;
         },
         true},
        {"failed test",
         [] {
             auto* a = new StatusTestActionneurs;
             a->status_1 = a->status_2 = Status::_MISFUNCTION;
             a->calculos.reset(new SetOfCalculo);
             return a;
         },
         false},
        {"answer of another class",
         [] {
             auto* a = new StatusListe;
             a->status_1 = a->status_2 = Status::_MISFUNCTION;
             return a;
         },
         false},
    };
    for (auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        On(4);
        const int depth = Engine().Context->GetDepth();
        ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1);
        AnswerWith(IdCard::_TESTACT, c.answer());
        ASSERT_EQ(Engine().React_To_TestAct(&Cards()), 1);
        EXPECT_EQ(Where(), "5,1") << c.name;
        EXPECT_EQ(dispatcher.Pending(IdCard::_TESTACT), nullptr) << c.name;
        EXPECT_EQ(Engine().Context->GetDepth(), depth + (c.pushed ? 1 : 0)) << c.name;
        // The walk stands on 5,1 by now, so the flag is read from the cell that ran the test and
        // not from the current one.
        EXPECT_EQ(At(4, 1)->Content->ExecDatas.ZiPushed, c.pushed ? 1 : 0) << c.name;
        if (c.pushed) {
            EXPECT_EQ(Engine().Current_Calculo.AccurateType, "INJ_V3");
        }
    }
}

TEST_F(ActionCellsTest, TheToolCardNamesTheBatteryOfChannelAVbatAndOfChannelBBat) {
    On(5);
    ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1);
    IdCard* card = Card(IdCard::_TESTACT);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->addressee, IdCard::MEASURING_TOOL);
    const auto& request = dynamic_cast<const ParamTestActionneurs&>(*card->request);
    EXPECT_EQ(request.test.harness_test, 1);
    EXPECT_EQ(request.test.ecu_test, 0);
    EXPECT_EQ(request.test.faisceau.channel_a.frequency, 20);
    // Channel A takes its frequency, 20, from the tree. Channel B gives none and is written as F
    // 0, while both show R 50 and T 0, which the tree does not set. Both channels hold the same
    // plus element, yet A prints VBAT and B prints BAT.
    EXPECT_NE(TraceTxt().find("$PH$26656\r\n$TL$VOIEA\r\n$FES$10$TL$NUM 1\r\n$FES$10$TL$VBAT\r\n$FES$10$TL$F 20\r\n"
                              "$FES$10$TL$R 50\r\n$FES$10$TL$T 0\r\n$TL$VOIEB\r\n$FES$10$TL$NUM 2\r\n$FES$10$TL$BAT\r\n"
                              "$FES$10$TL$F 0\r\n$FES$10$TL$R 50\r\n$FES$10$TL$T 0\r\n\r\n"),
              std::string::npos)
        << TraceTxt();
}

TEST_F(ActionCellsTest, ASymptomStateOutsideAResultCellIsReportedAndIgnored) {
    // The family is recognised whatever its case.
    for (const char* family : {"etatsymptome", "EtatSymptome", "ETATSYMPTOME"}) {
        On(4);
        // The type is still ACT_POMPE, which would otherwise go to the ECU. The family alone is
        // enough to hold the card back, and the cell falls back to showing keys.
        Current()->Content->ExecDatas.TestAct->calculo.Familly = family;
        ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1) << family;
        EXPECT_EQ(dispatcher.Pending(IdCard::_TESTACT), nullptr) << family;
        EXPECT_FALSE(KeysShown().empty()) << family;
        EXPECT_NE(TraceTxt().find(
                      "$TECH$$TL$*** ATTENTION : ETAT DE SYMPTOME DANS UNE CELLULE NON-RESULTAT (IGNORE)\r\n\r\n"),
                  std::string::npos)
            << family;
        EXPECT_NE(inst.Debug().find("Erreur arbre : état de symptôme dans une cellule non-résultat (ignoré)"),
                  std::string::npos)
            << family;
    }
}

TEST_F(ActionCellsTest, TheScreenAnswersExitFlagEndsTheProgramAndTheEngineBuildsNothingMore) {
    // The dispatcher's answer of result 0: the engine goes on.
    On(6);
    ASSERT_EQ(Engine().Exec_Treat_TestActFirst(&Cards()), 1);
    EXPECT_EQ(Card(IdCard::_TESTACT)->addressee, IdCard::SCREEN);
    AnswerWith(IdCard::_TESTACT, new StatusStatus);
    ASSERT_EQ(Engine().React_To_TestAct(&Cards()), 1);
    EXPECT_EQ(Where(), "7,1");
    EXPECT_FALSE(rt::win::QuitPosted());

    // Exit flag 1 through a whole step: the quit, and no card after it.
    On(6);
    dispatcher.Answer(IdCard::_TESTACT, [](const IdCard&) {
        auto* answer = new StatusStatus;
        answer->value = 1;
        return answer;
    });
    // The first tick sends the card and leaves it pending; the second delivers the registered
    // answer and runs the reaction. The cell had to be entered again before this, because the
    // first half of the test moved on to 7,1.
    dispatcher.Tick();
    ASSERT_NE(dispatcher.Pending(IdCard::_TESTACT), nullptr);
    const auto& quitting = dispatcher.Tick();
    EXPECT_EQ(quitting.result, 0);
    EXPECT_TRUE(rt::win::QuitPosted());
    // Result 0 with no new card shows that the step broke off after the quit. The answered card is
    // gone as well, and the position is still 6,1, so the exit flag wins over the cell's own exit
    // to 7,1.
    EXPECT_TRUE(quitting.cards.empty()) << dispatcher.Log();
    EXPECT_EQ(dispatcher.Pending(IdCard::_TESTACT), nullptr);
    EXPECT_EQ(Where(), "6,1");
}

// ---------------------------------------------------------------- application functions

TEST_F(ActionCellsTest, WithoutATestTheResultChoosesTheExitAndWithATestItIsTestedAsAFloat) {
    const struct {
        int line;
        int value;
        const char* reached;
    } cases[] = {
        {7, 0, "9,2"}, {7, 1, "9,1"}, {7, 2, "9,1"}, // no test: 1 and more is YES
        {8, 2, "9,1"}, {8, 1, "9,2"}, {8, 3, "9,2"}, // strictly between 1 and 3
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        On(c.line);
        ASSERT_EQ(Engine().Exec_Treat_ExecFuncAppliFirst(&Cards()), 1);
        IdCard* card = Card(IdCard::_EXEC_FUNC_APPLI);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->addressee, IdCard::COMMUNICATION);
        auto* answer = new StatusExecFuncAppli;
        answer->value = c.value;
        AnswerWith(IdCard::_EXEC_FUNC_APPLI, answer);
        ASSERT_EQ(Engine().React_To_ExecFuncAppli(&Cards()), 1);
        EXPECT_EQ(Where(), c.reached) << c.line << " " << c.value;
        EXPECT_EQ(dispatcher.Pending(IdCard::_EXEC_FUNC_APPLI), nullptr);
    }
}

TEST_F(ActionCellsTest, TheFunctionAndItsKindGoToTheEcuAndOnlyTheExactDeactivationNameToTheScreen) {
    On(8);
    GlobalTestFound("INJ", "INJ_V2");
    ASSERT_EQ(Engine().Exec_Treat_ExecFuncAppliFirst(&Cards()), 1);
    const auto& request = dynamic_cast<const ParamExecFuncAppli&>(*Card(IdCard::_EXEC_FUNC_APPLI)->request);
    EXPECT_EQ(request.test.param.text, "PURGE_CIRCUIT");
    EXPECT_EQ(request.test.calculo.AccurateType, "INJ_V2");
    EXPECT_EQ(request.operation_kind, 3);
    EXPECT_EQ(request.operation_name, "PURGE");

    // The order counts: the exact name comes last, so the card still pending after the loop is the
    // one for the screen, and that is the card the StatusStatus below answers.
    for (const char* name : {"zqr_desactivation", "ZQR_DESACTIVATION"}) {
        On(7);
        Current()->Content->ExecDatas.ExecFuncAppli->param.text = name;
        ASSERT_EQ(Engine().Exec_Treat_ExecFuncAppliFirst(&Cards()), 1);
        const bool screen = std::string(name) == "ZQR_DESACTIVATION";
        EXPECT_EQ(Card(IdCard::_EXEC_FUNC_APPLI)->addressee, screen ? IdCard::SCREEN : IdCard::COMMUNICATION) << name;
    }
    // The screen's answer without exit moves on.
    auto* answer = new StatusStatus;
    AnswerWith(IdCard::_EXEC_FUNC_APPLI, answer);
    ASSERT_EQ(Engine().React_To_ExecFuncAppli(&Cards()), 1);
    EXPECT_EQ(dispatcher.Pending(IdCard::_EXEC_FUNC_APPLI), nullptr);
    EXPECT_FALSE(rt::win::QuitPosted());

    On(7);
    Current()->Content->ExecDatas.ExecFuncAppli->param.text = "ZQR_DESACTIVATION";
    ASSERT_EQ(Engine().Exec_Treat_ExecFuncAppliFirst(&Cards()), 1);
    auto* quit = new StatusStatus;
    // With 1 in place of the default, the same kind of answer posts the quit, and the walk stays
    // on 7,1 instead of taking one of the cell's two exits.
    quit->value = 1;
    AnswerWith(IdCard::_EXEC_FUNC_APPLI, quit);
    ASSERT_EQ(Engine().React_To_ExecFuncAppli(&Cards()), 1);
    EXPECT_TRUE(rt::win::QuitPosted());
    EXPECT_EQ(dispatcher.Pending(IdCard::_EXEC_FUNC_APPLI), nullptr);
    EXPECT_EQ(Where(), "7,1");
}

TEST_F(ActionCellsTest, AFailedFunctionStaysWithItsFailureAndWithoutValidYesOrNo) {
    for (bool otherClass : {false, true}) {
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        On(7);
        const int before = Current()->Content->Texte.Lines.GetItemsInContainer();
        const int depth = Engine().Context->GetDepth();
        ASSERT_EQ(Engine().Exec_Treat_ExecFuncAppliFirst(&Cards()), 1);
        // The cast is needed to compile: the branches are pointers to two different answer
        // classes, and the conditional needs one of them turned into their common base.
        Status* answer = otherClass ? static_cast<Status*>(new StatusListe) : new StatusExecFuncAppli;
        answer->status_1 = answer->status_2 = Status::_MISFUNCTION;
        AnswerWith(IdCard::_EXEC_FUNC_APPLI, answer);
        ASSERT_EQ(Engine().React_To_ExecFuncAppli(&Cards()), 1);
        EXPECT_EQ(Where(), "7,1");
        const ListString& lines = Current()->Content->Texte.Lines;
        // Exactly one line is added, so its index in the displayed text is the old count. The raw
        // strings hold a marked form of the same phrase, and there the last entry is looked up
        // instead.
        ASSERT_EQ(lines.GetItemsInContainer(), before + 1);
        EXPECT_EQ(*lines[before], GetDicoPhrase(37431));
        EXPECT_EQ(*lines.GetRawStrings()[lines.GetRawStrings().GetItemsInContainer() - 1], "$PH$37431L");
        const std::vector<int> keys = KeysShown();
        EXPECT_FALSE(keys.empty());
        // These keys would let the user go on as if the function had succeeded. Other keys must
        // remain, which the check above makes sure of, or the display would offer no key at all.
        for (int key : {int(Key::_VALID), int(Key::_YES), int(Key::_NO)})
            EXPECT_FALSE(Has(keys, key)) << key;
        EXPECT_EQ(dispatcher.Pending(IdCard::_EXEC_FUNC_APPLI), nullptr);
        EXPECT_EQ(Engine().Context->GetDepth(), depth) << "no zone element";
    }
}

// ---------------------------------------------------------------- coding

TEST_F(ActionCellsTest, ACodingGoesToTheEcuAndATestedOneLeavesByYesOnlyInDcuModeWithTheReset) {
    // The yes exit needs mode 3 and a raised flag together: mode 3 with flag 0 and mode 1 with
    // flag 1 both end on 9,2. The last row fails the coding and still reaches 9,1, so the status
    // does not choose the exit. The test sets no value in the answer for the bounds 1 and 3 to be
    // applied to.
    const struct {
        int mode;
        int raz;
        int status;
        const char* reached;
    } cases[] = {
        {0, 1, Status::_NO_ERROR, "9,2"}, {3, 0, Status::_NO_ERROR, "9,2"},    {3, 1, Status::_NO_ERROR, "9,1"},
        {1, 1, Status::_NO_ERROR, "9,2"}, {3, 1, Status::_MISFUNCTION, "9,1"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        report->mode = c.mode;
        report->raz = c.raz;
        On(10);
        ASSERT_EQ(Engine().Exec_Treat_TelecodageFirst(&Cards()), 1);
        IdCard* card = Card(IdCard::_LANCE_TELECODAGE);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->addressee, IdCard::COMMUNICATION);
        const auto& request = dynamic_cast<const ParamTelecodage&>(*card->request);
        EXPECT_EQ(request.environnement.param.text, "CODAGE_INJ");
        EXPECT_EQ(request.environnement.calculo_famille.Familly, "INJ");
        EXPECT_EQ(request.environnement.calculo_systeme.AccurateType, "INJ2004");
        EXPECT_TRUE(KeysShown().empty());
        auto* answer = new StatusTelecodage;
        answer->status_1 = answer->status_2 = c.status;
        AnswerWith(IdCard::_LANCE_TELECODAGE, answer);
        std::string shown;
        if (c.status == Status::_MISFUNCTION) AnswerTheBox(shown);
        ASSERT_EQ(Engine().React_To_Telecodage(&Cards()), 1);
        EXPECT_EQ(Where(), c.reached) << c.mode << " " << c.raz;
        EXPECT_EQ(dispatcher.Pending(IdCard::_LANCE_TELECODAGE), nullptr);
    }
}

TEST_F(ActionCellsTest, ACodingWithoutTestOrWithAnActCellLeavesByItsSingleExit) {
    for (int line : {11, 12}) {
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        On(line);
        ASSERT_EQ(Engine().Exec_Treat_TelecodageFirst(&Cards()), 1);
        AnswerWith(IdCard::_LANCE_TELECODAGE, new StatusTelecodage);
        ASSERT_EQ(Engine().React_To_Telecodage(&Cards()), 1);
        EXPECT_EQ(Where(), line == 11 ? "9,1" : "9,2") << line;
    }
}

TEST_F(ActionCellsTest, AFailedCodingShowsTheBoxOutsidePvnModeOneOnly) {
    for (int mode : {0, 1}) {
        ASSERT_EQ(dispatcher.Load("menu9951"), 1);
        report->mode = mode;
        On(11);
        ASSERT_EQ(Engine().Exec_Treat_TelecodageFirst(&Cards()), 1);
        auto* answer = new StatusTelecodage;
        answer->status_1 = answer->status_2 = Status::_MISFUNCTION;
        AnswerWith(IdCard::_LANCE_TELECODAGE, answer);
        std::string shown;
        // In mode 1 no Enter is prepared, so the reaction has to come back without a box. In mode
        // 0 the box must appear, and its text is checked below.
        if (mode != 1) AnswerTheBox(shown);
        ASSERT_EQ(Engine().React_To_Telecodage(&Cards()), 1);
        if (mode != 1) {
            EXPECT_NE(shown.find(GetDicoPhrase(37431)), std::string::npos) << shown;
        }
        // A failed coding moves on to the cell's exit in both modes, unlike a failed function,
        // which stays where it is.
        EXPECT_EQ(Where(), "9,1") << mode;
    }
}

TEST_F(ActionCellsTest, WalkingBackStepsPastFunctionsAndCodings) {
    for (int line : {7, 10}) {
        // Both methods go back to the previous cell that On has set, 1,1, and leave the card list
        // empty, so walking back does not send the function or the coding to the ECU a second
        // time.
        On(line);
        const int result = line == 7 ? Engine().Exec_Treat_ExecFuncAppliSecond(&Cards())
                                     : Engine().Exec_Treat_TelecodageSecond(&Cards());
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Where(), "1,1") << line;
        EXPECT_EQ(Cards().GetItemsInContainer(), 0) << line;
    }
}

} // namespace
