// The end of the program in real mode closes every session it opened on the interface, in order,
// whatever ends it: the technician's F7 then F3, a session's shutdown (SIGTERM), a terminal closed
// (SIGHUP) or the display lost. Each road of the demo that talks to the vehicle is walked on the
// fake driver, whose every close answers "running" three times before it ends: the driver's log
// read at the end shows each ECU, vehicle and interface session closed, each close waited for to
// its end, and then the driver closed; the program ends in order, at once.
#include "real_mode.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsForm.h"
#include "forms/dialogs.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "win/stop_signals.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every close of a session is still running at its first three asks.
const char* const kSlowCloses = "CalcClose : polls=3\nVehiculeClose : polls=3\nCloseSession : polls=3\n";

using real_mode::kInjectionZone;

enum class Ending { F7ThenF3, Sigterm, Sighup, DisplayLost };

const char* Name(Ending e) {
    switch (e) {
    case Ending::F7ThenF3:
        return "F7 then F3";
    case Ending::Sigterm:
        return "SIGTERM";
    case Ending::Sighup:
        return "SIGHUP";
    case Ending::DisplayLost:
        return "the display lost";
    }
    return "";
}

class SessionEndTest : public real_mode::RealModeTest {
protected:
    void SetUp() override {
        real_mode::RealModeTest::SetUp();
        // Started from a terminal, as a technician starts it (not left to ignore the hang-up).
        std::signal(SIGHUP, SIG_DFL);
        // The end is timed by the test: the bound of the end never ends the test's process.
        rt::win::SetEndBound(60 * 60 * 1000);
    }
    void TearDown() override {
        rt::win::SetEndBound(0);
        real_mode::RealModeTest::TearDown();
    }

    struct Road {
        const char* name;
        std::string rules;
        std::function<void()> walk;  // up to a usual cell, the sessions open
        std::string cell;            // the usual cell where the end comes (or the screen's name)
        bool traceOffered = true;    // F3 ends the session trace, which is offered to be kept
        std::function<bool()> shown; // the screen where the end comes, when it is not a usual cell
    };

    // Walks the road, ends the program there in each way, and reads the driver's log each time.
    void EndEachWay(const Road& road) {
        for (Ending ending : {Ending::F7ThenF3, Ending::Sigterm, Ending::Sighup, Ending::DisplayLost}) {
            SCOPED_TRACE(std::string(road.name) + ", ended by " + Name(ending));
            Scenario(kSlowCloses + road.rules);
            road.walk();
            Display().WaitFor(road.cell, [&road] { return road.shown ? road.shown() : UsualShown(road.cell); });
            uint64_t endAsked = 0;
            std::chrono::steady_clock::time_point endAskedReal;
            auto mark = [&] {
                endAsked = rt::NowMs();
                endAskedReal = std::chrono::steady_clock::now();
            };
            switch (ending) {
            case Ending::F7ThenF3:
                Press(VK_F7);
                Display().WaitFor("the question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
                Display().Do("the end asked", mark);
                Press(VK_F3);
                if (road.traceOffered) PressWhenOnTop<TEvMemoTrace>(VK_F1);
                break;
            case Ending::Sigterm:
            case Ending::Sighup:
                Display().Do("the signal", [&, ending] {
                    mark();
                    std::raise(ending == Ending::Sigterm ? SIGTERM : SIGHUP);
                });
                break;
            case Ending::DisplayLost:
                Display().Do("the display lost", [&] {
                    mark();
                    rt::win::StopAsBySignal(SIGHUP);
                });
                break;
            }
            EXPECT_EQ(Run(), 0);
            const uint64_t virtualMs = rt::NowMs() - endAsked;
            const auto realMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - endAskedReal)
                    .count();
            EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
            EXPECT_EQ(Display().StepsLeft(), 0u);
            EXPECT_LT(virtualMs, 3000u);
            EXPECT_LT(realMs, 3000);
            ExpectEverySessionClosed();
            m_Seen.clear();
            m_Boxes.clear();
            m_Identification.clear();
            std::filesystem::remove(inst.Root() + "/apc_off");
            rt::win::RestoreStopSignals();
            std::signal(SIGHUP, SIG_DFL);
            ResetForAnotherRun();
        }
    }

