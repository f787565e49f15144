// The remote-service screens of the main window: every remote service of the Internet access
// answered from the simulated section "STC" of TCHGT.INI or failing in real mode, the blank ECU's
// download file, the web link, and the connection, PR-code, option and coding-configuration
// screens driven by the technician's keys.
#include "main_window_fixture.h"

#include "base/CGestionSTC.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "dispatch/CTraceManager.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "remote/servqlm.h"
#include "remote/stcsimu.h"
#include "runtime/process.h"
#include "runtime/profile.h"
#include "support/databases.h"
#include "support/stop_signal.h"
#include "win/window_refusal.h"
#include "win/winsys.h"
#include "winlib/remotewindows.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Content of tele.ini with which the tool counts as configured: the choice names one access and
// that access has a number. Tests that write it to KEEP/tele.ini get the connection screen
// directly; without the file the configuration screens come first.
constexpr const char* kConfigured = "[TELEC_AUTO]\r\nCHOIX=FOURNISSEUR\r\n[TELEC_AUTO_FOURNISSEUR]\r\nNUMERO=0860\r\n";

// Each test scripts the technician's keys, puts a request in a card, sends the card list to the
// main window and reads the answer left in the card. The journal of StcSimu then shows which
// remote calls were made and with what arguments.
class RemoteScreensTest : public MainWindowTest {
protected:
    // The journal and the link are shared by the whole process, so both are emptied here;
    // otherwise calls or objects of an earlier test would count in this one.
    void SetUp() override {
        MainWindowTest::SetUp();
        Setup("");
        StcSimu::Effacer();
        CGestionSTC::freeInstance();
    }
    // Puts back the global state a test may have changed, among it the target, which the PC test
    // sets to 1. This comes before the base class takes its own part down.
    void TearDown() override {
        CGestionSTC::freeInstance();
        StcSimu::Effacer();
        StcSimu::SetModeCommunication(false);
        ZORVANE_GlobalExternalData::gObj()->getDataServer()->setTarget(0);
        MainWindowTest::TearDown();
    }
    // Writes the tool's settings, with the paths under which the tests place their files: KEEP for
    // tele.ini, IHM for IHMDOS.INI, EXE for the executable's folder. A test calls it again to add
    // settings or to leave simulation; the lines of `more` come last and must carry their own line
    // ends.
    void Setup(const std::string& more, bool simulated = true) {
        inst.WriteSetup(std::string("PathFichSimu=SIMU\\\nPathPreservedFiles=KEEP\\\nPathFichierExec=EXE\\RZ.EXE\n"
                                    "PathIHMDos=IHM\\\nPATH_NAME=NAME\\\nCibleOutil=0\n") +
                        (simulated ? "ModeSIMU=1\n" : "ModeSIMU=0\n") + more);
    }
    // Replaces the whole simulated section, so a key left out goes back to its default. An empty
    // text still lets services succeed: the remote update answers ok 1 with it.
    void Stc(const std::string& lines) { inst.WriteFile("SIMU/TCHGT.INI", "[STC]\r\n" + lines); }
    // SendMessageA returns once the window has handled the message, so the answers can be read on
    // the next line. For the same reason the keys that close a screen must be scripted before this
    // call.
    void Dispatch() { main->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&dispatcher.cards)); }
    // The ECU texts are short and all different, so the journal shows which one went where: F, S,
    // A, V, E come out as setInfosCalculo(F|S|A|V|E||). A test may still read its request after
    // Access, until the next flush deletes the card.
    static ParamInternet* Request(int code) {
        auto* request = new ParamInternet;
        request->fonctionnalite = code;
        request->vin = "VF7AAAAAAAA000001";
        request->famille_calculo = "INJ";
        request->type_calculo = "NRC16";
        request->designation_vehicule = "ZK";
        request->nom_interne = "ZK";
        request->m_sRefHard = "RH";
        request->m_sRefSoft = "RS";
        request->m_sFour = "F";
        request->m_sSyst = "S";
        request->m_sApli = "A";
        request->m_sVers = "V";
        request->m_sEdit = "E";
        return request;
    }
    // The card of the request alone in the list (the earlier cards and their answers go).
    StatusInternet* Access(ParamInternet* request) {
        // An answer returned by an earlier call dangles after this flush, so a test has to finish
        // with one answer before it asks for the next.
        dispatcher.cards.Flush(List_IdCard::Delete);
        IdCard* card = AddCard(request);
        Dispatch();
        return AnswerAs<StatusInternet>(card);
    }
    // Matches the start of the journal line, so a class name alone finds a call to any of its
    // methods, and a full "Class::method" finds that method whatever its arguments.
    static bool Called(const std::string& start) {
        const auto& calls = StcSimu::Journal();
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(start, 0) == 0; });
    }
    // Gives the first matching call with its arguments, so a test interested in a later one must
    // empty the journal first. With no match it returns a readable text, which then shows in the
    // failed comparison.
    static std::string Call(const std::string& start) {
        for (const std::string& c : StcSimu::Journal())
            if (c.rfind(start, 0) == 0) return c;
        return "(not called)";
    }
};

// Numbers that stand for no service (0, 11, 18, -1) answer ok 0 with the plain _VALID key. For the
// coding service an error text survives a success with S:MSD851, while S:MSD999 is emptied.
TEST_F(RemoteScreensTest, SimulatedServicesAnswerFromTheStcSection) {
    // The _TOUCHE values in the section are Windows virtual-key codes and become the answer's key:
    // 112 is VK_F1 and gives _PREV, 114 is VK_F3 and gives _YES, 115 is VK_F4 and gives _NO, 118
    // is VK_F7 and gives _RESTART.
    struct Case {
        const char* name;
        int code;
        const char* stc;
        int ok;
        const char* error;
        int key;
    } cases[] = {
        {"no service 0", 0, "", 0, "", Key::_VALID},
        {"no service 11", 11, "", 0, "", Key::_VALID},
        {"no service 18", 18, "", 0, "", Key::_VALID},
        {"no service -1", -1, "", 0, "", Key::_VALID},
        {"coding keeps MSD851", 1, "TELECODAGE_AUTO_ERREUR=S:MSD851\r\nTRAME=0102\r\n", 1, "S:MSD851", Key::_VALID},
        {"coding empties other codes", 1, "TELECODAGE_AUTO_ERREUR=S:MSD999\r\n", 1, "", Key::_VALID},
        {"coding fails with its key", 1,
         "TELECODAGE_AUTO=0\r\nTELECODAGE_AUTO_ERREUR=E1\r\nTELECODAGE_AUTO_TOUCHE=112\r\n", 0, "E1", Key::_PREV},
        {"download", 3, "ULP=CALC.ULP\r\nTYPE_TCHGT=2\r\n", 1, "", Key::_VALID},
        {"download fails", 4,
         "TCHGT_CALC_DISTANCE=3\r\nTCHGT_CALC_DISTANCE_ERREUR=E3\r\nTCHGT_CALC_DISTANCE_TOUCHE=118\r\n", 0, "E3",
         Key::_RESTART},
        {"MMC download", 12, "INFOS_V7V8_1=one\r\nINFOS_V7V8_2=two\r\nINFOS_V7V8_3=three\r\n", 1, "", Key::_VALID},
        {"MMC coding fails", 14, "TELECODAGE_AUTO_MMC=0\r\nTELECODAGE_AUTO_MMC_TOUCHE=114\r\n", 0, "", Key::_YES},
        {"FIAT download fails", 16,
         "TCHGT_CALC_DISTANCE_REFONTE_FIAT=0\r\nTCHGT_CALC_DISTANCE_REFONTE_FIAT_TOUCHE=115\r\n", 0, "", Key::_NO},
    };
    // The section is rewritten before each case and the link freed after it, so no object or flag
    // of one service reaches the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stc(c.stc);
        StatusInternet* answer = Access(Request(c.code));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->ok, c.ok);
        EXPECT_EQ(answer->code_erreur, c.error);
        EXPECT_EQ(answer->GetHitKey().code, c.key);
        CGestionSTC::freeInstance();
    }
}

