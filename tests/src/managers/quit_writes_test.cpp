// A stop that comes while the vehicle and ECU sessions open (no message loop turns there: the
// signal is still pending when the write would start) starts no write: every run-method of the
// real manager that acts on the vehicle answers its failure and sends nothing more to the driver
// (nothing new is asked once the program is ending).
#include "base/CGestionSTC.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "real_manager.h"
#include "support/stop_signal.h"
#include "win/stop_signals.h"
#include "win/winuser.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class QuitWritesTest : public RealManagerTest {
protected:
    void TearDown() override {
        RealManagerTest::TearDown();
        CGestionSTC::freeInstance();
    }
    // The driver's lines of an operation ("CalcExecFunc(") that hold the text.
    std::vector<std::string> Lignes(const std::string& operation, const std::string& texte) const {
        std::vector<std::string> out;
        for (const std::string& l : driver->Lines())
            if (l.rfind(operation, 0) == 0 && l.find(texte) != std::string::npos) out.push_back(l);
        return out;
    }
    StopSignalHandlers m_Signaux;
};

// Once the program is ending, nothing new is asked of the driver but the closes: the ECU session
// the write would use is not even opened.
constexpr const char* kRienDemande = " non demande : fin du programme";

ParamLectureParam* Parametre(const char* nom) {
    auto* p = new ParamLectureParam;
    p->m_Car = TypeOfCar(5, "ZK");
    p->m_Calculo = RealManagerTest::Ecu("INJ", "NRC16");
    p->param.text = nom;
    return p;
}

TEST_F(QuitWritesTest, AStopWhileTheSessionsOpenStartsNoWrite) {
    struct Case {
        const char* nom;
        // The request, and the run-method that serves it.
        std::function<GivenParam*()> requete;
        void (COM_Manager_REEL::*run)(List_IdCard*);
        // The driver's lines that must not come (the write, or the session a write would use),
        // and what the debug stream tells instead.
        const char* operation;
        const char* interdit;
        const char* trace;
    } cases[] = {
        {"actuator test",
         [] {
             auto* p = new ParamTestActionneurs;
             p->m_Car = TypeOfCar(5, "ZK");
             p->test.calculo = Ecu("INJ", "NRC16");
             p->test.param.text = "TEST_POMPE";
             return p;
         },
         &COM_Manager_REEL::runTestAct, "CalcExecFunc(", ",TEST_POMPE", kRienDemande},
        {"application function (manual coding)",
         [] {
             auto* p = new ParamExecFuncAppli;
             p->m_Car = TypeOfCar(5, "ZK");
             p->test.calculo = Ecu("INJ", "NRC16");
             p->test.param.text = "CODAGE_MANUEL";
             return p;
         },
         &COM_Manager_REEL::runExecFuncAppli, "CalcExecFunc(", ",CODAGE_MANUEL", kRienDemande},
        {"parameter function (learning)", [] { return Parametre("APPRENTISSAGE_RALENTI"); },
         &COM_Manager_REEL::runLectPar, "CalcExecFunc(", ",APPRENTISSAGE_RALENTI", kRienDemande},
        {"parameter function (download)", [] { return Parametre("TELECHARGEMENT_BOOT"); },
         &COM_Manager_REEL::runLectPar, "CalcExecFunc(", ",TELECHARGEMENT_BOOT", kRienDemande},
        {"fault clearing",
         [] {
             auto* p = new ParamEffDef;
             p->m_Car = TypeOfCar(5, "ZK");
             p->m_Calculo = Ecu("INJ", "NRC16");
             return p;
         },
         &COM_Manager_REEL::runEffDef, "CalcExecFunc(", ",EFFDEF", kRienDemande},
        {"standard download",
         [] {
             auto* p = new ParamTelechargementCalc;
             p->TypeReturned = IdCard::_FLOAT;
             p->FamillyCalculo = "INJ";
             p->balise = "TELECHARGEMENT";
             p->m_Car = TypeOfCar(5, "ZK");
             p->m_Calculo = Ecu("INJ", "NRC16");
             return p;
         },
         &COM_Manager_REEL::runLancerTchgtCalc, "CalcExecFunc(", ",TELECHARGEMENT", kRienDemande},
        {"multi-ECU download",
         [] {
             auto* p = new ParamTelechargementCalcMultiple;
             p->nb_familles = 2;
             p->m_Car = TypeOfCar(5, "ZK");
             p->familles = {"INJ", "ABS"};
             p->noms = {"NRC16", "ABS8"};
             p->refs_hard = {"RH1", "RH2"};
             p->telechargeables = {1, 1};
             p->etats = {0, 0};
             return p;
         },
         &COM_Manager_REEL::runLancerTchgtCalcMultiple, "CalcOpen(", ",TELE_",
         "runLancerTchgtCalcMultiple: fin du programme, 2 calculateurs laisses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // The signal comes while the ECU session opens (the vehicle session for the downloads of
        // several ECUs, which open theirs one by one afterwards).
        Start("VehiculeOpen : signal=15\nCalcExecFunc(*,LECTUREZI) : text=NRC16C34\nCalcExecFunc(*,*) : hex=01\n");
        const size_t debutDuCas = inst.Debug().size();
        List_IdCard liste;
        IdCard* card = Card(c.requete());
        liste.Add(card);
        ((*manager).*c.run)(&liste);
        EXPECT_TRUE(rt::win::StopSignalPending() || rt::win::QuitBySignal());
        ASSERT_TRUE(card->answer);
        if (const auto* r = dynamic_cast<const StatusTchgtCalcMultiple*>(card->answer.get()))
            EXPECT_TRUE(r->resultats.empty()) << ::testing::PrintToString(r->resultats);
        else
            EXPECT_EQ(card->answer->status_1, Status::_MISFUNCTION);
        EXPECT_EQ(Lignes(c.operation, c.interdit), std::vector<std::string>{})
            << ::testing::PrintToString(driver->Lines());
        EXPECT_NE(inst.Debug().find(c.trace, debutDuCas), std::string::npos);
        m_Signaux.Forget();
    }
}

// The end of the program waits for the actuator test itself, not for the interface dialog before
// it: while the technician is asked to connect the interface, no write is under way.
TEST_F(QuitWritesTest, TheEndWaitsForTheActuatorTestOnlyWhileItRuns) {
    Start("once OpenSession : answer=0\nCalcExecFunc(*,LECTUREZI) : text=NRC16C34\nCalcExecFunc(*,TEST_POMPE) : "
          "hex=01\n");
    bool duringTheDialog = true;
    inst.Display().Do("the interface dialog",
                      [&duringTheDialog] { duringTheDialog = rt::win::VehicleWriteUnderWay(); });
    inst.Display().PressKey(VK_RETURN);
    List_IdCard liste;
    auto* p = new ParamTestActionneurs;
    p->m_Car = TypeOfCar(5, "ZK");
    p->test.calculo = Ecu("INJ", "NRC16");
    p->test.param.text = "TEST_POMPE";
    IdCard* card = Card(p);
    liste.Add(card);
    manager->runTestAct(&liste);
    EXPECT_EQ(inst.Display().StepsLeft(), 0u) << "the dialog was shown";
    EXPECT_FALSE(duringTheDialog);
    auto* a = AnswerAs<StatusTestActionneurs>(card);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 1);
    EXPECT_FALSE(rt::win::VehicleWriteUnderWay());
}

} // namespace
