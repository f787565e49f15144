// Remote ECU download and automatic coding cells: the identity request by download function and
// database, the identity answers and where they lead, the single, FIAT, MMC, blank-ECU and
// multiple downloads with their result words, acknowledgements, file clean-up and moves, and
// the coding requests, report and moves.
#include "base/CGestionSTC.h"
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/TestAct.h"
#include "cards/VehicleAnswers.h"
#include "engine_support.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "remote/servqlm.h"
#include "support/databases.h"
#include "support/sgml.h"
#include "tracelib/vinkm.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"

#include <memory>

namespace {

// Puts the engine on a cell of a five-line tree with fresh download and coding payloads, then
// calls one builder or one reaction directly with a hand-made answered card. Outcomes are read
// from the requests left on the card list, the line reached, the result words on the context, the
// basket's count of sendings and the state of the communication link. The link, the basket and the
// trace identity are global, so the fixture resets them before a test. Loops call On for each
// case, which empties the card list and replaces the payloads, but the context and the current ECU
// carry over.
Strings Par(int n) { return {"<par>", "<phrase code=" + std::to_string(n) + ">", "</phrase>", "</par>"}; }
// Builds one ACT cell at column 1 with a single way forward: Act(2, 3, ...) is the cell 2,1 that
// leads to 3,1.
Strings Act(int line, int to, const Strings& body) {
    return Cat({{"<act poslig=" + std::to_string(line) + " poscol=1 destl=" + std::to_string(to) + " destc=1>"},
                body,
                {"</act>"}});
}

// 2 an ACT cell, 3 a TEST cell (YES 4, NO 5), 4 and 5 last cells.
const Strings kTree = Cat({
    {"<debut poslig=1 poscol=1 destl=2 destc=1>"},
    Par(960001),
    {"</debut>"},
    Act(2, 3, Par(960005)),
    {"<test poslig=3 poscol=1 destouil=4 destouic=1 destnonl=5 destnonc=1>"},
    Par(960006),
    {"</test>", "<result poslig=4 poscol=1>"},
    Par(960009),
    {"</result>", "<result poslig=5 poscol=1>"},
    Par(960010),
    {"</result>"},
});

// The same file under two names: the Windows path the engine handles, and below it the path inside
// the test installation where the file is written and looked for. Change both together, or the
// clean-up checks would look at another file.
constexpr const char* kFetched = "C:\\CDTELE\\CALCULO\\SOFT.ULP";
constexpr const char* kFetchedFile = "C/CDTELE/CALCULO/SOFT.ULP";

class DownloadCodingCellsTest : public EngineTest {
protected:
    // The vehicle, its internal name and the ECU set here are the values the requests must carry
    // in the tests below, unless a case overrides them.
    void SetUp() override {
        EngineTest::SetUp();
        InstallDemoDatabases(inst);
        std::string text = "<arbdiag numfich=menu9963>\r\n<cel>\r\n";
        for (const std::string& line : kTree)
            text += line + "\r\n";
        inst.WriteFile("DATA/MENU/99/menu9963.S", text + "</cel>\r\n");
        ASSERT_EQ(dispatcher.Load("menu9963"), 1);
        // The 1 is the socket flag that comes back in the requests as m_b16Voies.
        Engine().Context->PushCommercialType("DEMO BERLINE", 1);
        Engine().Context->RajoutNomInterne("ZK", 1);
        Engine().Current_Calculo.Familly = "INJ";
        Engine().Current_Calculo.AccurateType = "NRC16";
        // Frees the link singleton so that a mark, a perimeter flag or a spy left by an earlier
        // test can't reach this one; the next getInstance makes a new link.
        CGestionSTC::freeInstance();
        Basket::RazEnvois();
        rt::tracelib::ResetIdentity();
    }
    // The global state is released while the base fixture is still set up, hence the base's
    // TearDown comes last.
    void TearDown() override {
        CGestionSTC::freeInstance();
        rt::tracelib::ResetIdentity();
        EngineTest::TearDown();
    }
    List_IdCard& Cards() { return dispatcher.Cards(); }
    // The engine on that cell, with a remote-download payload (and its coding payload).
    TelechargementCalcDistance& On(int line, const std::string& function = "TELECH_INJ") {
        TreeCell* entry = At(1, 1);
        StandOn(At(line, 1));
        Current()->Previous_Cell = entry;
        Cards().Flush();
        Exec& exec = Current()->Content->ExecDatas;
        // Both payloads are made anew, which destroys the earlier ones: a reference returned by a
        // previous On for the same cell must not be used after this.
        exec.TchgtCalcDistance = std::make_unique<TelechargementCalcDistance>();
        exec.IsTchgtCalcDistance = 1;
        exec.TelecodageAuto = std::make_unique<TelecodageAuto>();
        exec.TchgtCalcDistance->fonction.text = function;
        return *exec.TchgtCalcDistance;
    }
    // A test whose bounds accept 1 only.
    static void AcceptingOne(TelechargementCalcDistance& download) {
        download.has_test = 1;
        download.test.test = TestParam("encadre");
        download.test.Ref1.value = 0.9f;
        download.test.Ref2.value = 1.1f;
    }
    // The addressee is the service that is supposed to have replied. It is COMMUNICATION for most
    // answers; the file-download answers pass SCREEN.
    void Answered(GivenParam* request, Status* answer, int addressee = IdCard::COMMUNICATION) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = addressee;
        card->request = request;
        card->answer.reset(answer);
        Cards().Add(card);
    }
    // Gives null both when no such card is pending and when its request is of another class, so
    // callers check the pointer before reading it. The request belongs to the card and is fetched
    // again after each new reaction.
    template <class T> const T* Request(int code) {
        const IdCard* card = dispatcher.Pending(code);
        return card ? dynamic_cast<const T*>(card->request) : nullptr;
    }
    int Line() { return dispatcher.Engine().Current_Cell->Position.line; }
    // The result words on the context, latest first; they are popped.
    std::vector<std::string> Words(int type = ContexteEtat::TLCHGT_RESULT) {
        // Pops from the top while the element is of the wanted type and stops at the first other
        // one, so words lying under something else are not seen. Words pushed for INJ and then ABS
        // come out as ABS, INJ. Emptying the stack also keeps one case's word out of the next.
        std::vector<std::string> words;
        Contexte* context = Engine().Context;
        while (context->GetTop() && context->GetTop()->GetEltType() == type) {
            if (type == ContexteEtat::TLCHGT_RESULT) {
                words.push_back(context->GetTop()->GetTlchgtResult());
                context->PopTlchgtResult();
            } else {
                words.push_back(context->GetTop()->GetTlcdgAutoResult());
                context->PopTlcdgResult();
            }
        }
        return words;
    }
    // A marker in the link: gone once the link was released.
    static void MarkLink() { CGestionSTC::getInstance()->m_iTouche = 4242; }
    // A freed link is replaced by a new object on the next getInstance, and that object lacks the
    // mark. The check therefore works only after MarkLink, and it creates a link itself if there
    // is none.
    static bool LinkReleased() { return CGestionSTC::getInstance()->getTouche() != 4242; }
    // A coded text with each phrase n shown as "Pn" (" *" after it for the phrases with a star).
    static std::string Expanded(const std::string& coded) {
        // Showing phrase numbers keeps the expected texts independent of the phrase database. The
        // star marks where a parameter goes: phrase 119508 with S:MCS801 reads \"P119508
        // S:MCS801\", and phrase 125102 with an empty parameter reads \"P125102 \".
        return CSentenceExpander::Expand(coded, [](const std::string&, long n, std::string& text) {
            text = "P" + std::to_string(n);
            if (n == 105573 || n == 116141 || n == 119508 || n == 125102) text += " *";
            return true;
        });
    }
};