// A service run while the program ends (the quit, a stop signal) reports no success and no key:
// nothing that follows it acts on the vehicle.
TEST_F(RemoteScreensTest, OnTheWayOutTheServicesReportNeitherSuccessNorKey) {
    // These values describe a server that would answer well, so the zeros expected below come from
    // the quit and not from a refused exchange.
    Stc("ULP=CALC.ULP\r\nTYPE_TCHGT=2\r\nINFOS_V7V8_1=one\r\n");
    // Posted once for the whole loop: the services run later must still find the program ending,
    // even after an earlier one has met the quit.
    PostQuitMessage(0);
    for (int code :
         {GivenParam::TELECODAGE_AUTO, GivenParam::TCHGT_CALC_DISTANCE, GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC,
          GivenParam::TELECODAGE_AUTO_MMC, GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT}) {
        StatusInternet* answer = Access(Request(code));
        ASSERT_TRUE(answer) << code;
        EXPECT_EQ(answer->ok, 0) << code;
        // _UNDEFINED differs from the _VALID that a failed service answers when its screen is
        // closed with Enter, so the caller cannot take the interruption for a key press.
        EXPECT_EQ(answer->GetHitKey().code, Key::_UNDEFINED) << code;
        CGestionSTC::freeInstance();
    }
}

// A stop signal that came before the exchange (as one that comes while the perimeter and the
// point of service are looked up, before any message is taken) starts no exchange with the
// servers, whatever the service: the answer reports none, with no key; a remote update takes
// nothing over.
TEST_F(RemoteScreensTest, AStopStartsNoExchangeWithTheServers) {
    // Every value here favours success: the update is accepted, a file is named, and the blank
    // ECU's process answers 2, the value on which it goes on. An exchange that did start would
    // therefore show in the answer too.
    Stc("MAJ_DISTANCE=1\r\nULP=CALC.ULP\r\nTYPE_TCHGT=2\r\nTCHGT_FILEDOWNLOAD=2\r\n");
    inst.WriteFile("IHM/IHMDOS.INI", "[DEPART]\r\nTYPE=DIAG\r\n");
    // The handlers must be in place before the signal is raised, as the default action of SIGTERM
    // would end the test process.
    StopSignalHandlers signals;
    std::raise(SIGTERM);
    // Keeps the journal entries that contain one of these words anywhere, so calls that merely
    // prepare an object are tolerated. An entry holding two of the words is listed twice, which
    // does not matter because the expected list is empty.
    auto exchanges = [] {
        std::vector<std::string> out;
        for (const std::string& call : StcSimu::Journal())
            for (const char* exchange : {"execute", "perform", "search", "Envoi_Enreg", "MajDist"})
                if (call.find(exchange) != std::string::npos) out.push_back(call);
        return out;
    };
    // Walks the numeric range of the services, so it takes in the networked services, their local
    // variants, the remote update and the retrofit. The journal is emptied on each turn so that a
    // failure names the right service.
    for (int code = GivenParam::TELECODAGE_AUTO; code <= GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT_SS_NET; ++code) {
        StcSimu::Effacer();
        StatusInternet* answer = Access(Request(code));
        ASSERT_TRUE(answer) << code;
        EXPECT_EQ(answer->ok, 0) << code;
        EXPECT_EQ(answer->GetHitKey().code, Key::_UNDEFINED) << code;
        EXPECT_EQ(exchanges(), std::vector<std::string>{}) << "service " << code;
        CGestionSTC::freeInstance();
    }
    // The remote update was among the services of the loop. Had it been carried out, the type in
    // this file would have become SORTIE and the main window's quit flag 1.
    EXPECT_EQ(inst.ReadFile("IHM/IHMDOS.INI"), "[DEPART]\r\nTYPE=DIAG\r\n");
    EXPECT_EQ(main->Quit(), 0);

    StcSimu::Effacer();
    dispatcher.cards.Flush(List_IdCard::Delete);
    // This download has its own request and answer types, so Access cannot serve and its steps are
    // done by hand.
    auto* request = new ParamTchgtFileDownload;
    request->vin = "VF7BBBBBBBB000002";
    IdCard* card = AddCard(request);
    Dispatch();
    auto* answer = AnswerAs<StatusTchgtFileDownload>(card);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ok, 0);
    EXPECT_EQ(exchanges(), std::vector<std::string>{}) << "the blank ECU's download file";
}

// One section feeds all the services, each taking its own keys from it. The link is not freed
// between the calls, so the test can check after each one the object the service left there and
// whether it was marked as connected.
TEST_F(RemoteScreensTest, TheServicesCopyWhatTheServerGaveAndKeepTheirObjectsInTheLink) {
    Stc("TRAME=0102\r\nMNEMOS_OK=ID1:M1;ID2:M2\r\nMNEMOS_NONOK=ID3:M3\r\nULP=CALC.ULP\r\nTYPE_TCHGT=2\r\n"
        "INFOS_V7V8_1=one\r\nINFOS_V7V8_2=two\r\nINFOS_V7V8_3=three\r\nINFOS=coded\r\n"
        "INFOS_FIAT_PRM=prm\r\nINFOS_FIAT_BIN=bin\r\nINFOS_FIAT_IDX=idx\r\n");
    StatusInternet* coding = Access(Request(GivenParam::TELECODAGE_AUTO));
    ASSERT_TRUE(coding);
    EXPECT_EQ(coding->trame, "0102");
    // The two lists are joined, accepted entries first: ID1:M1 and ID2:M2, then ID3:M3 at index 2.
    // The part before the colon is the identifier, the part after it the server's mnemonic.
    ASSERT_EQ(coding->mnemos.size(), 3u);
    EXPECT_EQ(coding->mnemos[0].getCOMIdent(), "ID1");
    EXPECT_EQ(coding->mnemos[2].getServerMnemo(), "M3");
    EXPECT_TRUE(CGestionSTC::getInstance()->m_oDistantMnemoFinder);
    EXPECT_EQ(CGestionSTC::getInstance()->m_bModeConnecte, 1);

    StatusInternet* download = Access(Request(GivenParam::TCHGT_CALC_DISTANCE));
    EXPECT_EQ(download->fichier_ulp, "CALC.ULP");
    EXPECT_EQ(download->type_tchgt, 2);
    EXPECT_TRUE(CGestionSTC::getInstance()->m_oTeledistribution);

    // The link is still the one the networked download used with the connected flag at 1, so the 0
    // below shows that a local variant sets the flag anew.
    StatusInternet* local = Access(Request(GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET));
    EXPECT_EQ(local->ok, 1);
    EXPECT_EQ(local->type_tchgt, 2);
    EXPECT_EQ(CGestionSTC::getInstance()->m_bModeConnecte, 0);

    // The numbered texts keep their number as index: INFOS_V7V8_1 lands in infos[1] and
    // INFOS_V7V8_3 in infos[3]. Index 0 belongs to the coding text checked in the next loop.
    for (int code : {GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC, GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC_SS_NET}) {
        StatusInternet* mmc = Access(Request(code));
        EXPECT_EQ(mmc->ok, 1) << code;
        EXPECT_EQ(mmc->infos[1], "one");
        EXPECT_EQ(mmc->infos[3], "three");
        EXPECT_TRUE(CGestionSTC::getInstance()->m_oTelechargementV7V8);
    }
    // The networked coding and its local variant both put INFOS in infos[0].
    for (int code : {GivenParam::TELECODAGE_AUTO_MMC, GivenParam::TELECODAGE_AUTO_MMC_SS_NET}) {
        StatusInternet* mmc = Access(Request(code));
        EXPECT_EQ(mmc->ok, 1) << code;
        EXPECT_EQ(mmc->infos[0], "coded") << code;
    }
    for (int code :
         {GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT, GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT_SS_NET}) {
        StatusInternet* fiat = Access(Request(code));
        EXPECT_EQ(fiat->ok, 1) << code;
        // The order in the record is not that of the section: BIN goes to index 4, IDX to 5 and
        // PRM to 6. Swapping them would hand the wrong text to whoever reads the record by index.
        EXPECT_EQ(fiat->infos[4], "bin");
        EXPECT_EQ(fiat->infos[5], "idx");
        EXPECT_EQ(fiat->infos[6], "prm");
    }
}

