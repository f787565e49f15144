/*
 * Serves single request cards to several run-methods of COM_Manager_REEL: actuator tests,
 * application functions, mileage, graphic recording and ignition. A helper wraps the request in a
 * card, calls the method given as a member pointer and returns the raw answer, which the test
 * converts to the expected class. The manager survives between calls unless it is started again,
 * and the tests rely on this: the first request on an ECU opens it and reads its identity, the
 * next ones find it open. Two singletons, for the coding screen and the recording, also carry
 * state into the methods and are freed after each test.
 */
#include "cards/Answers.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "forms/coding_dialog.h"
#include "managers/COM_Manager_REEL.h"
#include "measure/CGestionMPM.h"
#include "src/com/fake_driver.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TypeOfCalculo Ecu(const char* famille, const char* type) {
    TypeOfCalculo c;
    c.Familly = famille;
    c.AccurateType = type;
    return c;
}

class RunTestsTest : public InstallationTest {
protected:
    void TearDown() override {
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
        // These two outlive the manager. A coding screen left behind would supply a mileage to the
        // next test, and a recording left behind its samples.
        CApiIhmTlcdPVN::DeleteInstance();
        CGestionMPM::freeInstance();
    }
    COM_Manager_REEL& Start(const std::string& scenario) {
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
        driver.emplace(inst, scenario);
        EXPECT_GT(driver->Load(), 0);
        manager.emplace();
        return *manager;
    }
    // Serves a card holding the request with the run-method; the card's answer.
    template <class P>
    Status* Servir(P* param, void (COM_Manager_REEL::*run)(List_IdCard*), int addressee = IdCard::COMMUNICATION) {
        // A new list replaces the previous one and its cards, so an answer from an earlier call
        // must not be used after this line.
        liste.emplace();
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = addressee;
        card->request = param;
        liste->Add(card);
        (*manager.*run)(&*liste);
        // Still owned by the card, and null when the method left the card unserved.
        return card->answer.get();
    }
    // Builds an actuator test with the engine code beside the function name; the code ends up in
    // the request as "$M$RFN". The ECU type is given, so no name has to be found at the opening.
    static ParamTestActionneurs* Test(const char* fonction, const char* moteur = "RFN") {
        auto* p = new ParamTestActionneurs;
        p->m_Car = TypeOfCar(5, "ZK");
        p->moteur = moteur;
        p->test.calculo = Ecu("INJ", "NRC16");
        p->test.param.text = fonction;
        return p;
    }
    // The same ECU and vehicle as the actuator test, but with no engine code.
    static ParamExecFuncAppli* Fonction(const char* fonction) {
        auto* p = new ParamExecFuncAppli;
        p->m_Car = TypeOfCar(5, "ZK");
        p->test.calculo = Ecu("INJ", "NRC16");
        p->test.param.text = fonction;
        return p;
    }
    std::optional<FakeDriver> driver;
    std::optional<COM_Manager_REEL> manager;
    std::optional<List_IdCard> liste;
};

// Results come as text or as raw bytes. A function scripted with state=0 returns no result at all.
const char* const kScenario = "CalcExecFunc(*,LECTUREZI) : text=NRC16C34 $V$2\n"
                              "CalcExecFunc(*,TEST1) : hex=FF\n"
                              "CalcExecFunc(*,APPLI) : hex=05\n"
                              "CalcExecFunc(*,VIDE) : state=0\n";

