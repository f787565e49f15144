// The sessions that the roads open on the vehicle interface, on a driver that takes 2 s an
// operation: each ECU is opened once for the whole road, a vehicle's or an ECU's handle is used
// only inside the interface session it was opened in (which they keep open between the requests),
// each is closed inside it, as many closes as opens of each kind, and the end, asked on the road's
// last screen, closes them at the driver's pace within its bound, the screen saying so, with
// nothing left unanswered. A close that never answers is left by F1, with the closes made with it,
// the program going on at once in sessions opened anew; at the end it is left at the end's bound.
#include "real_mode.h"

#include "faults/CGlobalTestForm.h"
#include "forms/dialogs.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "win/stop_signals.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The injection ECU's zone, and its name as the driver gives it to an opening on its family alone.
const std::string kInjectionZone = std::string(real_mode::kInjectionZone) + "CalcOpen(*,INJ) : text=$C$NRC16\n";

// Every operation takes 2 s (3 s), counted on the program's clock.
const char* const kTwoSeconds = "delay 2000\n";
const char* const kThreeSeconds = "delay 3000\n";

class EcuSessionsTest : public real_mode::RealModeTest {
protected:
    // F7 then F3 on the road's last screen, the session trace left unkept: how long the end took
    // from F3, on the program's clock.
    uint64_t EndByF7ThenF3() {
        Press(VK_F7);
        Display().WaitFor("the end's question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        uint64_t asked = 0;
        Display().Do("the end asked", [&asked] { asked = rt::NowMs(); });
        Press(VK_F3);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        return rt::NowMs() - asked;
    }

    // SIGTERM at this step of the script, the end's own bound held off: how long the end took, on
    // the program's clock.
    uint64_t EndBySignal() {
        uint64_t signalled = 0;
        Display().Do("the signal", [&signalled] {
            signalled = rt::NowMs();
            std::raise(SIGTERM);
        });
        EXPECT_EQ(Run(), 0);
        const uint64_t endMs = rt::NowMs() - signalled;
        rt::win::SetEndBound(0);
        rt::win::RestoreStopSignals();
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        return endMs;
    }

    // The driver's log read in order: every vehicle and ECU handle named is one opened in the
    // interface session open at that moment and not closed yet (none is closed twice), every
    // session is closed inside the one it was opened in, and the driver is closed last. The
    // operations asked, by kind.
    std::map<std::string, int> ExpectHandlesUsedInTheirSessions() const {
        const std::vector<std::string> log = DriverLog();
        const std::string text = DriverLogText();
        auto handleOf = [](const std::string& line) { return line.substr(line.rfind(" -> ") + 4); };
        auto firstArg = [](const std::string& line) {
            const size_t open = line.find('(');
            return line.substr(open + 1, line.find_first_of(",)", open) - open - 1);
        };
        auto starts = [](const std::string& line, const char* op) { return line.rfind(std::string(op) + "(", 0) == 0; };
        int session = 0; // the interface session open, numbered from 1; 0 none
        int sessions = 0;
        std::map<std::string, int> vehicles, ecus; // handle open -> the interface session it was opened in
        std::map<std::string, int> opens, closes;
        for (const std::string& line : log) {
            if (line.find(" -> ") == std::string::npos) continue;
            const size_t paren = line.find('(');
            ++opens[line.substr(0, paren)];
            if (starts(line, "OpenSession")) {
                EXPECT_EQ(session, 0) << "an interface session opened inside another: " << line << "\n" << text;
                session = ++sessions;
            } else if (starts(line, "CloseSession")) {
                EXPECT_NE(session, 0) << "an interface session closed that was not open\n" << text;
                for (const auto& [h, s] : vehicles)
                    EXPECT_NE(s, session) << "vehicle " << h << " left open by its interface session\n" << text;
                for (const auto& [h, s] : ecus)
                    EXPECT_NE(s, session) << "ECU " << h << " left open by its interface session\n" << text;
                session = 0;
            } else if (starts(line, "VehiculeOpen")) {
                EXPECT_NE(session, 0) << "a vehicle opened outside an interface session: " << line << "\n" << text;
                vehicles[handleOf(line)] = session;
            } else if (starts(line, "CalcOpen") || starts(line, "FamilyGetList") || starts(line, "VehGetInfo") ||
                       starts(line, "VehiculeClose")) {
                const auto it = vehicles.find(firstArg(line));
                EXPECT_TRUE(it != vehicles.end() && it->second == session && session != 0)
                    << "a vehicle handle outside its session: " << line << "\n"
                    << text;
                if (starts(line, "CalcOpen")) ecus[handleOf(line)] = session;
                if (starts(line, "VehiculeClose") && it != vehicles.end()) vehicles.erase(it);
            } else if (starts(line, "CalcExecFunc") || starts(line, "CalcGetInfo") || starts(line, "CalcClose")) {
                const auto it = ecus.find(firstArg(line));
                EXPECT_TRUE(it != ecus.end() && it->second == session && session != 0)
                    << "an ECU handle outside its session: " << line << "\n"
                    << text;
                if (starts(line, "CalcClose") && it != ecus.end()) ecus.erase(it);
            }
        }
        EXPECT_EQ(log.empty() ? std::string() : log.back(), "close") << text;
        return opens;
    }

    // As ExpectHandlesUsedInTheirSessions, with as many closes as opens of each kind, nothing left
    // unanswered, and each ECU opened once for the road.
    void ExpectEveryHandleInItsSession() const {
        const std::vector<std::string> log = DriverLog();
        const std::string text = DriverLogText();
        auto starts = [](const std::string& line, const char* op) { return line.rfind(std::string(op) + "(", 0) == 0; };
        std::map<std::string, int> opens = ExpectHandlesUsedInTheirSessions();
        EXPECT_GT(opens["CalcOpen"], 0) << text;
        EXPECT_EQ(opens["CalcOpen"], opens["CalcClose"]) << text;
        EXPECT_EQ(opens["VehiculeOpen"], opens["VehiculeClose"]) << text;
        EXPECT_EQ(opens["OpenSession"], opens["CloseSession"]) << text;
        EXPECT_EQ(DebugOfRun().find("laissee sans reponse"), std::string::npos) << "a close left unanswered";
        // Each ECU is opened once for the road.
        std::map<std::string, int> families;
        for (const std::string& line : log)
            if (starts(line, "CalcOpen")) {
                const size_t comma = line.find(',');
                ++families[line.substr(comma + 1, line.find_first_of(",)", comma + 1) - comma - 1)];
            }
        for (const auto& [family, n] : families)
            EXPECT_EQ(n, 1) << family << " opened " << n << " times\n" << text;
    }

    // The global test's rules: the vehicle's one family, the injection, whose zone is read.
    static inline const std::string kGlobalTestRules = std::string("FamilyGetList : text=INJ\n") + kInjectionZone;
    // The global test, up to its screen once its reads are done.
    void WalkTheGlobalTest() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
        Display().WaitFor("the global test's reads done", [this] {
            return screen::TopWindowAs<CGlobalTestForm>() != nullptr &&
                   Display().ScreenText().find("100%") != std::string::npos &&
                   rt::win::DescribeLoops().find("loop screen CGlobalTestForm") != std::string::npos;
        });
    }

