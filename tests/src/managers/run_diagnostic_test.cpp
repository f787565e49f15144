/*
 * Exercises the manager's diagnostic requests: zone and flash-zone reading, parameters, faults,
 * fault clearing and session closing, with a FakeDriver answering from a scenario text. Start
 * prepares the installation, the driver and the manager; a test then fills a List_IdCard, calls a
 * run method and checks the answer's type and content. Many tests also compare the driver's
 * request log, which shows which sessions were opened and what was not asked twice. Sessions and
 * journal state persist in the manager between runs, and several tests depend on that by running
 * more than one request on the same manager.
 */
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "managers/COM_Manager_REEL.h"
#include "phrases/phrases.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class RunDiagnosticTest : public InstallationTest {
protected:
    void TearDown() override { Stop(); }
    // The order matters: databases and setup file come first, then the driver loads its scenario,
    // and the manager is created last so that it finds all of them in place. EXPECT is used
    // because ASSERT cannot return from a function that gives back a reference.
    COM_Manager_REEL& Start(const std::string& scenario) {
        InstallDemoDatabases(inst);
        inst.WriteSetup(kDemoDatabaseSetup);
        driver.emplace(inst, scenario);
        EXPECT_GT(driver->Load(), 0);
        manager.emplace();
        return *manager;
    }
    // Takes things down in the reverse order, so the manager goes while its driver still exists.
    // Freeing the board session instance gives the next Start a fresh opening count; tests that
    // loop over scenarios call this themselves.
    void Stop() {
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
    // Builds the envelope around a request. The addressee matters: a zone request addressed to the
    // screen is skipped by the communication side.
    template <class P> static IdCard* Card(P* request, int addressee = IdCard::COMMUNICATION) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = addressee;
        card->request = request;
        return card;
    }
    static TypeOfCalculo Ecu(const char* famille, const char* type) {
        TypeOfCalculo c;
        c.Familly = famille;
        c.AccurateType = type;
        return c;
    }
    static ParamLectureParam* Parametre(const char* nom, const char* moteur = "ABC") {
        auto* p = new ParamLectureParam;
        p->m_Car = TypeOfCar(5, "ZK");
        p->m_Calculo = Ecu("INJ", "NRC16");
        p->moteur = moteur;
        p->param.text = nom;
        return p;
    }
    // Declared before the manager because members are destroyed in reverse order, so the manager
    // would still go first without Stop.
    std::optional<FakeDriver> driver;
    std::optional<COM_Manager_REEL> manager;
};

// Only a code of exactly three characters is passed on. Shorter, longer and empty codes become
// "000", so "ABCD" gives "$M$000" and is not cut down to "ABC".
TEST(ParametreMoteur, EngineCodeParameter) {
    struct Case {
        const char* moteur;
        const char* parametre;
    } cases[] = {{"ABC", "$M$ABC"}, {"", "$M$000"}, {"AB", "$M$000"}, {"ABCD", "$M$000"}, {"9HZ", "$M$9HZ"}};
    for (const Case& c : cases)
        EXPECT_EQ(COM_Manager_REEL::ParametreMoteur(c.moteur), c.parametre) << c.moteur;
}

TEST_F(RunDiagnosticTest, AZoneCardForTheScreenStaysUnanswered) {
    COM_Manager_REEL& m = Start("");
    List_IdCard liste;
    auto* p = new ParamLectureZi;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Calculo = Ecu("INJ", "NRC16");
    IdCard* card = Card(p, IdCard::SCREEN);
    liste.Add(card);
    m.runLectureZI(&liste);
    EXPECT_FALSE(card->answer);
    // The card is skipped before any session work, so not even the vehicle is opened.
    EXPECT_TRUE(driver->Requests().empty());
}

