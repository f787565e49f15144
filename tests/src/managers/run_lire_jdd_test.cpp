/*
 * Follows the reading of an ECU's fault journal: the JDD function asked of the fake driver, the
 * file found on disk, the faults put in the answer, and the flag that decides whether a later
 * clearing is refused. The fixture installs the databases and the journal path, and its start
 * method opens the vehicle and ECU sessions before wiping the driver's log, so tests see the
 * requests of the reading alone. The vehicle name chosen at the start selects the layout the file
 * is read in. One test calls the file reader directly, without a manager.
 */
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/LireFichierJDD.h"
#include "runtime/debug.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// Opened in binary so that no byte is translated. A fixture that cannot be opened gives an empty
// string, not an error.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(RZ_FIXTURES_DIR) + "/jdd/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

class RunLireJDDTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallDemoDatabases(inst);
        // The path ends with a backslash on purpose: the driver must receive it without one.
        inst.WriteSetup(std::string(kDemoDatabaseSetup) + "PathFichierJDD=\\jdd\\journal.bin\\\n");
    }
    void TearDown() override {
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
    // A manager with the vehicle and an ECU that keeps a journal open.
    COM_Manager_REEL& Start(const std::string& scenario, const std::string& vehicule) {
        // Nothing is taken down here, so a test that starts several managers resets the manager,
        // the driver and the interface session itself at the end of each pass.
        driver.emplace(inst, scenario);
        EXPECT_GT(driver->Load(), 0);
        manager.emplace();
        // No identification runs in these tests, so the name is set by hand. It picks the layout:
        // ZK for the second one, ZKU for the first.
        manager->NomInterne = vehicule;
        int change = 0;
        EXPECT_EQ(manager->EtablirSessionVehicule(TypeOfCar(5, vehicule), 0, 0), 1);
        EXPECT_EQ(manager->EtablirSessionCalculo(Ecu(), change, 0), 1);
        // Set after the ECU is opened, because opening a new ECU puts this state back to 2.
        manager->etat_jdd_ = 0;
        driver->ClearLog();
        return *manager;
    }
    static TypeOfCalculo Ecu() {
        TypeOfCalculo c;
        c.Familly = "BMF";
        c.AccurateType = "BSI";
        return c;
    }
    // The pointer leads into the card held by the caller's list, so it is valid only as long as
    // that list.
    StatusLireJDD* Lire(List_IdCard& liste) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::COMMUNICATION;
        card->request = new ParamLireJDD;
        liste.Add(card);
        manager->runLireJDD(&liste);
        return AnswerAs<StatusLireJDD>(card);
    }
    // Clears the faults of the same vehicle and ECU that the fixture opened. It must run on the
    // manager that did the reading, whose flag settles the refusal.
    StatusStatus* Effacer(List_IdCard& liste) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::COMMUNICATION;
        auto* param = new ParamEffDef;
        param->m_Car = TypeOfCar(5, manager->NomInterne);
        param->m_Calculo = Ecu();
        card->request = param;
        liste.Add(card);
        manager->runEffDef(&liste);
        return AnswerAs<StatusStatus>(card);
    }
    std::optional<FakeDriver> driver;
    std::optional<COM_Manager_REEL> manager;
};

