// PR-code entry, ECU references, coding configuration, over-equipment and information-screen
// cells: where the confirmed VIN leads by functionality and connection, the over-equipment record
// and its refusals, the references kept for coding, the configuration screen's keys, and the
// cells that pass forward.
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/TestAct.h"
#include "cards/VehicleAnswers.h"
#include "engine_support.h"
#include "forms/dialogs.h"
#include "remote/Surequipement.h"
#include "remote/servqlm.h"
#include "support/databases.h"
#include "support/screen.h"
#include "support/sgml.h"
#include "tracelib/vinkm.h"
#include "tree/Contexte.h"

#include <memory>

namespace {

// Runs the engine's reactions and cell steps on a ten-cell menu, one situation at a time. Each
// test stands on a chosen cell with an empty card list, adds an answered request or steps the
// cell, then reads the outcome from the cards now pending, the position in the tree and the VIN in
// the context. Plain cell 4 hosts most answered requests, since a move to 5 or back to 1 is easy
// to tell there, and its payloads are filled in by hand. The forced server outcome, the trace
// identity and the going-back flag are shared beyond one fixture, so the order of resetting and
// setting them matters.
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }
// Wraps the body in an action cell in column 1 that leads to column 1 of another line: Act(2, 3,
// ...) stands at 2,1 and goes to 3,1.
Strings Act(int line, int to, const Strings& body) {
    return Cat({{"<act poslig=" + std::to_string(line) + " poscol=1 destl=" + std::to_string(to) + " destc=1>"},
                body,
                {"</act>"}});
}
// The lcdv value is fixed because the over-equipment test expects the same value back in the VIN
// entry request.
Strings OverEquipment(const std::string& operation) {
    return {"<surequipement operation=\"" + operation + "\" lcdv=\"0PXRCC\">", "</surequipement>"};
}

// 3 a configuration, 5 to 7 over-equipment, 8 an information screen, 10 a configuration without
// a next cell.
const Strings kTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>"},
    Act(2, 3, Par(960005)),
    Act(3, 4, {"<configtelecodageauto>", "</configtelecodageauto>"}),
    Act(4, 5, Par(960005)),
    Act(5, 6, OverEquipment("apresmontage")),
    Act(6, 7, OverEquipment("envoi")),
    Act(7, 8, OverEquipment("avantmontage")),
    Act(8, 9, Cat({Par(960006), {"<ecraninfo>", "</ecraninfo>"}})),
    Act(9, 10, Par(960005)),
    {"<result poslig=10 poscol=1>", "<configtelecodageauto>", "</configtelecodageauto>", "</result>"},
});

