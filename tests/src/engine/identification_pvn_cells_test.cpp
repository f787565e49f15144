// Vehicle identification, PVN and battery-test cells: the identity spread from the answer (and
// from the launcher in portal mode), the option screen and the options chosen, the IDENTIFICATION
// and REPRISE_PVN elements; the report modes, the coding context and the moves by the keys.
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleAnswers.h"
#include "engine_support.h"
#include "forms/coding_dialog.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "support/sgml.h"
#include "tracelib/vinkm.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"

namespace {

// Tests the engine's identification, PVN and battery-test cells by calling their Exec and React
// methods directly, without a dispatcher tick. A test loads a tree, stands on a cell, has the
// request built, puts an answer into the pending card and lets the reaction consume it; the cards,
// the context and the position tell the result. ReportDouble takes the place of the report
// manager: its fields set what the engine is told, its call list shows what the engine did. The
// report manager, the coding screens and the trace identity are shared state, which TearDown
// drops.
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }
Strings Pvn(int line, const std::string& action) {
    return {"<act poslig=" + std::to_string(line) + " poscol=1 destl=" + std::to_string(line + 1) + " destc=1>",
            "<pvn action=\"" + action + "\">", "</pvn>", "</act>"};
}

// Cells 2 and 4 both lead to the result cell 3 and differ in the option block: cell 2 offers one
// option, OPT_ATTELAGE, cell 4 none. No cell leads to cell 4, so tests stand on it with On.
const Strings kIdentificationTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>", "<act poslig=2 poscol=1 destl=3 destc=1>", "<exec>", "<identification>"},
    Par(960005),
    {"<optionaux>", "<descr>OPT_ATTELAGE", "</descr>"},
    Par(960006),
    {"</optionaux>", "</identification>", "</exec>", "</act>", "<act poslig=4 poscol=1 destl=3 destc=1>", "<exec>",
     "<identification>"},
    Par(960005),
    {"</identification>", "</exec>", "</act>", "<result poslig=3 poscol=1>"},
    Par(960009),
    {"</result>"},
});

const Strings kPvnTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>"},
    Pvn(2, "start"),
    Pvn(3, "dcustart"),
    Pvn(4, "start_telecodage"),
    Pvn(5, "get_km"),
    Pvn(6, "test_routier"),
    {"<act poslig=7 poscol=1 destl=8 destc=1>", "<test_batterie>", "</test_batterie>", "</act>",
     "<result poslig=8 poscol=1>"},
    Par(960009),
    {"</result>"},
});

// A report manager that records the calls the cells make.
class ReportDouble : public CGestionPVN {
public:
    void setModePVN(int p_iMode) override {
        mode = p_iMode;
        calls.push_back("mode " + std::to_string(p_iMode));
    }
    int getModePVN() override { return mode; }
    void cancelTrace() override { calls.push_back("cancel"); }
    void flushDCUData() override { calls.push_back("flush"); }
    int IsTestRoutierActive() override { return roadTest; }
    int IsTempCRPVNExist(const std::string& vin) override {
        calls.push_back("temporary report of " + vin);
        return temporaryReport;
    }
    // The VIN given here differs from the one the coding test puts into the context, so the value
    // read back there tells which source was used. The opr value read back does come from here,
    // and a test can set it.
    void getInfoVehiculeEx2(std::string& vehicle, std::string& vin, std::string& opr) override {
        vehicle = "ZK";
        vin = "VF7REPORT";
        opr = opr_;
    }
    int mode = 0;
    int roadTest = 0;
    int temporaryReport = 0;
    std::string opr_ = "1234567";
    std::vector<std::string> calls;
};

// The launcher's command line of a start from the diagnostic desktop.
class DesktopLaunch : public CInfoBurDiag {
public:
    DesktopLaunch() { m_bVide = 0; }
};

class CellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Handed to CGestionPVN, which is also asked to free it in TearDown; the test keeps the
        // pointer only to set fields and read calls.
        report = new ReportDouble;
        CGestionPVN::setInstance(report);
        rt::tracelib::ResetIdentity();
        Write("menu9952", kIdentificationTree);
        Write("menu9953", kPvnTree);
    }
    void TearDown() override {
        CGestionPVN::freeInstance();
        // A coding test that stops on an ASSERT leaves its screens open, and the next test would
        // find them.
        CApiIhmTlcdPVN::DeleteInstance();
        rt::tracelib::ResetIdentity();
        EngineTest::TearDown();
    }
    // The tree "menuXXYY" of those lines, where the tree files are looked for.
    void Write(const std::string& name, const Strings& cells) {
        std::string text = "<arbdiag numfich=" + name + ">\r\n<cel>\r\n";
        for (const std::string& line : cells)
            text += line + "\r\n";
        inst.WriteFile("DATA/MENU/" + name.substr(4, 2) + "/" + name + ".S", text + "</cel>\r\n");
    }
    List_IdCard& Cards() { return dispatcher.Cards(); }
    void StandOnTheMenuOpenedTwice();
    // Stands on the cell without walking there. The entry cell is set as the previous one by hand,
    // so a step back leads to 1,1 whatever the line. It is set after StandOn, since Current() must
    // already be the new cell. The flush comes last and leaves the test an empty card list.
    void On(int line) {
        TreeCell* entry = At(1, 1);
        StandOn(At(line, 1));
        Current()->Previous_Cell = entry;
        Cards().Flush();
    }
    std::vector<std::string> Described() {
        std::vector<std::string> out;
        for (int i = 0; i < Cards().GetItemsInContainer(); ++i)
            out.push_back(EngineDispatcherDouble::Describe(*Cards()[i]));
        return out;
    }
    std::string Where() {
        return Current()->Owner_Tree->Name + " " + std::to_string(Current()->Position.line) + "," +
               std::to_string(Current()->Position.column);
    }
    void Portal(const std::string& name, const std::string& vin, const std::string& engine) {
        DesktopLaunch launch;
        launch.setValue("ppsNomInterne=", name);
        launch.setValue("shtNoVin=", vin);
        launch.setValue("ppsMot=", engine);
        CModeRZ2000::GetInstance()->SetInfoBurDiag(launch);
    }
    // The identification cell's request answered with this answer, and the reaction.
    void Identify(int line, StatusIdentificationVehicule* answer) {
        // The tree with the identification cells must be loaded. On clears the list first, so the
        // pending card is the one just built, and it owns the answer from the reset on. A failed
        // ASSERT leaves this helper only; the calling test goes on.
        On(line);
        ASSERT_EQ(Engine().Exec_Treat_IdentificationFirst(&Cards()), 1);
        IdCard* card = dispatcher.Pending(IdCard::_IDENTIFICATION);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->addressee, IdCard::COMMUNICATION);
        card->answer.reset(answer);
        ASSERT_EQ(Engine().React_To_IdentificationVehicule(&Cards()), 1);
    }
    // The defaults give a VIN and an engine, so a test names them only when it is about them. The
    // caller passes the answer on to Identify, which gives it to the card.
    static StatusIdentificationVehicule* Answer(std::initializer_list<const char*> systems,
                                                std::initializer_list<const char*> options, const char* vin = "VF7ZK",
                                                const char* engine = "QV10") {
        auto* answer = new StatusIdentificationVehicule;
        for (const char* s : systems)
            answer->systemes.Add(s);
        for (const char* o : options)
            answer->options.Add(o);
        answer->moteur = engine;
        answer->NomInterne = "ZK";
        answer->Silhouette = "BERLINE";
        answer->vin = vin;
        answer->km = "45210";
        return answer;
    }
    const ContexteEtat& Top() { return *Engine().Context->GetTop(); }
    Strings Options() { return Texts(Engine().Context->GetTop()->GetIdentificationOptions()); }

    ReportDouble* report = nullptr;
};

// ---------------------------------------------------------------- identification

TEST_F(CellsTest, InPortalModeANamedVehicleIsIdentifiedWithoutShowingTheCell) {
    ASSERT_EQ(dispatcher.Load("menu9952"), 1);
    On(2);
    ASSERT_EQ(Engine().Exec_Treat_IdentificationFirst(&Cards()), 1);
    EXPECT_EQ(Described().size(), 2u) << "the request and the wait display";

    // The name alone is enough: VIN and engine are empty, and yet the wait display is left out and
    // only the request goes to the communication side.
    Portal("ZK", "", "");
    On(2);
    ASSERT_EQ(Engine().Exec_Treat_IdentificationFirst(&Cards()), 1);
    EXPECT_EQ(Described(), Strings{"1->3 #42 identification"});

    // Walked back, the cell is shown with its keys and asks nothing.
    On(2);
    // The launcher information is still set here, so the second pass shows the cell in portal mode
    // too.
    ASSERT_EQ(Engine().Exec_Treat_IdentificationSecond(&Cards()), 1);
    ASSERT_EQ(Cards().GetItemsInContainer(), 1);
    EXPECT_EQ(Cards()[0]->request->code, IdCard::_DISPLAYUSUALCELLS);
}