    // A closes' wait left by F1: what the screen said when it offered F1, when F1 was pressed and
    // when the next screen showed.
    struct ClosesWait {
        std::string screen;
        uint64_t pressed = 0;
        uint64_t next = 0;
    };
    // F1 pressed once the closes' wait offers it (on the screen that `waiting` recognises), then the
    // usual cell that holds `nextCell` waited for.
    void StopWaitingForTheCloses(ClosesWait& wait, std::function<bool()> waiting, const std::string& nextCell) {
        Display().WaitFor("the closes' wait on the screen", [this, &wait, waiting] {
            wait.screen = Display().ScreenText();
            wait.pressed = rt::NowMs();
            return waiting() && wait.screen.find("F1 Ne plus attendre") != std::string::npos;
        });
        Press(VK_F1);
        Display().WaitFor("the screen after the closes", [&wait, nextCell] {
            wait.next = rt::NowMs();
            return UsualShown(nextCell);
        });
    }
    // Quits where the script has come: the program ends in order, the wait said that the sessions
    // were being closed and F1 left it at once. The operations asked, by kind, each handle used in
    // its session.
    std::map<std::string, int> QuitAfterTheClosesWait(const ClosesWait& wait) {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_NE(wait.screen.find("Fermeture des sessions ouvertes avec le véhicule. Veuillez patienter."),
                  std::string::npos)
            << wait.screen;
        EXPECT_LT(wait.next - wait.pressed, 1000u) << DriverLogText();
        EXPECT_NE(DebugOfRun().find("abandonnee : touche de sortie 112"), std::string::npos);
        return ExpectHandlesUsedInTheirSessions();
    }