// A text of 400 characters comes back as its first 255. The neighbouring entries, infos[2] and
// infos[4], must stay empty, which shows that the excess does not run into another field.
TEST_F(RemoteScreensTest, RecordTextsAreCutToTheirFields) {
    const std::string longText(400, 'x');
    Stc("INFOS_V7V8_1=" + longText + "\r\nINFOS_FIAT_PRM=" + longText + "\r\n");
    StatusInternet* mmc = Access(Request(GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC));
    EXPECT_EQ(mmc->infos[1], std::string(255, 'x'));
    EXPECT_EQ(mmc->infos[2], "");
    StatusInternet* fiat = Access(Request(GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT));
    EXPECT_EQ(fiat->infos[6], std::string(255, 'x'));
    EXPECT_EQ(fiat->infos[4], "");
}

TEST_F(RemoteScreensTest, TheDegradedPerimeterPassesEmptyTexts) {
    // Without the engine database the perimeter is the degraded one.
    Stc("");
    Access(Request(GivenParam::TELECODAGE_AUTO));
    // The request does carry F, S, A, V and E, yet the five texts after NRC16 are passed empty in
    // this perimeter. The hardware and software references are not affected and still go out as RH
    // and RS.
    EXPECT_EQ(Call("TelecodageAutoMnemoFinder::setTransactionData"),
              "TelecodageAutoMnemoFinder::setTransactionData(ZK|ZK|VF7AAAAAAAA000001|INJ|NRC16|||||)");
    EXPECT_EQ(Call("TelecodageAutoMnemoFinder::setRefHardSoft"), "TelecodageAutoMnemoFinder::setRefHardSoft(RH|RS)");
    EXPECT_EQ(Count("Type de périmètre : dégradé"), 1);
    for (int code : {GivenParam::TCHGT_CALC_DISTANCE, GivenParam::TCHGT_CALC_DISTANCE_REFONTE}) {
        // Call returns the first match, so without this the second service would be checked
        // against the call of the first.
        StcSimu::Effacer();
        Access(Request(code));
        EXPECT_EQ(Call("CTeledistribution::setInfosCalculo"), "CTeledistribution::setInfosCalculo(F|S|A|V|E||)");
    }
    StcSimu::Effacer();
    // Without a hardware reference the step that passes the two references is left out, and the
    // transaction is still performed.
    ParamInternet* noHard = Request(GivenParam::TELECODAGE_AUTO);
    noHard->m_sRefHard.clear();
    Access(noHard);
    EXPECT_TRUE(Called("TelecodageAutoMnemoFinder::performTransaction"));
    EXPECT_FALSE(Called("TelecodageAutoMnemoFinder::setRefHardSoft"));
}

// The counterpart of the degraded case: the same request, with the demo databases installed,
// passes F, S, A, V and E where that case passed five empty texts.
TEST_F(RemoteScreensTest, TheExtendedPerimeterPassesTheEcuTexts) {
    InstallDemoDatabases(inst);
    Setup(kDemoDatabaseSetup);
    // The demo's later van is in the extended perimeter.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZKU");
    Stc("");
    Access(Request(GivenParam::TELECODAGE_AUTO));
    EXPECT_EQ(Count("Type de périmètre : étendu"), 1);
    // The transaction carries ZK, the name in the request, and not the ZKU set in the global
    // context.
    EXPECT_EQ(Call("TelecodageAutoMnemoFinder::setTransactionData"),
              "TelecodageAutoMnemoFinder::setTransactionData(ZK|ZK|VF7AAAAAAAA000001|INJ|NRC16|F|S|A|V|E)");
    EXPECT_EQ(CGestionSTC::getInstance()->isPerimetreEtendu(), 1);
    // The context is global and TearDown does not reset this name, so the test has to do it or the
    // next one would inherit the van.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("");
}

TEST_F(RemoteScreensTest, ACardWithAnAnswerStillAsksThePerimeterAndKeepsItsAnswer) {
    // Gives the point of service recognisable values: CodeClient is read back below as the client
    // code and IdPC as the serial number.
    inst.WriteFile("NAME/INFOPDV.INI", "[INFOPDV]\r\nCodeClient=C042\r\nVille=Lyon\r\nTelephone=0400\r\nIdPC=SN9\r\n");
    Stc("");
    // Access is not used here because the earlier answer has to be placed in the card between
    // adding it and dispatching it.
    IdCard* card = AddCard(Request(GivenParam::TELECODAGE_AUTO));
    auto previous = std::make_unique<StatusInternet>();
    previous->ok = 1;
    previous->code_erreur = "KEPT";
    previous->SetHitKey(Key(Key::_NO));
    // The card owns the answer from here on. The text KEPT and the key _NO are chosen to differ
    // from what a fresh run with an empty section would give, ok 1 with no error and _VALID.
    card->answer = std::move(previous);
    Dispatch();
    auto* answer = AnswerAs<StatusInternet>(card);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code_erreur, "KEPT");
    EXPECT_EQ(answer->GetHitKey().code, Key::_NO);
    EXPECT_EQ(Count("Type de périmètre"), 1);
    EXPECT_EQ(PDSCourant().getCode_Client(), "C042");
    EXPECT_EQ(PDSCourant().getNum_Serie(), "SN9");
    // No call of the coding class at all, not even to prepare it: the two look-ups above are done,
    // but the service itself is not run again.
    EXPECT_FALSE(Called("TelecodageAutoMnemoFinder"));
}