// ---------------------------------------------------------------- the identity request

TEST_F(DownloadCodingCellsTest, TheIdentityRequestFollowsTheFunctionAndTheDatabase) {
    // The function is matched without regard to case, and the family takes part in the choice: the
    // blank-ECU function gives kind 4 for INJ, 16 with the FIAT request for AIRBAG, and 12 with
    // the MMC request for MMC.
    const struct {
        const char* family;
        const char* ecu;
        const char* function;
        int code;
        // The kind of identity request, which the reaction later reads back to decide which screen
        // follows. Plain \"telech\" gives 3 for BVA but 6 for ABS, the one row that also sets the
        // gdc flag.
        int balise;
        // A leading \"TELE_\" does not hinder the lookup, so TELE_INJ finds the same value as INJ.
        // XTELE_INJ, where it is not at the start, finds nothing and the text stays empty.
        const char* iea;
        // The request goes out whatever this value is: BVA6 is not downloadable and its identity
        // is still asked for.
        int downloadability;
        int gdc;
    } cases[] = {
        {"INJ", "NRC16", "telech_inj", IdCard::_CALCGETINFO, 3, "12", CCalcData::CALC_TCHGEABLE_ULP_CAL, 0},
        {"TELE_INJ", "NRC16", "TELECH", IdCard::_CALCGETINFO, 3, "12", CCalcData::CALC_TCHGEABLE_ULP, 0},
        {"XTELE_INJ", "NRC16", "TELECH", IdCard::_CALCGETINFO, 3, "", CCalcData::CALC_TCHGEABLE_ULP, 0},
        {"ABS", "ABSK", "telech", IdCard::_CALCGETINFO, 6, "40", CCalcData::CALC_TCHGEABLE_ULP, 1},
        {"BVA", "BVA6", "telech", IdCard::_CALCGETINFO, 3, "", CCalcData::CALC_NON_TCHGEABLE, 0},
        {"INJ", "NRC16", "vierge", IdCard::_CALCGETINFO, 11, "12", CCalcData::CALC_TCHGEABLE_ULP_CAL, 0},
        {"INJ", "NRC16", "telech_ecu_vierge", IdCard::_CALCGETINFO, 4, "12", CCalcData::CALC_TCHGEABLE_ULP_CAL, 0},
        {"AIRBAG", "AIRBAG6", "Telech_Ecu_Vierge", IdCard::_CALCGETINFO_FIAT, 16, "", CCalcData::CALC_TCHGEABLE_FIAT,
         0},
        {"MMC", "CMM", "TELECH_ECU_VIERGE", IdCard::_CALCGETINFO_MMC, 12, "", CCalcData::CALC_TCHGEABLE_MMC, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.function);
        On(2, c.function);
        // Replaces the ECU given by SetUp; On leaves it alone, so the value set by the last row is
        // still current after the loop.
        Engine().Current_Calculo.Familly = c.family;
        Engine().Current_Calculo.AccurateType = c.ecu;
        ASSERT_EQ(Engine().Exec_Treat_TchgtCalcDistance(&Cards()), 1);
        ASSERT_EQ(Cards().GetItemsInContainer(), 1u);
        const IdCard* card = dispatcher.Pending(c.code);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->addressee, IdCard::COMMUNICATION);
        const auto* request = dynamic_cast<const ParamCalcGetInfo*>(card->request);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->m_Balise, c.balise);
        EXPECT_EQ(request->m_oCalcInfo.getNom(), c.ecu);
        // The family is sent as it stands: the \"TELE_\" that the lookup passes over is still in
        // the name here.
        EXPECT_EQ(request->m_oCalcInfo.getNomFamille(), c.family);
        EXPECT_EQ(request->m_oCalcInfo.getIEA(), c.iea);
        EXPECT_EQ(request->m_oCalcInfo.getTelechargeabilite(), c.downloadability);
        EXPECT_EQ(request->m_oCalcInfo.isCalcGdC(), c.gdc);
        EXPECT_EQ(request->m_Car.NameOf, "DEMO BERLINE");
        EXPECT_EQ(request->m_Car.m_sInternalName, "ZK");
        EXPECT_EQ(request->m_b16Voies, 1);
        EXPECT_EQ(request->m_Calculo.AccurateType, c.ecu);
        EXPECT_EQ(request->mode_etendu, 0);
    }
    // The van of the extended perimeter sends the flag.
    On(2);
    // The ECU is still the MMC one of the last row, yet the plain request is expected: On has put
    // back the default function TELECH_INJ, so the family alone does not select the MMC request.
    // The internal name ZKU is what raises the flag.
    Engine().Context->RajoutNomInterne("ZKU", 1);
    ASSERT_EQ(Engine().Exec_Treat_TchgtCalcDistance(&Cards()), 1);
    ASSERT_NE(Request<ParamCalcGetInfo>(IdCard::_CALCGETINFO), nullptr);
    EXPECT_EQ(Request<ParamCalcGetInfo>(IdCard::_CALCGETINFO)->mode_etendu, 1);
}

TEST_F(DownloadCodingCellsTest, WithoutPayloadTheCellBuildsNothingAndTheBackPassStepsBack) {
    On(2);
    // Only the pointer is cleared and IsTchgtCalcDistance stays 1, so the builders have to test
    // the payload itself.
    Current()->Content->ExecDatas.TchgtCalcDistance.reset();
    EXPECT_EQ(Engine().Exec_Treat_TchgtCalcDistance(&Cards()), -1);
    EXPECT_EQ(Engine().Exec_Treat_TchgtCalcDistanceSecond(&Cards()), -1);
    EXPECT_EQ(Cards().GetItemsInContainer(), 0u);
    On(2);
    EXPECT_EQ(Engine().Exec_Treat_TchgtCalcDistanceSecond(&Cards()), 1);
    EXPECT_EQ(Line(), 1);
    EXPECT_EQ(Cards().GetItemsInContainer(), 0u);
}

// ---------------------------------------------------------------- blank ECU

