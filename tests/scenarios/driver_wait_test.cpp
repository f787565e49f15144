// Every query of the driver goes through the program's one wait, and the end of the program comes
// in order whatever the driver leaves unanswered. In real mode on the fake driver, past the
// injection ECU's identification and live parameters, the driver stops answering one kind of
// request (a direct query: the interface session's opening or close, the number of faults; or
// the closes of every session) from the moment F1 leaves the live parameters (the interface
// session's opening and close, which the road no longer asks then, are met by the end). While the program
// waits for a query, the screen is redrawn (the test invalidates it and sees it painted again
// before the query ends); then the program is ended in each way: status 0, the session trace
// ended, and, after a signal, all of it in under 3 s of virtual and of real time.
#include "real_mode.h"

#include "faults/CLectureDefautsForm.h"
#include "forms/dialogs.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Ending { F7ThenF3, Sigterm, DisplayLost };

struct Stuck {
    const char* name;
    const char* rules; // served only once the file "stuck" exists
    const char* query; // the query waited for when the end comes; none: the end meets the closes
};

struct Case {
    Stuck stuck;
    Ending ending;
};

std::string Name(const Case& c);
void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

const Stuck kStuck[] = {
    // The interface session stays open from the vehicle's opening to the end, kept by the vehicle's
    // and the ECU's sessions: after F1 the road opens none, and the end opens none either; the end
    // meets the interface's close left unanswered.
    {"OpenSession", "once OpenSession : when=stuck never\n", nullptr},
    {"CloseSession", "CloseSession : when=stuck never\n", nullptr},
    {"DonneNbDefauts", "Donne_Nb_Defauts : when=stuck never\n", "Donne_Nb_Defauts"},
    {"Closes", "CalcClose : when=stuck never\nVehiculeClose : when=stuck never\nCloseSession : when=stuck never\n",
     nullptr},
};

std::string DiagnosisRoad() {
    return "CalcExecFunc(*,LECTUREZI) : text=$M$QV10 $C$NRC16 $PD$9661234580\n"
           "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
           real_mode::Hex("FOURNISSEUR=BRENVIK\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                          "VERSION_LOGICIEL=12") +
           "\nCalcExecFunc(*,MPM_LECTURE) : hex=" + real_mode::Hex("REGIME=850\nTEMPERATURE_EAU=88") +
           "\n"
           "CalcGetInfo(*,11) : text=0\n"
           "CalcGetInfo(*,7) : hex=341200\n"
           "Donne_Nb_Defauts : text=2\n"
           "Donne_Defaut(0) : text=21A\n"
           "Donne_Defaut(1) : text=22B\n";
}

class DriverWaitTest : public real_mode::RealModeTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        real_mode::RealModeTest::SetUp();
        ListTheFaults();
        std::signal(SIGHUP, SIG_DFL);
        // The end is timed by the test: the bound of the end never ends the test's process.
        rt::win::SetEndBound(60 * 60 * 1000);
    }
    void TearDown() override {
        rt::win::SetEndBound(0);
        rt::win::RestoreStopSignals();
        real_mode::RealModeTest::TearDown();
    }

    // The driver's last request is that query, and the program waits for it in its one wait.
    bool WaitingFor(const std::string& query) const {
        std::string last;
        for (const std::string& line : DriverLog())
            if (line.find(") -> ") != std::string::npos) last = line;
        return last.rfind(query + "(", 0) == 0 &&
               rt::win::DescribeLoops().find("Attendre_Statut_Com") != std::string::npos;
    }
};