// Follows the two steps of the compatibility service. The first step keeps its handle in the link
// when there is a choice between families, and frees the link when there is one family alone.
TEST_F(RemoteScreensTest, CompatibilityFreesTheLinkWithOneFamilyAndClearsTheRepriseOnMsd852) {
    Stc("FAMILLES=INJ\r\n");
    StatusInternet* one = Access(Request(GivenParam::GESTION_COMP));
    EXPECT_EQ(one->ok, 1);
    EXPECT_EQ(one->nb_familles, 1);
    // After the link was freed, getInstance gives a new one, whose handle is empty; that emptiness
    // is what is checked.
    EXPECT_FALSE(CGestionSTC::getInstance()->m_oGdCHandler) << "the link was freed";
    CGestionSTC::freeInstance();

    Stc("FAMILLES=INJ;ABS\r\n");
    StatusInternet* two = Access(Request(GivenParam::GESTION_COMP));
    EXPECT_EQ(two->nb_familles, 2);
    EXPECT_EQ(two->familles, (std::vector<std::string>{"INJ", "ABS"}));
    EXPECT_TRUE(CGestionSTC::getInstance()->m_oGdCHandler) << "kept for the second step";
    // Freeing the link here makes the second step below start without the handle of the first, and
    // it must still succeed.
    CGestionSTC::freeInstance();

    Stc("GESTION_COMP_PART2_ERREUR=S:MSD852\r\nFAMILLES=INJ;ABS\r\nCHEMINS=a;b\r\nLIBELLES=l1;l2\r\n"
        "TELECHARGEABLES=1;0\r\n");
    // The request is kept in a variable because the service writes to it: after S:MSD852 its
    // gdc_flag must be 0. It can be read after the call since its card stays in the list until the
    // next flush.
    ParamInternet* second = Request(GivenParam::GESTION_COMP_PART2);
    StatusInternet* part2 = Access(second);
    EXPECT_EQ(part2->ok, 1);
    EXPECT_EQ(second->gdc_flag, 0);
    // Lists are split at the semicolon and stay parallel: entry 0 is path a with flag 1, entry 1
    // is path b with flag 0. The step counts as a success although the error text is kept.
    EXPECT_EQ(part2->chemins, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(part2->telechargeables, (std::vector<int16_t>{1, 0}));
    EXPECT_EQ(part2->code_erreur, "S:MSD852");
    EXPECT_EQ(main->GetTextWindow(), nullptr);
    EXPECT_EQ(Call("GdCHandle::searchDependenciesAndGetLogiciel"), "GdCHandle::searchDependenciesAndGetLogiciel(0)");

    Stc("");
    // With gdc_keep_steps at 0 the steps already done are reset. This time no S:MSD852 comes back,
    // so the waiting message remains on the main window, where the case above had removed it.
    ParamInternet* resumed = Request(GivenParam::GESTION_COMP_PART2_SS_NET);
    resumed->gdc_keep_steps = 0;
    Access(resumed);
    EXPECT_TRUE(Called("GdCHandle::resetStepDone"));
    EXPECT_NE(main->GetTextWindow(), nullptr) << "the waiting message stays";
    EXPECT_EQ(CGestionSTC::getInstance()->m_bModeConnecte, 0);

    // When no handle can be had the first step fails, in its local variant as well, and the trace
    // records it once.
    Stc("GDC_HANDLE=0\r\n");
    StatusInternet* none = Access(Request(GivenParam::GESTION_COMP_SS_NET));
    EXPECT_EQ(none->ok, 0);
    EXPECT_EQ(Count("Echec getGdCHandle"), 1);
}

// In simulation an accepted update calls DoNotMakeMajDist in place of DoMajDist, changes the start
// type in IHMDOS.INI from DIAG to SORTIE, and sets the main window's quit flag to 1.
TEST_F(RemoteScreensTest, RemoteUpdateEndsTheProgramOrRefusesWhileOneIsUnderWay) {
    Stc("");
    inst.WriteFile("IHM/IHMDOS.INI", "[DEPART]\r\nTYPE=DIAG\r\n");
    StatusInternet* update = Access(Request(GivenParam::MAJ_DISTANCE));
    EXPECT_EQ(update->ok, 1);
    EXPECT_TRUE(Called("UtilInternet::DoNotMakeMajDist"));
    EXPECT_FALSE(Called("UtilInternet::DoMajDist"));
    EXPECT_NE(inst.ReadFile("IHM/IHMDOS.INI").find("[DEPART]\r\nTYPE=SORTIE"), std::string::npos)
        << inst.ReadFile("IHM/IHMDOS.INI");
    EXPECT_EQ(main->Quit(), 1);

    // Quit gives access to the flag itself, so the test can clear it; left at 1 it would keep the
    // first half's result and spoil the check at the end.
    main->Quit() = 0;
    StcSimu::Effacer();
    inst.WriteFile("IHM/IHMDOS.INI", "");
    // A file of this name beside the executable marks an update under way. Its presence is enough:
    // it is empty here.
    inst.WriteFile("EXE/RZ.MAJDIST.TMP", "");
    // Enter is scripted for the screen that tells of the refusal.
    Press(VK_RETURN);
    StatusInternet* refused = Access(Request(GivenParam::MAJ_DISTANCE));
    EXPECT_EQ(refused->ok, 0);
    EXPECT_FALSE(Called("UtilInternet::DoNotMakeMajDist"));
    EXPECT_EQ(inst.ReadFile("IHM/IHMDOS.INI"), "");
    EXPECT_EQ(main->Quit(), 0);
}

// A remote update that the program's end overtakes takes nothing over: the answer reports no
// update and IHMDOS.INI does not tell the desktop one, nor is the program's end set for it.
TEST_F(RemoteScreensTest, OnTheWayOutTheRemoteUpdateTakesNothingOver) {
    // The same empty section gives ok 1 in the test before the last one changed anything, so the 0
    // expected here is due to the quit posted below.
    Stc("");
    inst.WriteFile("IHM/IHMDOS.INI", "[DEPART]\r\nTYPE=DIAG\r\n");
    PostQuitMessage(0);
    StatusInternet* update = Access(Request(GivenParam::MAJ_DISTANCE));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->ok, 0);
    EXPECT_EQ(inst.ReadFile("IHM/IHMDOS.INI"), "[DEPART]\r\nTYPE=DIAG\r\n");
    EXPECT_EQ(main->Quit(), 0);
}