TEST_F(DownloadCodingCellsTest, TheFileDownloadLaunchesTheBlankDownloadOrCleansUpAndMoves) {
    // Reached: the download with the function as written; a VIN of 17 characters is taken.
    On(2, "telech_ecu_vierge");
    // Gives the context a VIN of its own, so the checks can tell a replaced VIN from one left
    // alone.
    Engine().Context->SetVIN("VF7CONTEXTE");
    MarkLink();
    auto* answer = new StatusTchgtFileDownload;
    answer->ok = 1;
    answer->vin = "VF7ABCDEFGH123456";
    answer->calc_data.setFileName(kFetched);
    answer->calc_data.setNom("NRC16");
    // This answer comes from the screen that fetched the file, not from the communication service.
    Answered(new ParamTchgtFileDownload, answer, IdCard::SCREEN);
    ASSERT_EQ(Engine().React_To_TchgtFileDownload(&Cards()), 1);
    const auto* launch = Request<ParamTchgtCalc>(IdCard::_TCHGT_CALC);
    ASSERT_NE(launch, nullptr);
    // The function was recognised without regard to case but is handed on unchanged, still in
    // lower case.
    EXPECT_EQ(launch->balise, "telech_ecu_vierge");
    EXPECT_EQ(launch->calc_data.getNom(), "NRC16");
    EXPECT_EQ(launch->m_Car.NameOf, "DEMO BERLINE");
    EXPECT_EQ(launch->m_Car.m_b16Voies, 1);
    EXPECT_EQ(Engine().Context->GetVIN(), "VF7ABCDEFGH123456");
    EXPECT_EQ(rt::tracelib::Identity().vin, "VF7ABCDEFGH123456");
    // The path is kept on the payload so that the reaction to the finished download can delete the
    // file.
    EXPECT_EQ(Current()->Content->ExecDatas.TchgtCalcDistance->m_sFichier, kFetched);
    // The download just launched still needs the link, so the mark must have survived; the failed
    // cases below expect the contrary.
    EXPECT_FALSE(LinkReleased());
    EXPECT_EQ(dispatcher.Pending(IdCard::_TCHGT_FILEDOWNLOAD), nullptr);

    // Not reached: the file goes, the key decides, the link is released; 16 characters are no VIN.
    const struct {
        int line;
        int key;
        int expectedLine;
        bool restart;
    } cases[] = {
        {2, Key::_VALID, 1, false},  {3, Key::_VALID, 5, false}, {3, Key::_PREV, 1, false},
        {3, Key::_RESTART, 3, true}, {3, Key::_NEXT, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " key " + std::to_string(c.key));
        On(c.line);
        Engine().Context->SetVIN("VF7CONTEXTE");
        // The file is created anew for each case, since the reaction of the case before has
        // deleted it.
        inst.WriteFile(kFetchedFile, "S0");
        MarkLink();
        auto* failed = new StatusTchgtFileDownload;
        failed->ok = 0;
        failed->SetHitKey(Key(c.key));
        failed->vin = "VF7ABCDEFGH12345";
        // The payload is fresh, so the answer is the place from which the reaction learns the path
        // of the file to delete.
        failed->calc_data.setFileName(kFetched);
        Answered(new ParamTchgtFileDownload, failed, IdCard::SCREEN);
        ASSERT_EQ(Engine().React_To_TchgtFileDownload(&Cards()), 1);
        EXPECT_FALSE(inst.Exists(kFetchedFile));
        // The stored path has to be cleared only if the engine still stands on the same cell with
        // its payload, as after RESTART and NEXT. After a move the current cell is another one,
        // and the last condition lets the check pass.
        EXPECT_TRUE(Current()->Content == nullptr || Current()->Content->ExecDatas.TchgtCalcDistance == nullptr ||
                    Current()->Content->ExecDatas.TchgtCalcDistance->m_sFichier.empty() || Line() != c.line);
        EXPECT_EQ(Line(), c.expectedLine);
        EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE) != nullptr, c.restart);
        EXPECT_EQ(dispatcher.Pending(IdCard::_TCHGT_CALC), nullptr);
        EXPECT_EQ(Engine().Context->GetVIN(), "VF7CONTEXTE");
        EXPECT_TRUE(LinkReleased());
    }
    // A restart writes nothing to TRACE.TXT.
    EXPECT_EQ(TraceTxt().find("61112"), std::string::npos);
}

TEST_F(DownloadCodingCellsTest, TheBlankDownloadIsTestedAcknowledgedInTheExtendedPerimeterAndReleased) {
    const struct {
        int line;
        bool test;
        int status;
        int result;
        int expectedLine;
        bool shownAgain;
    } cases[] = {
        {3, true, Status::_NO_ERROR, 0, 5, false},    // a test accepting 1 only: NO
        {3, true, Status::_NO_ERROR, 1, 4, false},    // YES
        {3, true, Status::_MISFUNCTION, 1, 5, false}, // NO whatever the result
        {2, false, Status::_NO_ERROR, 0, 3, false},   // without test: "Not used"
        {2, false, Status::_MISFUNCTION, 1, 2, true}, // shown again without its answer keys
        {3, true, 0, 1, 3, true},                     // another status under a test: shown again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " status " + std::to_string(c.status) + " result " +
                     std::to_string(c.result));
        TelechargementCalcDistance& download = On(c.line);
        if (c.test) AcceptingOne(download);
        // Puts the path where the file-download reaction would have left it, because this reaction
        // is called on its own.
        download.m_sFichier = kFetched;
        inst.WriteFile(kFetchedFile, "S0");
        MarkLink();
        auto* answer = new StatusTchgtCalc;
        answer->status_1 = c.status;
        answer->resultat = c.result;
        Answered(new ParamTchgtCalc, answer);
        ASSERT_EQ(Engine().React_To_TchgtCalc(&Cards()), 1);
        EXPECT_EQ(Line(), c.expectedLine);
        EXPECT_EQ(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS) != nullptr, c.shownAgain);
        EXPECT_FALSE(inst.Exists(kFetchedFile));
        EXPECT_TRUE(LinkReleased());
        // Outside the extended perimeter there is no acknowledgement, so the basket sends nothing
        // even after a successful download.
        EXPECT_EQ(Basket::NombreEnvois(), 0);
        EXPECT_EQ(dispatcher.Pending(IdCard::_TCHGT_CALC), nullptr);
    }

    // The extended perimeter acknowledges the blank process and sends the basket.
    On(2);
    // The acknowledgement needs three things on the link: the perimeter flag, a filled
    // acknowledgement record, and the object of the blank process that receives it, here replaced
    // by a spy.
    CGestionSTC* link = CGestionSTC::getInstance();
    link->setPerimetreEtendu(1);
    link->m_pAckInfo = new T_ACK_INFO{};
    RemplirAckInfo(*link->m_pAckInfo, "TC002", 'I', "ok");
    std::vector<AckEnvoye> acks;
    struct Spy : CDisplayCalcViergeProcess {
        std::vector<AckEnvoye>* out;
        explicit Spy(std::vector<AckEnvoye>* o) : out(o) {}
        // Copies both records into the test's own vector, so they can still be read once the
        // reaction has released the link.
        void AckPhoto(const T_ACK_INFO* a, const T_PHOTO_INFO* p) override { out->push_back(CopieAck(a, p)); }
    };
    link->m_oDisplayCalcVierge = new Spy(&acks);
    auto* answer = new StatusTchgtCalc;
    answer->status_1 = Status::_NO_ERROR;
    answer->resultat = 1;
    Answered(new ParamTchgtCalc, answer);
    ASSERT_EQ(Engine().React_To_TchgtCalc(&Cards()), 1);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_STREQ(acks[0].ack.code, "TC002");
    EXPECT_EQ(Basket::NombreEnvois(), 1);
    EXPECT_EQ(Line(), 3);

    // Without payload: the card goes, nothing is written.
    On(2);
    Current()->Content->ExecDatas.TchgtCalcDistance.reset();
    Answered(new ParamTchgtCalc, new StatusTchgtCalc);
    // The card is removed although the reaction returns -1; left in the list, the same answer
    // would be found again on the next pass.
    EXPECT_EQ(Engine().React_To_TchgtCalc(&Cards()), -1);
    EXPECT_EQ(Cards().GetItemsInContainer(), 0u);
}

// ---------------------------------------------------------------- ECU identity

StatusCalcGetInfo* Identity(int status, int phase1Failed = 0, bool blank = false) {
    // Fills both answers, good and failed, with the same texts, so a test can check that they are
    // stored whatever the status.
    auto* answer = new StatusCalcGetInfo;
    answer->status_1 = status;
    answer->echec_phase1 = phase1Failed;
    CCalcData& d = answer->calc_data;
    // These four texts set to FF make the ECU a blank one for the reaction. The edition, the count
    // and the references are filled in either way.
    d.setFournisseur(blank ? "FF" : "01");
    d.setSysteme(blank ? "FF" : "02");
    d.setApplication(blank ? "FF" : "03");
    d.setVersion(blank ? "FF" : "04");
    d.setEdition("0005");
    d.setNbTchgt(7);
    d.setRefHard("HARD");
    d.setRefSoft("SOFT");
    return answer;
}
// The reaction branches on the kind held by the request, so that field is all these tests need to
// set.
ParamCalcGetInfo* IdentityRequest(int balise) {
    auto* request = new ParamCalcGetInfo;
    request->m_Balise = balise;
    return request;
}

