/*
 * Checks how COM_Manager_REEL opens, reuses and closes its vehicle and ECU sessions inside the
 * shared interface session. Most tests compare the exact requests the fake driver received with
 * the handles, names and cached values left in the manager. A session is reused while vehicle and
 * ECU stay the same, and closing goes from the ECU to the vehicle to the interface. The later
 * tests cover what rests on these sessions: the cached family list, the wait for the ignition, and
 * the reference count that keeps the interface open between requests.
 */
#include "com/CCOMBoardSession.h"
#include "forms/dialogs.h"
#include "managers/COM_Manager_REEL.h"
#include "src/com/fake_driver.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

class SessionsTest : public InstallationTest {
protected:
    void TearDown() override {
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
    COM_Manager_REEL& Start(const std::string& scenario) {
        // Nothing is taken down first, so loops reset the manager, the driver and the interface
        // session after each case, in that order.
        driver.emplace(inst, scenario);
        EXPECT_GT(driver->Load(), 0);
        manager.emplace();
        return *manager;
    }
    static TypeOfCalculo Ecu(const char* famille, const char* type) {
        TypeOfCalculo c;
        c.Familly = famille;
        c.AccurateType = type;
        return c;
    }
    std::optional<FakeDriver> driver;
    std::optional<COM_Manager_REEL> manager;
};

TEST_F(SessionsTest, OpenSessionsAreReusedForTheSameVehicleAndEcu) {
    COM_Manager_REEL& m = Start("");
    TypeOfCar car(123, "ZK");
    // Neither 0 nor 1, so an opening that forgot to set the flag would fail the check.
    int changed = -1;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m.EtablirSessionVehicule(car, 0, 0), 1);
        EXPECT_EQ(m.EtablirSessionCalculo(Ecu("INJ", "NRC16"), changed, 0), 1);
        EXPECT_EQ(changed, i == 0 ? 1 : 0);
    }
    // Any ECU of the family stands for the open one.
    EXPECT_EQ(m.EtablirSessionCalculo(Ecu("INJ", "UNDEFINED"), changed, 0), 1);
    EXPECT_EQ(changed, 0);
    // The last number follows the second argument of the opening: 0 sends 4 and 1 sends 1. The one
    // before it is the vehicle's code.
    std::vector<std::string> expected{"VehiculeOpen(ZK,,123,4)", "CalcOpen(1,INJ,NRC16)"};
    EXPECT_EQ(driver->Requests(), expected);
    // The fake driver numbers openings and closings in one sequence, so the vehicle gets 1 and the
    // ECU 2. After a closing has taken 3, the next opening gets 4.
    EXPECT_EQ(m.handle_vehicule_, 1);
    EXPECT_EQ(m.handle_calculo_, 2);
    EXPECT_EQ(m.opened_vehicule_, "ZK");
    EXPECT_EQ(m.NomInterne, "ZK");
}

TEST_F(SessionsTest, ANewEcuClosesThePreviousOneFirst) {
    COM_Manager_REEL& m = Start("");
    int changed = 0;
    ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 1, 0), 1);
    ASSERT_EQ(m.EtablirSessionCalculo(Ecu("INJ", "NRC16"), changed, 0), 1);
    // Both journal fields are set as if a journal had been read on the first ECU. They must not
    // survive the change, since they say nothing about the new one.
    m.etat_jdd_ = 0;
    m.jdd_lu_ = 1;
    ASSERT_EQ(m.EtablirSessionCalculo(Ecu("ABS", "UNDEFINED"), changed, 0), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m.etat_jdd_, 2);
    EXPECT_EQ(m.jdd_lu_, 0);
    // A forced opening of the same ECU closes and opens again.
    ASSERT_EQ(m.EtablirSessionCalculo(Ecu("ABS", "UNDEFINED"), changed, 1), 1);
    // The type UNDEFINED is left out of the request, hence "CalcOpen(1,ABS)". The vehicle stays
    // open throughout; only the ECU is closed and opened.
    std::vector<std::string> expected{"VehiculeOpen(ZK,,5,1)", "CalcOpen(1,INJ,NRC16)", "CalcClose(2)",
                                      "CalcOpen(1,ABS)",       "CalcClose(4)",          "CalcOpen(1,ABS)"};
    EXPECT_EQ(driver->Requests(), expected);
    EXPECT_EQ(m.handle_calculo_, 6);
}