// A remote update that fails is told: the server's error, or that the server is out of reach in
// real mode; the key that closes the screen is the answer's, and the tool stays as it is.
TEST_F(RemoteScreensTest, AFailedRemoteUpdateIsToldAndAnswersTheKeyPressed) {
    // `told` is compared with the start of the second line, so the message may go on after it.
    // `pressed` is the key that closes the screen and `key` what the answer must then hold.
    struct Case {
        const char* name;
        bool simulated;
        const char* stc;
        UINT pressed;
        int key;
        const char* told;
    } cases[] = {
        {"refused", true, "MAJ_DISTANCE=0\r\nMAJ_DISTANCE_ERREUR=S:MSD101\r\n", VK_RETURN, Key::_VALID,
         "Réponse du serveur : S:MSD101"},
        {"refused, restart", true, "MAJ_DISTANCE=0\r\nMAJ_DISTANCE_ERREUR=S:MSD101\r\n", VK_F7, Key::_RESTART,
         "Réponse du serveur : S:MSD101"},
        {"out of reach", false, "", VK_F1, Key::_PREV, "Le serveur du constructeur ne répond pas."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup("", c.simulated);
        Stc(c.stc);
        inst.WriteFile("IHM/IHMDOS.INI", "[DEPART]\r\nTYPE=DIAG\r\n");
        // The script fills this while the failure screen is open, because the window is gone by
        // the time Access returns. It must therefore outlive the dispatch, the script holding a
        // reference to it.
        std::vector<std::string> lines;
        Display().WaitFor("the failure", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Display().Do("read it", [&lines] { lines = screen::TopWindowAs<TT2KBoxWindow>()->Lines(); });
        Press(c.pressed);
        StatusInternet* answer = Access(Request(GivenParam::MAJ_DISTANCE));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->ok, 0);
        EXPECT_EQ(answer->GetHitKey().code, c.key);
        // The update's failure screen has three lines: what was not done, then the reason, then a
        // last one that is not compared.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "La mise à jour de l'outil n'a pas été faite.");
        EXPECT_EQ(lines[1].rfind(c.told, 0), 0u) << lines[1];
        EXPECT_EQ(inst.ReadFile("IHM/IHMDOS.INI"), "[DEPART]\r\nTYPE=DIAG\r\n");
        EXPECT_EQ(main->Quit(), 0);
    }
    // A scripted wait that never came true does not stop the test by itself; it is recorded by the
    // display and has to be asked for.
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
}

TEST_F(RemoteScreensTest, ARetrofitSendIsRetriedOnF3) {
    // The simulated send fails each time, so the question comes back after the F3 and needs the F4
    // to end.
    Stc("SUREQUIPEMENT=0\r\nSUREQUIPEMENT_ERREUR=MSE002\r\n");
    Press(VK_F3);
    Press(VK_F4);
    StatusInternet* retrofit = Access(Request(GivenParam::SUREQUIPEMENT));
    EXPECT_EQ(retrofit->ok, 0);
    EXPECT_EQ(retrofit->GetHitKey().code, Key::_VALID);
    // Two sends: the first one, and the one asked for with F3. After F4 the answer is ok 0 with
    // _VALID.
    EXPECT_EQ(std::count(StcSimu::Journal().begin(), StcSimu::Journal().end(), "Surequipement_IHM::Envoi_Enreg()"), 2);
}

// F3 sends the record again: one pressed as the question shows, or 20 or 250 ms after (the second
// key of a double press), sends nothing; F4 then gives up.
TEST_F(RemoteScreensTest, AnF3JustAfterTheRetrofitsQuestionShowedSendsNothing) {
    // The delays in milliseconds between the question showing and the F3, from at once to a
    // quarter of a second.
    for (const uint64_t apart : {0u, 20u, 250u}) {
        SCOPED_TRACE(apart);
        // The journal is not emptied between the turns, so the sends are counted before and after
        // and the difference is checked.
        const auto sends = [] {
            return std::count(StcSimu::Journal().begin(), StcSimu::Journal().end(), "Surequipement_IHM::Envoi_Enreg()");
        };
        const auto before = sends();
        Stc("SUREQUIPEMENT=0\r\nSUREQUIPEMENT_ERREUR=MSE002\r\n");
        Display().WaitFor("the question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Display().Idle(apart);
        // The key is posted directly, down and then up, so that it falls at the chosen delay after
        // the window appeared.
        Display().Do("F3 at once", [] {
            rt::win::PostKeyInput(VK_F3, rt::win::DefaultCharOfKey(VK_F3), true);
            rt::win::PostKeyInput(VK_F3, 0, false);
        });
        // Leaves the question open for a further second, so that the F4 comes well after the
        // period in which a key is dropped.
        Display().Idle(1000);
        Press(VK_F4);
        StatusInternet* retrofit = Access(Request(GivenParam::SUREQUIPEMENT));
        EXPECT_EQ(retrofit->ok, 0);
        // One send is the first attempt. Had the early F3 been taken, the difference would be 2.
        EXPECT_EQ(sends() - before, 1);
    }
}

TEST_F(RemoteScreensTest, RealModeNeverSucceedsButTheLocalVariants) {
    Setup("", false);
    // In real mode these values must have no effect: the coding still fails although the section
    // says it succeeds.
    Stc("TELECODAGE_AUTO=1\r\nINFOS=coded\r\n");
    for (int code : {1, 2, 3, 4, 6, 8, 12, 14, 16}) {
        SCOPED_TRACE(code);
        // Each service tells that the server is out of reach; Enter closes its screen.
        std::vector<std::string> lines;
        Display().WaitFor("the failure", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Display().Do("read it", [&lines] { lines = screen::TopWindowAs<TT2KBoxWindow>()->Lines(); });
        Press(VK_RETURN);
        StatusInternet* answer = Access(Request(code));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->ok, 0);
        EXPECT_EQ(answer->GetHitKey().code, Key::_VALID);
        ASSERT_FALSE(lines.empty());
        // The update's screen begins with the line saying that the tool was not updated, so its
        // reason is at index 1; for the other services the reason is the first line.
        EXPECT_EQ(lines[code == GivenParam::MAJ_DISTANCE ? 1 : 0],
                  code == GivenParam::MAJ_DISTANCE ? "Le serveur du constructeur ne répond pas."
                                                   : "Le service à distance du constructeur ne peut pas être joint.");
        CGestionSTC::freeInstance();
    }
    // F1 on that screen steps back, F7 goes back to the start.
    for (const auto& [pressed, key] : {std::pair{VK_F1, Key::_PREV}, std::pair{VK_F7, Key::_RESTART}}) {
        // The window has to be up before the key is sent, as the key is meant for the failure
        // screen.
        Display().WaitFor("the failure", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Press(pressed);
        StatusInternet* answer = Access(Request(GivenParam::TCHGT_CALC_DISTANCE));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->GetHitKey().code, key);
        CGestionSTC::freeInstance();
    }
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(main->Quit(), 0);
    // The local variants need no server, so they answer ok 1 in real mode too. No key is scripted
    // for them because they show no failure screen.
    for (int code : {5, 13, 15, 17}) {
        StatusInternet* answer = Access(Request(code));
        EXPECT_EQ(answer->ok, 1) << code;
        EXPECT_EQ(CGestionSTC::getInstance()->m_bModeConnecte, 0);
    }
    // The retrofit is tested apart because its failure ends in the question that F3 and F4 answer;
    // F4 gives up.
    Press(VK_F4);
    EXPECT_EQ(Access(Request(GivenParam::SUREQUIPEMENT))->ok, 0);
}

// The answer is ok 1 for a process value of 2 and ok 0 for 1. In both cases the error text is
// copied to resultat, R2 or R1, and the VIN is given back.
TEST_F(RemoteScreensTest, TheBlankEcuDownloadGoesOnWhenTheProcessAnswersTwo) {
    for (const auto& [value, ok] : {std::pair{"2", 1}, std::pair{"1", 0}}) {
        Stc(std::string("TCHGT_FILEDOWNLOAD=") + value + "\r\nTCHGT_FILEDOWNLOAD_ERREUR=R" + value +
            "\r\nPERIMETRE_ETENDU=1\r\n");
        dispatcher.cards.Flush(List_IdCard::Delete);
        auto* request = new ParamTchgtFileDownload;
        request->vin = "VF7BBBBBBBB000002";
        request->m_Car.m_sInternalName = "ZK";
        IdCard* card = AddCard(request);
        Dispatch();
        auto* answer = AnswerAs<StatusTchgtFileDownload>(card);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->ok, ok);
        EXPECT_EQ(answer->resultat, std::string("R") + value);
        EXPECT_EQ(answer->vin, "VF7BBBBBBBB000002");
        EXPECT_EQ(Call("CDisplayCalcViergeProcess::execute"),
                  "CDisplayCalcViergeProcess::execute(VF7BBBBBBBB000002|ZK)");
        // No engine database is installed in this test, so the extended perimeter comes from
        // PERIMETRE_ETENDU in the section.
        EXPECT_EQ(CGestionSTC::getInstance()->isPerimetreEtendu(), 1);
        EXPECT_TRUE(CGestionSTC::getInstance()->m_oDisplayCalcVierge);
        CGestionSTC::freeInstance();
    }
}

TEST_F(RemoteScreensTest, TheWebLinkOpensTheWiringDiagramsOrTheRepairInformation) {
    // Takes the place of the browser and writes each argument on its own line. A file of exactly
    // one line shows that the address was passed whole, as a single argument; the relative name
    // shows that the program is started in the installation's root.
    inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > opened.txt\n");
    // The script is started as a program, so it needs the execute permission.
    ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
    Setup("NAVIGATEUR=EXE\\browser.sh\nURLKELMONIX=http://schemas/\nURLVESK=http://vesk/\n");
    // URLKELMONIX is the one key here that opens the wiring diagrams. An empty key and an unknown
    // one both fall back to the address of URLVESK.
    for (const char* key : {"URLKELMONIX", "", "URLAUTRE"}) {
        SCOPED_TRACE(key);
        const int before = Count("CInet::SetKelmonixParametres");
        auto* request = new ParamInet;
        request->url_key = key;
        IdCard* card = AddCard(request);
        // Remembered so that the test can tell that a new process was started, and does not wait
        // for that of the previous turn.
        const int started = rt::LastStartedProcess();
        Dispatch();
        EXPECT_TRUE(AnswerAs<StatusInet>(card));
        ASSERT_NE(rt::LastStartedProcess(), started);
        // The browser runs on its own after the dispatch; reading opened.txt before it ends could
        // find the file missing, half written or left from the previous turn.
        rt::WaitProcess(rt::LastStartedProcess());
        const bool kelmonix = std::string(key) == "URLKELMONIX";
        EXPECT_EQ(Count("CInet::SetKelmonixParametres") - before, kelmonix ? 1 : 0);
        EXPECT_EQ(inst.ReadFile("opened.txt"), kelmonix ? "http://schemas/\n" : "http://vesk/\n");
        dispatcher.cards.Flush(List_IdCard::Delete);
    }
}

// ---------------------------------------------------------------- connection and configuration

TEST_F(RemoteScreensTest, AnUnconfiguredToolShowsTheConfigurationFirstAndF1AnswersAtOnce) {
    // No tele.ini is written here, which is what makes the tool unconfigured.
    auto* request = new ParamEcranBranchement;
    request->fonctionnalite = GivenParam::SUREQUIPEMENT;
    request->vin = "VF7CCCCCCCC000003";
    IdCard* card = AddCard(request);
    PressWhenOnTop<TT2KBoxWindow>(VK_F1);
    Dispatch();
    auto* answer = AnswerAs<StatusEcranBranchement>(card);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(answer->vin, "VF7CCCCCCCC000003");
    // The argument is 0 when the configuration comes up by itself; it is 1 when the technician
    // asks for it with F2 from the connection screen.
    EXPECT_EQ(Call("UtilInternet::DisplayEcransConfigInternet"), "UtilInternet::DisplayEcransConfigInternet(0)");
    // The trace of a completed connection screen is absent, since F1 left before that screen was
    // reached.
    EXPECT_EQ(Count("DisplayEcranBranchement => End"), 0);
}

TEST_F(RemoteScreensTest, OnAPcTheConnectionAndConfigurationAnswerWithoutAWindow) {
    inst.WriteFile("KEEP/tele.ini", kConfigured);
    // Target 1 is the PC. No key is scripted, and both cards are answered by one dispatch with
    // _VALID, as if Enter had been pressed.
    ZORVANE_GlobalExternalData::gObj()->getDataServer()->setTarget(1);
    auto* request = new ParamEcranBranchement;
    request->fonctionnalite = GivenParam::TELECODAGE_AUTO;
    IdCard* connection = AddCard(request);
    IdCard* config = AddCard(new ParamTelecodageConfig);
    Dispatch();
    ASSERT_TRUE(AnswerAs<StatusEcranBranchement>(connection));
    EXPECT_EQ(AnswerAs<StatusEcranBranchement>(connection)->GetHitKey().code, Key::_VALID);
    ASSERT_TRUE(AnswerAs<StatusTelecodageConfig>(config));
    EXPECT_EQ(AnswerAs<StatusTelecodageConfig>(config)->GetHitKey().code, Key::_VALID);
    EXPECT_FALSE(Called("UtilInternet::DisplayEcransConfigInternet"));
    EXPECT_EQ(Count("DisplayEcranBranchement => End (ePC)"), 1);
}

// A connection window that cannot be made, at first or rebuilt after its configuration, ends the
// screen with no key: it does not wait for a key it cannot take until the program ends.
TEST_F(RemoteScreensTest, AConnectionWindowThatCannotBeMadeEndsTheScreenWithoutAKey) {
    // The tool must be configured, or the configuration screens would come before the window under
    // test.
    inst.WriteFile("KEEP/tele.ini", kConfigured);
    for (bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "rebuilt" : "first");
        auto* request = new ParamEcranBranchement;
        request->fonctionnalite = GivenParam::TELECODAGE_AUTO;
        dispatcher.cards.Flush(List_IdCard::Delete);
        IdCard* card = AddCard(request);
        // For the rebuilt case the refusal is armed from the script, once the first connection
        // window has been made and left with F2. Armed earlier it would hit that first window and
        // repeat the other case.
        if (rebuilt) {
            PressWhenOnTop<TBranchModemWindow>(VK_F2);
            // The connection window passes for a TT2KBoxWindow as well, so it has to be excluded;
            // otherwise the wait would end before the configuration screen is on top.
            Display().WaitFor("the reconfiguration", [] {
                auto* w = screen::TopWindowAs<TT2KBoxWindow>();
                return w && !dynamic_cast<TBranchModemWindow*>(w);
            });
            Display().Do("no new connection window", [] { rt::win::RefuseWindowsOfClass("TBranchModemWindow", 1); });
            Press(VK_RETURN);
        } else {
            rt::win::RefuseWindowsOfClass("TBranchModemWindow", 1);
        }
        Dispatch();
        auto* answer = AnswerAs<StatusEcranBranchement>(card);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->GetHitKey().code, Key::_UNDEFINED);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        // Drops what is left of the script before the next turn, and the line after lifts the
        // refusal so that it cannot reach a window of another test.
        Display().Clear();
        rt::win::RefuseWindowsOfClass("", 0);
    }
}