TEST_F(RunTestsTest, AnActuatorTestOnANewEcuReadsItsIdentityFirst) {
    Start(kScenario);
    auto* a = AnswerAs<StatusTestActionneurs>(Servir(Test("TEST1"), &COM_Manager_REEL::runTestAct));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, -1) << "the byte 0xFF is a signed outcome";
    EXPECT_EQ(a->status_1, 1);
    EXPECT_EQ(a->status_2, 1);
    ASSERT_NE(a->calculos.get(), nullptr);
    ASSERT_EQ(a->calculos->GetItemsInContainer(), 1);
    // The identity text is kept whole as the ECU's type, marker included, while the name beside it
    // is the one the request asked for.
    EXPECT_EQ((*a->calculos)[0]->AccurateType, "NRC16C34 $V$2");
    EXPECT_EQ(a->calculo_name, "NRC16");
    EXPECT_EQ(a->hit_key.code, 0);
    // The order matters: vehicle, ECU, identity, then the test. An ECU whose identity cannot be
    // read never gets as far as the test.
    std::vector<std::string> attendu{"VehiculeOpen(ZK,,5,4)", "CalcOpen(1,INJ,NRC16)", "CalcExecFunc(2,LECTUREZI)",
                                     "CalcExecFunc(2,TEST1,$M$RFN)"};
    EXPECT_EQ(driver->Requests(), attendu);

    // The same ECU again: no identity, no ECU set, no name; a short engine code gives "$M$000".
    driver->ClearLog();
    // Replaces the list behind the first answer, which is why the pointer is assigned again before
    // it is read.
    a = AnswerAs<StatusTestActionneurs>(Servir(Test("TEST1", "RF"), &COM_Manager_REEL::runTestAct));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->calculos.get(), nullptr);
    EXPECT_EQ(a->calculo_name, "");
    EXPECT_EQ(driver->Requests(), std::vector<std::string>{"CalcExecFunc(2,TEST1,$M$000)"});
}

TEST_F(RunTestsTest, AnApplicationFunctionCarriesTheValidKeyOnItsFirstRunOnly) {
    Start(kScenario);
    // Both runs share one manager. Run 0 opens the ECU and so brings the key, the ECU set and the
    // name; run 1 finds it open and brings only the value.
    for (int run = 0; run < 2; ++run) {
        auto* a = AnswerAs<StatusExecFuncAppli>(Servir(Fonction("APPLI"), &COM_Manager_REEL::runExecFuncAppli));
        ASSERT_NE(a, nullptr) << run;
        EXPECT_EQ(a->value, 5) << run;
        EXPECT_EQ(a->status_1, 1) << run;
        EXPECT_EQ(a->hit_key.code, run == 0 ? Key::_VALID : 0) << run;
        EXPECT_EQ(a->calculos.get() != nullptr, run == 0) << run;
        EXPECT_EQ(a->calculo_name, run == 0 ? "NRC16" : "") << run;
    }
}

TEST_F(RunTestsTest, FailuresAnswerWithTheFailureClassOfTheirRequest) {
    struct Cas {
        const char* scenario;
        const char* fonction;
    } cas[] = {
        {"CalcOpen : state=0\n", "TEST1"},                                                // no ECU session
        {"CalcExecFunc(*,LECTUREZI) : state=0\n", "TEST1"},                               // identity not read
        {"CalcExecFunc(*,LECTUREZI) : text=X\nCalcExecFunc(*,VIDE) : state=0\n", "VIDE"}, // no result
    };
    for (const Cas& c : cas) {
        Start(c.scenario);
        Status* s = Servir(Test(c.fonction), &COM_Manager_REEL::runTestAct);
        // The two requests fail in different classes: an actuator test falls back to a plain list
        // status, while an application function keeps its own class with -1 as value.
        ASSERT_NE(AnswerAs<StatusListe>(s), nullptr) << c.scenario;
        EXPECT_EQ(s->status_1, -1) << c.scenario;
        EXPECT_EQ(s->status_2, -1) << c.scenario;
        // Started again so that the second request also meets an unopened ECU; otherwise it would
        // profit from what the first one had opened.
        Start(c.scenario);
        auto* f = AnswerAs<StatusExecFuncAppli>(Servir(Fonction(c.fonction), &COM_Manager_REEL::runExecFuncAppli));
        ASSERT_NE(f, nullptr) << c.scenario;
        EXPECT_EQ(f->value, -1) << c.scenario;
        EXPECT_EQ(f->status_1, -1) << c.scenario;
        EXPECT_EQ(f->status_2, -1) << c.scenario;
        // The request's reference is given back: only the sessions left open hold the interface's.
        EXPECT_EQ(CCOMBoardSession::getInstance()->m_iNbOuvertureSession,
                  (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0))
            << "the reference is released";
    }
    // A card for another addressee is left alone.
    Start(kScenario);
    EXPECT_EQ(Servir(Test("TEST1"), &COM_Manager_REEL::runTestAct, IdCard::SCREEN), nullptr);
    EXPECT_TRUE(driver->Requests().empty());
}

