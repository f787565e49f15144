// The whole program in real mode ("ModeSIMU=0") on the demo installation, with the tests' fake
// vehicle-interface driver where a workshop puts its driver: the file that Veholink.ini names, in
// the installation's EXE folder, opened with the text of Veholink.ini's "Parametres=" (the
// driver's scenario file and its log), as a technician would install a driver.
#include "real_mode.h"

#include "faults/CGlobalTestForm.h"
#include "forms/dialogs.h"
#include "runtime/clock.h"
#include "runtime/instance_lock.h"
#include "vehicle/DllComDynamique.h"
#include "win/winsys.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class RealModeTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        DemoProgramTest::SetUp();
        real_mode::InstallTheFakeDriver(inst, m_sSetup);
    }
    void TearDown() override {
        real_mode::ForgetTheDriver();
        DemoProgramTest::TearDown();
    }

    // The driver's answers for this run.
    void Driver(const std::string& rules) const { inst.WriteFile("driver.scn", rules); }
    // The calls the driver received, one a line.
    std::string DriverLog() const { return inst.Exists("driver.log") ? inst.ReadFile("driver.log") : ""; }

public:
    // From the root menu to the gearbox's journal: its zone read, then its faults.
    void ToTheGearboxJournal() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(4);
        SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    }
    // From the root menu to the global test: the vehicle's families, then each family's reads.
    void ToTheGlobalTest() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    }

protected:
    // The wait for an operation of the driver is on: the loop of the wait runs.
    static bool OperationWaitedFor() {
        return rt::win::DescribeLoops().find("Attendre_Statut_Com") != std::string::npos;
    }

    std::string m_sSetup; // setup lines added to the demo's
};

// The gearbox's zone as its ECU gives it.
const char* const kZoneBoite = "CalcExecFunc(*,LECTUREZI) : text=$M$QV10 $C$UNDEFINED $PD$9663201480\n";

using real_mode::Hex;