class PrCodeCellsTest : public EngineTest {
protected:
    // The vehicle gets a commercial name and an internal name that differ, so the tests can tell
    // which of the two a request carries. The ECU family and accurate type set here also come back
    // in the access requests.
    void SetUp() override {
        EngineTest::SetUp();
        InstallDemoDatabases(inst);
        std::string text = "<arbdiag numfich=menu9962>\r\n<cel>\r\n";
        for (const std::string& line : kTree)
            text += line + "\r\n";
        inst.WriteFile("DATA/MENU/99/menu9962.S", text + "</cel>\r\n");
        ASSERT_EQ(dispatcher.Load("menu9962"), 1);
        Engine().Current_Calculo.Familly = "INJ";
        Engine().Current_Calculo.AccurateType = "INJ2004";
        Engine().Context->PushCommercialType("DEMO BERLINE", 1);
        Engine().Context->RajoutNomInterne("ZK", 1);
        StcApiInit().initStcApi("DATA\\STC\\", "DATA\\STC\\");
        // The identity is held outside the fixture, so it is cleared both here and in TearDown to
        // keep a VIN of one test out of the next.
        rt::tracelib::ResetIdentity();
    }
    void TearDown() override {
        // An empty optional withdraws the forced outcome; otherwise a refusal set by one test
        // would still apply to later ones.
        Surequipement::ForceOutcome(std::nullopt);
        rt::tracelib::ResetIdentity();
        EngineTest::TearDown();
    }
    List_IdCard& Cards() { return dispatcher.Cards(); }
    // Puts the walk on a line with 1,1 as its previous cell, which gives PREV a known target. The
    // link is set after standing on the cell, because Current() must already be the new one, and
    // the flush comes last so that later card counts start from zero.
    void On(int line) {
        TreeCell* entry = At(1, 1);
        StandOn(At(line, 1));
        Current()->Previous_Cell = entry;
        Cards().Flush();
    }
    // Gives the current cell fresh coding and download payloads, so On must be called first. Every
    // value is different, which lets the tests see which payload a request was filled from: PN5
    // comes from the coding one and MMC1 from the download one, though both are part numbers.
    void WithPayloads() {
        Exec& exec = Current()->Content->ExecDatas;
        exec.TelecodageAuto = std::make_unique<TelecodageAuto>();
        exec.TelecodageAuto->m_sRefHard = "HARD3";
        exec.TelecodageAuto->m_sRefSoft = "SOFT4";
        exec.TelecodageAuto->m_sPartNumber = "PN5";
        exec.TchgtCalcDistance = std::make_unique<TelechargementCalcDistance>();
        exec.TchgtCalcDistance->m_sPartNumber = "MMC1";
        exec.TchgtCalcDistance->m_sCodeIso = "ISO2";
        exec.TchgtCalcDistance->m_sRefHomologation = "HOM7";
    }
    // Builds a card that has already been answered by the screen and hands it to the list, so a
    // reaction can be called at once. The card takes the answer, and callers must not keep using
    // it.
    void Answered(GivenParam* request, Status* answer) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        card->request = request;
        card->answer.reset(answer);
        Cards().Add(card);
    }
    // The PR-code entry of that functionality answered, and the reaction.
    void Entry(int code, int key, int connected = 1, const std::string& vin = "VF7SAISI") {
        // The functionality and lcdv travel in the request, while the key, VIN and connection
        // state travel in the answer, and the reaction needs both halves.
        auto* request = new ParamSaisieCodesPR;
        request->fonctionnalite = code;
        request->lcdv = "0PXRCC";
        auto* answer = new StatusSaisieCodesPR;
        answer->SetHitKey(Key(key));
        answer->m_code_VIN = vin;
        answer->m_bConnexionPresente = connected;
        Answered(request, answer);
        // A failed assertion here leaves only this helper, not the calling test, whose own checks
        // still run.
        ASSERT_EQ(Engine().React_To_SaisieInfosPR(&Cards()), 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_SAISIECODESPR), nullptr);
    }
    // Gives null when no card with that code is pending and also when its request has another
    // class, so a null check in a test covers both.
    template <class T> const T* Request(int code) {
        const IdCard* card = dispatcher.Pending(code);
        return card ? dynamic_cast<const T*>(card->request) : nullptr;
    }
    // Gives the tree name and position in one string, such as "menu9962 4,1", so one comparison
    // also notices a change of tree.
    std::string Where() {
        return Current()->Owner_Tree->Name + " " + std::to_string(Current()->Position.line) + "," +
               std::to_string(Current()->Position.column);
    }
    // Only the NUMERO value changes: with false it is left empty while the CHOIX entry stays. The
    // over-equipment cells are expected to pass on in that case.
    void Configured(bool configured) {
        // tele.ini lies in the demo's folder of preserved files.
        inst.WriteFile("PRESERVE/tele.ini",
                       std::string("[TELEC_AUTO]\r\nCHOIX=ROUTEUR\r\n[TELEC_AUTO_ROUTEUR]\r\nNUMERO=") +
                           (configured ? "0123456789" : "") + "\r\n");
    }
    // The message box that the next reaction shows: its text, once it is answered by Enter.
    void AnswerTheBox(std::string& shown) {
        // These steps are queued before the reaction is called and are carried out once the box is
        // up. The text goes into the caller's string by reference, so that string must live until
        // the steps have run.
        inst.Display().WaitFor("the box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        // The text has to be read before Enter is pressed, since Enter closes the box.
        inst.Display().Do("read", [&] { shown = inst.Display().ScreenText(); });
        inst.Display().PressKey(VK_RETURN);
    }
};