TEST_F(SessionsTest, TheNameOfAnEcuOpenedWithoutOne) {
    struct Case {
        // The name is what stands before the first colon, or the value after $C$ up to the next
        // marker or the end, without blanks. A text starting with BSI is kept whole here, and one
        // with none of these forms gives no name.
        const char* answer;
        const char* name;
    } cases[] = {
        {"NRC16C34:V2:x", "NRC16C34"},
        {"BSI NEW_VERSION 2", "BSI NEW_VERSION 2"},
        {"$M$A $C$  NRC17  $D$1", "NRC17"},
        {"$M$A $C$ VM7", "VM7"},
        {"plain text", ""},
    };
    for (const Case& c : cases) {
        COM_Manager_REEL& m = Start(std::string("CalcOpen : text=") + c.answer + "\n");
        int changed = 0;
        ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 1);
        // The type is empty, so the manager has to take it from the text the opening returns.
        ASSERT_EQ(m.EtablirSessionCalculo(Ecu("INJ", ""), changed, 0), 1);
        EXPECT_EQ(m.calculo_courant_.AccurateType, c.name) << c.answer;
        EXPECT_EQ(m.calculo_courant_.Familly, "INJ");
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
}

TEST_F(SessionsTest, FailuresAndEmptyFamilies) {
    // A rule marked once serves a single call; later calls get the default success, which lets the
    // same manager try again.
    COM_Manager_REEL& m = Start("once VehiculeOpen : state=0\nonce CalcOpen(*,ABS) : general=5 com=9\n");
    int changed = 0;
    EXPECT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 0);
    EXPECT_EQ(m.handle_vehicule_, 0);
    // The vehicle is forgotten along with the failure. Were it remembered, the next request would
    // take it for open and skip the opening.
    EXPECT_EQ(m.vehicule_courant_.NameOf, "");
    // The next request tries again.
    EXPECT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 1);
    EXPECT_EQ(m.EtablirSessionCalculo(Ecu("ABS", "X"), changed, 0), 0);
    EXPECT_EQ(m.handle_calculo_, 0);
    // ALL is the family held while no ECU is open.
    EXPECT_EQ(m.calculo_courant_.Familly, "ALL");
    // An ECU without family opens nothing.
    EXPECT_EQ(m.EtablirSessionCalculo(Ecu("", ""), changed, 0), 1);
    // The call returned 1 and yet no session exists, so the return value alone does not prove that
    // an ECU is open; the handle does.
    EXPECT_EQ(m.handle_calculo_, 0);
    EXPECT_EQ(driver->Count("CalcOpen("), 1);
    EXPECT_NE(inst.Debug().find("general: 5\ncom: 9"), std::string::npos);
}

TEST_F(SessionsTest, VehicleChangesAndTheClosingFlag) {
    COM_Manager_REEL& m = Start("");
    int changed = 0;
    ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 1);
    ASSERT_EQ(m.EtablirSessionCalculo(Ecu("INJ", "A"), changed, 0), 1);
    // Stands for a family list cached earlier. It belongs to the vehicle session and has to go
    // when that session closes.
    m.familles_testglobal_ = "INJ";
    // The closing flag closes both sessions and opens the vehicle again.
    ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 1), 1);
    EXPECT_EQ(m.familles_testglobal_, "");
    EXPECT_EQ(m.handle_calculo_, 0);
    EXPECT_EQ(m.calculo_courant_.Familly, "ALL");
    // Another vehicle under the same internal name: closed, nothing open until the next request.
    ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(6, "X8"), 0, 0), 1);
    // Success was returned with nothing open: the change only closes, and the same request has to
    // be made again to open the vehicle.
    EXPECT_EQ(m.handle_vehicule_, 0);
    ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(6, "X8"), 0, 0), 1);
    // The last opening still sends ZK, with code 6: the internal name is used, not the X8 of the
    // request.
    std::vector<std::string> expected{"VehiculeOpen(ZK,,5,4)", "CalcOpen(1,INJ,A)",     "CalcClose(2)",
                                      "VehiculeClose(1)",      "VehiculeOpen(ZK,,5,4)", "VehiculeClose(5)",
                                      "VehiculeOpen(ZK,,6,4)"};
    EXPECT_EQ(driver->Requests(), expected);
    // The default vehicle closes everything.
    m.NomInterne.clear();
    ASSERT_EQ(m.EtablirSessionVehicule(TypeOfCar(), 0, 0), 1);
    EXPECT_EQ(m.handle_vehicule_, 0);
    // One closing for the flag, one for the other vehicle and one for the default vehicle.
    EXPECT_EQ(driver->Count("VehiculeClose("), 3);
}