TEST_P(DriverWaitTest, TheEndComesInOrderWhateverTheDriverLeavesUnanswered) {
    const Case& c = GetParam();
    Scenario(std::string(c.stuck.rules) + DiagnosisRoad());
    WalkToTheInjectionTree();
    Display().Do("the driver stops answering", [this] { inst.WriteFile("stuck", ""); });
    if (c.stuck.query) {
        const std::string query = c.stuck.query;
        Press(VK_F1);
        Display().WaitFor(query + " waited for", [this, query] { return WaitingFor(query); });
        // Uncovered meanwhile, the screen is drawn again while the query goes on.
        Display().Do("the screen uncovered", [] { ::InvalidateRect(Main()->GetHandle(), nullptr, TRUE); });
        Display().WaitFor("the screen drawn again during the wait", [this, query] {
            RECT r;
            return !::GetUpdateRect(Main()->GetHandle(), &r, FALSE) && WaitingFor(query);
        });
    }
    uint64_t endAsked = 0;
    std::chrono::steady_clock::time_point endAskedReal;
    auto mark = [&] {
        endAsked = rt::NowMs();
        endAskedReal = std::chrono::steady_clock::now();
    };
    switch (c.ending) {
    case Ending::F7ThenF3:
        // Once the query has failed at its own bound, the technician leaves from the screen that
        // follows; the interface's opening that failed first asks for the interface (Enter opens
        // it), then the faults are read.
        if (c.stuck.query) {
            const std::string query = c.stuck.query;
            if (query == "OpenSession") {
                Display().WaitFor("the connection box", [] { return GetDialogue5() != nullptr; });
                Press(VK_RETURN);
            }
            Display().WaitFor("a screen after the query", [this, query] {
                return !WaitingFor(query) && !GetDialogue5() &&
                       (screen::TopWindowAs<CLectureDefautsForm>() != nullptr ||
                        (Main() && Main()->m_bWaitingForKey && !screen::TopWindowAs<TFenetreParam>()));
            });
        }
        Press(VK_F7);
        Display().WaitFor("the question", [] {
            auto* box = screen::TopWindowAs<TT2KBoxWindow>();
            if (!box) return false;
            for (const std::string& line : box->Lines())
                if (line.find("Terminer le diagnostic") != std::string::npos) return true;
            return false;
        });
        Display().Do("the end asked", mark);
        Press(VK_F3);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        break;
    case Ending::Sigterm:
        Display().Do("the signal", [&] {
            mark();
            std::raise(SIGTERM);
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
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - endAskedReal).count();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(g_pMirvanApp, nullptr);
    // After a signal, the whole end within 3 s. After F3, a query asked while the diagnosis is
    // left, before the program ends (the interface released), still has its own bound (5 s); the
    // end's closes then share the end's.
    EXPECT_LT(virtualMs, c.ending == Ending::F7ThenF3 ? 15000u : 3000u) << DriverLogText();
    EXPECT_LT(realMs, 3000);
    const std::string trace = inst.Exists("TRACES/TraceCourante.xml") ? inst.ReadFile("TRACES/TraceCourante.xml") : "";
    EXPECT_NE(trace.find("<end c="), std::string::npos) << "the session trace is ended\n"
                                                        << trace.substr(trace.size() > 400 ? trace.size() - 400 : 0);
    const std::vector<std::string> log = DriverLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "close") << DriverLogText();
}

std::string Name(const Case& c) {
    const char* const endings[] = {"F7ThenF3", "Sigterm", "DisplayLost"};
    return std::string(c.stuck.name) + "_" + endings[static_cast<int>(c.ending)];
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Stuck& s : kStuck)
        for (Ending e : {Ending::F7ThenF3, Ending::Sigterm, Ending::DisplayLost})
            // The fault count that never comes leaves the reading's screen where F7 asks nothing.
            if (!(e == Ending::F7ThenF3 && std::string(s.name) == "DonneNbDefauts")) cases.push_back({s, e});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(QueriesAndCloses, DriverWaitTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

} // namespace

namespace {

class VehicleChangeTest : public real_mode::RealModeTest {
protected:
    void TearDown() override {
        rt::win::RestoreStopSignals();
        real_mode::RealModeTest::TearDown();
    }
};

// The gearbox journal opens the gearbox's ECU session (its road takes the desktop's vehicle, which
// starts the session's trace); back on the root menu, a vehicle type chosen changes the vehicle:
// the gearbox's session is closed then, inside an interface session, not left open until the
// program's end.
TEST_F(VehicleChangeTest, AVehicleChangeClosesTheSessionOfTheGearboxJournal) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    SeeAndPress("Le calculateur de boîte de vitesses ne répond pas", VK_F1);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_F1);
    SeeAndPress("Type = DEMO BERLINE", VK_F1); // the vehicle the road took, then the root menu
    PressWhenOnTop<TEvMemoTrace>(VK_F1);       // which ends the session: its trace is offered
    Display().WaitFor("the root menu", [] { return MenuShown(); });
    Display().Do("choose the vehicle type", [] { Main()->m_pListBox->SetSelIndex(0); });
    Press(VK_RETURN);
    std::vector<std::string> atTheVehicle;
    Display().WaitFor("the vehicle tree", [] { return UsualShown("Véhicule de démonstration."); });
    Display().Do("the driver's log, then the signal", [this, &atTheVehicle] {
        atTheVehicle = DriverLog();
        std::raise(SIGTERM);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText()
                                        << inst.Debug().substr(inst.Debug().size() > 6000 ? inst.Debug().size() - 6000
                                                                                          : 0);
    EXPECT_EQ(Display().StepsLeft(), 0u);
    std::string text;
    for (const std::string& line : atTheVehicle)
        text += line + "\n";
    // The gearbox's session, and where it was closed.
    std::string handle;
    size_t opened = 0;
    for (size_t i = 0; i < atTheVehicle.size() && handle.empty(); ++i)
        if (atTheVehicle[i].rfind("CalcOpen(", 0) == 0 && atTheVehicle[i].find(",BVM") != std::string::npos) {
            handle = atTheVehicle[i].substr(atTheVehicle[i].rfind(" -> ") + 4);
            opened = i;
        }
    ASSERT_FALSE(handle.empty()) << "the journal opened the gearbox's session\n" << text;
    size_t closed = 0;
    for (size_t i = opened; i < atTheVehicle.size() && !closed; ++i)
        if (atTheVehicle[i].rfind("CalcClose(" + handle + ")", 0) == 0) closed = i;
    ASSERT_NE(closed, 0u) << "the vehicle change closed the gearbox's session\n" << text;
    // Inside an interface session: opened before the close, closed after it.
    bool interfaceOpen = false;
    for (size_t i = 0; i < closed; ++i) {
        if (atTheVehicle[i].rfind("OpenSession(", 0) == 0) interfaceOpen = true;
        if (atTheVehicle[i].rfind("CloseSession(", 0) == 0) interfaceOpen = false;
    }
    EXPECT_TRUE(interfaceOpen) << text;
    bool interfaceClosedAfter = false;
    for (size_t i = closed; i < atTheVehicle.size(); ++i)
        if (atTheVehicle[i].rfind("CloseSession(", 0) == 0) interfaceClosedAfter = true;
    EXPECT_TRUE(interfaceClosedAfter) << text;
}

} // namespace