// ---------------------------------------------------------------- PR-code entry

TEST_F(PrCodeCellsTest, AValidatedEntryGoesToTheConnectionOrStraightToTheAccessWithoutNetwork) {
    // Without a connection, functionalities 4, 6, 12, 14 and 16 go straight to the access under
    // the next number, so 4 becomes 5 and 16 becomes 17. Functionalities 1 and 3 get the
    // connection screen even then, and 4 and 6 get it when a connection is present.
    const struct {
        int code;
        int connected;
        int sent;      // the functionality of the access, or 0 for the connection screen
        // Functionality 6 is the one row that expects the commercial name as the vehicle; the
        // other access rows carry the internal name in both places. The payload columns are filled
        // only for 12, 14 and 16, each from different fields.
        Strings texts; // family, accurate type, vehicle, internal name, refs hard/soft, part number, first/last FIAT
    } cases[] = {
        {4, 0, 5, {"INJ", "INJ2004", "ZK", "ZK", "", "", "", "", ""}},
        {6, 0, 7, {"INJ", "INJ2004", "DEMO BERLINE", "ZK", "", "", "", "", ""}},
        {12, 0, 13, {"INJ", "INJ2004", "ZK", "ZK", "", "", "MMC1", "", ""}},
        {14, 0, 15, {"INJ", "INJ2004", "ZK", "ZK", "HARD3", "SOFT4", "PN5", "", ""}},
        {16, 0, 17, {"INJ", "INJ2004", "ZK", "ZK", "", "", "", "ISO2", "HOM7"}},
        {1, 0, 0, {}},
        {3, 0, 0, {}},
        {4, 1, 0, {}},
        {6, 1, 0, {}},
    };
    for (const auto& c : cases) {
        On(4);
        WithPayloads();
        // The context starts with a VIN other than the one entered, so the checks below can tell
        // whether the reaction replaced it.
        Engine().Context->SetVIN("VF7AVANT");
        rt::tracelib::ResetIdentity();
        Entry(c.code, Key::_VALID, c.connected);
        // One card means that the answered entry is gone and exactly one request took its place,
        // while the walk stays on the cell.
        EXPECT_EQ(Cards().GetItemsInContainer(), 1) << c.code;
        EXPECT_EQ(Where(), "menu9962 4,1");
        if (c.sent) {
            const auto* access = Request<ParamInternet>(IdCard::_ACCES_INTERNET);
            ASSERT_NE(access, nullptr) << c.code;
            EXPECT_EQ(access->fonctionnalite, c.sent);
            EXPECT_EQ(access->vin, "VF7SAISI");
            // All nine texts are compared as one list, so a value that lands in the wrong field
            // fails even if it is otherwise correct.
            EXPECT_EQ((Strings{access->famille_calculo, access->type_calculo, access->designation_vehicule,
                               access->nom_interne, access->m_sRefHard, access->m_sRefSoft, access->m_sPartNumber,
                               access->ident_13, access->ident_18}),
                      c.texts)
                << c.code;
            EXPECT_TRUE(access->m_sFour.empty());
            // The VIN is set only before the connection screen.
            EXPECT_EQ(Engine().Context->GetVIN(), "VF7AVANT");
        } else {
            const auto* screen = Request<ParamEcranBranchement>(IdCard::_ECRAN_BRANCHEMENT);
            ASSERT_NE(screen, nullptr) << c.code;
            EXPECT_EQ(screen->fonctionnalite, c.code);
            EXPECT_EQ(screen->vin, "VF7SAISI");
            EXPECT_TRUE(screen->message.empty());
            EXPECT_EQ(Engine().Context->GetVIN(), "VF7SAISI");
            EXPECT_EQ(rt::tracelib::Identity().vin, "VF7SAISI");
        }
    }
}