// The decisions come in an order that matters. A failure is handled first, with a step back if its
// first phase failed and a notification otherwise. Kind 11 then opens the file download even for a
// blank ECU, a blank ECU of another kind gets its notification, and the remaining identities lead
// to the PR-code entry.
TEST_F(DownloadCodingCellsTest, TheIdentityIsStoredAndLeadsToTheEntryTheFileDownloadOrANotification) {
    // Failed: the texts are stored all the same.
    TelechargementCalcDistance& download = On(3);
    // The status is a failure, yet the texts must be found on the payload: they are stored before
    // the outcome is looked at.
    Answered(IdentityRequest(3), Identity(Status::_MISFUNCTION));
    ASSERT_EQ(Engine().React_To_CalcGetInfo(&Cards()), 1);
    EXPECT_EQ(download.m_sFour, "01");
    EXPECT_EQ(download.m_sSyst, "02");
    EXPECT_EQ(download.m_sApli, "03");
    EXPECT_EQ(download.m_sVers, "04");
    EXPECT_EQ(download.m_sEdit, "0005");
    EXPECT_EQ(download.m_iNbTelechargements, 7);
    // The hardware and software references go to the coding payload, unlike the other texts, so
    // the cell needs both payloads.
    EXPECT_EQ(Current()->Content->ExecDatas.TelecodageAuto->m_sRefHard, "HARD");
    EXPECT_EQ(Current()->Content->ExecDatas.TelecodageAuto->m_sRefSoft, "SOFT");
    const auto* notification = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(Expanded(notification->message), "P46484.");
    // Only going back or restarting is offered after a failed identity, and the engine stays on
    // its cell until one of these keys comes.
    ASSERT_EQ(notification->keys.GetItemsInContainer(), 2u);
    EXPECT_EQ(notification->keys[0]->code, Key::_PREV);
    EXPECT_EQ(notification->keys[1]->code, Key::_RESTART);
    EXPECT_EQ(dispatcher.Pending(IdCard::_CALCGETINFO), nullptr);
    EXPECT_EQ(Line(), 3);

    // The first phase failed: a step back, nothing built.
    On(3);
    Answered(IdentityRequest(4), Identity(Status::_MISFUNCTION, 1));
    ASSERT_EQ(Engine().React_To_CalcGetInfo(&Cards()), 1);
    EXPECT_EQ(Line(), 1);
    EXPECT_EQ(Cards().GetItemsInContainer(), 0u);

    // Kind 11: the file-download screen, VIN "VF" without one.
    On(3);
    // The identity is blank on purpose, which shows that kind 11 is examined before blankness.
    Answered(IdentityRequest(11), Identity(Status::_NO_ERROR, 0, true));
    ASSERT_EQ(Engine().React_To_CalcGetInfo(&Cards()), 1);
    const auto* screen = Request<ParamTchgtFileDownload>(IdCard::_TCHGT_FILEDOWNLOAD);
    ASSERT_NE(screen, nullptr);
    // No VIN has been put on the context in this test so far, so the screen is given the first two
    // letters to start from.
    EXPECT_EQ(screen->vin, "VF");
    EXPECT_EQ(screen->m_Car.NameOf, "DEMO BERLINE");
    EXPECT_EQ(screen->m_Car.m_sInternalName, "ZK");
    EXPECT_EQ(screen->calc_data.getFournisseur(), "FF");

    // A blank ECU on another kind: the blank-ECU notification.
    On(3);
    // The same blank identity with kind 4 must stop at a notification, and the PR-code entry must
    // not be opened.
    Answered(IdentityRequest(4), Identity(Status::_NO_ERROR, 0, true));
    ASSERT_EQ(Engine().React_To_CalcGetInfo(&Cards()), 1);
    notification = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(Expanded(notification->message), "P53945.\nP53920.");
    EXPECT_EQ(dispatcher.Pending(IdCard::_SAISIECODESPR), nullptr);

    // Otherwise the PR-code entry of that kind, with the context's VIN.
    On(3);
    Engine().Context->SetVIN("VF7CONTEXTE");
    Answered(IdentityRequest(6), Identity(Status::_NO_ERROR));
    ASSERT_EQ(Engine().React_To_CalcGetInfo(&Cards()), 1);
    const auto* entry = Request<ParamSaisieCodesPR>(IdCard::_SAISIECODESPR);
    ASSERT_NE(entry, nullptr);
    // The entry remembers the kind of the request it came from, 6 in this case, so the step after
    // it knows which function is running.
    EXPECT_EQ(entry->fonctionnalite, 6);
    EXPECT_EQ(entry->vin, "VF7CONTEXTE");
    EXPECT_EQ(Expanded(entry->message), "P125102 .\nP78759.");

    // Without payload: nothing written, the card removed.
    On(3);
    Current()->Content->ExecDatas.TchgtCalcDistance.reset();
    Answered(IdentityRequest(3), Identity(Status::_NO_ERROR));
    // The missing payload is found even though the status is good, and no screen is opened.
    EXPECT_EQ(Engine().React_To_CalcGetInfo(&Cards()), -1);
    EXPECT_EQ(Cards().GetItemsInContainer(), 0u);
}

// Both variants end in the PR-code entry but differ over the VIN: FIAT takes it from the context,
// or \"VF\" if there is none, while MMC takes what the ECU answered.
TEST_F(DownloadCodingCellsTest, TheFiatAndMmcIdentitiesStoreTheirTextsAndTakeTheirVin) {
    // FIAT: texts 2 to 7, the context's VIN or "VF".
    TelechargementCalcDistance& fiat = On(3);
    auto* fiatAnswer = new StatusCalcGetInfoFIAT;
    fiatAnswer->status_1 = Status::_NO_ERROR;
    fiatAnswer->calc_data.CODE_ISO = "ISO";
    fiatAnswer->calc_data.REF_FIAT = "RH";
    fiatAnswer->calc_data.VERSION_REF_FIAT = "VH";
    fiatAnswer->calc_data.LOGICIEL = "RS";
    fiatAnswer->calc_data.VERSION_LOGICIEL = "VS";
    fiatAnswer->calc_data.NUM_HOMOLOG = "HOM";
    auto* fiatRequest = new ParamCalcGetInfoFIAT;
    fiatRequest->m_Balise = 16;
    Answered(fiatRequest, fiatAnswer);
    ASSERT_EQ(Engine().React_To_CalcGetInfoFIAT(&Cards()), 1);
    EXPECT_EQ(fiat.m_sCodeIso, "ISO");
    EXPECT_EQ(fiat.m_sRefHardFiat, "RH");
    EXPECT_EQ(fiat.m_sVersionHard, "VH");
    EXPECT_EQ(fiat.m_sRefSoftFiat, "RS");
    EXPECT_EQ(fiat.m_sVersionSoft, "VS");
    EXPECT_EQ(fiat.m_sRefHomologation, "HOM");
    const auto* entry = Request<ParamSaisieCodesPR>(IdCard::_SAISIECODESPR);
    ASSERT_NE(entry, nullptr);
    // The context holds no VIN yet; it is set only afterwards for the MMC part, so the order of
    // the two parts matters.
    EXPECT_EQ(entry->vin, "VF");
    EXPECT_EQ(entry->fonctionnalite, 16);
    EXPECT_EQ(dispatcher.Pending(IdCard::_CALCGETINFO_FIAT), nullptr);

    // MMC: the part number, and the ECU's VIN even empty.
    Engine().Context->SetVIN("VF7CONTEXTE");
    // On replaces the payload of the same cell, so the fiat reference above is no longer valid
    // from here.
    TelechargementCalcDistance& mmc = On(3);
    auto* mmcAnswer = new StatusCalcGetInfoMMC;
    mmcAnswer->status_1 = Status::_NO_ERROR;
    mmcAnswer->calc_data.PART_NUMBER = "9661234580";
    auto* mmcRequest = new ParamCalcGetInfoMMC;
    mmcRequest->m_Balise = 12;
    Answered(mmcRequest, mmcAnswer);
    ASSERT_EQ(Engine().React_To_CalcGetInfoMMC(&Cards()), 1);
    EXPECT_EQ(mmc.m_sPartNumber, "9661234580");
    entry = Request<ParamSaisieCodesPR>(IdCard::_SAISIECODESPR);
    ASSERT_NE(entry, nullptr);
    // The answer carries no VIN, and the empty text must win over the one just put on the context.
    EXPECT_EQ(entry->vin, "");
    EXPECT_EQ(entry->fonctionnalite, 12);

    // A failure, or an answer of another class: the communication-error notification.
    for (bool otherClass : {false, true}) {
        On(3);
        // A plain Status has no identity data. It is given a good status in this turn, so that
        // only its class can lead to the error.
        Status* answer = otherClass ? new Status : static_cast<Status*>(new StatusCalcGetInfoMMC);
        answer->status_1 = otherClass ? Status::_NO_ERROR : Status::_MISFUNCTION;
        Answered(new ParamCalcGetInfoMMC, answer);
        ASSERT_EQ(Engine().React_To_CalcGetInfoMMC(&Cards()), 1);
        EXPECT_NE(Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION), nullptr);
        EXPECT_EQ(dispatcher.Pending(IdCard::_SAISIECODESPR), nullptr);
        EXPECT_EQ(dispatcher.Pending(IdCard::_CALCGETINFO_MMC), nullptr);
    }
}