TEST_F(RemoteScreensTest, F2ThenEnterRebuildsTheConnectionWindowWhichWaitsAgain) {
    inst.WriteFile("KEEP/tele.ini", kConfigured);
    auto* request = new ParamEcranBranchement;
    request->fonctionnalite = GivenParam::TELECODAGE_AUTO;
    request->message = "Connexion établie.";
    IdCard* card = AddCard(request);
    // Remembered so that the rebuilt window can be told from the first one; both are of the same
    // class.
    TBranchModemWindow* first = nullptr;
    WhenOnTop<TBranchModemWindow>([&first](TBranchModemWindow& w) {
        first = &w;
        EXPECT_NE(w.GetKeyText(1), "");
    });
    Press(VK_F2);
    Display().WaitFor("the reconfiguration", [] {
        auto* w = screen::TopWindowAs<TT2KBoxWindow>();
        return w && !dynamic_cast<TBranchModemWindow*>(w);
    });
    Press(VK_RETURN);
    // Without this wait the second Enter could go to the configuration screen or to the old
    // window, and the test would not show that the new one waits for a key.
    Display().WaitFor("a new connection window", [&first] {
        auto* w = screen::TopWindowAs<TBranchModemWindow>();
        return w && w != first;
    });
    Press(VK_RETURN);
    Dispatch();
    auto* answer = AnswerAs<StatusEcranBranchement>(card);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetHitKey().code, Key::_VALID);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Call("UtilInternet::DisplayEcransConfigInternet"), "UtilInternet::DisplayEcransConfigInternet(1)");
    // The request's message is shown on the main window once the connection is accepted.
    ASSERT_NE(main->GetTextWindow(), nullptr);
    EXPECT_EQ(main->GetTextWindow()->GetMessage(), "Connexion établie.");

    // The coding configuration answers the key that closed it.
    dispatcher.cards.Flush(List_IdCard::Delete);
    for (const auto& [key, expected] :
         {std::pair{VK_RETURN, Key::_VALID}, std::pair{VK_F1, Key::_PREV}, std::pair{VK_F7, Key::_RESTART}}) {
        IdCard* config = AddCard(new ParamTelecodageConfig);
        PressWhenOnTop<TT2KBoxWindow>(key);
        Dispatch();
        ASSERT_TRUE(AnswerAs<StatusTelecodageConfig>(config));
        EXPECT_EQ(AnswerAs<StatusTelecodageConfig>(config)->GetHitKey().code, expected);
        dispatcher.cards.Flush(List_IdCard::Delete);
    }
}