TEST_F(RunDiagnosticTest, ZoneReadingOfARecoV4EcuOpensOnTheFamilyAlone) {
    COM_Manager_REEL& m = Start("CalcExecFunc(*,LECTUREZI) : text=$C$NRC16 $RH$96\n");
    List_IdCard liste;
    auto* p = new ParamLectureZi;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Calculo = Ecu("INJ", "RECO_V4");
    IdCard* card = Card(p);
    liste.Add(card);
    m.runLectureZI(&liste);
    // The run rewrites the type in the request itself. With UNDEFINED the opening carries the
    // family alone, "CalcOpen(1,INJ)", as the log below confirms.
    EXPECT_EQ(p->m_Calculo.AccurateType, "UNDEFINED");
    auto* r = AnswerAs<StatusListe>(*card);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status_1, Status::_NO_ERROR);
    ASSERT_EQ(r->calculos.GetItemsInContainer(), 1);
    // The whole log is compared, so an extra or reordered call fails the test. The vehicle
    // receives handle 1 and the ECU handle 2, which is why later calls start with those numbers.
    std::vector<std::string> expected{"VehiculeOpen(ZK,,5,4)", "CalcOpen(1,INJ)", "CalcExecFunc(2,LECTUREZI)"};
    EXPECT_EQ(driver->Requests(), expected);
    EXPECT_EQ(m.board_session_->m_iNbOuvertureSession, (m.handle_vehicule_ != 0) + (m.handle_calculo_ != 0));
}

// The vehicle cannot be opened, so all five runs fail at the same point. Each must still answer
// with its own status type, because the reader of the card casts the answer to that type.
TEST_F(RunDiagnosticTest, FailureAnswersOfEachRunMethod) {
    COM_Manager_REEL& m = Start("VehiculeOpen : state=0\n");
    List_IdCard liste;
    auto* zi = new ParamLectureZi;
    auto* flash = new ParamLectureZiFlash;
    auto* eff = new ParamEffDef;
    auto* def = new ParamLectureDef;
    for (TypeOfCar* car : {&zi->m_Car, &flash->m_Car, &eff->m_Car, &def->m_Car})
        *car = TypeOfCar(5, "ZK");
    IdCard* cards[] = {Card(zi), Card(flash), Card(eff), Card(def), Card(Parametre("P1"))};
    for (IdCard* c : cards)
        liste.Add(c);
    // Every run receives the same mixed list and has to pick out its own kind of request; the type
    // checks at the end would reveal a card answered by the wrong run.
    m.runLectureZI(&liste);
    m.runLectureZIFlash(&liste);
    m.runEffDef(&liste);
    m.runLectureDef(&liste);
    m.runLectPar(&liste);
    for (IdCard* c : cards) {
        ASSERT_TRUE(c->answer);
        EXPECT_EQ(c->answer->status_1, Status::_MISFUNCTION);
        EXPECT_EQ(c->answer->status_2, Status::_MISFUNCTION);
    }
    EXPECT_NE(AnswerAs<StatusListe>(*cards[0]), nullptr);
    auto* lignes = AnswerAs<StatusStrings>(*cards[1]);
    ASSERT_NE(lignes, nullptr);
    // The flash-zone failure has content of its own: a list with the single line "ERREUR".
    ASSERT_EQ(lignes->strings.GetItemsInContainer(), 1);
    EXPECT_EQ(*lignes->strings[0], "ERREUR");
    EXPECT_NE(AnswerAs<StatusStatus>(*cards[2]), nullptr);
    EXPECT_NE(AnswerAs<StatusListe>(*cards[3]), nullptr);
    EXPECT_NE(AnswerAs<StatusFloat>(*cards[4]), nullptr);
    EXPECT_EQ(manager->board_session_->m_iNbOuvertureSession,
              (manager->handle_vehicule_ != 0) + (manager->handle_calculo_ != 0));
}

// The first reading opens the sessions and reads the zone, and its answer carries the ECU list,
// name and key. The second finds the ECU open and adds just one call to the log. The answer bytes
// 00 00 80 3F are a little-endian float, 0x3F800000, which is 1.0.
TEST_F(RunDiagnosticTest, TwoParameterReadingsOnOneEcu) {
    COM_Manager_REEL& m = Start("CalcExecFunc(*,LECTUREZI) : text=$C$NRC16 $RH$96\n"
                                "CalcExecFunc(*,P1) : hex=0000803F\n");
    for (int i = 0; i < 2; ++i) {
        List_IdCard liste;
        IdCard* card = Card(Parametre("P1"));
        liste.Add(card);
        m.runLectPar(&liste);
        auto* r = AnswerAs<StatusFloat>(*card);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->status_1, Status::_NO_ERROR);
        EXPECT_FLOAT_EQ(r->value, 1.0f);
        if (i == 0) {
            ASSERT_TRUE(r->calculos);
            EXPECT_EQ(r->calculos->GetItemsInContainer(), 1);
            EXPECT_EQ(r->calculo_name, "NRC16");
            EXPECT_EQ(r->hit_key.code, Key::_VALID);
        } else {
            // With no new ECU session there is nothing to announce, so the list stays null and the
            // key 0.
            EXPECT_FALSE(r->calculos);
            EXPECT_EQ(r->hit_key.code, 0);
        }
    }
    std::vector<std::string> expected{"VehiculeOpen(ZK,,5,4)", "CalcOpen(1,INJ,NRC16)", "CalcExecFunc(2,LECTUREZI)",
                                      "CalcExecFunc(2,P1,$M$ABC)", "CalcExecFunc(2,P1,$M$ABC)"};
    EXPECT_EQ(driver->Requests(), expected);
}