// ---------------------------------------------------------------- single downloads

StatusFloat* Downloaded(float value, int status = Status::_NO_ERROR, int key = Key::_UNDEFINED) {
    // The key defaults to undefined, so that the move is decided by the status and the test alone.
    // The MMC coding test uses this answer too, with a value of 0.
    auto* answer = new StatusFloat;
    answer->value = value;
    answer->status_1 = status;
    answer->SetHitKey(Key(key));
    return answer;
}
template <class T> T* Launch(const std::string& family) {
    auto* request = new T;
    // The family is put into the result word exactly as written: \"tele_Inj\" gives
    // \"TLCHGT_tele_Inj_PARAM_OK\", with neither the prefix nor the case changed.
    request->FamillyCalculo = family;
    return request;
}

TEST_F(DownloadCodingCellsTest, TheDownloadsPushTheirWordAndMoveByTheTest) {
    const struct {
        int code;
        float value;
        const char* word;
        int expectedLine;
    } cases[] = {
        {IdCard::_LANCER_TCHGTCALC, 1.0f, "TLCHGT_tele_Inj_PARAM_OK", 4},
        {IdCard::_LANCER_TCHGTCALC, 2.0f, "TLCHGT_tele_Inj_PARAM_KO", 4},
        {IdCard::_LANCER_TCHGTCALC, 0.0f, "TLCHGT_tele_Inj_KO", 5},
        {IdCard::_LANCER_TCHGTCALC_FIAT, 1.0f, "TLCHGT_tele_Inj_PARAM_OK", 4},
        {IdCard::_LANCER_TCHGTCALC_FIAT, 2.0f, "TLCHGT_tele_Inj_KO", 5},
        {IdCard::_LANCER_TCHGTCALC_MMC, 2.0f, "TLCHGT_tele_Inj_KO", 5},
        {IdCard::_LANCER_TCHGTCALC_MMC, 1.0f, "TLCHGT_tele_Inj_PARAM_OK", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " value " + std::to_string(c.value));
        TelechargementCalcDistance& download = On(3);
        AcceptingOne(download);
        download.m_sFichier = kFetched;
        inst.WriteFile(kFetchedFile, "S0");
        MarkLink();
        // The three downloads have request classes and reactions of their own. The code in the row
        // picks the pair, and the checks after it are common.
        int result = 0;
        if (c.code == IdCard::_LANCER_TCHGTCALC) {
            Answered(Launch<ParamTelechargementCalc>("tele_Inj"), Downloaded(c.value));
            result = Engine().React_To_TelechargementCalc(&Cards());
        } else if (c.code == IdCard::_LANCER_TCHGTCALC_FIAT) {
            Answered(Launch<ParamTelechargementCalcFIAT>("tele_Inj"), Downloaded(c.value));
            result = Engine().React_To_TelechargementCalcFIAT(&Cards());
        } else {
            Answered(Launch<ParamTelechargementCalcMMC>("tele_Inj"), Downloaded(c.value));
            result = Engine().React_To_TelechargementCalcMMC(&Cards());
        }
        EXPECT_EQ(result, 1);
        // Exactly one word is expected, and reading it pops it, so the context is clean for the
        // next row.
        EXPECT_EQ(Words(), std::vector<std::string>{c.word});
        EXPECT_EQ(Line(), c.expectedLine);
        EXPECT_TRUE(LinkReleased());
        EXPECT_EQ(dispatcher.Pending(c.code), nullptr);
        // Only the standard download deletes the fetched file.
        EXPECT_EQ(inst.Exists(kFetchedFile), c.code != IdCard::_LANCER_TCHGTCALC);
        // The link was not put in the extended perimeter, so none of the three reactions may send
        // anything.
        EXPECT_EQ(Basket::NombreEnvois(), 0);
    }

    // RESTART: the trace screen, whatever the result; a failure without test shows the cell again.
    On(3);
    Answered(Launch<ParamTelechargementCalc>("INJ"), Downloaded(1.0f, Status::_NO_ERROR, Key::_RESTART));
    ASSERT_EQ(Engine().React_To_TelechargementCalc(&Cards()), 1);
    EXPECT_NE(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr);
    EXPECT_EQ(Line(), 3);
    EXPECT_EQ(Words(), std::vector<std::string>{"TLCHGT_INJ_PARAM_OK"});
    On(2);
    // The word follows the value and not the status, so a misfunction carrying 1 still pushes
    // PARAM_OK. The status decides the move, and with no test on the cell it is displayed again.
    Answered(Launch<ParamTelechargementCalcMMC>("INJ"), Downloaded(1.0f, Status::_MISFUNCTION));
    ASSERT_EQ(Engine().React_To_TelechargementCalcMMC(&Cards()), 1);
    EXPECT_NE(dispatcher.Pending(IdCard::_DISPLAYUSUALCELLS), nullptr);
    EXPECT_EQ(Line(), 2);
    EXPECT_EQ(Words(), std::vector<std::string>{"TLCHGT_INJ_PARAM_OK"});
    // An answer of another class: status -1, value 0.
    On(3);
    // Without a StatusFloat there is no value to read, so the word is the KO one and the engine
    // does not leave its cell.
    Answered(Launch<ParamTelechargementCalc>("INJ"), new Status);
    ASSERT_EQ(Engine().React_To_TelechargementCalc(&Cards()), 1);
    EXPECT_EQ(Words(), std::vector<std::string>{"TLCHGT_INJ_KO"});
    EXPECT_EQ(Line(), 3);
    // Without payload: no word, the card removed.
    On(3);
    Current()->Content->ExecDatas.TchgtCalcDistance.reset();
    Answered(Launch<ParamTelechargementCalcFIAT>("INJ"), Downloaded(1.0f));
    EXPECT_EQ(Engine().React_To_TelechargementCalcFIAT(&Cards()), -1);
    // Checked apart from the return code, because a word left on the context would record a
    // download for a cell that has no payload.
    EXPECT_TRUE(Words().empty());
    EXPECT_EQ(Cards().GetItemsInContainer(), 0u);
    EXPECT_EQ(TraceTxt().find("61112"), std::string::npos);
}

