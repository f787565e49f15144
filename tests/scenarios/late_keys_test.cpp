// Keys typed while the machine was loaded (or the program stopped) reach the program late, in one
// batch, with their press moments: each answers only the screen that was drawn when it was
// pressed, not a screen drawn since (the screen behind a box that went).
#include "demo_program.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"
#include "forms/dialogs.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "screens/TEvMainWindow.h"
#include "support/screen.h"
#include "win/key_rule.h"
#include "win/winsys.h"
#include "winlib/fichequalite.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr const char* kEnd = "Fin des services à distance.";

// The failure of the Internet link's browser is told by a system box, which the headless display
// answers itself; the GTK display shows it as a box of the program (ShowSystemBox) over the
// screen, shown here the same way, from a dispatch as the program tells it.
void ShowTheFailureBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ShowSystemBox(nullptr, "ShellExecute erreur: 31", "Erreur", MB_OK);
}

class LateKeysTest : public demo_program::DemoProgramTest {
protected:
    static bool BoxShown() { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; }
};

// The remote services' road (Enter, the root menu's item, Enter, Enter, Enter) ends on their end
// cell with the Internet link's box over it (the demo has no browser). Enter Enter typed 20 ms
// apart and taken late: the first closes the box, the second, typed while the box stood, answers
// nothing: the end cell stands and no remote download starts.
TEST_F(LateKeysTest, EnterEnterOnTheBoxOverTheRemoteServicesEndStartNoDownload) {
    inst.SetOpenerStatus(3); // no browser on the desktop: the opener fails at once
    ChooseInRootMenu("Services à distance.");
    SeeAndPress("Services à distance du constructeur.", VK_RETURN);
    SeeAndPress("Écran d'information et suréquipement passés.", VK_RETURN);
    Display().WaitFor("the browser's failure", [this] {
        AwaitTheLastStartedProgram(); // the opener's end, on the real clock
        return UsualShown(kEnd) && !Display().MessageBoxes().empty();
    });
    Display().Do("the failure's box", [] { SetTimer(nullptr, 0, 0, &ShowTheFailureBox); });
    Display().WaitFor("the box over the end", [] { return UsualShown(kEnd) && BoxShown(); });
    std::string box;
    Display().Do("read the box", [&] {
        for (const std::string& l : screen::TopWindowAs<TT2KBoxWindow>()->Lines())
            box += l + "|";
    });
    const auto typed = Display().NoteTime();
    Display().Idle(100); // the program took nothing meanwhile
    Display().LateKeys({{VK_RETURN, 0}, {VK_RETURN, 20}}, typed);
    Display().Idle(2000);
    bool endStands = false;
    bool boxStands = true;
    Display().Do("what stands", [&] {
        endStands = UsualShown(kEnd);
        boxStands = BoxShown();
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_FALSE(box.empty());
    EXPECT_FALSE(boxStands) << "the first Enter closed the box: " << box;
    EXPECT_TRUE(endStands) << "the second answered nothing";
}

class EveryWaitTest;

// A road of the demo, and the windows it must wait on for the technician's keys.
struct Road {
    const char* name;
    void (EveryWaitTest::*walk)();
    std::vector<const char*> windows;
    // Those of them whose keys write, send, delete or change what is stored, at least once met: the
    // others must never be met so marked (their keys would answer late for nothing).
    std::vector<const char*> acting;
};
void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

class EveryWaitTest : public LateKeysTest, public ::testing::WithParamInterface<Road> {
public:
    // A window that takes its keys in its own loop rather than in a wait (the main window's cells,
    // the parameter windows) is met once it is wholly drawn.
    void Meet(const std::string& what, HWND (*window)()) {
        Display().WaitFor("a drawn " + what, [window] {
            const HWND w = window();
            return w && rt::win::WhollyDrawn(w);
        });
        Display().Do("meet it", [window] { rt::win::ObserveKeyWait(window()); });
    }
    template <class W> void MeetWhenOnTop() {
        Meet(typeid(W).name(), [] {
            W* w = screen::TopWindowAs<W>();
            return w ? w->GetHandle() : HWND{};
        });
    }
    // The customer's form, the trace's language, the quality sheets' introduction and list.
    void Sheets() { TraceInEnglish(); }
    // The recordings, and their deletion's question.
    void Recordings() {
        ToComplementaryItem(3);
        SeeAndPress("Mesures de paramètres.", VK_RETURN);
        ReadMenu();
        Press(VK_RETURN);
        SeeAndPress("Enregistrements graphiques des paramètres.", VK_RETURN);
        PressWhenOnTop<TEvMemoMPM>(VK_F6);
        AnswerBox(VK_F4);
        PressWhenOnTop<TEvMemoMPM>(VK_F1);
        SeeAndPress("Fin des enregistrements graphiques", VK_RETURN);
        ReadMenu();
    }
    // The gearbox's fault list, its journal, an event's context, the question before leaving and
    // the offer to memorise the session's trace.
    void Journal() {
        ChooseInRootMenu("Journal des défauts de la boîte de vitesses.");
        Display().WaitFor("the tree's first cell",
                          [] { return UsualShown("Journal des défauts de la boîte de vitesses"); });
        Meet("main window", [] { return Main() ? Main()->GetHandle() : HWND{}; });
        SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
        PressWhenOnTop<CLectureDefautsForm>(VK_F5);
        PressWhenOnTop<TJDDWindow>(VK_F6);
        PressWhenOnTop<TJDDContextesWindow>(VK_F1);
        PressWhenOnTop<TJDDWindow>(VK_F1);
        PressWhenOnTop<CLectureDefautsForm>(VK_F7);
        AnswerBox(VK_F3);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        ReadMenu();
    }
    // The choice of the parameters to record in a graph, and their window.
    void Graph() {
        ToComplementaryItem(6);
        SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
        PressWhenOnTop<CEvSelectionParametres>(VK_DOWN);
        Press(VK_RETURN);
        Press(VK_F5);
        MeetWhenOnTop<TFenetreParamHtml>();
    }
    // The quality sheet's introduction and form, each left with F1, then the stored sheets.
    void SheetForm() {
        ToComplementaryItem(5);
        SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
        PressWhenOnTop<TEvSaisieIdClient>(VK_F1);
        PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
        const auto introduction = [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find("Vous allez rédiger une fiche qualité") != std::string::npos;
        };
        Display().WaitFor("the sheet's introduction", introduction);
        Press(VK_RETURN);
        PressWhenOnTop<TEvSaisieFicheQualite>(VK_F1);
        Display().WaitFor("the introduction again", introduction);
        Press(VK_F1);
        PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
        SeeAndPress("Le client et la langue de la trace sont enregistrés", VK_RETURN);
    }
    // The global test's screen, met as it reads the families.
    void GlobalTest() {
        ChooseInRootMenu("Test global du véhicule et diagnostic système.");
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
        MeetWhenOnTop<CGlobalTestForm>();
    }
    // The new-vehicle preparation's identification form, left with F1, back on the root menu.
    void Preparation() {
        ChooseInRootMenu("Préparation du véhicule neuf.");
        SeeAndPress("Préparation du véhicule neuf", VK_RETURN);
        PressWhenOnTop<TEvSaisieIdPVN>(VK_F1);
    }
    // The preparation report's form filled, its page kept, the stored reports and their deletion's
    // question.
    void Reports() {
        MakeAReport();
        Press(VK_RETURN);
        PressWhenOnTop<TEvMemoCRPVN>(VK_F6);
        AnswerBox(VK_F4);
        PressWhenOnTop<TEvMemoCRPVN>(VK_F1);
    }
    // The live parameters, the fault report, the question before leaving.
    void Faults() {
        WalkToTheInjectionTree();
        MeetWhenOnTop<TFenetreParam>();
        PressWhenOnTop<TFenetreParam>(VK_F1);
        PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F7);
        AnswerBox(VK_F4);
    }
};

// Every window the program waits on for the technician's keys on a road, found as each wait
// begins (rt::win::SetKeyWaitObserver): each takes no key pressed before it was drawn, nor one
// pressed 20 or 250 ms after when its keys act, nor one pressed while a box stood over it, nor
// the repeats of a key held down since before it was drawn, and takes a key pressed once its first
// moments are over, or held down from within them.
TEST_P(EveryWaitTest, TakesOnlyTheKeysPressedOnceItWasDrawn) {
    const Road& road = GetParam();
    std::map<std::string, std::vector<std::string>> faults; // the window's class: what it did wrong
    std::set<std::string> seen;
    std::set<std::string> acting; // the classes met with keys that act, at least once
    rt::win::SetKeyWaitObserver([&](HWND window) {
        const std::string name = rt::win::GetClassName(window);
        if (rt::win::KeysAct(window)) acting.insert(name);
        if (!seen.insert(name).second) return;
        std::vector<std::string>& wrong = faults[name];
        uint64_t since = 0;
        if (!rt::win::WhollyDrawn(window, &since)) wrong.push_back("waited on, not drawn");
        const bool acts = rt::win::KeysAct(window);
        const uint64_t late = since + rt::win::kKeyGuardMs + 100;
        struct Probe {
            const char* what;
            uint64_t at, heldSince;
            bool reaches;
        };
        const Probe probes[] = {
            {"pressed before its drawing", since - 1, since - 1, false},
            {"pressed 20 ms after", since + 20, since + 20, !acts},
            {"pressed 250 ms after", since + 250, since + 250, !acts},
            {"pressed once its first moments are over", late, late, true},
            {"held down from before its drawing", late, since - 1, false},
            {"held down from 100 ms after", late, since + 100, true},
        };
        for (const Probe& p : probes)
            if (rt::win::KeyWouldReach(window, p.at, p.heldSince) != p.reaches) wrong.push_back(p.what);
        // A box over it, gone: a key pressed while it stood goes nowhere.
        rt::win::WindowShape shape;
        shape.className = "probe box";
        shape.style = WS_POPUP;
        RECT r{};
        ::GetWindowRect(window, &r);
        shape.x = r.left;
        shape.y = r.top;
        shape.width = 50;
        shape.height = 50;
        shape.parent = window;
        HWND box = rt::win::CreateWindowRecord(shape);
        const HWND focus = ::GetFocus();
        ::ShowWindow(box, SW_SHOW); // it takes the keys
        ::UpdateWindow(box);
        const uint64_t boxAt = rt::NowMs();
        rt::AdvanceClock(10);
        if (rt::win::KeyWouldReach(window, boxAt + 5, boxAt + 5)) wrong.push_back("pressed while a box stood over it");
        ::DestroyWindow(box);
        ::SetFocus(focus);
        if (rt::win::KeyWouldReach(window, boxAt + 5, boxAt + 5))
            wrong.push_back("pressed while a box stood over it, taken once it went");
        if (wrong.empty()) faults.erase(name);
    });
    (this->*road.walk)();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    rt::win::SetKeyWaitObserver(nullptr);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    for (const auto& [name, wrong] : faults)
        ADD_FAILURE() << name << ": " << ::testing::PrintToString(wrong);
    for (const char* name : road.windows) {
        const bool acts = std::find_if(road.acting.begin(), road.acting.end(),
                                       [&](const char* a) { return std::string(a) == name; }) != road.acting.end();
        EXPECT_EQ(acting.count(name), acts ? 1u : 0u)
            << name << (acts ? " never met with keys that act" : " met with keys that act");
    }
    for (const char* name : road.windows)
        EXPECT_EQ(seen.count(name), 1u) << name << " not met; met: " << ::testing::PrintToString(seen);
}

INSTANTIATE_TEST_SUITE_P(
    KeyRoads, EveryWaitTest,
    ::testing::Values(Road{"Sheets",
                           &EveryWaitTest::Sheets,
                           {"TEvSaisieIdClient", "TEvTraceLangue", "TStandardTextWindow", "TEvMemoFicheQualite"},
                           {"TEvSaisieIdClient", "TEvMemoFicheQualite"}},
                      Road{
                          "Recordings", &EveryWaitTest::Recordings, {"TEvMemoMPM", "TT2KBoxWindow"}, {"TT2KBoxWindow"}},
                      Road{"Faults",
                           &EveryWaitTest::Faults,
                           {"TFenetreParam", "CLectureDefautsHtmlForm", "TT2KBoxWindow"},
                           {"TT2KBoxWindow"}},
                      Road{"Journal",
                           &EveryWaitTest::Journal,
                           {"TEvMainWindow", "CLectureDefautsForm", "TJDDWindow", "TJDDContextesWindow",
                            "TT2KBoxWindow", "TEvMemoTrace"},
                           {"TT2KBoxWindow"}},
                      Road{"Graph", &EveryWaitTest::Graph, {"CEvSelectionParametres", "TFenetreParamHtml"}, {}},
                      Road{"SheetForm",
                           &EveryWaitTest::SheetForm,
                           {"TEvSaisieIdClient", "TEvSaisieFicheQualite", "TEvMemoFicheQualite"},
                           {"TEvSaisieIdClient", "TEvSaisieFicheQualite", "TEvMemoFicheQualite"}},
                      Road{"GlobalTest", &EveryWaitTest::GlobalTest, {"CGlobalTestForm"}, {}},
                      Road{"Preparation", &EveryWaitTest::Preparation, {"TEvSaisieIdPVN"}, {}},
                      Road{"Reports",
                           &EveryWaitTest::Reports,
                           {"TEvSaisieIdPVN", "TEvMemoCRPVN", "TT2KBoxWindow"},
                           {"TT2KBoxWindow"}}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

} // namespace