// P1 has a valid scripted answer, so both the failure status and the absence of a P1 call come
// from the failed zone reading.
TEST_F(RunDiagnosticTest, FailedComplementaryZoneReadingRunsNoParameter) {
    COM_Manager_REEL& m = Start("CalcExecFunc(*,LECTUREZI) : state=0\nCalcExecFunc(*,P1) : hex=0000803F\n");
    List_IdCard liste;
    IdCard* card = Card(Parametre("P1", ""));
    liste.Add(card);
    m.runLectPar(&liste);
    ASSERT_TRUE(card->answer);
    EXPECT_EQ(card->answer->status_1, Status::_MISFUNCTION);
    EXPECT_EQ(driver->Count("CalcExecFunc(2,P1"), 0);
}

TEST_F(RunDiagnosticTest, MeasurementScreenNamesGoThroughPreparerMPM) {
    COM_Manager_REEL& m = Start("CalcExecFunc(*,LECTUREZI) : text=$C$NRC16\n"
                                "CalcExecFunc(*,MESUREPARAMETRE_INJ) : hex=00002040\n");
    List_IdCard liste;
    // "XY" is not a three-character engine code, so the function is called with $M$000. The answer
    // bytes 00 00 20 40 read as 0x40200000, which is 2.5.
    IdCard* card = Card(Parametre("MESUREPARAMETRE_INJ", "XY"));
    liste.Add(card);
    m.runLectPar(&liste);
    auto* r = AnswerAs<StatusFloat>(*card);
    ASSERT_NE(r, nullptr);
    // No screen prepared: the function ran directly and its value is not to be shown again.
    EXPECT_NE(inst.Debug().find("PreparerMPM : MESUREPARAMETRE_INJ"), std::string::npos);
    EXPECT_EQ(r->sans_afficher_valeur, 1);
    EXPECT_FLOAT_EQ(r->value, 2.5f);
    EXPECT_EQ(driver->Count("CalcExecFunc(2,MESUREPARAMETRE_INJ,$M$000)"), 1);
}

// The requested ECU is opened just long enough to read its identifier, then closed, and the faults
// are read through BMF. The bytes 39 30 00 00 give 0x3039 in little-endian order.
TEST_F(RunDiagnosticTest, ASatelliteEcuIsReadThroughItsCentralSystem) {
    COM_Manager_REEL& m = Start("CalcGetInfo(2,7) : hex=39300000\n"
                                "CalcGetInfo(*,11) : text=0\n"
                                "CalcGetInfo(*,3,JDD) : text=1\n"
                                "Donne_Nb_Defauts : text=0\n");
    List_IdCard liste;
    auto* p = new ParamLectureDef;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Car.m_sInternalName = "ZK";
    p->m_Calculo = Ecu("ECOLE", "EC1");
    IdCard* card = Card(p);
    liste.Add(card);
    m.runLectureDef(&liste);
    auto* r = AnswerAs<StatusDoubleListe>(*card);
    ASSERT_NE(r, nullptr);
    // Stays 0 although the scenario answers 1 for JDD and the log shows that question being put to
    // the central system on handle 5.
    EXPECT_EQ(r->m_jdd_present, 0);
    ASSERT_EQ(r->defauts.GetItemsInContainer(), 1);
    // The result is filed under the ECU that was asked for, with its own identifier, while the
    // manager's current ECU afterwards is the central one.
    EXPECT_EQ(r->defauts[0]->Familly, "ECOLE");
    EXPECT_EQ(r->defauts[0]->GetIdCalculateur(), 0x3039);
    std::vector<std::string> expected{"VehiculeOpen(ZK,,5,4)", "CalcOpen(1,ECOLE,EC1)", "CalcGetInfo(2,7,)",
                                      "CalcClose(2)",          "CalcOpen(1,BMF)",       "CalcGetInfo(5,11,)",
                                      "CalcGetInfo(5,3,JDD)"};
    EXPECT_EQ(driver->Requests(), expected);
    EXPECT_EQ(m.calculo_courant_.Familly, "BMF");
}