// The link carries either a local-repair object or a remote-distribution one, and the
// acknowledgement goes through whichever is there. For a local repair the kind picks the call: CAL
// ends in AckPhotoL16, ULP in AckPhotoL10.
TEST_F(DownloadCodingCellsTest, TheStandardDownloadIsAcknowledgedOnlyInTheExtendedPerimeter) {
    struct Spy : CTeledistribution {
        int* count;
        explicit Spy(int* c) : count(c) {}
        // Counts in a variable of the test, which can still be read after the reaction has
        // released the link.
        void AckPhoto(const T_ACK_INFO*, const T_PHOTO_INFO*) override { ++*count; }
    };
    const struct {
        const char* repair; // null: a teledistribution object
        const char* acknowledged;
    } cases[] = {
        {"CAL", "ReparationLocale::AckPhotoL16"}, {"ULP", "ReparationLocale::AckPhotoL10"}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        // The basket counts across cases, so it goes back to zero before each one for the expected
        // count of 1 to hold.
        Basket::RazEnvois();
        On(2);
        CGestionSTC* link = CGestionSTC::getInstance();
        link->setPerimetreEtendu(1);
        int distributed = 0;
        if (c.repair)
            link->m_oReparationLocale = new ReparationLocale(c.repair);
        else
            link->m_oTeledistribution = new Spy(&distributed);
        // Marks the end of the debug log so far, so the search finds only what this reaction
        // writes and not a line from an earlier case.
        const size_t mark = DebugMark();
        Answered(Launch<ParamTelechargementCalc>("INJ"), Downloaded(1.0f));
        ASSERT_EQ(Engine().React_To_TelechargementCalc(&Cards()), 1);
        if (c.repair) {
            EXPECT_NE(inst.Debug().find(c.acknowledged, mark), std::string::npos);
        } else {
            EXPECT_EQ(distributed, 1);
        }
        EXPECT_EQ(Basket::NombreEnvois(), 1);
        EXPECT_TRUE(LinkReleased());
    }
}

// ---------------------------------------------------------------- compatibility management

TEST_F(DownloadCodingCellsTest, CompatibilityManagementHandsTheIdentitiesToTheSecondStep) {
    // Run once without and once with the Internet connection. The same identities are handed over
    // both times; only the function, 9 or 8, and the flag that keeps the steps, 1 or 0, differ.
    for (int connected : {0, 1}) {
        On(2);
        auto* request = new ParamGestionComp;
        request->avec_internet = connected;
        // This count sets the length of the lists handed over, whatever the size of the columns in
        // the answer.
        request->m_iNbFamilles = 2;
        request->vin = "VF7GDC";
        request->familles = {"INJ", "ABS"};
        auto* answer = new StatusGestionComp;
        answer->colonnes[StatusGestionComp::FOURNISSEUR] = {"F0", "F1"};
        // One value for two families: the missing one is filled with an empty text, so the list
        // becomes \"RH0\", \"\" and each index still points to its family.
        answer->colonnes[StatusGestionComp::REF_HARD] = {"RH0"};
        answer->colonnes[StatusGestionComp::NOM_CALCULO] = {"NRC16", "ABSK"};
        // The same filling applies to the numbers: one code for two families gives 1, 0.
        answer->codes = {1};
        answer->multiple = 1;
        answer->etat = connected ? 4 : 0;
        Answered(request, answer);
        ASSERT_EQ(Engine().React_To_GestionComp(&Cards()), 1);
        const auto* access = Request<ParamInternet>(IdCard::_ACCES_INTERNET);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->fonctionnalite, connected ? 8 : 9);
        EXPECT_EQ(access->gdc_flag, 1);
        EXPECT_EQ(access->NbFamilles, 2);
        EXPECT_EQ(access->vin, "VF7GDC");
        EXPECT_EQ(access->FourListe, (std::vector<std::string>{"F0", "F1"}));
        EXPECT_EQ(access->RHListe, (std::vector<std::string>{"RH0", ""}));
        EXPECT_EQ(access->CalcNameListe, (std::vector<std::string>{"NRC16", "ABSK"}));
        EXPECT_EQ(access->CalcStatusListe, (std::vector<int16_t>{1, 0}));
        EXPECT_EQ(access->FamilleListe, (std::vector<std::string>{"INJ", "ABS"}));
        EXPECT_EQ(access->gdc_keep_steps, connected ? 0 : 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_LANCER_GEST_COMP), nullptr);
    }
}

ParamTelechargementCalcMultiple* Multiple(std::vector<std::string> paths, std::vector<int16_t> downloadable) {
    auto* request = new ParamTelechargementCalcMultiple;
    request->chemins = std::move(paths);
    // The families, names and labels always have three entries, while paths and flags come from
    // the test. That lets a test make the lists unequal on purpose.
    request->familles = {"INJ", "ABS", "BSI"};
    request->noms = {"NRC16", "ABSK", "BSIQ210"};
    request->libelles = {"Injection", "Freins", "Boîtier"};
    request->telechargeables = std::move(downloadable);
    return request;
}
StatusTchgtCalcMultiple* MultipleAnswer(std::vector<int16_t> results, int status = Status::_NO_ERROR,
                                        int key = Key::_VALID) {
    // The defaults describe a good download closed with VALID; the tests name a status or a key
    // only where it matters.
    auto* answer = new StatusTchgtCalcMultiple;
    answer->resultats = std::move(results);
    answer->status_1 = status;
    answer->SetHitKey(Key(key));
    return answer;
}