// The diagnosis road with a driver whose every read takes a turn of the wait: the ECU's
// identification is shown with what the driver read, the live parameters are shown and read again
// and again, and F1 leaves them.
TEST_F(RealModeTest, TheDiagnosisRoadShowsTheIdentificationAndTheLiveParameters) {
    Driver("CalcExecFunc(*,LECTUREZI) : polls=1 text=$M$QV10 $C$NRC16 $PD$9661234580\n"
           "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : polls=1 hex=" +
           Hex("FOURNISSEUR=BRENVIK\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\nVERSION_LOGICIEL=12") +
           "\nCalcExecFunc(*,MPM_LECTURE) : polls=1 hex=" + Hex("REGIME=850\nTEMPERATURE_EAU=88") + "\n");
    WalkToTheInjectionTree();
    size_t readsSeen = 0;
    Display().WaitFor("the live parameters read again", [this, &readsSeen] {
        const std::string log = DriverLog();
        size_t reads = 0;
        for (size_t at = log.find(",MPM_LECTURE,"); at != std::string::npos; at = log.find(",MPM_LECTURE,", at + 1))
            ++reads;
        readsSeen = reads;
        return reads >= 5;
    });
    Press(VK_F1);
    Display().WaitFor("the live parameters left", [] { return screen::TopWindowAs<TFenetreParam>() == nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLog();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ASSERT_FALSE(m_Identification.empty());
    EXPECT_NE(m_Identification[0].find("BRENVIK"), std::string::npos) << m_Identification[0];
    EXPECT_GE(readsSeen, 5u);
}

// A failure the driver reports reaches the technician as a communication error, never as "no
// fault" or as a test that ended.
TEST_F(RealModeTest, FailuresOfTheDriverAreToldAsFailures) {
    struct Case {
        const char* road;
        std::string rules;
        std::function<void(RealModeTest&)> walk;
        const char* told;
        const char* never;
    };
    const Case cases[] = {
        {"the gearbox journal, its fault count failed",
         std::string(kZoneBoite) + "Donne_Nb_Defauts : state=0 general=3 com=7\n",
         [](RealModeTest& t) { t.ToTheGearboxJournal(); }, "Erreur de communication avec le calculateur.",
         "Diagnostic de la boîte de vitesses terminé"},
        {"the gearbox journal, a fault's code failed",
         std::string(kZoneBoite) +
             "Donne_Nb_Defauts : text=2\nDonne_Defaut(0) : text=21A\nDonne_Defaut(1) : state=0 general=3\n",
         [](RealModeTest& t) { t.ToTheGearboxJournal(); }, "Erreur de communication avec le calculateur.",
         "Diagnostic de la boîte de vitesses terminé"},
        {"the global test, the family list failed", "FamilyGetList : state=0 general=3 com=7\n",
         [](RealModeTest& t) { t.ToTheGlobalTest(); }, "Erreur de communication avec le calculateur",
         "Le test global est terminé."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Driver(c.rules);
        Display().Clear();
        c.walk(*this);
        bool neverSeen = true;
        std::string told;
        Display().WaitFor(c.told, [this, &c, &neverSeen, &told] {
            const std::string screen = Display().ScreenText();
            if (screen.find(c.never) != std::string::npos) neverSeen = false;
            if (screen.find(c.told) == std::string::npos) return false;
            told = screen;
            return true;
        });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLog();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_TRUE(neverSeen) << c.never;
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_NE(DriverLog().find("open " + inst.Root() + "/driver.scn|"), std::string::npos)
            << "the driver was opened with the parameters of Veholink.ini";
    }
}

// A driver that never ends an operation: while the program waits, it shows that it waits and the
// screens are drawn; at the setup's "TimeoutCom=" the operation fails and the technician is told.
class NeverAnsweringDriverTest : public RealModeTest {
protected:
    NeverAnsweringDriverTest() { m_sSetup = "TimeoutCom=20\n"; }
};

TEST_F(NeverAnsweringDriverTest, TheWaitShowsAndEndsInAFailure) {
    Driver("CalcExecFunc(*,LECTUREZI) : never\n");
    ToTheGearboxJournal();
    uint64_t waitSeen = 0;
    bool cursor = false;
    Display().WaitFor("the wait for the zone read", [] { return OperationWaitedFor(); });
    Display().Do("the wait", [&waitSeen, &cursor] {
        waitSeen = rt::NowMs();
        cursor = IsWaitCursorShown();
    });
    uint64_t told = 0;
    Display().WaitFor("the failure told", [&told] {
        if (!UsualShown("Le calculateur de boîte de vitesses ne répond pas.")) return false;
        told = rt::NowMs();
        return true;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLog();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(cursor) << "the wait cursor shows the wait";
    EXPECT_GE(told - waitSeen, 19000u);
    EXPECT_LE(told - waitSeen, 21000u);
    // The driver is asked about ten times a second, not without a pause, about the zone's read (the
    // operations before it, the vehicle's choice among them, took handles of their own).
    const std::string log = DriverLog();
    const size_t read = log.find("LECTUREZI");
    const size_t arrow = log.find(" -> ", read);
    ASSERT_NE(arrow, std::string::npos) << log;
    const std::string status = "status " + log.substr(arrow + 4, log.find('\n', arrow) - arrow - 4) + "\n";
    size_t polls = 0;
    for (size_t at = log.find(status); at != std::string::npos; at = log.find(status, at + 1))
        ++polls;
    EXPECT_GE(polls, 150u);
    EXPECT_LE(polls, 220u);
    EXPECT_NE(inst.Debug().find("sans fin apres 20 s"), std::string::npos);
}

// A stop (SIGTERM) while an operation never ends ends the wait and the program in order, at once.
TEST_F(RealModeTest, ASigtermDuringAnOperationThatNeverEndsEndsInOrder) {
    Driver("CalcExecFunc(*,LECTUREZI) : never\n");
    ToTheGearboxJournal();
    Display().WaitFor("the wait for the zone read", [] { return OperationWaitedFor(); });
    uint64_t signalled = 0;
    std::chrono::steady_clock::time_point signalledReal;
    bool lockedMeanwhile = false;
    Display().Do("the signal", [&] {
        rt::FileLock probe;
        lockedMeanwhile = !probe.TryLock("rz2000.lock");
        signalled = rt::NowMs();
        signalledReal = std::chrono::steady_clock::now();
        std::raise(SIGTERM);
    });
    EXPECT_EQ(Run(), 0);
    const uint64_t virtualMs = rt::NowMs() - signalled;
    const auto realMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalledReal).count();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_LT(virtualMs, 3000u);
    EXPECT_LT(realMs, 3000);
    EXPECT_TRUE(lockedMeanwhile);
    rt::FileLock probe;
    EXPECT_TRUE(probe.TryLock("rz2000.lock")) << "the lock is released";
    EXPECT_EQ(g_pMirvanApp, nullptr);
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("abandonnee : fin du programme"), std::string::npos);
    EXPECT_NE(debug.find("VOQ_Manager::~VOQ_Manager"), std::string::npos);
    EXPECT_NE(DriverLog().find("close\n"), std::string::npos) << "the driver is closed";
}

} // namespace