// ---------------------------------------------------------------- PR codes

class PrCodesTest : public RemoteScreensTest {
protected:
    // Runs the VIN and PR-code screens for one service. `ask` requests the question about the
    // connection before the VIN entry, and `vin` is what the entry starts with. As with Access,
    // the flush ends the life of the answer returned before.
    StatusSaisieCodesPR* Codes(int code, int ask, const std::string& vin = "VF") {
        auto* request = new ParamSaisieCodesPR;
        request->fonctionnalite = code;
        request->ask_connection = ask;
        request->vin = vin;
        dispatcher.cards.Flush(List_IdCard::Delete);
        IdCard* card = AddCard(request);
        Dispatch();
        return AnswerAs<StatusSaisieCodesPR>(card);
    }
    // The entry wants the VIN twice, each time confirmed with Enter, before it gives it as the
    // answer.
    void TypeVinTwice(const std::string& vin) {
        for (int i = 0; i < 2; ++i) {
            Type(vin);
            Press(VK_RETURN);
        }
    }
};

TEST_F(PrCodesTest, TheQuestionAndTheVinEntryGiveTheirKeys) {
    // F1 at the question steps back and gives up the VIN it was handed: the answer holds VF and
    // not VF7DDDDDDDD000004.
    Press(VK_F1);
    StatusSaisieCodesPR* back = Codes(GivenParam::TCHGT_CALC_DISTANCE_REFONTE, 1, "VF7DDDDDDDD000004");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_code_VIN, "VF");
    EXPECT_EQ(back->GetHitKey().code, Key::_PREV);

    // F4 at the question means no connection. The VIN handed in is kept and the entry is not
    // shown, so one key is enough.
    Press(VK_F4);
    StatusSaisieCodesPR* absent = Codes(GivenParam::TCHGT_CALC_DISTANCE_REFONTE, 1, "VF7DDDDDDDD000004");
    EXPECT_EQ(absent->m_bConnexionPresente, 0);
    EXPECT_EQ(absent->m_code_VIN, "VF7DDDDDDDD000004");
    EXPECT_EQ(absent->GetHitKey().code, Key::_VALID);

    // Service 6: F1 in the entry goes back to the question.
    Press(VK_F3);
    // The three keys in order: F3 at the question opens the entry, F1 there returns to the
    // question, and F4 then answers it. Were F1 to leave the screen, the key would be _PREV.
    Press(VK_F1);
    Press(VK_F4);
    StatusSaisieCodesPR* again = Codes(GivenParam::GESTION_COMP, 1, "");
    EXPECT_EQ(again->m_bConnexionPresente, 0);
    EXPECT_EQ(again->GetHitKey().code, Key::_VALID);

    // An empty VIN confirmed shows the entry again.
    Press(VK_RETURN);
    Press(VK_RETURN);
    TypeVinTwice("VF7EEEEEEEE000005");
    StatusSaisieCodesPR* typed = Codes(GivenParam::TELECODAGE_AUTO, 0, "");
    EXPECT_EQ(typed->m_code_VIN, "VF7EEEEEEEE000005");
    // With no question asked the connection is taken as present.
    EXPECT_EQ(typed->m_bConnexionPresente, 1);
    EXPECT_EQ(typed->GetHitKey().code, Key::_VALID);

    Press(VK_F7);
    EXPECT_EQ(Codes(GivenParam::TELECODAGE_AUTO, 0, "")->GetHitKey().code, Key::_RESTART);
}

// The VIN entry cut by the quit gives no VIN and no key: no download or coding is run for it.
TEST_F(PrCodesTest, TheQuitAtTheVinEntryAnswersNoVinAndNoKey) {
    // The entry already holds VF, so the text typed next completes it to VF7EEEEEEEE000005.
    Display().WaitFor("the VIN entry", [this] { return ScreenText().find("VIN [VF") != std::string::npos; });
    Type("7EEEEEEEE000005");
    Display().Do("quit", [] { PostQuitMessage(0); });
    StatusSaisieCodesPR* answer = Codes(GivenParam::TELECODAGE_AUTO, 0, "VF");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetHitKey().code, Key::_UNDEFINED);
    // The VIN was complete on the screen but not confirmed, so it must not be found in the answer.
    EXPECT_EQ(answer->m_code_VIN.find("VF7EEEEEEEE000005"), std::string::npos);
}