TEST_F(SessionsTest, FamiliesOfTheVehicleAreAskedOnce) {
    struct Case {
        const char* scenario;
        const char* families;
        const char* code;
        // VIDE marks a vehicle that was asked and has no families, which an empty string could not
        // tell from one not asked yet. After an error the cache stays empty, so the next call asks
        // again.
        const char* cached;
    } cases[] = {
        {"", "", "", "VIDE"},
        {"FamilyGetList : text=INJ|ABS BSI\nVehGetInfo(*,1) : text=D42\n", "INJ|ABS BSI", "D42", "INJ|ABS BSI"},
        {"FamilyGetList : text=INJ\nVehGetInfo : state=0\n", "INJ", "INJ", "INJ"},
        {"VehiculeOpen : state=0\n", "ERREUR", "ERREUR", ""},
        // A family list the vehicle did not give is no vehicle without ECUs, and is asked again.
        {"FamilyGetList : state=0 general=3 com=7\n", "ERREUR", "ERREUR", ""},
        {"OpenSession : answer=0\n", "ERREUR", "ERREUR", ""},
    };
    for (const Case& c : cases) {
        COM_Manager_REEL& m = Start(c.scenario);
        // The interactive VCI opening of a missing interface: three confirmations.
        if (std::string(c.scenario).rfind("OpenSession", 0) == 0)
            for (int i = 0; i < 3; ++i)
                inst.Display().PressKey(VK_RETURN);
        // The second call must return the same values from the cache. When only the code could not
        // be read, as in the third case, it takes the family list's text, and this too is not
        // asked again.
        for (int call = 0; call < 2; ++call) {
            std::string families = "?", code = "?";
            m.GetFamillesTestGlobal("ZK", 5, 0, families, code, 0);
            EXPECT_EQ(families, c.families) << c.scenario;
            EXPECT_EQ(code, c.code) << c.scenario;
            EXPECT_EQ(m.familles_testglobal_, c.cached) << c.scenario;
            if (c.cached[0]) {
                EXPECT_EQ(driver->Count("FamilyGetList("), 1) << c.scenario;
                EXPECT_EQ(driver->Count("VehGetInfo("), 1) << c.scenario;
            }
            // The open vehicle session holds one reference on the interface; after a failure none
            // may be left.
            EXPECT_EQ(CCOMBoardSession::getInstance()->m_iNbOuvertureSession, m.handle_vehicule_ != 0 ? 1 : 0);
            // The three queued keys cover one failed opening, so a second call would find no key
            // for its dialogs.
            if (std::string(c.scenario).rfind("OpenSession", 0) == 0) break;
        }
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
}

TEST_F(SessionsTest, TheIgnitionIsAwaitedWithTheTechnician) {
    // Vehicles in this list are tested on the battery voltage instead of the ignition. The entry
    // is "zk" after a blank and still has to match ZK.
    inst.WriteSetup("TimeoutCom=2\nVehiculesBatterieSeule=Y9, zk\n");
    struct Case {
        const char* scenario;
        const char* nomInterne;
        const char* family;
        // Return presses queued for the waiting dialog. One press ends the wait after the second
        // test, but for ABRASR it is ignored and the tests go on until the deadline.
        int presses;
        bool result;
        const char* test;
        // A range because the ABRASR wait is bound by time: 8 to 10 tests fit in, depending on the
        // machine. The other cases have an exact count.
        int minTests;
        int maxTests;
    } cases[] = {
        {"", "A1", "INJ", 0, true, "Test_Tension_Plus_APC(", 1, 1},
        {"once Test_Tension_Plus_APC : answer=0\nonce Test_Tension_Plus_APC : answer=0\n", "A1", "INJ", 0, true,
         "Test_Tension_Plus_APC(", 3, 3},
        {"Test_Tension_Plus_APC : answer=0\n", "A1", "INJ", 1, false, "Test_Tension_Plus_APC(", 2, 2},
        // For this ECU only the voltage ends the wait, or the communication deadline.
        {"Test_Tension_Plus_APC : answer=0\n", "A1", "ABRASR", 1, false, "Test_Tension_Plus_APC(", 8, 10},
        {"once Test_Tension_Batterie : answer=0\n", "ZK", "INJ", 0, true, "Test_Tension_Batterie(", 2, 2},
    };
    for (const Case& c : cases) {
        COM_Manager_REEL& m = Start(c.scenario);
        // No session is opened first; the test reads only the name and the current ECU, so setting
        // them is enough.
        m.NomInterne = c.nomInterne;
        m.calculo_courant_ = Ecu(c.family, "ESP_EBC_440");
        for (int i = 0; i < c.presses; ++i)
            inst.Display().PressKey(VK_RETURN);
        EXPECT_EQ(m.TestPlusAPC(), c.result) << c.scenario << c.family;
        int tests = driver->Count(c.test);
        EXPECT_GE(tests, c.minTests) << c.scenario << c.family;
        EXPECT_LE(tests, c.maxTests) << c.scenario << c.family;
        // The waiting dialog has to be gone however the wait ended, by voltage, key or deadline.
        EXPECT_EQ(GetDialogue5(), nullptr);
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
}

// The vehicle and ECU sessions keep the interface session they live in open between requests: a
// request's reference given back (or a menu's hold) closes nothing, the next request opens nothing,
// and the vehicle change closes the ECU's, the vehicle's and the interface's sessions, in that order.
TEST_F(SessionsTest, TheSessionsKeepTheInterfaceSessionOpenUntilTheyClose) {
    COM_Manager_REEL& m = Start("FamilyGetList : text=INJ\nVehGetInfo(*,1) : text=D42\n");
    CCOMBoardSession* vci = CCOMBoardSession::getInstance();
    // One whole request: take a reference on the interface, read the families, open both sessions,
    // give the reference back. It returns nothing because ASSERT needs that, so a fatal failure
    // leaves the lambda only.
    auto request = [&] {
        int changed = 0;
        std::string families, code;
        ASSERT_EQ(vci->EtablirSessionVCI(__FILE__, __LINE__, 0), 1);
        m.GetFamillesTestGlobal("ZK", 5, 0, families, code, 0);
        EXPECT_EQ(families, "INJ");
        EXPECT_EQ(code, "D42");
        ASSERT_EQ(m.OuvrirSessions(TypeOfCar(5, "ZK"), 0, Ecu("INJ", "NRC16"), changed), 1);
        ASSERT_EQ(vci->FermerSessionVCI(), 1);
    };
    request();
    // A menu that held the interface session lets it go: the sessions keep it.
    ASSERT_EQ(vci->ChangerEtatSessionVCI(1), 1);
    ASSERT_EQ(vci->ChangerEtatSessionVCI(0), 1);
    // The hold was already released, so a second release is reported with -1 and must not take a
    // reference from the sessions.
    EXPECT_EQ(vci->ChangerEtatSessionVCI(0), -1);
    request();
    EXPECT_EQ(vci->isSessionOuverte(), 1);
    EXPECT_NE(m.handle_calculo_, 0);
    // Keeps the log lines with an arrow, which are the driver's calls, and cuts each at its
    // parenthesis, so only names and order are compared.
    auto calls = [this] {
        std::vector<std::string> lines;
        for (const std::string& l : driver->Lines())
            if (l.find(" -> ") != std::string::npos) lines.push_back(l.substr(0, l.find('(')));
        return lines;
    };
    // Taken after two full requests and a hold, so a count of 1 shows that the second request
    // opened nothing.
    const std::vector<std::string> opened = calls();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "OpenSession"), 1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "VehiculeOpen"), 1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "CalcOpen"), 1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "FamilyGetList"), 1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "CloseSession"), 0);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "CalcClose"), 0);

    // Leaves only the closing calls in the log, so their order can be compared exactly.
    driver->ClearLog();
    EXPECT_EQ(m.FermerSessions(), 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"CalcClose", "VehiculeClose", "CloseSession"}));
    EXPECT_EQ(vci->isSessionOuverte(), 0);
    EXPECT_EQ(m.handle_vehicule_, 0);
    EXPECT_EQ(m.handle_calculo_, 0);
}

} // namespace