TEST_F(PrCodeCellsTest, RestartAndPreviousOnTheEntry) {
    On(4);
    const std::string before = TraceTxt();
    Entry(GivenParam::SUREQUIPEMENT, Key::_RESTART);
    // Cutting off the length of the earlier trace leaves only what the restart added.
    EXPECT_EQ(TraceTxt().substr(before.size()), "$PH$61112\r\n\r\n");
    ASSERT_NE(Request<ParamTraceEvoluee>(IdCard::_MEMOTRACE), nullptr);
    EXPECT_EQ(Request<ParamTraceEvoluee>(IdCard::_MEMOTRACE)->end_of_session, 1);
    // PREV steps back, even for over-equipment; on the root's first cell the cell stays.
    On(4);
    Entry(GivenParam::SUREQUIPEMENT, Key::_PREV);
    EXPECT_EQ(Where(), "menu9962 1,1");
    // The cards are flushed without calling On, which keeps the walk on 1,1 where the first PREV
    // left it. This second PREV therefore has no earlier cell to go to and must add no card.
    Cards().Flush();
    Entry(GivenParam::TELECODAGE_AUTO, Key::_PREV);
    EXPECT_EQ(Where(), "menu9962 1,1");
    EXPECT_EQ(Cards().GetItemsInContainer(), 0);
}

TEST_F(PrCodeCellsTest, OverEquipmentIsRecordedInTheBasketAndTheWalkGoesOn) {
    // The connection state makes no difference for over-equipment: in both rounds the walk moves
    // from 4 to 5 with no card left, and the VIN reaches both the context and the trace identity.
    for (int connected : {1, 0}) {
        On(4);
        Entry(GivenParam::SUREQUIPEMENT, Key::_VALID, connected, "VF7SUREQ");
        EXPECT_EQ(Where(), "menu9962 5,1");
        EXPECT_EQ(Cards().GetItemsInContainer(), 0);
        EXPECT_EQ(Engine().Context->GetVIN(), "VF7SUREQ");
        EXPECT_EQ(rt::tracelib::Identity().vin, "VF7SUREQ");
    }
    // One record per round gives two. The file keeps the entered VIN and the lcdv of the request,
    // one per line.
    EXPECT_EQ(Basket::Nombre(), 2);
    EXPECT_EQ(inst.ReadFile("DATA/STC/Basket/SUREQ000001.txt"), "VIN=VF7SUREQ\r\nLCDV=0PXRCC\r\n");
}

TEST_F(PrCodeCellsTest, ARefusedRecordIsToldForErrorsAndWarningsAndTheWalkGoesOn) {
    // An outcome can be told by a text code or, when that is empty, by a number. The operation
    // name is the same throughout, as one of the messages quotes it.
    const auto error = [](const char* code, int number, char level) {
        ServerError e;
        e.errorCode = code;
        e.iDefErrorCode = number;
        e.errorLevel = level;
        e.idOperation = "SUREQUIPEMENT";
        return e;
    };
    const struct {
        ServerError outcome;
        const char* shown; // a part of the message, or null for no box
    } cases[] = {
        {error("000000", 0, 'E'), nullptr},
        {error("", 2, 'E'), nullptr},
        {error("MSE002", 0, 'I'), nullptr},
        {error("MSE002", 0, 'E'), "S:MSE002 Véhicule inconnu du serveur."},
        {error("MSE002", 0, 'W'), "Opération SUREQUIPEMENT:"},
        {error("", 3, ' '), "3 Enregistrement refusé par le serveur."},
    };
    for (const auto& c : cases) {
        On(4);
        Surequipement::ForceOutcome(c.outcome);
        std::string shown;
        // The steps must be queued before Entry, whose reaction shows the box; for the silent
        // outcomes nothing is queued.
        if (c.shown) AnswerTheBox(shown);
        Entry(GivenParam::SUREQUIPEMENT, Key::_VALID);
        EXPECT_EQ(Where(), "menu9962 5,1");
        EXPECT_FALSE(inst.Display().HasFailed()) << inst.Display().FailureText();
        // No steps left means that the expected box did come up, was read and was closed.
        EXPECT_EQ(inst.Display().StepsLeft(), 0u);
        if (c.shown) {
            EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
            EXPECT_NE(shown.find("Notez le code d'erreur et contactez l'assistance technique."), std::string::npos)
                << shown;
        }
    }
}

