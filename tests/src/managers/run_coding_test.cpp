/*
 * Runs the manager's coding requests against scripted ECU answers and checks the card's status,
 * the marks left on the mnemonics and the calls that reached the driver. It covers coding with a
 * server's frame, MMC coding through an automaton, the coding cell, and the commands that set the
 * internal name and the VCI session. The flow is the same for each request: build a scenario, put
 * a card in a list, call the run method, then inspect card and request. Two pieces of state
 * outlive a single run, the CGestionSTC instance and the static members of AutomateScripte, so the
 * first is freed after each test and the execution counter is reset for each case.
 */
#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "download/CTelecodageAutoMMC.h"
#include "real_manager.h"
#include "remote/TlcdAuto_MnemoInfo.h"
#include "win/winuser.h"

namespace {

// Numbers the identifiers from IDENT00000 upwards. They have the ten characters that the reply
// parser expects as long as at most ten statuses are given; an eleventh would make the name one
// character longer.
std::vector<TlcdAuto_MnemoInfo> Mnemos(std::initializer_list<int> statuts) {
    std::vector<TlcdAuto_MnemoInfo> m;
    int i = 0;
    for (int s : statuts)
        m.emplace_back("IDENT0000" + std::to_string(i++), "M", s);
    return m;
}

std::vector<int> Statuts(const std::vector<TlcdAuto_MnemoInfo>& m) {
    std::vector<int> s;
    for (const TlcdAuto_MnemoInfo& x : m)
        s.push_back(x.getMnemoStatus());
    return s;
}

// The reply is cut at '|'. A piece of exactly ten characters that names a mnemonic raises it to 2,
// and the others go from 0 to 1, so "IDENT00001|IDENT00002" turns 0,0,0,2 into 1,2,2,2. A mnemonic
// already at 2 is never lowered, and empty, unknown or wrongly sized pieces change nothing. In the
// first row the leading 0x01 byte makes the piece eleven characters long, so IDENT00001 is not
// raised.
TEST(CodingReply, MarksTheMnemonics) {
    struct Case {
        std::string reponse;
        std::vector<int> apres;
    } cases[] = {
        {std::string("\x01") + "IDENT00001", {1, 1, 1, 2}},
        {"IDENT00001|IDENT00002", {1, 2, 2, 2}},
        {"IDENT0001|IDENT00002", {1, 1, 2, 2}},    // nine characters: ignored
        {"IDENT00009||xIDENT00000", {1, 1, 1, 2}}, // unknown and eleven characters
        {"IDENT00003", {1, 1, 1, 2}},              // already 2
        {"IDENT00000|", {2, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<TlcdAuto_MnemoInfo> m = Mnemos({0, 0, 0, 2});
        COM_Manager_REEL::MarquerMnemos(c.reponse, m);
        EXPECT_EQ(Statuts(m), c.apres) << c.reponse;
    }
}

class RunCodingTest : public RealManagerTest {
protected:
    // The instance is freed after the base class has finished, so that the extended perimeter
    // switched on by one test does not carry over into the next.
    void TearDown() override {
        RealManagerTest::TearDown();
        CGestionSTC::freeInstance();
    }
    ParamTelecodagePR* Demande46(std::initializer_list<int> statuts) {
        auto* p = new ParamTelecodagePR;
        p->m_Car = TypeOfCar(5, "ZK");
        p->m_Calculo = Ecu("BMF", "BSIQ210");
        // This frame is passed to the ECU function as its argument, which is why the scenarios are
        // written for TELECODAGE_DLPR,0102.
        p->trame = "0102";
        p->mnemos = Mnemos(statuts);
        return p;
    }
};

// A reply with content means success and updates the mnemonics. An empty text counts as a failure
// just like a refused call, and in both cases the marks stay as they were, so 0,0,2 remains 0,0,2.
TEST_F(RunCodingTest, CodingWithTheServersFrame) {
    struct Case {
        const char* regle;
        int statut;
        std::vector<int> apres;
    } cases[] = {
        {"hex=01", 1, {1, 1, 2}},
        {"text=IDENT00000|IDENT00001", 1, {2, 2, 2}},
        {"text=", -1, {0, 0, 2}},
        {"state=0", -1, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        Start(std::string("CalcExecFunc(*,TELECODAGE_DLPR,0102) : ") + c.regle + "\n");
        List_IdCard liste;
        ParamTelecodagePR* p = Demande46({0, 0, 2});
        IdCard* card = Card(p);
        liste.Add(card);
        manager->runTelecodagePR(&liste);
        ASSERT_TRUE(card->answer);
        EXPECT_EQ(card->answer->status_1, c.statut) << c.regle;
        EXPECT_EQ(card->answer->status_2, c.statut) << c.regle;
        EXPECT_EQ(Statuts(p->mnemos), c.apres) << c.regle;
        EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession,
                  (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0));
    }
}

// Once the program is ending, the coding with the server's frame writes nothing into the ECU and
// fails.
TEST_F(RunCodingTest, OnTheWayOutTheFrameIsNotWritten) {
    Start("CalcExecFunc(*,TELECODAGE_DLPR,0102) : hex=01\n");
    // The scenario would accept the frame, so the failure below can come only from the pending
    // quit message, which has to be posted before the run.
    PostQuitMessage(0);
    List_IdCard liste;
    ParamTelecodagePR* p = Demande46({0, 0, 2});
    IdCard* card = Card(p);
    liste.Add(card);
    manager->runTelecodagePR(&liste);
    ASSERT_TRUE(card->answer);
    EXPECT_EQ(card->answer->status_1, -1);
    EXPECT_EQ(Statuts(p->mnemos), (std::vector<int>{0, 0, 2}));
    // The search covers the driver's whole log, so the function's name must not appear there in
    // any form.
    for (const std::string& l : driver->Lines())
        EXPECT_EQ(l.find("TELECODAGE_DLPR"), std::string::npos) << l;
}

TEST_F(RunCodingTest, ExtendedPerimeterTakesThePhoto) {
    Start("CalcExecFunc(*,TELECODAGE_DLPR,*) : hex=01\nCalcExecFunc(*,TRACABILITE) : text=PRODUIT|x|9661234580|\n");
    // The perimeter has to be set before the run, because it decides whether the coding is
    // followed by the TRACABILITE reading that fills the photo.
    CGestionSTC::getInstance()->setPerimetreEtendu(1);
    List_IdCard liste;
    IdCard* card = Card(Demande46({0}));
    liste.Add(card);
    manager->runTelecodagePR(&liste);
    ASSERT_TRUE(card->answer);
    EXPECT_EQ(card->answer->status_1, Status::_NO_ERROR);
    const T_PHOTO_INFO* photo = CGestionSTC::getInstance()->m_pPhotoInfo;
    ASSERT_NE(photo, nullptr);
    // The reference is the third field of the '|' separated TRACABILITE answer.
    EXPECT_EQ(LirePhotoChamp(*photo, kPhotoRefHard), "9661234580");
    EXPECT_EQ(LirePhotoChamp(*photo, kPhotoIEA), "77");
}

// A manager whose MMC coding automaton is scripted.
class AutomateScripte : public CTelecodageAutoMMC {
public:
    using CTelecodageAutoMMC::CTelecodageAutoMMC;
    // Stands in for the real coding sequence. It reports through the status and request pointers
    // given to the constructor, so a request that never reaches it keeps resultats.I1 at 0 instead
    // of 7.
    void Execute(int, const TypeOfCalculo&, const std::string& codeVeh, const std::string&) override {
        ++s_iExecutions;
        s_sVehicule = codeVeh;
        m_pStatus->status_1 = m_pStatus->status_2 = Status::_NO_ERROR;
        m_pParam->resultats.I1 = 7;
    }
    // Static because the manager creates the automaton itself and the test never holds the object;
    // what was recorded has to survive it.
    static inline int s_iExecutions = 0;
    static inline std::string s_sVehicule;
};

class ManagerScripte : public COM_Manager_REEL {
protected:
    // The manager obtains its automaton from this virtual factory, so overriding it is enough to
    // swap the coding step while the session handling stays real.
    std::unique_ptr<CTelecodageAutoMMC> CreerTelecodageAutoMMC(const std::string& t, const std::string& s,
                                                               ParamTelecodagePR_MMC* p, Status* st) override {
        return std::make_unique<AutomateScripte>(t, s, p, st);
    }
};

TEST_F(RunCodingTest, MmcCodingReadsTheZoneOnlyOnANewEcuSession) {
    // ouverte tells whether the sessions exist before the request. The zone is read once when the
    // request has to open the ECU and not at all when the ECU is already open. A failed zone
    // reading stops the request before the automaton runs.
    struct Case {
        bool ouverte;
        const char* zone;
        int zones;
        int executions;
        int statut;
    } cases[] = {{false, "text=$C$BSI", 1, 1, 1}, {true, "text=$C$BSI", 0, 1, 1}, {false, "state=0", 1, 0, -1}};
    for (const Case& c : cases) {
        Start(std::string("CalcExecFunc(*,LECTUREZI) : ") + c.zone + "\n");
        // Start is still needed for the driver and its scenario, but the manager it made is
        // dropped before m is built so that the two do not share the sessions.
        manager.reset();
        ManagerScripte m;
        m.NomInterne = "ZK";
        int changed = 0;
        if (c.ouverte) {
            ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 1);
            ASSERT_EQ(m.EtablirSessionCalculo(Ecu("BMF", "BSIQ210"), changed, 0), 1);
        }
        AutomateScripte::s_iExecutions = 0;
        List_IdCard liste;
        auto* p = new ParamTelecodagePR_MMC;
        p->m_Car = TypeOfCar(5, "ZK");
        p->m_Car.m_sInternalName = "ZK";
        p->m_Calculo = Ecu("BMF", "BSIQ210");
        IdCard* card = Card(p);
        liste.Add(card);
        m.runRunTelecodagePRMMC(&liste);
        auto* r = AnswerAs<StatusFloat>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(driver->Count("CalcExecFunc(2,LECTUREZI)"), c.zones);
        EXPECT_EQ(AutomateScripte::s_iExecutions, c.executions);
        EXPECT_EQ(r->status_1, c.statut);
        EXPECT_EQ(p->resultats.I1, c.executions ? 7u : 0u);
        // s_sVehicule is not reset between cases and would still hold the previous name, so it is
        // checked only when the automaton ran.
        if (c.executions) {
            EXPECT_EQ(AutomateScripte::s_sVehicule, "ZK");
        }
    }
}

TEST_F(RunCodingTest, CodingCell) {
    // Coded; refused by the ECU (value 0); failed.
    for (const auto& [answer, code] :
         {std::pair{"hex=01", true}, std::pair{"hex=00", false}, std::pair{"state=0", false}}) {
        // Names the scripted answer in each failure message, since the checks below carry no text
        // of their own.
        SCOPED_TRACE(answer);
        Start(std::string("CalcExecFunc(*,LECTUREZI) : text=$C$BSIQ210 $RH$96\n") +
              "CalcExecFunc(*,CODAGE_BSI) : " + answer + "\n");
        List_IdCard liste;
        auto* p = new ParamTelecodage;
        p->m_Car = TypeOfCar(5, "ZK");
        // The family comes from one ECU and the type from the other: BMF and BSIQ210 must be
        // combined into the single opening CalcOpen(1,BMF,BSIQ210) checked at the end.
        p->environnement.calculo_famille = Ecu("BMF", "UNDEFINED");
        p->environnement.calculo_systeme = Ecu("ALL", "BSIQ210");
        p->environnement.param.text = "CODAGE_BSI";
        IdCard* card = Card(p);
        liste.Add(card);
        manager->runLanceTelecodage(&liste);
        auto* r = AnswerAs<StatusTelecodage>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, code ? 1 : -1);
        EXPECT_EQ(r->status_2, code ? 1 : -1);
        // The ECU list, its name and the validation key are delivered only with a successful
        // coding. The answer hex=00 is a call that worked but returned 0, and it is treated like a
        // failed call.
        EXPECT_EQ(static_cast<bool>(r->calculos), code);
        EXPECT_EQ(r->calculo_name, code ? "BSIQ210" : "");
        EXPECT_EQ(r->hit_key.code, code ? Key::_VALID : 0);
        EXPECT_EQ(driver->Count("CalcOpen(1,BMF,BSIQ210)"), 1);
    }
}

TEST_F(RunCodingTest, InternalNameAndVciSessionOnCommand) {
    Start("");
    List_IdCard liste;
    // The request is left with its default name, so the run must leave the manager's internal name
    // empty and still answer with success.
    auto* nom = new ParamMAJNomInterneCOM;
    IdCard* carteNom = Card(nom);
    liste.Add(carteNom);
    manager->runLancerMajNomInterneCom(&liste);
    EXPECT_EQ(manager->NomInterne, "");
    ASSERT_TRUE(carteNom->answer);
    EXPECT_EQ(carteNom->answer->status_1, 1);

    // Sends one VCI step and returns its status. It uses EXPECT because ASSERT would need a lambda
    // without a return value; a missing answer gives 0, which matches neither the 1 nor the -1
    // expected below.
    auto Commande = [this](int step) {
        List_IdCard l;
        auto* p = new ParamSessionVCI;
        p->session_step = step;
        IdCard* c = Card(p);
        l.Add(c);
        manager->runSessionVCI(&l);
        EXPECT_TRUE(c->answer);
        return c->answer ? c->answer->status_1 : 0;
    };
    // The steps are measured against this count: step 2 leaves it unchanged, step 0 adds one
    // opening and step 1 takes it away again.
    const int avant = manager->board_session_->m_iNbOuvertureSession;
    EXPECT_EQ(Commande(2), 1);
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession, avant);
    EXPECT_EQ(Commande(0), 1);
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession, avant + 1);
    EXPECT_EQ(Commande(1), 1);
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession, avant);

    Start("OpenSession : answer=0\n");
    // The key presses are supplied before the command, because the run handles the failing
    // interface's prompts before it returns.
    for (int i = 0; i < 3; ++i)
        inst.Display().PressKey(VK_RETURN);
    EXPECT_EQ(Commande(0), -1);
    // The failed opening must not be counted, so the counter again matches the live handles alone.
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession,
              (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0));
}

} // namespace