    struct Road {
        const char* name;
        std::string rules;
        std::function<void()> walk; // to the road's last screen, where the end is asked
    };
    void WalkAndEnd(const Road& road) {
        SCOPED_TRACE(road.name);
        Scenario(road.rules + kTwoSeconds);
        road.walk();
        const uint64_t endMs = EndByF7ThenF3();
        // The ECU's, the vehicle's and the interface's closes, 2 s each, the screen saying so.
        EXPECT_LT(endMs, 7500u) << DriverLogText();
        const std::string debug = DebugOfRun();
        EXPECT_NE(debug.find("Fin du programme : 3 fermetures attendues, au plus 7 s"), std::string::npos) << debug;
        ExpectEveryHandleInItsSession();
    }
};

// The global test: the vehicle's families, then each family's zone and faults; the end is asked on
// its screen once its reads are done.
TEST_F(EcuSessionsTest, TheGlobalTest) {
    WalkAndEnd({"the global test", kGlobalTestRules, [this] { WalkTheGlobalTest(); }});
}

// The injection ECU's download after the check of its version (complementary menu), to its end.
TEST_F(EcuSessionsTest, ADownload) {
    WalkAndEnd({"a download", std::string(kInjectionZone) + kVersionCheckedDownload, [this] {
                    WalkTheVersionCheckedDownload();
                    Display().WaitFor("the download's end",
                                      [] { return UsualShown("Le calculateur d'injection est téléchargé"); });
                }});
}

// The injection ECU's coding once the fuel pump ran (complementary menu), on the demo's rules.
TEST_F(EcuSessionsTest, ACoding) {
    WalkAndEnd({"a coding", ShippedRules(), [this] {
                    ToComplementaryItem(4);
                    SeeAndPress("Identification et tests du véhicule", VK_RETURN);
                    const char* const pump = "La pompe à carburant a-t-elle fonctionné";
                    Display().WaitFor("the pump's question", [pump] { return UsualShown(pump); });
                    Display().Idle(rt::win::kKeyGuardMs);
                    SeeAndPress(pump, VK_F3);
                    Display().WaitFor("the coding asked", [this] { return DriverAsked("CalcExecFunc", "CODAGE_INJ"); });
                    Display().WaitFor("the screen after the coding", [] {
                        return Main() && Main()->m_bWaitingForKey && Main()->m_iPendingKind == 1 &&
                               !UsualShown("La pompe à carburant a-t-elle fonctionné");
                    });
                }});
}

// Stopped (SIGTERM) while a read of 2 s runs on the ECU of a download, its sessions open: the end
// leaves the read, then closes the ECU's, the vehicle's and the interface's sessions, each waited
// for to its end at the driver's pace, which the end's bound holds while a box says what the end
// waits for; the program ends in order.
TEST_F(EcuSessionsTest, TheEndDuringAReadClosesEverySessionAtTheDriversPace) {
    rt::win::SetEndBound(60 * 60 * 1000); // the end is timed by the test
    Scenario(std::string(kInjectionZone) + kVersionCheckedDownload + kTwoSeconds);
    ToComplementaryItem(14);
    SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
    AnswerBox(VK_F4);
    Display().WaitFor("the flash zone's read", [this] { return DriverAsked("CalcExecFunc", "LECTUREZIFLASH"); });
    const uint64_t endMs = EndBySignal();
    ExpectEveryHandleInItsSession();
    const std::string debug = DebugOfRun();
    EXPECT_NE(debug.find("Fin du programme : 3 fermetures attendues, au plus 7 s"), std::string::npos) << debug;
    EXPECT_GE(endMs, 6000u); // three closes of 2 s
    EXPECT_LT(endMs, 7500u);
}