TEST_F(RunTestsTest, TheMileageComesFromTheCodingScreenOrTheBodySystemsEcu) {
    struct Cas {
        const char* interfaceKm; // null: no coding screen; "": the item never given
        // Four bytes, lowest first: 39 30 00 00 is 0x3039, that is 12345. The three bytes of the
        // fifth case are too short and give no mileage.
        const char* reponseEcu;
        int addressee;
        bool echange;
        // Filled only when the ECU supplied the value. A mileage from the coding screen, such as
        // 45678, goes to the context and leaves this empty.
        const char* kmReponse;
        const char* kmContexte;
    } cas[] = {
        {"45678", "hex=39300000", IdCard::COMMUNICATION, false, "", "45678"},
        {"", "hex=39300000", IdCard::COMMUNICATION, false, "", ""},
        {"-1", "hex=39300000", IdCard::COMMUNICATION, true, "12345", "12345"},
        {nullptr, "hex=39300000", IdCard::COMMUNICATION, true, "12345", "12345"},
        {nullptr, "hex=393000", IdCard::COMMUNICATION, true, "", ""},
        {nullptr, "hex=39300000", IdCard::SCREEN, false, "", ""},
    };
    for (const Cas& c : cas) {
        Start(std::string("CalcExecFunc(*,LECTUREZI) : text=BSI\nCalcExecFunc(*,DISTANCEPARCOURUE) : ") + c.reponseEcu +
              "\n");
        // Whether the screen exists is part of the case, so it is removed before each one. A value
        // of -1 on it sends the question to the ECU; an item never written does not.
        CApiIhmTlcdPVN::DeleteInstance();
        if (c.interfaceKm) {
            CApiIhmTlcdPVN::CreateInstance();
            if (*c.interfaceKm) CApiIhmTlcdPVN::GetInstance()->writeContext(6, c.interfaceKm);
        }
        Contexte contexte;
        contexte.GetTop()->SetTypeCommercial("ZK", 1);
        contexte.RajoutNomInterne("ZK", 1);
        // A value that no case expects, so a context left untouched is noticed. Even the card for
        // another addressee ends with an empty mileage.
        contexte.SetKM("999");
        auto* p = new ParamPVN;
        p->contexte = &contexte;
        auto* a = AnswerAs<StatusPVN>(Servir(p, &COM_Manager_REEL::runComPvn, c.addressee));
        const std::string nom = c.interfaceKm ? c.interfaceKm : "none";
        ASSERT_NE(a, nullptr) << nom;
        EXPECT_EQ(a->m_sTypeActionPVN, "get_km") << nom;
        EXPECT_EQ(a->m_sKM, c.kmReponse) << nom;
        EXPECT_EQ(a->status_1, 1) << nom;
        EXPECT_EQ(contexte.GetKM(), c.kmContexte) << nom;
        bool echange = false;
        for (const std::string& r : driver->Requests())
            echange = echange || r.find("DISTANCEPARCOURUE") != std::string::npos;
        EXPECT_EQ(echange, c.echange) << nom << " " << c.reponseEcu;
        if (c.echange) {
            EXPECT_EQ(driver->Requests()[0], "VehiculeOpen(ZK,,0,1)");
            EXPECT_EQ(driver->Requests()[1], "CalcOpen(1,BMF,BSI)");
        }
        // The request in the list points to the local context, so the list is emptied before the
        // context goes out of scope.
        liste.reset();
    }
}