TEST_F(CellsTest, TheLauncherCompletesTheVinAndEngineInPortalModeOnly) {
    for (bool portal : {false, true}) {
        ASSERT_EQ(dispatcher.Load("menu9952"), 1);
        // Drops the launcher information, so the turn without portal mode has none and the other
        // one gets only what Portal sets.
        CModeRZ2000::FreeInstance();
        if (portal) Portal("", "VF7LAUNCHER", "QN10");
        Engine().Current_Calculo.TypeMoteur = "UNDEFINED";
        // Both gaps are in the answer: an empty VIN and the engine UNDEFINED. In portal mode
        // VF7LAUNCHER and QN10 fill them, otherwise they stay as they came.
        Identify(4, Answer({"INJ"}, {}, "", "UNDEFINED"));
        CContext* forms = ZORVANE_GlobalExternalData::gObj()->getContext();
        // The VIN must be the same in three places: the forms' context, the trace library and the
        // engine's context.
        EXPECT_EQ(forms->GetVIN(), portal ? "VF7LAUNCHER" : "") << portal;
        EXPECT_EQ(rt::tracelib::Identity().vin, portal ? "VF7LAUNCHER" : "") << portal;
        EXPECT_EQ(Engine().Current_Calculo.TypeMoteur, portal ? "QN10" : "UNDEFINED") << portal;
        EXPECT_EQ(Top().GetEltType(), 12);
        EXPECT_EQ(Engine().Context->GetVIN(), portal ? "VF7LAUNCHER" : "");
    }
}

TEST_F(CellsTest, TheIdentityIsSpreadAndTracedAndOnlyAFullVinGoesToTheClientHistory) {
    for (const char* vin : {"VF", "VF7ZKBERL00000001"}) {
        ASSERT_EQ(dispatcher.Load("menu9952"), 1);
        FacadeClientHistoric::Clear();
        Identify(4, Answer({"INJ", "ABS"}, {"CLIM"}, vin));
        // The 2 characters of VF are kept out, the 17 of the other VIN go in; where the limit lies
        // between them is not tested.
        const bool pushed = std::string(vin) != "VF";
        ASSERT_EQ(FacadeClientHistoric::Entries().size(), pushed ? 1u : 0u) << vin;
        if (pushed) {
            EXPECT_EQ(FacadeClientHistoric::Entries()[0].type, 4);
            EXPECT_EQ(FacadeClientHistoric::Entries()[0].text, vin);
        }
    }
    // What follows reads the state left by the last turn, the one with the full VIN.
    CContext* forms = ZORVANE_GlobalExternalData::gObj()->getContext();
    EXPECT_EQ(forms->GetKM(), "45210");
    EXPECT_EQ(forms->GetNomInterne(), "ZK");
    EXPECT_EQ(rt::tracelib::Identity().km, "45210");
    EXPECT_EQ(Engine().Current_Calculo.TypeMoteur, "QV10");
    EXPECT_EQ(Texts(Top().GetIdentificationSystemes()), (Strings{"INJ", "ABS"}));
    EXPECT_EQ(Options(), Strings{"CLIM"});
    EXPECT_EQ(Where(), "menu9952 3,1");
    // Systems and options come one to a line in the order of the answer, and the internal name
    // stands twice, at the head and after the engine.
    EXPECT_NE(TraceTxt().find("***Résultats Identification véhicule :\r\n ***NomInterne :\r\n    ZK\r\n"
                              " ***Systèmes :\r\n    INJ\r\n    ABS\r\n ***Options :\r\n    CLIM\r\n"
                              " ***Moteur : QV10\r\n ***NomInterne : ZK\r\n"),
              std::string::npos)
        << TraceTxt();
}