// Stopped (SIGTERM) while the vehicle's session opens on a driver of 2 s an operation: the opening
// that the driver still makes is waited for within the end's bound, then closed with the interface
// session, the box of the end saying what it waits for; nothing is left open.
TEST_F(EcuSessionsTest, AStopDuringAVehicleOpeningClosesItOnceItAnswers) {
    rt::win::SetEndBound(60 * 60 * 1000); // the end is timed by the test
    Scenario(std::string("FamilyGetList : text=INJ\n") + kInjectionZone + kTwoSeconds);
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("the vehicle's opening",
                      [this] { return DriverLogText().find("VehiculeOpen(") != std::string::npos; });
    const uint64_t endMs = EndBySignal();
    const std::string text = DriverLogText();
    std::map<std::string, int> calls;
    for (const std::string& line : DriverLog())
        if (line.find(" -> ") != std::string::npos) ++calls[line.substr(0, line.find('('))];
    EXPECT_EQ(calls["VehiculeOpen"], 1) << text;
    EXPECT_EQ(calls["VehiculeClose"], 1) << text;
    EXPECT_EQ(calls["OpenSession"], calls["CloseSession"]) << text;
    EXPECT_EQ(DriverLog().back(), "close") << text;
    const std::string debug = DebugOfRun();
    EXPECT_NE(debug.find("achevee pendant la fin du programme"), std::string::npos) << debug;
    EXPECT_NE(debug.find("fermetures attendues"), std::string::npos) << debug;
    EXPECT_LE(endMs, 7000u);
}