// A word is pushed only for families marked downloadable, and it depends on the family's own
// result, not on the common status. The paths give the number of entries that are gone through.
TEST_F(DownloadCodingCellsTest, TheMultipleDownloadCleansUpPushesAWordPerFamilyAndShowsTheResults) {
    inst.WriteFile("C/CDTELE/CALCULO/A.ULP", "S0");
    inst.WriteFile("C/CDTELE/CALCULO/B.ULP", "S0");
    On(2);
    // Result 3 gives INJ the word PARAM_KO, and 0 gives ABS the word KO. BSI has result 1 but is
    // not marked downloadable, so it gets neither a word nor a line in the message. Its empty path
    // also has to be accepted by the clean-up.
    Answered(Multiple({"C:\\CDTELE\\CALCULO\\A.ULP", "C:\\CDTELE\\CALCULO\\B.ULP", ""}, {1, 1, 0}),
             MultipleAnswer({3, 0, 1}, Status::_MISFUNCTION));
    ASSERT_EQ(Engine().React_To_TelechargementCalcMult(&Cards()), 1);
    EXPECT_FALSE(inst.Exists("C/CDTELE/CALCULO/A.ULP"));
    EXPECT_FALSE(inst.Exists("C/CDTELE/CALCULO/B.ULP"));
    EXPECT_EQ(Words(), (std::vector<std::string>{"GDC_TELE_ABS_KO", "GDC_TELE_INJ_PARAM_KO"}));
    const auto* notification = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
    ASSERT_NE(notification, nullptr);
    // The common status is handed on to the screen even though the message is built from the
    // separate results.
    EXPECT_EQ(notification->outcome, Status::_MISFUNCTION);
    EXPECT_EQ(notification->wait_for_key, 1);
    ASSERT_EQ(notification->keys.GetItemsInContainer(), 2u);
    EXPECT_EQ(notification->keys[0]->code, Key::_VALID);
    EXPECT_EQ(notification->keys[1]->code, Key::_RESTART);
    EXPECT_EQ(Expanded(notification->message), "P53949:\n\nNRC16(Injection)\n\tP67196.\nABSK(Freins)\n\tP53945.\n");

    // Nothing downloadable: the header only, no word.
    On(2);
    // Both results are 1, but the flags are 0 and they win.
    Answered(Multiple({"", ""}, {0, 0}), MultipleAnswer({1, 1}));
    ASSERT_EQ(Engine().React_To_TelechargementCalcMult(&Cards()), 1);
    EXPECT_TRUE(Words().empty());
    notification = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(Expanded(notification->message), "P53949:\n\n");
    EXPECT_EQ(notification->outcome, Status::_NO_ERROR);

    // Lists shorter than the paths: the missing entries read as failed; the count is the paths'.
    On(2);
    // Four paths meet three families and one result. INJ has its result of 1, ABS and BSI have
    // none and read as failed, and the fourth entry has no family either, which leaves the two
    // underscores together in \"GDC_TELE__KO\".
    Answered(Multiple({"", "", "", ""}, {1, 1, 1, 1}), MultipleAnswer({1}));
    ASSERT_EQ(Engine().React_To_TelechargementCalcMult(&Cards()), 1);
    EXPECT_EQ(Words(), (std::vector<std::string>{"GDC_TELE__KO", "GDC_TELE_BSI_KO", "GDC_TELE_ABS_KO",
                                                 "GDC_TELE_INJ_PARAM_OK"}));

    // RESTART: every downloadable family "_KO", the trace screen.
    On(2);
    // All the results are 1, but RESTART overrides them. ABS, whose flag is 0, still gets no word.
    Answered(Multiple({"", "", ""}, {1, 0, 1}), MultipleAnswer({1, 1, 1}, Status::_NO_ERROR, Key::_RESTART));
    ASSERT_EQ(Engine().React_To_TelechargementCalcMult(&Cards()), 1);
    EXPECT_EQ(Words(), (std::vector<std::string>{"GDC_TELE_BSI_KO", "GDC_TELE_INJ_KO"}));
    EXPECT_NE(dispatcher.Pending(IdCard::_MEMOTRACE), nullptr);
    EXPECT_EQ(dispatcher.Pending(IdCard::_IFC_NOTIFICATION), nullptr);
    EXPECT_EQ(TraceTxt().find("61112"), std::string::npos);
}

// ---------------------------------------------------------------- automatic coding

TEST_F(DownloadCodingCellsTest, TheCodingCellAsksTheEntryOrTheReferencesByKind) {
    // The ECU decides what is asked first: NRC16 goes straight to the PR-code entry, while BSIQ210
    // and ABSK have their references read, each with its own request code. The internal name ZKU
    // only adds the extended flag.
    const struct {
        const char* family;
        const char* ecu;
        const char* internalName;
        int code;
        int extended;
    } cases[] = {
        {"INJ", "NRC16", "ZK", IdCard::_SAISIECODESPR, 0},
        {"BMF", "BSIQ210", "ZK", IdCard::_GETREFHARD_SOFT_MMC, 0},
        {"ABS", "ABSK", "ZK", IdCard::_GETREFHARD_SOFT, 0},
        {"ABS", "ABSK", "ZKU", IdCard::_GETREFHARD_SOFT, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ecu);
        On(2);
        // Old values are planted so that the empty texts checked below prove that the builder
        // clears them; references of an earlier reading must not pass for this ECU's.
        Current()->Content->ExecDatas.TelecodageAuto->m_sRefHard = "OLD";
        Current()->Content->ExecDatas.TelecodageAuto->m_sRefSoft = "OLD";
        Engine().Current_Calculo.Familly = c.family;
        Engine().Current_Calculo.AccurateType = c.ecu;
        Engine().Context->RajoutNomInterne(c.internalName, 1);
        ASSERT_EQ(Engine().Exec_TreatTelecodagePR(&Cards()), 1);
        EXPECT_EQ(Current()->Content->ExecDatas.TelecodageAuto->m_sRefHard, "");
        EXPECT_EQ(Current()->Content->ExecDatas.TelecodageAuto->m_sRefSoft, "");
        if (c.code == IdCard::_SAISIECODESPR) {
            ASSERT_EQ(Cards().GetItemsInContainer(), 1u);
            const auto* entry = Request<ParamSaisieCodesPR>(c.code);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->fonctionnalite, 1);
            EXPECT_EQ(entry->vin, "VF");
            // The entry stands alone on the list. Reading the references takes a second card, the
            // waiting message, which the checks below expect.
            continue;
        }
        ASSERT_EQ(Cards().GetItemsInContainer(), 2u);
        const auto* request = Request<ParamGetRefHard_Soft>(c.code);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->mode_etendu, c.extended);
        EXPECT_EQ(request->m_Car.NameOf, "DEMO BERLINE");
        EXPECT_EQ(request->m_b16Voies, 1);
        EXPECT_EQ(request->m_Calculo.AccurateType, c.ecu);
        const auto* wait = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
        ASSERT_NE(wait, nullptr);
        // No key is awaited, since the message goes away by itself: it only covers the time the
        // references are being read.
        EXPECT_EQ(wait->wait_for_key, 0);
        EXPECT_EQ(Expanded(wait->message), "P82504.");
    }
}

ParamTelecodagePR* Coding(std::vector<TlcdAuto_MnemoInfo> items) {
    auto* request = new ParamTelecodagePR;
    request->mnemos = std::move(items);
    return request;
}
Status* CodingStatus(int status) {
    // A plain Status is enough, because the coding results are read from the items in the request
    // and the answer gives only the overall status.
    auto* answer = new Status;
    answer->status_1 = status;
    return answer;
}