// The VIN entry of the remote download gone without a key: it is shown again, with the VIN it was
// given, whether or not it was given one, and nothing goes on to the download meanwhile (no
// question, no key answered); the key of the entry shown again answers.
TEST_F(PrCodesTest, AVinEntryEndedWithoutAKeyIsShownAgain) {
    for (const std::string& given : {std::string("VF7DDDDDDDD000004"), std::string()}) {
        SCOPED_TRACE("VIN given: '" + given + "'");
        // At most the first two characters of the given VIN are looked for: "VIN [VF" with a VIN,
        // "VIN [" with none. The minimum keeps the length within an empty text.
        const std::string field = "VIN [" + given.substr(0, std::min<size_t>(given.size(), 2));
        HWND first = nullptr;
        // Notes the window's handle as well, so that the entry shown again can be told from this
        // one.
        Display().WaitFor("the VIN entry", [this, field, &first] {
            if (ScreenText().find(field) == std::string::npos || !screen::TopWindow()) return false;
            first = screen::TopWindow()->GetHandle();
            return true;
        });
        Display().Do("the entry goes without a key", [this, &first] {
            ::DestroyWindow(first);
            // Its wait sees it gone at the next message.
            ::PostMessageA(main->GetHandle(), WM_NULL, 0, 0);
        });
        std::string again;
        Display().WaitFor("the VIN entry shown again", [this, &first, &again] {
            TWindow* top = screen::TopWindow();
            // A new window may exist before it is shown, so its text is read once it is visible
            // and has another handle than the first.
            if (!top || top->GetHandle() == first || !::IsWindowVisible(top->GetHandle())) return false;
            again = ScreenText();
            return true;
        });
        Press(VK_F1);
        StatusSaisieCodesPR* answer = Codes(GivenParam::TCHGT_CALC_DISTANCE, 0, given);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_NE(again.find(field), std::string::npos) << again;
        EXPECT_EQ(again.find("Télécharger le calculateur"), std::string::npos) << again;
        EXPECT_EQ(answer->GetHitKey().code, Key::_PREV);
        EXPECT_EQ(answer->m_code_VIN, given);
        // The answer also records that the entry was shown, unlike the case below in which no
        // window could be made.
        EXPECT_EQ(answer->saisie_montree, 1);
    }
}

// The VIN entry of the remote download whose window cannot be made ends at once with no VIN and no
// key: it is not shown again and again (here the third try would be made, and its F1 answer).
TEST_F(PrCodesTest, AVinEntryWhoseWindowCannotBeMadeEnds) {
    // Two attempts are refused and a third would succeed. If the code kept trying, the entry would
    // appear and take the F1, and the answer would be _PREV.
    rt::win::RefuseWindowsOfClass("FenetreSaisieVIN", 2);
    Press(VK_F1);
    StatusSaisieCodesPR* answer = Codes(GivenParam::TCHGT_CALC_DISTANCE, 0, "VF");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->GetHitKey().code, Key::_UNDEFINED);
    EXPECT_EQ(answer->m_code_VIN, "");
    EXPECT_EQ(answer->saisie_montree, 0);
    // The F1 still being in the script proves that no window took it.
    EXPECT_EQ(Display().StepsLeft(), 1u) << "the F1 for an entry shown again";
    // The unused key and the refusal are removed so that they do not act on a later test.
    Display().ClearScript();
    rt::win::RefuseWindowsOfClass("", 0);
}

// The file of codable parts decides for this service and overrides the request: with a line in it
// the question is asked although the flag is 0, and when it is empty the entry comes at once
// although the flag is 1.
TEST_F(PrCodesTest, LocalCodingAllowedAsksTheQuestionEvenWithoutItsFlag) {
    Setup("PathFichierTelecodableKon=KON\\CODABLE.TXT\n");
    inst.WriteFile("KON/CODABLE.TXT", "9665000080\r\n");
    Press(VK_F1);
    StatusSaisieCodesPR* asked = Codes(GivenParam::TELECODAGE_AUTO_MMC, 0);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->GetHitKey().code, Key::_PREV);
    // The VIN tells which screen took the F1: the question answers VF, while the entry below gives
    // back the VF7 it was handed.
    EXPECT_EQ(asked->m_code_VIN, "VF");

    // Not allowed: straight to the entry, even with the question flag.
    inst.WriteFile("KON/CODABLE.TXT", "");
    Press(VK_F1);
    StatusSaisieCodesPR* entry = Codes(GivenParam::TELECODAGE_AUTO_MMC, 1, "VF7");
    EXPECT_EQ(entry->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(entry->m_code_VIN, "VF7");
}

// ---------------------------------------------------------------- auxiliary options

TEST_F(RemoteScreensTest, OptionsAreTickedAndAReplayTicksThemAgain) {
    // Three lines are offered. Down moves from the first to the second, Space ticks it and Enter
    // confirms, which gives the flags 0, 1, 0.
    auto* request = new ParamOptionsAuxiliaires;
    request->fen_titre = "Options";
    for (const char* line : {"Toit ouvrant", "Attelage", "Radar"})
        request->options.Add(new std::string(line));
    IdCard* card = AddCard(request);
    Press(VK_DOWN);
    Press(VK_SPACE);
    Press(VK_RETURN);
    Dispatch();
    auto* answer = AnswerAs<StatusOptionsAuxiliaires>(card);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->nb_options, 3);
    EXPECT_EQ(answer->choisies, (std::vector<int>{0, 1, 0}));

    // Outside a replay an answered card is left alone; during one its ticks come back.
    Dispatch();
    // No key was scripted for the second dispatch: had the window opened again, nothing would have
    // closed it.
    EXPECT_EQ(answer->choisies, (std::vector<int>{0, 1, 0}));
    // Starts a replay, the one state in which an answered card shows its window again.
    CTraceManager replay;
    replay.TSimulate("C:\\TESK2000\\TraceS1.xml");
    // Deliberately shorter than the list: the lines without a flag count as not ticked, and after
    // Enter the answer holds one flag for each of the three lines.
    answer->choisies = {1};
    WhenOnTop<TOptionsAuxiliairesWindow>([](TOptionsAuxiliairesWindow& w) {
        EXPECT_EQ(w.EstChoisie(0), 1);
        EXPECT_EQ(w.EstChoisie(1), 0);
    });
    Press(VK_RETURN);
    Dispatch();
    // The card keeps the same answer object, which is updated in place, so the pointer taken
    // before the replay remains good.
    EXPECT_EQ(AnswerAs<StatusOptionsAuxiliaires>(card), answer);
    EXPECT_EQ(answer->choisies, (std::vector<int>{1, 0, 0}));

    // A list without lines answers no option and keeps the flags.
    dispatcher.cards.Flush(List_IdCard::Delete);
    // The earlier answer says two options, both ticked. With no line to show, the number falls to
    // 0 but the two flags stay as they were.
    auto* empty = new ParamOptionsAuxiliaires;
    IdCard* none = AddCard(empty);
    auto previous = std::make_unique<StatusOptionsAuxiliaires>();
    previous->nb_options = 2;
    previous->choisies = {1, 1};
    none->answer = std::move(previous);
    Press(VK_RETURN);
    Dispatch();
    auto* kept = AnswerAs<StatusOptionsAuxiliaires>(none);
    EXPECT_EQ(kept->nb_options, 0);
    EXPECT_EQ(kept->choisies, (std::vector<int>{1, 1}));
    // Ends the replay so that later tests find answered cards left alone again.
    replay.TEndSimulate();
}

} // namespace