// The interface's close that the start makes, never answered: it is waited for within a session
// query's bound, the screen saying so with its way out, and the welcome screen follows.
TEST_F(EcuSessionsTest, AStartsCloseThatNeverAnswersIsLeftAtItsBound) {
    Scenario("once CloseSession : never\n");
    std::string screen;
    uint64_t shown = 0;
    Display().WaitFor("the close's wait on the screen", [&screen, &shown, this] {
        if (DriverLogText().find("CloseSession(") == std::string::npos) return false;
        screen = Display().ScreenText();
        shown = rt::NowMs();
        return screen.find("Fermeture") != std::string::npos;
    });
    uint64_t welcomed = 0;
    Display().WaitFor("the welcome screen", [&welcomed] {
        if (!UsualShown("Bienvenue dans la démonstration de l'outil de diagnostic.")) return false;
        welcomed = rt::NowMs();
        return true;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // Said within moments of being asked, the close is left at its bound of 5 s.
    EXPECT_LE(welcomed - shown, 5000u) << DriverLogText();
    EXPECT_NE(screen.find("Fermeture des sessions ouvertes avec le véhicule. Veuillez patienter."), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("F1 Ne plus attendre"), std::string::npos) << screen;
    EXPECT_NE(DebugOfRun().find("Erreur fermeture session comm"), std::string::npos);
}

// The closes of a vehicle change, one of which never answers (served so once the file "stuck"
// exists).
struct LeftClose {
    const char* name;
    const char* rules;
};

const LeftClose kLeftCloses[] = {
    {"TheEcus", "CalcClose : when=stuck never\n"},
    {"TheVehicles", "VehiculeClose : when=stuck never\n"},
    {"TheInterfaces", "CloseSession : when=stuck never\n"},
    {"Every", "CalcClose : when=stuck never\nVehiculeClose : when=stuck never\nCloseSession : when=stuck never\n"},
};

void PrintTo(const LeftClose& c, std::ostream* os) { *os << c.name; }

class CloseLeftByF1Test : public EcuSessionsTest, public ::testing::WithParamInterface<LeftClose> {};

// The gearbox journal's sessions (its ECU's, the desk's vehicle's and the interface's) closed by the
// vehicle change that the type chosen on the root menu makes, a close never answering: the screen
// says that the sessions are being closed, with F1 to stop waiting; F1 leaves the closes at once
// and the vehicle's tree follows. What the next road asks of the vehicle is asked in sessions
// opened anew, and nothing is closed twice, up to the program's end.
TEST_P(CloseLeftByF1Test, AVehicleChangesCloseLeftByF1GoesOnAtOnce) {
    Scenario(GetParam().rules);
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    SeeAndPress("Le calculateur de boîte de vitesses ne répond pas", VK_F1);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_F1);
    SeeAndPress("Type = DEMO BERLINE", VK_F1);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    Display().WaitFor("the root menu", [] { return MenuShown(); });
    Display().Do("the driver stops answering a close; the vehicle type chosen", [this] {
        inst.WriteFile("stuck", "");
        Main()->m_pListBox->SetSelIndex(0);
    });
    Press(VK_RETURN);
    ClosesWait wait;
    StopWaitingForTheCloses(
        wait, [] { return true; }, "Véhicule de démonstration.");
    Display().Do("the driver answers again", [this] { std::filesystem::remove(inst.Root() + "/stuck"); });
    // The vehicle's identification opens its session again, in an interface session of its own.
    Press(VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_RETURN);
    Display().WaitFor("the identification's next question",
                      [] { return UsualShown("Le voyant moteur est-il allumé"); });
    std::map<std::string, int> asked = QuitAfterTheClosesWait(wait);
    EXPECT_EQ(asked["VehiculeOpen"], 2) << DriverLogText();
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseLeftByF1Test, ::testing::ValuesIn(kLeftCloses),
                         [](const ::testing::TestParamInfo<LeftClose>& info) { return std::string(info.param.name); });

enum class Ending { F7ThenF3, Sigterm };

struct NeverClosedAtTheEnd {
    LeftClose close;
    Ending ending;
};

std::string Name(const NeverClosedAtTheEnd& c) {
    return std::string(c.close.name) + (c.ending == Ending::F7ThenF3 ? "_F7ThenF3" : "_Sigterm");
}
void PrintTo(const NeverClosedAtTheEnd& c, std::ostream* os) { *os << Name(c); }

class CloseNeverAnsweredAtTheEndTest : public EcuSessionsTest,
                                       public ::testing::WithParamInterface<NeverClosedAtTheEnd> {
protected:
    void TearDown() override {
        rt::win::SetEndBound(0);
        rt::win::RestoreStopSignals();
        EcuSessionsTest::TearDown();
    }
};

// The end asked on the global test's screen, on a driver of 3 s an operation that answers one of
// the closes never: the end waits for the closes within its bound, drawn out to the driver's pace
// but 7 s from its first wait at most, its box saying so, then leaves the close and ends in order:
// status 0, the session trace ended, the driver closed last, no handle used outside its session.
TEST_P(CloseNeverAnsweredAtTheEndTest, TheProgramEndsWithinItsBound) {
    const NeverClosedAtTheEnd& c = GetParam();
    rt::win::SetEndBound(60 * 60 * 1000); // the end is timed by the test
    Scenario(std::string(c.close.rules) + kGlobalTestRules + kThreeSeconds);
    WalkTheGlobalTest();
    Display().Do("the driver stops answering a close", [this] { inst.WriteFile("stuck", ""); });
    uint64_t asked = 0;
    auto mark = [&asked] { asked = rt::NowMs(); };
    if (c.ending == Ending::F7ThenF3) {
        Press(VK_F7);
        Display().WaitFor("the end's question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Press(VK_F3);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        Display().Do("the end asked", mark);
    } else {
        Display().Do("the signal", [&mark] {
            mark();
            std::raise(SIGTERM);
        });
    }
    std::vector<std::string> box;
    Display().WaitFor("the end's box", [this, &box] {
        TWindow* w = GetDialogue2();
        if (!w || !::IsWindowVisible(w->GetHandle())) return false;
        box = Display().WindowTexts(w->GetHandle());
        return !box.empty();
    });
    EXPECT_EQ(Run(), 0);
    const uint64_t endMs = rt::NowMs() - asked;
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_LE(endMs, 7000u) << DriverLogText();
    // Its title, then its text as its lines wrap it.
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box[0], "Fin du programme");
    std::string said;
    for (size_t i = 1; i < box.size(); ++i)
        said += (i > 1 ? " " : "") + box[i];
    EXPECT_NE(said.find("Fermeture des sessions ouvertes avec le véhicule : la fin du programme l'attend, au plus"),
              std::string::npos)
        << said;
    const std::string debug = DebugOfRun();
    // The close was left: at its own bound, or at the end's.
    EXPECT_TRUE(debug.find("laissee sans reponse : fin du programme") != std::string::npos ||
                debug.find("sans fin apres") != std::string::npos)
        << DriverLogText();
    const std::string trace = inst.Exists("TRACES/TraceCourante.xml") ? inst.ReadFile("TRACES/TraceCourante.xml") : "";
    EXPECT_NE(trace.find("<end c="), std::string::npos) << "the session trace is ended";
    ExpectHandlesUsedInTheirSessions();
}

std::vector<NeverClosedAtTheEnd> AllEnds() {
    std::vector<NeverClosedAtTheEnd> cases;
    for (const LeftClose& close : kLeftCloses)
        for (Ending ending : {Ending::F7ThenF3, Ending::Sigterm})
            cases.push_back({close, ending});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseNeverAnsweredAtTheEndTest, ::testing::ValuesIn(AllEnds()),
                         [](const ::testing::TestParamInfo<NeverClosedAtTheEnd>& info) { return Name(info.param); });

// The global test goes from the injection ECU to the next family's, and the injection ECU's close
// never answers: the global test's screen says that the sessions are being closed, with F1 to stop
// waiting; F1 leaves the close, and with it the global test, as F1 leaves its reads: the cell before
// it follows at once. The close is asked once, and the next family's ECU is opened in the vehicle's
// session.
TEST_F(EcuSessionsTest, AnEcuChangesCloseLeftByF1LeavesTheGlobalTestAtOnce) {
    Scenario("CalcClose : ecu=INJ never\n" + ShippedRules());
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    ClosesWait wait;
    StopWaitingForTheCloses(
        wait, [] { return screen::TopWindowAs<CGlobalTestForm>() != nullptr; }, "Identification du véhicule.");
    std::map<std::string, int> asked = QuitAfterTheClosesWait(wait);
    EXPECT_EQ(asked["CalcOpen"], asked["CalcClose"]) << DriverLogText();
}

} // namespace