TEST_F(CellsTest, TheOptionScreenIsSkippedForAnUnmultiplexedVehicleOrACellWithoutOptions) {
    const struct {
        // The systems weigh more than the cell. NON_MUX or BSI_ERREUR skips the screen although
        // cell 2 has an option, and BSI_ERREUR does so with INJ beside it. An empty list shows the
        // screen even on cell 4, which has no options. With INJ alone the cell decides: cell 2
        // shows the screen, cell 4 does not.
        int line;
        std::vector<const char*> systems;
        bool shown;
    } cases[] = {
        {2, {"NON_MUX"}, false}, {2, {"BSI_ERREUR", "INJ"}, false},
        {4, {"INJ"}, false},     {2, {"INJ"}, true},
        {2, {}, true},           {4, {}, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9952"), 1);
        auto* answer = Answer({}, {"CLIM"});
        for (const char* s : c.systems)
            answer->systemes.Add(s);
        Identify(c.line, answer);
        const IdCard* options = dispatcher.Pending(IdCard::_OPTIONS_AUXILIAIRES);
        EXPECT_EQ(options != nullptr, c.shown) << c.line << " " << c.systems.size();
        EXPECT_EQ(Where(), c.shown ? "menu9952 " + std::to_string(c.line) + ",1" : std::string("menu9952 3,1"));
        EXPECT_EQ(dispatcher.Pending(IdCard::_IDENTIFICATION), nullptr);
    }
}

TEST_F(CellsTest, TheOptionScreenHasItsTitleWithoutStarAndTheTwoHelpPhrases) {
    ASSERT_EQ(dispatcher.Load("menu9952"), 1);
    Identify(2, Answer({"INJ"}, {}));
    const IdCard* card = dispatcher.Pending(IdCard::_OPTIONS_AUXILIAIRES);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->addressee, IdCard::SCREEN);
    const auto& request = dynamic_cast<const ParamOptionsAuxiliaires&>(*card->request);
    EXPECT_EQ(request.fen_titre, "Informations complémentaires");
    EXPECT_EQ(request.message_aide, GetDicoPhrase(97754) + "\n" + GetDicoPhrase(97755));
    // The help text above is compared with the same lookup, so an empty phrase would go unnoticed
    // there; this rules it out for the second one.
    EXPECT_FALSE(GetDicoPhrase(97755).empty());
    ASSERT_EQ(request.options.GetItemsInContainer(), 1);
    EXPECT_NE(request.options[0]->find(GetDicoPhrase(960006)), std::string::npos) << *request.options[0];
}

TEST_F(CellsTest, TheChosenOptionsAreAddedWithinTheCellsDescriptors) {
    const struct {
        // Three limits act together: the count given, the length of the selection list and the one
        // descriptor of the cell. With 3 and {1, 1, 1} only the first selection meets a
        // descriptor, so OPT_ATTELAGE is added once; with 0 and {1} nothing is added.
        int count;
        std::vector<int> chosen;
        Strings options;
    } cases[] = {
        {1, {0}, {"CLIM"}},                       // nothing chosen
        {1, {1}, {"CLIM", "OPT_ATTELAGE"}},       // the one option
        {3, {1, 1, 1}, {"CLIM", "OPT_ATTELAGE"}}, // more selections than descriptors
        {3, {1}, {"CLIM", "OPT_ATTELAGE"}},       // fewer selections than the count
        {0, {1}, {"CLIM"}},                       // a count of none
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9952"), 1);
        Identify(2, Answer({"INJ"}, {"CLIM"}));
        IdCard* card = dispatcher.Pending(IdCard::_OPTIONS_AUXILIAIRES);
        ASSERT_NE(card, nullptr);
        auto* answer = new StatusOptionsAuxiliaires;
        answer->nb_options = c.count;
        answer->choisies = c.chosen;
        card->answer.reset(answer);
        ASSERT_EQ(Engine().React_To_OptionsAuxiliaires(&Cards()), 1);
        EXPECT_EQ(Options(), c.options) << c.count;
        EXPECT_EQ(Top().GetEltType(), 12);
        EXPECT_EQ(Where(), "menu9952 3,1");
        EXPECT_EQ(dispatcher.Pending(IdCard::_OPTIONS_AUXILIAIRES), nullptr);
    }
}