TEST_F(RunTestsTest, AFailedRecordingAsksTheTechnician) {
    struct Cas {
        // Samples already recorded. With 5 the technician's key decides, Return to keep and F1 to
        // go back; with 4 or 0 even Return leads back with status -1.
        int valeurs;
        UINT touche;
        int cle;
        int statut;
    } cas[] = {
        {5, VK_RETURN, Key::_VALID, 1},
        {5, VK_F1, Key::_PREV, -1},
        {4, VK_RETURN, Key::_PREV, -1},
        {0, VK_RETURN, Key::_PREV, -1},
    };
    for (const Cas& c : cas) {
        Start("CalcExecFunc(*,LECTUREZI) : text=NRC16\n");
        // Starts from a new recording each time, then sets the selection and the sample count by
        // hand, since no acquisition runs here.
        CGestionMPM::freeInstance();
        CGestionMPM::getInstance()->m_tabParamsSelectionnes = {"REGIME", "TEMP_EAU"};
        CGestionMPM::getInstance()->m_lNbEchantillons = c.valeurs;
        inst.Display().PressKey(c.touche);
        auto* p = new ParamMPMGraphiques;
        p->commande = "acquisition";
        p->m_Car = TypeOfCar(5, "ZK");
        p->m_Calculo = Ecu("INJ", "NRC16");
        auto* a = AnswerAs<StatusMPMGraphiques>(Servir(p, &COM_Manager_REEL::runLectureParamGraphique));
        ASSERT_NE(a, nullptr) << c.valeurs;
        EXPECT_EQ(a->texte, "acquisition");
        EXPECT_EQ(a->hit_key.code, c.cle) << c.valeurs << " " << c.touche;
        EXPECT_EQ(a->status_1, c.statut) << c.valeurs << " " << c.touche;
        EXPECT_EQ(a->status_2, c.statut) << c.valeurs << " " << c.touche;
        EXPECT_EQ(inst.Display().StepsLeft(), 0u) << "one message shown";
        EXPECT_EQ(driver->Count("CalcExecFunc("), 1) << "the identity of the new ECU only";
    }
}

TEST_F(RunTestsTest, TheIgnitionTest) {
    struct Cas {
        const char* scenario;
        int touches;
        int addressee;
        // Meaningful only together with the status: when the interface cannot be opened it is 1 as
        // well, with status -1. A card for another addressee gets 1 without the driver being
        // asked, although the script would answer 0.
        int contact;
        int statut;
    } cas[] = {
        {"Test_Tension_Plus_APC : answer=1\n", 0, IdCard::COMMUNICATION, 1, 1},
        {"Test_Tension_Plus_APC : answer=0\n", 0, IdCard::COMMUNICATION, 0, 1},
        {"OpenSession : answer=0\n", 3, IdCard::COMMUNICATION, 1, -1},
        {"Test_Tension_Plus_APC : answer=0\n", 0, IdCard::SCREEN, 1, 1},
    };
    for (const Cas& c : cas) {
        Start(c.scenario);
        // A missing interface shows dialogs that take three confirmations before the opening is
        // given up.
        for (int i = 0; i < c.touches; ++i)
            inst.Display().PressKey(VK_RETURN);
        auto* a =
            AnswerAs<StatusPVNContact>(Servir(new ParamPVNContact, &COM_Manager_REEL::runPVNContact, c.addressee));
        ASSERT_NE(a, nullptr) << c.scenario;
        EXPECT_EQ(a->contact, c.contact) << c.scenario;
        EXPECT_EQ(a->status_1, c.statut) << c.scenario;
        EXPECT_EQ(a->status_2, c.statut) << c.scenario;
        EXPECT_EQ(inst.Display().StepsLeft(), 0u);
        EXPECT_EQ(driver->Count("Test_Tension_Plus_APC("),
                  c.statut == 1 && c.addressee == IdCard::COMMUNICATION ? 1 : 0);
    }
}

} // namespace
