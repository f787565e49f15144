// A stop signal (Ctrl+C in the terminal, a session's shutdown, the terminal closed) reaches the running program in the
// middle of a diagnosis: the program ends through its normal shutdown, with status 0: the
// dispatcher and its trace manager are freed, the session trace being recorded is ended and the
// lock is released.
#include "walk.h"

#include "db/firebird.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/TJDDWindow.h"
#include "runtime/instance_lock.h"
#include "tracelib/saisie_pdv.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace {

class StopSignalTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        // Started from a terminal, as a technician starts it (not left to ignore the hang-up).
        std::signal(SIGHUP, SIG_DFL);
    }
    // Into the vehicle tree (which starts the session trace), then the signal.
    void StopWith(int signal) {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0); // the vehicle type, which starts the session trace
        Display().WaitFor("the vehicle tree", [] { return UsualShown("Véhicule de démonstration."); });
        Display().Do("the signal", [this, signal] {
            rt::FileLock probe;
            m_bLockedMeanwhile = !probe.TryLock("rz2000.lock");
            std::raise(signal);
        });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
    void ExpectAnOrderlyEnd() {
        EXPECT_TRUE(m_bLockedMeanwhile) << "the running program held its lock";
        rt::FileLock probe;
        EXPECT_TRUE(probe.TryLock("rz2000.lock")) << "the lock is released";
        const std::string trace =
            inst.Exists("TRACES/TraceCourante.xml") ? inst.ReadFile("TRACES/TraceCourante.xml") : "";
        EXPECT_NE(trace.find("<end c=\"0\"/>"), std::string::npos) << trace;
        const std::string debug = inst.Debug();
        EXPECT_NE(debug.find("VOQ_Manager::~VOQ_Manager"), std::string::npos);
        EXPECT_NE(debug.find("CTraceManager::~CTraceManager"), std::string::npos);
        EXPECT_EQ(g_pMirvanApp, nullptr);
    }
    bool m_bLockedMeanwhile = false;
};

TEST_F(StopSignalTest, SigtermEndsTheProgramThroughItsShutdown) {
    StopWith(SIGTERM);
    ExpectAnOrderlyEnd();
}

TEST_F(StopSignalTest, SigintEndsTheProgramThroughItsShutdown) {
    StopWith(SIGINT);
    ExpectAnOrderlyEnd();
}

// The terminal the program was started from is closed.
TEST_F(StopSignalTest, SighupEndsTheProgramThroughItsShutdown) {
    StopWith(SIGHUP);
    ExpectAnOrderlyEnd();
}

// The gearbox's fault journal read (its families and phrases come from the fault and the
// system-diagnosis databases), then the signal: no attachment to a database outlives the reading,
// so the end after the signal leaves no database to the embedded engine's close (which, with an
// attachment left from the reading, turns for ever once a signal has come); the end is orderly.
TEST_F(StopSignalTest, ASignalAfterTheJournalReadEndsInOrder) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    Display().WaitFor("the journal", [] { return screen::TopWindowAs<TJDDWindow>() != nullptr; });
    std::vector<std::string> attached;
    Display().Do("the signal", [&attached] {
        // The engine keeps a lock file for each database attached in the process.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(rt::db::EngineFolder() + "/lock", ec))
            if (entry.path().filename().string().rfind("fb_lock_", 0) == 0)
                attached.push_back(entry.path().filename().string());
        std::raise(SIGTERM);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(attached, std::vector<std::string>{}) << "databases still attached after the journal's reading";
    EXPECT_EQ(g_pMirvanApp, nullptr);
    EXPECT_NE(inst.Debug().find("VOQ_Manager::~VOQ_Manager"), std::string::npos);
}

// A stop signal at any moment of the start ends the program through its normal end: it never
// goes on to wait at the first cell.
TEST_F(StopSignalTest, ASignalDuringTheStartEndsTheProgram) {
    struct Case {
        const char* moment;
        bool pointOfSale;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        {"the point-of-sale form, before the databases", true,
         [] { return screen::TopWindowAs<TEvSaisieIdPdv>() != nullptr; }},
        {"the first cell", false,
         [] { return UsualShown("Bienvenue dans la démonstration de l'outil de diagnostic."); }},
    };
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const Case& c : cases) {
            if (c.pointOfSale) inst.WriteFile("DATA/NAME/INFOCS.INI", "[General]\r\n");
            Display().Clear();
            Display().WaitFor(c.moment, c.reached);
            Display().Do("the signal", [signal] { std::raise(signal); });
            EXPECT_EQ(Run(), 0) << c.moment;
            EXPECT_FALSE(Display().HasFailed()) << c.moment << ": " << Display().FailureText();
            EXPECT_EQ(Display().StepsLeft(), 0u) << c.moment;
            EXPECT_EQ(g_pMirvanApp, nullptr) << c.moment;
            rt::FileLock probe;
            EXPECT_TRUE(probe.TryLock("rz2000.lock")) << c.moment << ": the lock is released";
        }
    }
}

} // namespace