TEST_F(CellsTest, WithTheRoadTestOptionTheResumptionDescriptorsArePushedAndTraced) {
    for (int temporary : {0, 1}) {
        ASSERT_EQ(dispatcher.Load("menu9952"), 1);
        report->roadTest = 1;
        report->temporaryReport = temporary;
        Identify(4, Answer({"INJ"}, {}, "VF7ZKBERL00000001"));
        // The REPRISE_PVN element lies under the IDENTIFICATION element.
        const Strings expected =
            temporary ? Strings{"opt_test_routier_pvn", "reprise_pvn"} : Strings{"opt_test_routier_pvn"};
        EXPECT_EQ(Texts(Top().GetReprisePvn()), expected) << temporary;
        // With a temporary report both descriptors stand on one line with a space between them;
        // without one the line ends after the first.
        EXPECT_NE(TraceTxt().find(temporary ? " ***ReprisePVN : opt_test_routier_pvn reprise_pvn\r\n"
                                            : " ***ReprisePVN : opt_test_routier_pvn\r\n"),
                  std::string::npos)
            << TraceTxt();
        EXPECT_EQ(report->calls.back(), "temporary report of VF7ZKBERL00000001");
    }
    report->roadTest = 0;
    ASSERT_EQ(dispatcher.Load("menu9952"), 1);
    Identify(4, Answer({"INJ"}, {}));
    // The turns before wrote this word too, so its absence also shows that the trace text read
    // here is not theirs.
    EXPECT_EQ(TraceTxt().find("ReprisePVN"), std::string::npos);
}

TEST_F(CellsTest, TheInternalNameGoesToTheCommunicationManager) {
    ASSERT_EQ(dispatcher.Load("menu9952"), 1);
    Cards().Flush();
    ASSERT_EQ(Engine().Exec_Treat_MAJNomInterneCOM(&Cards(), "ZK"), 1);
    EXPECT_EQ(Described(), Strings{"1->3 #60 internal name ZK"});
    Cards()[0]->answer = std::make_unique<Status>();
    ASSERT_EQ(Engine().React_To_MAJNomInterneCOM(&Cards()), 1);
    EXPECT_EQ(Cards().GetItemsInContainer(), 0);
    EXPECT_EQ(Where(), "menu9952 1,1");
}

// ---------------------------------------------------------------- PVN and battery test

TEST_F(CellsTest, ThePvnActionsSetTheReportModeOnTheirFirstAndSecondPasses) {
    const struct {
        int line;
        bool second;
        // The order counts: start cancels the trace before it sets mode 1, on both passes.
        // dcustart sets mode 3 on both but flushes on the first only. The battery test touches the
        // report on its first pass alone. The first pass of test_routier and the second of get_km
        // make no recorded call.
        Strings calls;
        Strings cards;
    } cases[] = {
        {2, false, {"cancel", "mode 1"}, {"1->2 #65 pvn start"}},
        {2, true, {"cancel", "mode 1"}, {"1->2 #65 pvn start"}},
        {3, false, {"mode 3", "flush"}, {"1->2 #65 pvn dcustart"}},
        {3, true, {"mode 3"}, {"1->2 #65 pvn dcustart"}},
        {6, false, {}, {"1->2 #65 pvn test_routier"}},
        {5, true, {}, {"1->2 #65 pvn get_km"}},
        {7, false, {"cancel", "mode 5"}, {"1->2 #69 battery test"}},
        {7, true, {}, {"1->2 #69 battery test"}},
    };
    ASSERT_EQ(dispatcher.Load("menu9953"), 1);
    for (const auto& c : cases) {
        On(c.line);
        report->calls.clear();
        int built = 0;
        if (c.line == 7)
            built = c.second ? Engine().Exec_Treat_LanceTestBatterieSecond(&Cards())
                             : Engine().Exec_Treat_LanceTestBatterie(&Cards());
        else
            built = c.second ? Engine().Exec_Treat_LancePVNSecond(&Cards()) : Engine().Exec_Treat_LancePVN(&Cards());
        ASSERT_EQ(built, 1);
        EXPECT_EQ(report->calls, c.calls) << c.line << " " << c.second;
        EXPECT_EQ(Described(), c.cards) << c.line << " " << c.second;
    }
    // "start" twice leaves mode 1.
    On(2);
    ASSERT_EQ(Engine().Exec_Treat_LancePVN(&Cards()), 1);
    ASSERT_EQ(Engine().Exec_Treat_LancePVN(&Cards()), 1);
    EXPECT_EQ(report->mode, 1);
    const auto* request = dynamic_cast<const ParamPVN*>(Cards()[0]->request);
    ASSERT_NE(request, nullptr);
    // The request points to the engine's own context, not to a copy, so a change made through it
    // is seen by the engine.
    EXPECT_EQ(request->contexte, Engine().Context);
}