    // In the driver's log: each ECU and vehicle session opened is closed, each interface session
    // opened too; each close is asked until it ended (three "running", then the end), and the
    // driver is closed last.
    void ExpectEverySessionClosed() const {
        const std::vector<std::string> log = DriverLog();
        const std::string text = DriverLogText();
        auto handleOf = [](const std::string& line) { return line.substr(line.rfind(" -> ") + 4); };
        auto argOf = [](const std::string& line) {
            const size_t open = line.find('(');
            return line.substr(open + 1, line.find_first_of(",)", open) - open - 1);
        };
        std::multiset<std::string> ecus, vehicles;
        int interfaces = 0;
        std::vector<std::string> closes; // the handles of the closes asked
        for (const std::string& line : log) {
            if (line.rfind("CalcOpen(", 0) == 0) ecus.insert(handleOf(line));
            if (line.rfind("VehiculeOpen(", 0) == 0) vehicles.insert(handleOf(line));
            if (line.rfind("OpenSession(", 0) == 0) ++interfaces;
            if (line.rfind("CalcClose(", 0) == 0) {
                auto it = ecus.find(argOf(line));
                EXPECT_NE(it, ecus.end()) << "an ECU session closed that was not open: " << line << "\n" << text;
                if (it != ecus.end()) ecus.erase(it);
                closes.push_back(handleOf(line));
            }
            if (line.rfind("VehiculeClose(", 0) == 0) {
                auto it = vehicles.find(argOf(line));
                EXPECT_NE(it, vehicles.end()) << "a vehicle session closed that was not open: " << line << "\n" << text;
                if (it != vehicles.end()) vehicles.erase(it);
                closes.push_back(handleOf(line));
            }
            if (line.rfind("CloseSession(", 0) == 0) {
                --interfaces;
                closes.push_back(handleOf(line));
            }
        }
        EXPECT_TRUE(ecus.empty()) << "ECU sessions left open\n" << text;
        EXPECT_TRUE(vehicles.empty()) << "vehicle sessions left open\n" << text;
        EXPECT_EQ(interfaces, 0) << "interface sessions left open\n" << text;
        EXPECT_FALSE(closes.empty()) << text;
        for (const std::string& h : closes) {
            int asked = 0;
            for (const std::string& line : log)
                if (line == "status " + h) ++asked;
            EXPECT_EQ(asked, 4) << "the close " << h << " waited for to its end\n" << text;
        }
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "close") << text;
    }
};