TEST_F(DownloadCodingCellsTest, TheCodingReportListsTheFailedItemsAndIsAcknowledged) {
    // The label of the vehicle's own family, from the shared context's internal name.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK");
    // Must come after the internal name is set on the shared context, since the label is chosen by
    // the vehicle's family. Taking it from the expander keeps the expected text in step with the
    // database.
    const std::string label = CSentenceExpander::Expand("@P950005-THESAU");
    // Begins with two line breaks for the case where it opens the report. When the ECU has
    // returned an error text, that text comes first and ends with its own breaks, so the row drops
    // these two with substr(2).
    const std::string coded = "\n\nP105573 " + label + ".\n\nP78759.";
    const std::string answered = "P119508 S:MCS801,P119509\n\n";
    const std::string heading = "\n\nP116132.\nP116133.\nP116125.\n";
    const struct {
        // The text returned by the ECU, planted on the coding payload. It is reported even when
        // the items succeed, but not when the whole coding fails.
        const char* returned;
        int status;
        // The last number of an item is its outcome. 1 is a success and is not listed; 3 is shown
        // as E1, 4 as E2, and 2 as E3, like the unlisted 9. A mnemonic without a label, such as
        // XYZ, gets phrase 116135 in its place.
        std::vector<TlcdAuto_MnemoInfo> items;
        // A misfunction gives TLCDG_ARRET whatever the items hold. Otherwise one failed item is
        // enough for TLCDG_ERREUR, and TLCDG_SUITE needs all of them to have succeeded.
        const char* word;
        std::vector<std::string> lines;
    } cases[] = {
        {"", Status::_NO_ERROR, {{"A", "ALARME", 1}}, "TLCDG_SUITE", {coded, "\n\n"}},
        {"S:MCS801",
         Status::_NO_ERROR,
         {{"A", "ALARME", 1}},
         "TLCDG_SUITE",
         {"\n\n\n" + answered + coded.substr(2), "\n\n"}},
        {"S:MCS801", Status::_MISFUNCTION, {{"A", "ALARME", 3}}, "TLCDG_ARRET", {"P109739.", "\n\n"}},
        {"",
         Status::_NO_ERROR,
         {{"A", "ALARME", 1}, {"B", "RETRO", 3}, {"C", "XYZ", 4}, {"D", "ALARME", 2}},
         "TLCDG_ERREUR",
         {"P116124\nP116127" + heading, "\nRETRO Rétroviseurs rabattables\n       P116141 E1",
          "\nXYZ P116135\n       P116141 E2", "\nALARME Alarme anti-intrusion\n       P116141 E3", "\n\n"}},
        {"S:MCS801",
         Status::_NO_ERROR,
         {{"B", "RETRO", 9}},
         "TLCDG_ERREUR",
         {answered + heading, "\nRETRO Rétroviseurs rabattables\n       P116141 E3", "\n\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        On(2);
        Current()->Content->ExecDatas.TelecodageAuto->m_sErreur = c.returned;
        MarkLink();
        Answered(Coding(c.items), CodingStatus(c.status));
        ASSERT_EQ(Engine().React_To_TelecodagePR(&Cards()), 1);
        EXPECT_EQ(Words(ContexteEtat::TLCDG_AUTO_RESULT), std::vector<std::string>{c.word});
        const auto* report = Request<ParamIfcNotification>(IdCard::_IFC_NOTIFICATION);
        ASSERT_NE(report, nullptr);
        std::vector<std::string> lines;
        for (int i = 0; i < static_cast<int>(report->lines.GetItemsInContainer()); ++i)
            lines.push_back(Expanded(*report->lines[i]));
        // The whole list is compared, so the order of the items and the closing blank line count
        // as well as the texts.
        EXPECT_EQ(lines, c.lines);
        ASSERT_EQ(report->keys.GetItemsInContainer(), 3u);
        EXPECT_EQ(report->keys[2]->code, Key::_PRINT);
        EXPECT_EQ(report->wait_for_key, 1);
        EXPECT_EQ(dispatcher.Pending(IdCard::_TELECODAGEPR), nullptr);
        EXPECT_TRUE(LinkReleased());
        // The engine stays on the coding cell while the report is shown; leaving it is up to the
        // key pressed there.
        EXPECT_EQ(Line(), 2);
        EXPECT_EQ(Basket::NombreEnvois(), 0);
    }
}

// The names of the failed items are joined with a bar: M1 failed, M0 good and M2 failed give
// \"M1|M2\". A misfunction is acknowledged with the error code but an empty comment, even though
// its item failed.
TEST_F(DownloadCodingCellsTest, InTheExtendedPerimeterTheFailedMnemonicsGoToTheAcknowledgement) {
    // Sized for the limit of 100 characters. After 98, a bar and \"TOOLONG\" would make 106 and
    // are left out, while a bar and \"X\" make exactly 100 and fit.
    const std::string long98(98, 'L');
    const struct {
        int status;
        std::vector<TlcdAuto_MnemoInfo> items;
        const char* code;
        char level;
        const char* comment;
    } cases[] = {
        {Status::_NO_ERROR, {{"A", "M0", 1}}, "00000", 'I', ""},
        {Status::_NO_ERROR, {{"A", "M1", 3}, {"B", "M0", 1}, {"C", "M2", 2}}, "TC001", 'E', "M1|M2"},
        {Status::_MISFUNCTION, {{"A", "M1", 3}}, "TC001", 'E', ""},
        // A mnemonic that would pass the comment's 100 characters is left out; shorter ones go on.
        {Status::_NO_ERROR, {{"A", long98, 3}, {"B", "TOOLONG", 3}, {"C", "X", 3}}, "TC001", 'E', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        Basket::RazEnvois();
        On(2);
        CGestionSTC* link = CGestionSTC::getInstance();
        link->setPerimetreEtendu(1);
        std::vector<AckEnvoye> acks;
        struct Spy : TelecodageAutoMnemoFinder {
            std::vector<AckEnvoye>* out;
            explicit Spy(std::vector<AckEnvoye>* o) : out(o) {}
            // The record is copied at the time of the call, because the link that holds it is
            // released before the checks read it.
            void AckPhoto(const T_ACK_INFO* a, const T_PHOTO_INFO* p) override { out->push_back(CopieAck(a, p)); }
        };
        link->m_oDistantMnemoFinder = new Spy(&acks);
        Answered(Coding(c.items), CodingStatus(c.status));
        ASSERT_EQ(Engine().React_To_TelecodagePR(&Cards()), 1);
        ASSERT_EQ(acks.size(), 1u);
        EXPECT_STREQ(acks[0].ack.code, c.code);
        EXPECT_EQ(acks[0].ack.statut, c.level);
        // The text built from the long mnemonic can't be a literal in the table, so that row is
        // recognised by its first item and its comment field is not used.
        const std::string expected = c.items[0].getServerMnemo() == long98 ? long98 + "|X" : std::string(c.comment);
        EXPECT_EQ(std::string(acks[0].ack.commentaire), expected);
        EXPECT_EQ(Basket::NombreEnvois(), 1);
        EXPECT_TRUE(CGestionSTC::getInstance()->m_pAckInfo == nullptr);
        // Called only to pop the word pushed by this case: On does not touch the context, and the
        // words would pile up from one case to the next.
        Words(ContexteEtat::TLCDG_AUTO_RESULT);
    }
}

TEST_F(DownloadCodingCellsTest, TheMmcCodingPushesItsWordAndMoves) {
    const struct {
        int line;
        int status;
        uint32_t i0;
        int key;
        const char* word;
        int expectedLine;
        bool back;
        bool restart;
    } cases[] = {
        {2, Status::_NO_ERROR, 0, Key::_VALID, "TLCDG_SUITE", 3, false, false},
        {4, Status::_NO_ERROR, 0, Key::_VALID, "TLCDG_SUITE", 4, true, false},
        {2, Status::_NO_ERROR, 1, Key::_VALID, "TLCDG_ERREUR", 3, false, false},
        {2, Status::_MISFUNCTION, 0, Key::_VALID, "TLCDG_ARRET", 1, false, false},
        {2, Status::_NO_ERROR, 0, Key::_PREV, "TLCDG_SUITE", 1, false, false},
        {2, Status::_NO_ERROR, 0, Key::_RESTART, "TLCDG_SUITE", 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " key " + std::to_string(c.key) + " line " + std::to_string(c.line));
        Tree::RetourArriere = 0;
        On(c.line);
        auto* request = new ParamTelecodagePR_MMC;
        // The errors are read from the request, which the coding has filled in, and not from the
        // answer, whose value is 0 in each row.
        request->resultats.I0 = c.i0;
        Answered(request, Downloaded(0.0f, c.status, c.key));
        ASSERT_EQ(Engine().React_To_TelecodagePR_MMC(&Cards()), 1);
        EXPECT_EQ(Words(ContexteEtat::TLCDG_AUTO_RESULT), std::vector<std::string>{c.word});
        EXPECT_EQ(Line(), c.expectedLine);
        if (c.back) {
            EXPECT_EQ(Tree::RetourArriere, 1);
        }
        EXPECT_EQ(dispatcher.Pending(IdCard::_MEMOTRACE) != nullptr, c.restart);
        EXPECT_EQ(dispatcher.Pending(IdCard::_TELECODAGEPR_MMC), nullptr);
    }
    EXPECT_EQ(TraceTxt().find("61112"), std::string::npos);
}

// An unknown mnemonic gives an empty text and not the mnemonic itself. The coding report relies on
// this to put its own phrase where a label is missing.
TEST_F(DownloadCodingCellsTest, AMnemonicLabelComesFromTheDatabaseElseIsEmpty) {
    EXPECT_EQ(Engine().GetLibelleMnemo("ALARME"), "Alarme anti-intrusion");
    EXPECT_EQ(Engine().GetLibelleMnemo("INCONNU"), "");
}

} // namespace