TEST_F(CellsTest, TheMileageIsReadByTheCommunicationManagerWithANotification) {
    ASSERT_EQ(dispatcher.Load("menu9953"), 1);
    On(5);
    ASSERT_EQ(Engine().Exec_Treat_LancePVN(&Cards()), 1);
    // Only the first pass adds the notification and addresses the communication side; the table in
    // the test above has the second pass of get_km sending one card to the screen.
    ASSERT_EQ(Cards().GetItemsInContainer(), 2);
    EXPECT_EQ(EngineDispatcherDouble::Describe(*Cards()[0]), "1->3 #65 pvn get_km");
    const auto* notification = dynamic_cast<const ParamIfcNotification*>(Cards()[1]->request);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(Cards()[1]->addressee, IdCard::SCREEN);
    EXPECT_EQ(notification->wait_for_key, 0);
    EXPECT_EQ(CSentenceExpander::Expand(notification->message), GetDicoPhrase(82504) + ".");
}

TEST_F(CellsTest, TheCodingContextIsOpenedOnTheFirstPassOnlyAndClosedWhole) {
    ASSERT_EQ(dispatcher.Load("menu9953"), 1);
    Engine().Context->PushPays("PAYSFR");
    // This VIN has 21 characters, 4 more than are read back, and the engine type and opr are
    // longer than what is read back too, so the cuts below can be seen.
    Engine().Context->SetVIN("VF7ZKBERL000000012345");
    Engine().Context->GetCalculo().TypeMoteur = "QV10TD";
    report->opr_ = "OPR1234";
    On(4);
    // Has to run before the first pass: once that has opened the screens, the null check could not
    // tell which pass made them.
    ASSERT_EQ(Engine().Exec_Treat_LancePVNSecond(&Cards()), 1);
    EXPECT_EQ(CApiIhmTlcdPVN::GetInstance(), nullptr);
    EXPECT_EQ(Described(), Strings{"1->2 #65 pvn start_telecodage"});

    On(4);
    ASSERT_EQ(Engine().Exec_Treat_LancePVN(&Cards()), 1);
    CApiIhmTlcdPVN* screens = CApiIhmTlcdPVN::GetInstance();
    ASSERT_NE(screens, nullptr);
    const struct {
        // Texts are cut to a fixed length: the VIN to 17 characters, OPR1234 to OPR12 and QV10TD
        // to QV1. The country comes through whole.
        int key;
        const char* value;
    } expected[] = {{0, "PAYSFR"}, {3, "VF7ZKBERL00000001"}, {4, "OPR12"}, {5, "QV1"}, {6, "-1"}};
    for (const auto& e : expected) {
        char buffer[1100] = {};
        ASSERT_EQ(screens->readContext(e.key, buffer, sizeof buffer), 1) << e.key;
        EXPECT_STREQ(buffer, e.value) << e.key;
    }

    // Changes the loaded cell only, not the tree file. The stop action removes the screens, so the
    // pointer taken above is not used after it.
    Current()->Content->ActionPVN = "stop_telecodage";
    ASSERT_EQ(Engine().Exec_Treat_LancePVN(&Cards()), 1);
    EXPECT_EQ(CApiIhmTlcdPVN::GetInstance(), nullptr);
}

TEST_F(CellsTest, TheKeysOfThePvnAndBatteryScreensMoveOnBackOrRestart) {
    const struct {
        int code;
        // The engine stands on a PVN cell in each row, the battery rows too: the card's answer
        // decides, not the cell. Valid and Next lead to 3, Prev to the entry cell set by On, and
        // Restart stays on 2 with a trace card added.
        int key;
        const char* reached;
        bool restart;
    } cases[] = {
        {IdCard::_LANCE_PVN, Key::_VALID, "menu9953 3,1", false},
        {IdCard::_TESTER_BATTERIE, Key::_NEXT, "menu9953 3,1", false},
        {IdCard::_LANCE_PVN, Key::_PREV, "menu9953 1,1", false},
        {IdCard::_TESTER_BATTERIE, Key::_RESTART, "menu9953 2,1", true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dispatcher.Load("menu9953"), 1);
        On(2);
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        Status* answer = nullptr;
        if (c.code == IdCard::_LANCE_PVN) {
            card->request = new ParamPVN;
            auto* pvn = new StatusPVN;
            pvn->SetHitKey(Key(c.key));
            answer = pvn;
        } else {
            card->request = new ParamTestBatterie;
            auto* battery = new StatusTestBatterie;
            battery->SetHitKey(Key(c.key));
            answer = battery;
        }
        card->answer.reset(answer);
        Cards().Add(card);
        ASSERT_EQ(c.code == IdCard::_LANCE_PVN ? Engine().React_To_LancePVN(&Cards())
                                               : Engine().React_To_LanceTestBatterie(&Cards()),
                  1);
        EXPECT_EQ(Where(), c.reached) << c.key;
        EXPECT_EQ(dispatcher.Pending(c.code), nullptr) << c.key;
        EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE) != nullptr, c.restart) << c.key;
        if (c.restart) {
            EXPECT_NE(TraceTxt().find("$PH$61112\r\n\r\n"), std::string::npos);
        }
    }
}