// ---------------------------------------------------------------- ECU references

TEST_F(PrCodeCellsTest, ReadReferencesAreKeptForCodingAndTheVinAsked) {
    for (bool hasVin : {true, false}) {
        On(4);
        WithPayloads();
        // With no VIN in the context, the entry is expected to start from the two letters VF.
        Engine().Context->SetVIN(hasVin ? "VF7CONTEXTE" : "");
        auto* request = new ParamGetRefHard_Soft;
        // The references are taken from the request and the supplier and edition from the answer's
        // data, so both objects have to be filled. The new values differ from HARD3 and SOFT4,
        // which shows that they were overwritten.
        request->m_sRefHard = "9665";
        request->m_sRefSoft = "01";
        auto* answer = new StatusGetRefHard_Soft;
        answer->status_1 = answer->status_2 = 1;
        answer->calc_data.setFournisseur("ORVEK");
        answer->calc_data.setEdition("E9");
        Answered(request, answer);
        ASSERT_EQ(Engine().React_To_GetRefHard_Soft(&Cards()), 1);
        const TelecodageAuto& coding = *Current()->Content->ExecDatas.TelecodageAuto;
        EXPECT_EQ(coding.m_sRefHard, "9665");
        EXPECT_EQ(coding.m_sRefSoft, "01");
        EXPECT_EQ(Current()->Content->ExecDatas.TchgtCalcDistance->m_sFour, "ORVEK");
        EXPECT_EQ(Current()->Content->ExecDatas.TchgtCalcDistance->m_sEdit, "E9");
        const auto* entry = Request<ParamSaisieCodesPR>(IdCard::_SAISIECODESPR);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->fonctionnalite, GivenParam::TELECODAGE_AUTO);
        EXPECT_EQ(entry->vin, hasVin ? "VF7CONTEXTE" : "VF");
        EXPECT_EQ(entry->ask_connection, 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_GETREFHARD_SOFT), nullptr);
    }
    // Not read: the notification with VALID and RESTART, the payload as it was.
    On(4);
    // The payload is renewed here because the last check relies on HARD3 still being there after a
    // failed reading.
    WithPayloads();
    auto* answer = new StatusGetRefHard_Soft;
    answer->status_1 = answer->status_2 = -1;
    Answered(new ParamGetRefHard_Soft, answer);
    ASSERT_EQ(Engine().React_To_GetRefHard_Soft(&Cards()), 1);
    const auto* notification = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->message, "@P117169-THESAU@T.");
    // The count is asserted before the keys are indexed, so a shorter list stops the test instead
    // of reading past its end.
    ASSERT_EQ(notification->keys.GetItemsInContainer(), 2);
    EXPECT_EQ(notification->keys[0]->code, Key::_VALID);
    EXPECT_EQ(notification->keys[1]->code, Key::_RESTART);
    EXPECT_EQ(Current()->Content->ExecDatas.TelecodageAuto->m_sRefHard, "HARD3");
}