TEST_F(RunDiagnosticTest, AnEcuThatKeepsAJournalReportsIt) {
    COM_Manager_REEL& m =
        Start("CalcGetInfo(*,7) : hex=010000\nCalcGetInfo(*,11) : text=0\n"
              "CalcGetInfo(*,3,JDD) : text=1\nDonne_Nb_Defauts : text=1\nDonne_Defaut(0) : text=21A\n");
    List_IdCard liste;
    auto* p = new ParamLectureDef;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Calculo = Ecu("INJ", "NRC16");
    IdCard* card = Card(p);
    liste.Add(card);
    m.runLectureDef(&liste);
    auto* r = AnswerAs<StatusDoubleListe>(*card);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_jdd_present, 1);
    ASSERT_EQ(r->defauts.GetItemsInContainer(), 1);
    EXPECT_EQ(r->defauts[0]->GetItemsInContainer(), 1);
    // The value runs opposite to m_jdd_present: it is 0 here with a journal present, and 1 in the
    // function-presence test where there is none.
    EXPECT_EQ(m.etat_jdd_, 0);
}

// On this vehicle an ECU with a journal refuses clearing until jdd_lu_ is set. A refusal is not an
// error: the status remains _NO_ERROR and the refused field alone tells the two outcomes apart, so
// a caller has to look at both.
TEST_F(RunDiagnosticTest, ClearingWaitsForTheJournalOnAPhase1Vehicle) {
    COM_Manager_REEL& m = Start("CalcGetInfo(*,3,JDD) : text=1\nCalcExecFunc(*,EFFDEF) : hex=01\n");
    // Returns the refused field, or -1 when the answer has the wrong type, so that a missing
    // answer cannot pass for an accepted clearing. The manager is kept from one call to the next,
    // and with it the ECU session.
    auto effacer = [&](const char* famille) {
        List_IdCard liste;
        auto* p = new ParamEffDef;
        p->m_Car = TypeOfCar(5, "X8");
        p->m_Calculo = Ecu(famille, "UNDEFINED");
        IdCard* card = Card(p);
        liste.Add(card);
        m.runEffDef(&liste);
        auto* r = AnswerAs<StatusStatus>(*card);
        EXPECT_NE(r, nullptr);
        EXPECT_EQ(r ? r->status_1 : 0, Status::_NO_ERROR);
        return r ? r->refused : -1;
    };
    EXPECT_EQ(effacer("INJ"), 1);
    // The text stops before the closing bracket so that the call is found whatever arguments
    // follow; none may have reached the ECU.
    EXPECT_EQ(driver->Count("CalcExecFunc(2,EFFDEF"), 0);
    // Set by hand in place of a journal reading. It holds for the current ECU session only, so the
    // switch to ABS below is refused again.
    m.jdd_lu_ = 1;
    EXPECT_EQ(effacer("INJ"), 0);
    EXPECT_EQ(driver->Count("CalcExecFunc(2,EFFDEF"), 1);
    // A new ECU session: the journal is to be read again.
    EXPECT_EQ(effacer("ABS"), 1);
    // The journal is asked once per ECU session.
    EXPECT_EQ(driver->Count("CalcGetInfo(2,3,JDD"), 1);
}

TEST_F(RunDiagnosticTest, ClearingOnAPhase0VehicleIsNeverRefused) {
    COM_Manager_REEL& m = Start("CalcGetInfo(*,3,JDD) : text=1\nCalcExecFunc(*,EFFDEF) : hex=01\n");
    List_IdCard liste;
    auto* p = new ParamEffDef;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Calculo = Ecu("INJ", "UNDEFINED");
    IdCard* card = Card(p);
    liste.Add(card);
    m.runEffDef(&liste);
    auto* r = AnswerAs<StatusStatus>(*card);
    ASSERT_NE(r, nullptr);
    // The scenario and the unread journal match the refusal test; the vehicle is what differs, and
    // here the clearing reaches the ECU at the first attempt.
    EXPECT_EQ(r->refused, 0);
    EXPECT_EQ(driver->Count("CalcExecFunc(2,EFFDEF"), 1);
}