TEST_F(RunLireJDDTest, TheJournalIsFetchedAndReadInTheVehiclesLayout) {
    // The scripted answer is a bare OK that writes nothing, so the journal has to be on disk
    // beforehand.
    inst.WriteFile("jdd/journal.bin", Fixture("journal-phase2.bin"));
    COM_Manager_REEL& m = Start("CalcExecFunc(*,JDD) : text=OK\n", "ZK");
    List_IdCard liste;
    StatusLireJDD* a = Lire(liste);
    const std::string debug = inst.Debug();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(driver->Requests(), std::vector<std::string>{"CalcExecFunc(2,JDD," + inst.Root() + "/jdd/journal.bin)"})
        << "the path without its end backslashes, on the disk";
    // The answer keeps the setup's relative path, without its outer backslashes, while the driver
    // was given the full path on the disk.
    EXPECT_EQ(a->fichier, "jdd\\journal.bin");
    EXPECT_EQ(a->status_1, 1);
    EXPECT_EQ(a->status_2, 1);
    // This layout leaves the phase at 0; the first layout reports 1 for its own fixture.
    EXPECT_EQ(a->m_journal.m_iPhase, 0);
    ASSERT_EQ(a->m_journal.m_pDefauts.size(), 4u);
    const char* familles[] = {"BMF", "ABS", "BMF", "INJ"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(a->m_journal.m_pDefauts[i].m_fam, familles[i]) << i;
    EXPECT_EQ(Occurrences(debug, "FDB_JDD::getFamilleCodeDefaut(01)"), 1) << "one query for two faults of 01";
    EXPECT_EQ(m.jdd_lu_, 1);
    // The request's reference is given back: the vehicle and ECU sessions hold the interface's.
    EXPECT_EQ(CCOMBoardSession::getInstance()->m_iNbOuvertureSession, 2);
}

// A driver that writes the journal where the program says (the tests' fake, as the demo's real
// mode has it): the journal is read from where the setup says; a folder that is not there is not
// made, and without a path nothing is written: the reading fails.
TEST_F(RunLireJDDTest, TheJournalIsReadWhereTheDriverWroteIt) {
    inst.WriteFile("ecu.bin", Fixture("journal-phase2.bin"));
    const struct {
        const char* setup;
        bool folder;
        int statut;
    } cas[] = {
        {"PathFichierJDD=\\jdd\\journal.bin\\\n", true, 1},
        {"PathFichierJDD=\\jdd\\journal.bin\\\n", false, -1},
        {"PathFichierJDD=\n", false, -1},
    };
    for (const auto& c : cas) {
        // Removes what the previous case left, since an old journal would make a failed writing
        // look like a good reading.
        std::filesystem::remove_all(inst.Root() + "/jdd");
        if (c.folder) std::filesystem::create_directories(inst.Root() + "/jdd");
        inst.WriteSetup(std::string(kDemoDatabaseSetup) + c.setup);
        // The dump makes the fake driver write the bytes of ecu.bin at the path it receives in the
        // request, so the path from the setup is what is tested.
        Start("CalcExecFunc(*,JDD) : dump=ecu.bin\n", "ZK");
        List_IdCard liste;
        StatusLireJDD* a = Lire(liste);
        ASSERT_NE(a, nullptr) << c.setup;
        EXPECT_EQ(a->status_1, c.statut) << c.setup << c.folder;
        EXPECT_EQ(a->m_journal.m_pDefauts.size(), c.statut == 1 ? 4u : 0u) << c.setup << c.folder;
        EXPECT_EQ(std::filesystem::exists(inst.Root() + "/jdd/journal.bin"), c.statut == 1) << c.setup << c.folder;
        EXPECT_EQ(std::filesystem::exists(inst.Root() + "/jdd"), c.folder) << c.setup << c.folder;
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
}

TEST_F(RunLireJDDTest, AJournalThatWasNotReadKeepsTheClearingRefused) {
    // One row for each way of missing the journal: the function fails, the file is absent, the
    // file is too short. The last row is the good reading, the only one after which the clearing
    // is accepted.
    struct Cas {
        const char* scenario;
        const char* fichier; // null: no file
        int statut;
        int lu;
        int refuse;
    } cas[] = {
        {"CalcExecFunc(*,JDD) : state=0\n", "journal-phase1.bin", -1, 0, 1},
        {"CalcExecFunc(*,JDD) : text=OK\n", nullptr, -1, 0, 1},
        {"CalcExecFunc(*,JDD) : text=OK\n", "cut", -1, 0, 1},
        {"CalcExecFunc(*,JDD) : text=OK\n", "journal-phase1.bin", 1, 1, 0},
    };
    for (const Cas& c : cas) {
        std::filesystem::remove_all(inst.Root() + "/jdd");
        if (c.fichier) {
            std::string bytes = Fixture(c.fichier == std::string("cut") ? "journal-phase1.bin" : c.fichier);
            // The file exists and opens but ends after 20 bytes. It has to count as not read at
            // all, with no partial success.
            if (c.fichier == std::string("cut")) bytes.resize(20);
            inst.WriteFile("jdd/journal.bin", bytes);
        }
        COM_Manager_REEL& m = Start(c.scenario, "ZKU");
        List_IdCard liste;
        StatusLireJDD* a = Lire(liste);
        ASSERT_NE(a, nullptr) << c.scenario;
        EXPECT_EQ(a->status_1, c.statut) << c.scenario << (c.fichier ? c.fichier : "");
        EXPECT_EQ(a->status_2, c.statut);
        EXPECT_EQ(m.jdd_lu_, c.lu) << c.scenario << (c.fichier ? c.fichier : "");
        // Sent to the same manager right after the reading: with jdd_lu_ at 0 the clearing is
        // refused, with 1 it goes through.
        StatusStatus* e = Effacer(liste);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->refused, c.refuse) << c.scenario << (c.fichier ? c.fichier : "");
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
}

TEST_F(RunLireJDDTest, AFailedFunctionOfTheSecondLayoutAsksTheJournalStatus) {
    // Only a successful call answering 2 gives state 1. The answer 1 gives 0, and so does a text
    // of 2 when the call itself returned 0.
    struct Cas {
        const char* reponse;
        int etat;
    } cas[] = {{"text=2", 1}, {"text=1", 0}, {"answer=0 text=2", 0}};
    for (const Cas& c : cas) {
        COM_Manager_REEL& m =
            Start(std::string("CalcExecFunc(*,JDD) : state=0\nJDDStatus : ") + c.reponse + "\n", "ZK");
        List_IdCard liste;
        StatusLireJDD* a = Lire(liste);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->etat_jdd, c.etat) << c.reponse;
        EXPECT_EQ(a->fichier, "");
        EXPECT_EQ(a->status_1, -1);
        EXPECT_EQ(driver->Count("JDDStatus(2,BMF)"), 1) << "asked on the open ECU";
        EXPECT_EQ(m.jdd_lu_, 0);
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
}

TEST_F(RunLireJDDTest, TheReaderOpensItsFileThroughThePathLayer) {
    inst.WriteFile("APP/JDD.BIN", Fixture("journal-phase1.bin"));
    JDD_Data jdd;
    // The file was written as APP/JDD.BIN and is opened as app\jdd.bin, so case and separators
    // both have to be resolved. The reader returns 1 or 0, whereas the card's status uses 1 or -1.
    EXPECT_EQ(LireFichierJDD("app\\jdd.bin", &jdd, "ZKU"), 1);
    EXPECT_EQ(jdd.m_iPhase, 1);
    EXPECT_EQ(jdd.m_nbdefauts, 2u);
    JDD_Data absent;
    EXPECT_EQ(LireFichierJDD("app\\absent.bin", &absent, "ZKU"), 0);
    // The failure is logged with the path as the caller gave it, not as resolved on the disk.
    EXPECT_NE(inst.Debug().find("erreur ouverture fichier app\\absent.bin"), std::string::npos);
}

} // namespace