// menu0097 -> its PVN cell -> menu9954 -> menu0097 again -> its PVN cell: a step back from
// there reaches the root menu tree opened a second time.
void CellsTest::StandOnTheMenuOpenedTwice() {
    Write("menu0097", Cat({{"<debut poslig=1 poscol=1 destl=2 destc=1>"},
                           Par(960001),
                           {"</debut>"},
                           Pvn(2, "start"),
                           {"<lien poslig=3 poscol=1 numfich=menu9954>", "</lien>"}}));
    Write("menu9954", Cat({{"<debut poslig=1 poscol=1 destl=2 destc=1>"},
                           Par(960001),
                           {"</debut>", "<lien poslig=2 poscol=1 numfich=menu0097>", "</lien>"}}));
    ASSERT_EQ(dispatcher.Load("menu0097"), 1);
    // Four steps: menu0097 cell 2, then through the link to menu9954 cell 1, through its link to
    // cell 1 of the second menu0097, and at last its cell 2. A link is passed within a step and is
    // not a stop of its own.
    for (int step = 0; step < 4; ++step) {
        ASSERT_EQ(Engine().SkipToNextCell(), 1) << step;
        StandOn(Current());
    }
    ASSERT_EQ(Where(), "menu0097 2,1");
    // The copy's first cell has a history behind it, which tells it from the first cell of the
    // root tree, where nothing comes before.
    ASSERT_NE(Current()->Previous_Cell->Previous_Cell, nullptr);
    Cards().Flush();
}

TEST_F(CellsTest, AStepBackOntoARootMenuOpenFurtherBackReloadsItAfterATitle) {
    StandOnTheMenuOpenedTwice();
    auto* card = new IdCard;
    card->caller = IdCard::ENGINE;
    card->addressee = IdCard::SCREEN;
    card->request = new ParamPVN;
    auto* answer = new StatusPVN;
    answer->SetHitKey(Key(Key::_PREV));
    card->answer.reset(answer);
    Cards().Add(card);
    ASSERT_EQ(Engine().React_To_LancePVN(&Cards()), 1);
    EXPECT_EQ(Described(), Strings{"1->2 #1 title []"});
    EXPECT_EQ(Where(), "menu0097 1,1");
    EXPECT_EQ(Current()->Previous_Cell, nullptr) << "the menu is the only tree";
}

TEST_F(CellsTest, AStepBackOfTheMmcCodingOntoAMenuOpenFurtherBackReloadsIt) {
    // A step back asked by the key, and one forced by a failed coding.
    const struct {
        // A failed coding counts as a step back even when the key is Valid: with _MISFUNCTION it
        // ends just where Prev without an error does.
        int key;
        int status;
    } cases[] = {{Key::_PREV, Status::_NO_ERROR}, {Key::_VALID, Status::_MISFUNCTION}};
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " status " + std::to_string(c.status));
        // A static flag of Tree, cleared so that a turn does not start with what the one before
        // left in it.
        Tree::RetourArriere = 0;
        StandOnTheMenuOpenedTwice();
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::COMMUNICATION;
        card->request = new ParamTelecodagePR_MMC;
        auto* answer = new StatusFloat;
        answer->status_1 = c.status;
        answer->SetHitKey(Key(c.key));
        card->answer.reset(answer);
        Cards().Add(card);
        ASSERT_EQ(Engine().React_To_TelecodagePR_MMC(&Cards()), 1);
        EXPECT_EQ(Described(), Strings{"1->2 #1 title []"});
        EXPECT_EQ(Where(), "menu0097 1,1");
        EXPECT_EQ(Current()->Previous_Cell, nullptr) << "the menu is the only tree";
    }
}

} // namespace