// Closing succeeds whether or not there is a VCI session, and value reports which case it was: 1
// with the session, 0 without. In both cases the internal name and the two handles must be
// cleared.
TEST_F(RunDiagnosticTest, ClosingRequestsWithAndWithoutVciSession) {
    for (int vci = 1; vci >= 0; --vci) {
        COM_Manager_REEL& m = Start(vci ? "" : "OpenSession : answer=0\n");
        int changed = 0;
        if (vci) {
            ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 1);
            ASSERT_EQ(m.EtablirSessionCalculo(Ecu("INJ", "NRC16"), changed, 0), 1);
        } else {
            // No session was established to leave a name behind, so one is set here; otherwise the
            // check that it is emptied would prove nothing.
            m.NomInterne = "ZK";
            // The interface is missing: the technician confirms three times.
            for (int i = 0; i < 6; ++i)
                inst.Display().PressKey(VK_RETURN);
        }
        List_IdCard liste;
        // These cards are addressed to the screen and are answered all the same, unlike a zone
        // reading with that addressee.
        IdCard* fermer = Card(new ParamFermerCalculo, IdCard::SCREEN);
        IdCard* chgt = Card(new ParamFermerVehicule, IdCard::SCREEN);
        liste.Add(fermer);
        liste.Add(chgt);
        m.runFermerCalculo(&liste);
        m.runChgtVehicule(&liste);
        for (IdCard* c : {fermer, chgt}) {
            auto* r = AnswerAs<StatusStatus>(*c);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->status_1, Status::_NO_ERROR);
            EXPECT_EQ(r->status_2, Status::_NO_ERROR);
            EXPECT_EQ(r->value, vci);
        }
        EXPECT_EQ(m.NomInterne, "");
        EXPECT_EQ(m.handle_calculo_, 0);
        EXPECT_EQ(m.handle_vehicule_, 0);
        // The next pass needs another scenario and a new board session, so everything is taken
        // down inside the loop.
        Stop();
    }
}

TEST_F(RunDiagnosticTest, AssociatedVariablesAndFlashZone) {
    COM_Manager_REEL& m = Start("Donne_Nb_VA(3) : text=1\nDonne_VA(3,0) : hex=3132004C0056\n"
                                "CalcExecFunc(*,LECTUREZIFLASH) : text=LIGNE1\n");
    List_IdCard liste;
    auto* va = new ParamVariableAssociee;
    // The index selects the scripted fault: the rules answer for fault 3 only, with one variable
    // at position 0.
    va->index_defaut = 3;
    auto* flash = new ParamLectureZiFlash;
    flash->m_Car = TypeOfCar(5, "ZK");
    flash->m_Calculo = Ecu("INJ", "NRC16");
    IdCard* c1 = Card(va);
    IdCard* c2 = Card(flash);
    liste.Add(c1);
    liste.Add(c2);
    m.runVariableAssociee(&liste);
    m.runLectureZIFlash(&liste);
    auto* r = AnswerAs<StatusVariableAssociee>(*c1);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->variables.size(), 1u);
    // Both runs together open the vehicle once.
    EXPECT_EQ(driver->Count("VehiculeOpen"), 1);
    auto* s = AnswerAs<StatusStrings>(*c2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->status_1, Status::_NO_ERROR);
}

// The identifier is the first four bytes in little-endian order, and what follows them is ignored:
// 78 56 34 12 gives 0x12345678 with one extra byte or with two. An answer of one byte and a failed
// call both give 0, while FF FF FF FF comes out as -1 because the result is signed.
TEST_F(RunDiagnosticTest, EcuIdentifierAndFunctionPresence) {
    struct Case {
        const char* regle;
        int id;
    } cases[] = {{"CalcGetInfo(*,7) : hex=7856341201", 0x12345678},
                 {"CalcGetInfo(*,7) : hex=785634120199", 0x12345678},
                 {"CalcGetInfo(*,7) : hex=78", 0},
                 {"CalcGetInfo(*,7) : state=0", 0},
                 {"CalcGetInfo(*,7) : hex=FFFFFFFF00", -1}};
    for (const Case& c : cases) {
        COM_Manager_REEL& m =
            Start(std::string(c.regle) + "\nCalcGetInfo(*,3,F1) : text=1\nCalcGetInfo(*,3,F2) : text=0\n");
        int changed = 0;
        ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 1);
        ASSERT_EQ(m.EtablirSessionCalculo(Ecu("INJ", "NRC16"), changed, 0), 1);
        EXPECT_EQ(m.RecupererECUID(), c.id) << c.regle;
        EXPECT_EQ(m.isFonctionDisponible("F1"), 1);
        EXPECT_EQ(m.isFonctionDisponible("F2"), 0);
        // F3 has no rule in the scenario, and an unanswered question counts as an absent function.
        EXPECT_EQ(m.isFonctionDisponible("F3"), 0);
        // "JDD" asked by name settles the journal state of the session.
        EXPECT_EQ(m.isFonctionDisponible("JDD"), 0);
        EXPECT_EQ(m.etat_jdd_, 1);
        EXPECT_EQ(m.isJDDPresent(), 0);
        // isJDDPresent uses the state settled by the earlier question, so the ECU is asked once
        // for the two calls.
        EXPECT_EQ(driver->Count("CalcGetInfo(2,3,JDD"), 1);
        Stop();
    }
}