// Past the injection ECU's identification and live parameters, its two faults looked at and
// cleared.
TEST_F(SessionEndTest, TheDiagnosisRoad) {
    ListTheFaults();
    EndEachWay({"the diagnosis road",
                std::string(kInjectionZone) + "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
                    real_mode::Hex("FOURNISSEUR=BRENVIK\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                                   "VERSION_LOGICIEL=12") +
                    "\nCalcExecFunc(*,MPM_LECTURE) : hex=" + real_mode::Hex("REGIME=850\nTEMPERATURE_EAU=88") +
                    "\nCalcGetInfo(*,11) : text=0\n"
                    "CalcGetInfo(*,7) : hex=341200\n"
                    "Donne_Nb_Defauts : text=2\n"
                    "Donne_Defaut(0) : text=21A\n"
                    "Donne_Defaut(1) : text=22B\n"
                    "CalcExecFunc(*,EFFDEF) : hex=01\n",
                [this] {
                    WalkToTheInjectionTree();
                    PressWhenOnTop<TFenetreParam>(VK_F1);
                    for (int fault = 0; fault < 2; ++fault) {
                        WhenOnTop<CLectureDefautsForm>([fault](CLectureDefautsForm& form) { form.SetSelIndex(fault); });
                        Press(VK_RETURN);
                        SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
                        SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
                    }
                    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
                },
                "Les défauts ont été effacés", true, nullptr}); // its trace, ended on the way, has grown since
}

TEST_F(SessionEndTest, TheGearboxJournal) {
    EndEachWay({"the gearbox journal", "",
                [this] {
                    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
                    ChooseInMenu(4);
                    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
                },
                "Le calculateur de boîte de vitesses ne répond pas", true, nullptr});
}

// A driver that takes 2 s for every operation, the program stopped (SIGTERM) once the gearbox
// journal's road has answered: its ECU session, still open and keeping its interface session open,
// is closed by the end, then the interface session, each waited for at the driver's pace within the
// end's bound; every session opened is closed, and the end comes in order within its bound.
TEST_F(SessionEndTest, TheEndOfADriverOfTwoSecondsAnOperationClosesWhatIsLeftWithinItsBound) {
    std::string rules;
    for (const char* op : {"OpenSession", "CloseSession", "VehiculeOpen", "VehiculeClose", "CalcOpen", "CalcClose",
                           "CalcExecFunc", "CalcGetInfo", "BoardGetInfo", "Test_Tension_Batterie",
                           "Test_Tension_Plus_APC", "FamilyGetList", "VehGetInfo"})
        rules += std::string(op) + " : polls=20\n";
    Scenario(rules);
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    const std::string cell = "Le calculateur de boîte de vitesses ne répond pas";
    Display().WaitFor(cell, [&cell] { return UsualShown(cell); });
    uint64_t signalled = 0;
    Display().Do("the signal", [&signalled] {
        signalled = rt::NowMs();
        std::raise(SIGTERM);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_LE(rt::NowMs() - signalled, 7000u);
    const std::vector<std::string> log = DriverLog();
    int opened = 0;
    int closed = 0;
    int ecusOpened = 0;
    int ecusClosed = 0;
    for (const std::string& line : log) {
        if (line.rfind("OpenSession(", 0) == 0) ++opened;
        if (line.rfind("CloseSession(", 0) == 0) ++closed;
        if (line.rfind("CalcOpen(", 0) == 0) ++ecusOpened;
        if (line.rfind("CalcClose(", 0) == 0) ++ecusClosed;
    }
    const std::string text = DriverLogText();
    EXPECT_GT(ecusOpened, 0) << "an ECU session was opened\n" << text;
    EXPECT_EQ(ecusOpened, ecusClosed) << "every ECU session opened is closed\n" << text;
    EXPECT_GT(opened, 0) << text;
    EXPECT_EQ(opened, closed) << "every interface session opened is closed\n" << text;
    EXPECT_EQ(inst.Debug().find("laissee sans reponse"), std::string::npos) << "no close left unanswered";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "close") << text;
}

// The vehicle's ECU families read, then each family's reads: the end comes on the global test's
// screen once they are done.
TEST_F(SessionEndTest, TheGlobalTest) {
    EndEachWay({"the global test", "FamilyGetList : text=INJ\n",
                [this] {
                    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
                    ChooseInMenu(3);
                    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
                },
                "the global test's screen, its reads done", true,
                [this] {
                    // The bar is drawn at 100% before the reading's last close has ended: the screen
                    // takes its keys once it waits for them.
                    return screen::TopWindowAs<CGlobalTestForm>() != nullptr &&
                           Display().ScreenText().find("100%") != std::string::npos &&
                           rt::win::DescribeLoops().find("loop screen CGlobalTestForm") != std::string::npos;
                }});
}

// The injection ECU's download after the check of its version (complementary menu), from the
// installation's download folder, to its end.
TEST_F(SessionEndTest, ADownload) {
    EndEachWay({"a download", std::string(kInjectionZone) + kVersionCheckedDownload,
                [this] { WalkTheVersionCheckedDownload(); }, "Le calculateur d'injection est téléchargé", true,
                nullptr});
}

} // namespace