TEST_F(PrCodeCellsTest, TheMmcEntryTakesTheEcusVinThenTheContextsThenVF) {
    // The three rows give the order of choice: the ECU's VIN wins even when the context has one,
    // the context's comes next, and VF stands in when both are empty.
    const struct {
        const char* ecu;
        const char* context;
        const char* expected;
    } cases[] = {{"VF7CALCULO", "VF7CONTEXTE", "VF7CALCULO"}, {"", "VF7CONTEXTE", "VF7CONTEXTE"}, {"", "", "VF"}};
    for (const auto& c : cases) {
        On(4);
        WithPayloads();
        Engine().Context->SetVIN(c.context);
        auto* request = new ParamGetRefHard_Soft_MMC;
        request->SetPartNumber("96650123AB");
        request->vin_calculo = c.ecu;
        auto* answer = new StatusGetRefHard_Soft_MMC;
        answer->status_1 = answer->status_2 = 1;
        Answered(request, answer);
        ASSERT_EQ(Engine().React_To_GetRefHard_Soft_MMC(&Cards()), 1);
        const TelecodageAuto& coding = *Current()->Content->ExecDatas.TelecodageAuto;
        // The ten-character part number is kept whole and also split for the references:
        // 96650123AB gives 96650123 for the hardware and AB for the software.
        EXPECT_EQ(coding.m_sPartNumber, "96650123AB");
        EXPECT_EQ(coding.m_sRefHard, "96650123");
        EXPECT_EQ(coding.m_sRefSoft, "AB");
        const auto* entry = Request<ParamSaisieCodesPR>(IdCard::_SAISIECODESPR);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->vin, c.expected);
        EXPECT_EQ(entry->fonctionnalite, GivenParam::TELECODAGE_AUTO_MMC);
    }
    // An answer of another class is no reading.
    On(4);
    Answered(new ParamGetRefHard_Soft_MMC, new StatusGetRefHard_Soft);
    ASSERT_EQ(Engine().React_To_GetRefHard_Soft_MMC(&Cards()), 1);
    EXPECT_NE(Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION), nullptr);
}

// ---------------------------------------------------------------- coding configuration

TEST_F(PrCodeCellsTest, TheConfigurationScreenMovesByItsKeyAndIsNotShownWalkingBack) {
    On(3);
    ASSERT_EQ(Engine().Exec_TreatTelecodageConfig(&Cards()), 1);
    ASSERT_NE(dispatcher.Pending(IdCard::_TELECODAGECONFIG), nullptr);
    // VALID goes on to the next cell and PREV goes back to the one set by On. RESTART stays on 3,1
    // and is the only key that leaves a trace request pending.
    const struct {
        int key;
        const char* reached;
    } cases[] = {{Key::_VALID, "menu9962 4,1"}, {Key::_PREV, "menu9962 1,1"}, {Key::_RESTART, "menu9962 3,1"}};
    for (const auto& c : cases) {
        On(3);
        auto* answer = new StatusTelecodageConfig;
        answer->SetHitKey(Key(c.key));
        Answered(new ParamTelecodageConfig, answer);
        ASSERT_EQ(Engine().React_To_TelecodageConfig(&Cards()), 1);
        EXPECT_EQ(Where(), c.reached) << c.key;
        EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE) != nullptr, c.key == Key::_RESTART);
    }
    // Without a next cell, VALID sets the going-back flag: the next step steps back from it.
    On(10);
    auto* answer = new StatusTelecodageConfig;
    answer->SetHitKey(Key(Key::_VALID));
    Answered(new ParamTelecodageConfig, answer);
    ASSERT_EQ(Engine().React_To_TelecodageConfig(&Cards()), 1);
    EXPECT_EQ(Tree::RetourArriere, 1);
    EXPECT_EQ(Where(), "menu9962 10,1");
    // With the flag set, the step goes from 10,1 to the previous cell instead of asking for the
    // configuration again, so no configuration card may be pending afterwards.
    ASSERT_EQ(Engine().Do_Cell(&Cards()), 1);
    EXPECT_EQ(Where(), "menu9962 1,1");
    EXPECT_EQ(dispatcher.Pending(IdCard::_TELECODAGECONFIG), nullptr);
    // A plain cell is no configuration cell.
    On(4);
    EXPECT_EQ(Engine().Exec_TreatTelecodageConfigSecond(&Cards()), -1);
}