// The demo installation in real mode: a complete read of the "INJ" ECU of the demo vehicle takes
// its labels from the demo fault-reading menu that the engine database names for it.
TEST_F(RunDiagnosticTest, CompleteReadOfTheDemoEcuTakesTheMenuLabels) {
    // Start is not used because it writes its own setup file; this test keeps the demo's setup and
    // changes a single entry.
    inst.CopyDemo();
    InstallDemoDatabases(inst);
    std::string setup = inst.ReadFile("setup.ini");
    size_t simu = setup.find("ModeSIMU=1");
    ASSERT_NE(simu, std::string::npos);
    // The 10 is the length of "ModeSIMU=1"; replacing exactly that text leaves the rest of the
    // setup as it was. The assertion above guarantees that the position is valid.
    inst.WriteSetup(setup.replace(simu, 10, "ModeSIMU=0"));
    driver.emplace(inst, "CalcGetInfo(*,11) : text=0\nCalcGetInfo(*,7) : hex=0C0000\n"
                         "Donne_Nb_Defauts : text=3\nDonne_Defaut(0) : text=21A\nDonne_Defaut(1) : text=22B\n"
                         "Donne_Defaut(2) : text=23C\n");
    ASSERT_GT(driver->Load(), 0);
    manager.emplace();
    List_IdCard liste;
    auto* p = new ParamLectureDef;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Car.m_sInternalName = "ZK";
    p->m_Calculo = Ecu("INJ", "NRC16");
    p->reading_mode = 2;
    IdCard* card = Card(p);
    liste.Add(card);
    manager->runLectureDef(&liste);
    auto* r = AnswerAs<StatusDoubleListe>(*card);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->defauts.GetItemsInContainer(), 1);
    const CalculoFlaws& l = *r->defauts[0];
    ASSERT_EQ(l.GetItemsInContainer(), 3);
    EXPECT_EQ(l.GetIdCalculateur(), 12);
    // The expected labels are built with the same expander and text format as the menu labels, so
    // the raw coded strings can be compared before any expansion into words.
    CSentenceExpander premier, second;
    premier.setTextFormat(2);
    premier.concatCode(970101, "THESAU");
    premier.concatFreeText(", ");
    premier.concatCode(970103, "THESAU");
    premier.concatFreeText(".");
    second.setTextFormat(2);
    second.concatCode(970102, "THESAU");
    // Puts the value into the starred place of the phrase added just before, so it has to follow
    // concatCode.
    second.replaceStar("12 V");
    second.concatFreeText(".");
    EXPECT_EQ(l[0]->Getlibelle(), premier.getRawData());
    EXPECT_EQ(l[1]->Getlibelle(), second.getRawData());
    // The tree tells each fault as the fault-label base does for that ECU (P0120 the intake air
    // pressure sensor, P0115 the coolant temperature sensor), its phrases a comma and a blank apart.
    EXPECT_EQ(CSentenceExpander::Expand(l[0]->Getlibelle()),
              "Capteur de pression d'air d'admission : circuit ouvert, Remplacer le capteur.");
    EXPECT_EQ(CSentenceExpander::Expand(l[1]->Getlibelle()),
              "Sonde de température d'eau moteur : tension d'alimentation 12 V hors plage.");
    // rfind with position 0 tests for a prefix: each expanded label must begin with the dictionary
    // phrase for that fault, whatever advice or value follows it.
    for (const auto& [index, phrase] : {std::pair<int, long>{0, 950010}, {1, 950011}})
        EXPECT_EQ(CSentenceExpander::Expand(l[index]->Getlibelle()).rfind(GetDicoPhrase(phrase), 0), 0u) << phrase;
    // Not in the menu: unlisted.
    EXPECT_EQ(l[2]->GetNonRepertorie(), 1);
}

} // namespace