namespace {

// An opening of the global test's road (the interface session's, the vehicle's, the injection
// ECU's), and the key pressed while it runs.
struct KeyAtAnOpening {
    const char* opening;
    UINT key;
};

std::string Name(const KeyAtAnOpening& c) { return std::string(c.opening) + (c.key == VK_F1 ? "_F1" : "_F7"); }
void PrintTo(const KeyAtAnOpening& c, std::ostream* os) { *os << Name(c); }

class KeyAtAnOpeningTest : public EcuSessionsTest, public ::testing::WithParamInterface<KeyAtAnOpening> {};

// On a driver of 2 s an operation, F1 or F7 pressed while one of the global test's openings runs,
// its wait on the screen: F1 leaves the opening, and the session the driver opens all the same is
// closed once it answers, before anything else is asked; F7 is not taken there (the road goes on).
// Up to the program's end, as many closes as openings of each kind, each handle in its session.
TEST_P(KeyAtAnOpeningTest, EverySessionOpenedIsClosed) {
    const KeyAtAnOpening& c = GetParam();
    Scenario(kGlobalTestRules + kTwoSeconds);
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    size_t before = 0;
    Display().Do("the driver's log so far", [this, &before] { before = DriverLog().size(); });
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    const std::string opening = std::string(c.opening) + "(";
    Display().WaitFor(std::string("the wait of ") + c.opening, [this, &opening, before] {
        const std::vector<std::string> log = DriverLog();
        // The opening is the last request asked, and the screen says its wait.
        std::string last;
        for (size_t i = before; i < log.size(); ++i)
            if (log[i].find(" -> ") != std::string::npos) last = log[i];
        return last.rfind(opening, 0) == 0 &&
               Display().ScreenText().find("Interrompre la lecture") != std::string::npos;
    });
    Press(c.key);
    // The road goes on, whatever it meets, and the program ends.
    Display().Idle(20000);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
    const std::string text = DriverLogText();
    std::map<std::string, int> opens = ExpectHandlesUsedInTheirSessions();
    EXPECT_EQ(opens["CalcOpen"], opens["CalcClose"]) << text;
    EXPECT_EQ(opens["VehiculeOpen"], opens["VehiculeClose"]) << text;
    EXPECT_EQ(opens["OpenSession"], opens["CloseSession"]) << text;
    const std::string debug = DebugOfRun();
    if (c.key == VK_F1) {
        EXPECT_NE(debug.find("abandonnee : touche de sortie 112"), std::string::npos) << debug;
    } else {
        EXPECT_EQ(debug.find("touche de sortie 118"), std::string::npos) << debug;
        EXPECT_NE(debug.find("key 118 pressed at"), std::string::npos) << "F7 is said going nowhere";
    }
}

std::vector<KeyAtAnOpening> EveryOpening() {
    std::vector<KeyAtAnOpening> cases;
    for (const char* opening : {"OpenSession", "VehiculeOpen", "CalcOpen"})
        for (UINT key : {VK_F1, VK_F7})
            cases.push_back({opening, key});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Openings, KeyAtAnOpeningTest, ::testing::ValuesIn(EveryOpening()),
                         [](const ::testing::TestParamInfo<KeyAtAnOpening>& info) { return Name(info.param); });

} // namespace