// ---------------------------------------------------------------- over-equipment cells

TEST_F(PrCodeCellsTest, OverEquipmentCellsAskTheVinSendOrMoveOn) {
    // The round with few files must come first, because the files written for the overflow stay in
    // the basket and would change its result.
    for (int overflow : {0, 1}) {
        // One file more than the limit is written in the overflow round, and none in the first.
        // Their content is a single letter, as only the number of files matters here.
        for (int f = 0; f < (overflow ? Basket::kLimite + 1 : 0); ++f)
            inst.WriteFile("DATA/STC/Basket/F" + std::to_string(f) + ".xml", "x");
        for (bool configured : {true, false}) {
            Configured(configured);
            for (int line : {5, 6, 7}) {
                On(line);
                // Only the asking cell in the overflow round gets a context VIN, so both the VIN
                // taken from the context and the VF fallback are covered.
                Engine().Context->SetVIN(line == 5 && overflow ? "VF7CONTEXTE" : "");
                ASSERT_EQ(Engine().Do_Cell(&Cards()), 1);
                const auto* entry = Request<ParamSaisieCodesPR>(IdCard::_SAISIECODESPR);
                const auto* screen = Request<ParamEcranBranchement>(IdCard::_ECRAN_BRANCHEMENT);
                const bool asks = line == 5 && configured;
                const bool sends = line == 6 && configured && overflow;
                EXPECT_EQ(entry != nullptr, asks) << line << configured << overflow;
                EXPECT_EQ(screen != nullptr, sends) << line << configured << overflow;
                EXPECT_EQ(Where(), asks || sends ? "menu9962 " + std::to_string(line) + ",1"
                                                 : "menu9962 " + std::to_string(line + 1) + ",1");
                if (entry) {
                    EXPECT_EQ(entry->fonctionnalite, GivenParam::SUREQUIPEMENT);
                    EXPECT_EQ(entry->lcdv, "0PXRCC");
                    EXPECT_EQ(entry->vin, overflow ? "VF7CONTEXTE" : "VF");
                    EXPECT_EQ(entry->ask_connection, 1);
                    EXPECT_EQ(entry->message, "@P125102-THESAU@\\*@T.@\\n@P78759-THESAU@T.");
                }
                if (screen) {
                    EXPECT_EQ(screen->fonctionnalite, GivenParam::SUREQUIPEMENT);
                    EXPECT_TRUE(screen->vin.empty());
                    EXPECT_TRUE(screen->message.empty());
                }
            }
        }
    }
}

// The information screen is passed unseen in the way of the walk: forward to the cell after it,
// backward to the cell before it (the next step takes the back branch there).
TEST_F(PrCodeCellsTest, AnInformationScreenIsPassedInTheWayOfTheWalk) {
    On(8);
    ASSERT_EQ(Engine().Do_Cell(&Cards()), 1);
    EXPECT_EQ(Where(), "menu9962 9,1");
    // The cell has a phrase of its own, yet passing it must leave no display request behind.
    EXPECT_EQ(Cards().GetItemsInContainer(), 0);
    On(8);
    // The flag is set after On, and the step then goes to the previous cell, 1,1, rather than to
    // 7,1, the line above. It stays at 1 so that the walk keeps going backward.
    Tree::RetourArriere = 1;
    ASSERT_EQ(Engine().Do_Cell(&Cards()), 1);
    EXPECT_EQ(Where(), "menu9962 1,1");
    EXPECT_EQ(Tree::RetourArriere, 1);
}

} // namespace
