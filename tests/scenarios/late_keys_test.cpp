// Keys typed while the machine was loaded (or the program stopped) reach the program late, in one
// batch, with their press moments: each answers only the screen that was drawn when it was
// pressed, not a screen drawn since (the screen behind a box that went, the next screen, a page
// loaded since), and a click likewise.
#include "demo_program.h"

#include "display/headless/page_loads.h"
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
#include "runtime/clock.h"
#include "runtime/display.h"
#include "screens/TEvMainWindow.h"
#include "support/screen.h"
#include "win/key_rule.h"
#include "win/menu.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/fichequalite.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// A key pressed at one screen and handed to the program only once the next screen is drawn (the
// machine held it meanwhile): it carries the moment it was pressed, and answers nothing on the
// screen drawn since. Each road: the screen the key is pressed at, the key that leads on (pressed
// when read), the next screen, drawn, and whether it still stands once the late key was handed.
class KeyHandedLateTest;
struct LateRoad {
    const char* name;
    void (KeyHandedLateTest::*walk)();
    UINT leadOn;
    bool (*next)();
    UINT late;
};
void PrintTo(const LateRoad& road, std::ostream* out) { *out << road.name; }

class KeyHandedLateTest : public LateKeysTest, public ::testing::WithParamInterface<LateRoad> {
public:
    // The welcome cell, whose Enter leads to the root menu.
    void Welcome() {
        Display().WaitFor("the welcome cell",
                          [] { return UsualShown("Bienvenue dans la démonstration de l'outil de diagnostic."); });
    }
    // The graph recordings' deletion question, whose F4 leads back to the list.
    void RecordingsQuestion() {
        ToComplementaryItem(3);
        SeeAndPress("Mesures de paramètres.", VK_RETURN);
        ReadMenu();
        Press(VK_RETURN);
        SeeAndPress("Enregistrements graphiques des paramètres.", VK_RETURN);
        PressWhenOnTop<TEvMemoMPM>(VK_F6);
        Display().WaitFor("the question", [] { return BoxShown(); });
    }
    static bool RootMenu() { return MenuShown(); }
    static bool RecordingsList() { return screen::TopWindowAs<TEvMemoMPM>() != nullptr && !BoxShown(); }
    static bool Drawn(bool (*next)()) {
        const HWND top = rt::win::TopWindow();
        return next() && top && rt::win::WhollyDrawn(top);
    }
};

TEST_P(KeyHandedLateTest, AnswersNothingOnTheScreenDrawnSince) {
    const LateRoad& road = GetParam();
    (this->*road.walk)();
    const auto pressed = Display().NoteTime();
    Display().Idle(1000); // read
    Press(road.leadOn);
    Display().WaitFor("the next screen, drawn", [&road] { return Drawn(road.next); });
    Display().LateKeys({{road.late, 500}}, pressed); // pressed before it led on
    Display().Idle(1500);
    bool stands = false;
    Display().Do("what stands", [&] { stands = road.next(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(stands) << "the key pressed before answered the screen drawn since";
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyHandedLateTest,
                         ::testing::Values(LateRoad{"WelcomeThenRootMenu", &KeyHandedLateTest::Welcome, VK_RETURN,
                                                    &KeyHandedLateTest::RootMenu, VK_RETURN},
                                           LateRoad{"DeletionQuestionThenRecordings",
                                                    &KeyHandedLateTest::RecordingsQuestion, VK_F4,
                                                    &KeyHandedLateTest::RecordingsList, VK_F6}),
                         [](const ::testing::TestParamInfo<LateRoad>& info) { return std::string(info.param.name); });

class LatePageTest : public LateKeysTest {
protected:
    void TearDown() override {
        headless::HoldPageLoads(false);
        LateKeysTest::TearDown();
    }
    static bool ReportOnTop() { return screen::TopWindowAs<CLectureDefautsHtmlForm>() != nullptr; }
    static bool FaultOpened() { return UsualShown("Contrôlez le faisceau du capteur en défaut"); }
};

// The fault report's page loads slowly: Enter pressed while it loaded, over its window painted, and
// handed once it loaded, opens no fault; the report stands and its Enter pressed then opens one.
TEST_F(LatePageTest, EnterPressedBeforeTheFaultReportLoadedOpensNothing) {
    WalkToTheInjectionTree();
    Display().Do("pages load slowly", [] { headless::HoldPageLoads(true); });
    PressWhenOnTop<TFenetreParam>(VK_F1);
    Display().WaitFor("the report painted, its page loading", [] {
        auto* form = screen::TopWindowAs<CLectureDefautsHtmlForm>();
        return form && !rt::win::WhollyDrawn(form->GetHandle());
    });
    const auto loading = Display().NoteTime();
    Display().Idle(300);
    Display().Do("the page loads", [] { headless::HoldPageLoads(false); });
    Display().WaitFor("the page loaded", [] {
        auto* form = screen::TopWindowAs<CLectureDefautsHtmlForm>();
        return form && rt::win::WhollyDrawn(form->GetHandle());
    });
    Display().LateKeys({{VK_RETURN, 100}}, loading);
    Display().Idle(1500);
    bool stands = false, opened = true;
    Display().Do("what stands", [&] {
        stands = ReportOnTop();
        opened = FaultOpened();
    });
    Press(VK_RETURN);
    bool openedByRead = false;
    Display().WaitFor("a fault opened", [&] { return openedByRead = FaultOpened(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(stands);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(openedByRead);
}

class LateClickTest : public LateKeysTest {
protected:
    static bool ListOnTop() { return screen::TopWindowAs<CLectureDefautsForm>() != nullptr; }
    static bool FaultOpened() { return UsualShown("Contrôlez le faisceau du capteur en défaut"); }
    // A double-click in the middle of the fault list, pressed at that moment.
    static void DoubleClickTheList(uint64_t pressedAt) {
        auto* form = screen::TopWindowAs<CLectureDefautsForm>();
        if (!form) return;
        RECT r{};
        ::GetWindowRect(form->GetList()->GetHandle(), &r);
        rt::win::PostClickInput(r.left + 20, r.top + 10, pressedAt, true);
    }
};

// A double-click on the fault list pressed while the live parameters stood before it, handed once
// the list was drawn, opens no fault; one pressed on the list opens the fault.
TEST_F(LateClickTest, ADoubleClickPressedBeforeTheFaultListWasDrawnOpensNoFault) {
    ListTheFaults();
    WalkToTheInjectionTree();
    const auto parameters = Display().NoteTime();
    Display().Idle(200);
    PressWhenOnTop<TFenetreParam>(VK_F1);
    Display().WaitFor("the fault list, drawn", [] {
        auto* list = screen::TopWindowAs<CLectureDefautsForm>();
        return list && rt::win::WhollyDrawn(list->GetHandle());
    });
    Display().Do("a double-click pressed on the parameters", [&] { DoubleClickTheList(*parameters + 100); });
    Display().Idle(1500);
    bool stands = false, opened = true;
    Display().Do("what stands", [&] {
        stands = ListOnTop();
        opened = FaultOpened();
    });
    Display().Do("a double-click on the list", [] { DoubleClickTheList(rt::NowMs()); });
    bool openedByRead = false;
    Display().WaitFor("a fault opened", [&] { return openedByRead = FaultOpened(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(stands);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(openedByRead);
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
    // The windows met that wait to be probed, each with its class.
    std::vector<std::pair<HWND, std::string>> m_Waiting;
    void WaitForTheProbes() {
        Display().WaitFor("every window met probed", [this] { return m_Waiting.empty(); });
    }
    // The classes whose keys were probed.
    std::set<std::string> m_Probed;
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
        ToTheReportForm();
        Display().WaitFor("the form probed, before it is typed through",
                          [this] { return m_Probed.count("TEvSaisieIdPVN") == 1; });
        TypeTheReportsVin();
        CompleteTheReportForm();
        Display().WaitFor("the report page", [] { return HtmlPageShown(); });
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

// A probe: a key's presses (a key held down presses again and again) and its release, each at its
// moment, handed to the program late, one after the other, and taken from the queue as the wait's
// loop takes keys: whether the last press reached the window (or one inside it). The keys are taken,
// not dispatched: the window's state does not change. No display stands behind the queue meanwhile,
// so that the script does not run.
bool LastPressReaches(HWND window, UINT vk, const std::vector<uint64_t>& presses, uint64_t releasedAt) {
    if (rt::NowMs() < releasedAt) rt::AdvanceClock(releasedAt - rt::NowMs());
    rt::DisplayBackend* display = rt::GetDisplayBackend();
    rt::SetDisplayBackend(nullptr);
    const auto take = [window] {
        bool reached = false;
        MSG m;
        while (::PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE))
            for (HWND w = m.hwnd; m.message == WM_KEYDOWN && w;
                 w = (::GetWindowLongA(w, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) ? ::GetParent(w) : nullptr)
                reached = reached || w == window;
        return reached;
    };
    bool reached = false;
    for (const uint64_t at : presses) {
        rt::win::PostKeyInput(vk, 0, true, at);
        reached = take();
    }
    rt::win::PostKeyInput(vk, 0, false, releasedAt);
    take();
    rt::SetDisplayBackend(display);
    return reached;
}

// The windows met that could not be probed at once, probed by a thread timer once the program takes
// the technician's keys for one of them.
std::function<void()> g_probeWaiting;
void ProbeTick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_probeWaiting) g_probeWaiting();
}

// The window, or one inside it, has the keys.
bool HasTheKeys(HWND window) {
    for (HWND w = rt::win::KeyTarget(); w;
         w = (::GetWindowLongA(w, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) ? ::GetParent(w) : nullptr)
        if (w == window) return true;
    return false;
}

// Every window the program waits on for the technician's keys on a road, found as each wait
// begins (rt::win::SetKeyWaitObserver): each takes no key pressed before it was drawn, nor one
// pressed 20 or 250 ms after when its keys act, nor one pressed while a box stood over it, nor
// the repeats of a key held down since before it was drawn, nor when its keys act the repeats of a
// key held down from within its first moments unless the key only moves, and takes a key pressed
// once its first moments are over. Each probe key goes through the queue, handed late with its
// press moment, as a loaded machine hands keys, once the program takes the technician's keys for
// that window (not while it works, nor while a key of the script still waits in the queue).
TEST_P(EveryWaitTest, TakesOnlyTheKeysPressedOnceItWasDrawn) {
    const Road& road = GetParam();
    std::map<std::string, std::vector<std::string>> faults; // the window's class: what it did wrong
    std::set<std::string> seen;
    std::set<std::string> acting; // the classes met with keys that act, at least once
    UINT_PTR tick = 0;
    const auto probe = [&](HWND window, std::vector<std::string>& wrong) {
        uint64_t since = 0;
        if (!rt::win::WhollyDrawn(window, &since)) wrong.push_back("waited on, not drawn");
        const bool acts = rt::win::KeysAct(window);
        const uint64_t late = since + rt::win::kKeyGuardMs + 100;
        struct Probe {
            const char* what;
            UINT vk;
            std::vector<uint64_t> presses;
            bool reaches;
        };
        const Probe probes[] = {
            {"pressed before its drawing", VK_F9, {since - 1}, false},
            {"pressed 20 ms after", VK_F9, {since + 20}, !acts},
            {"pressed 250 ms after", VK_F9, {since + 250}, !acts},
            {"pressed once its first moments are over", VK_F9, {late}, true},
            {"held down from before its drawing", VK_F9, {since - 1, late}, false},
            {"an arrow held down from before its drawing", VK_DOWN, {since - 1, late}, false},
            {"held down from 100 ms after", VK_F9, {since + 100, late}, false},
            {"an arrow held down from 100 ms after", VK_DOWN, {since + 100, late}, true},
        };
        for (const Probe& p : probes)
            if (LastPressReaches(window, p.vk, p.presses, p.presses.back() + 1) != p.reaches) wrong.push_back(p.what);
        // A field takes what is typed from its drawing on, and no tail of a run of typing begun before.
        if (rt::win::TakesTyping(rt::win::KeyTarget())) {
            const Probe typed[] = {
                {"a letter typed 20 ms after", 'Q', {since + 20}, true},
                {"a letter typed 250 ms after", 'Q', {since + 250}, true},
                {"a letter held down from 100 ms after", 'Q', {since + 100, late}, true},
            };
            for (const Probe& p : typed)
                if (LastPressReaches(window, p.vk, p.presses, p.presses.back() + 1) != p.reaches)
                    wrong.push_back(p.what);
            rt::win::PostKeyInput('Q', 0, true, since - 1);
            rt::win::PostKeyInput('Q', 0, false, since);
            if (LastPressReaches(window, 'W', {since + 300}, since + 301))
                wrong.push_back("the tail of a run of typing begun before its drawing");
        }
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
        if (LastPressReaches(window, VK_F9, {boxAt + 5}, boxAt + 6))
            wrong.push_back("pressed while a box stood over it, taken once it went");
        if (rt::win::InputPending()) wrong.push_back("a probe key left in the queue");
    };
    // Probes the window when it takes the technician's keys now: the releases of the keys that
    // led to it, still in the queue, are set aside meanwhile (a press still there defers it).
    const auto tryProbe = [&](HWND window, const std::string& name) {
        if (rt::win::IsBusy() || !rt::win::WhollyDrawn(window) || !HasTheKeys(window)) return false;
        rt::DisplayBackend* display = rt::GetDisplayBackend();
        rt::SetDisplayBackend(nullptr);
        std::vector<UINT> releases;
        MSG m;
        while (::PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYUP, PM_NOREMOVE) && m.message == WM_KEYUP &&
               ::PeekMessageA(&m, nullptr, WM_KEYUP, WM_KEYUP, PM_REMOVE))
            releases.push_back(static_cast<UINT>(m.wParam));
        const bool now = !rt::win::InputPending();
        if (now) {
            probe(window, faults[name]);
            if (faults[name].empty()) faults.erase(name);
            m_Probed.insert(name);
        }
        for (UINT vk : releases)
            rt::win::PostKeyInput(vk, 0, false);
        rt::SetDisplayBackend(display);
        return now;
    };
    g_probeWaiting = [&] {
        for (auto it = m_Waiting.begin(); it != m_Waiting.end();) {
            const auto& [window, name] = *it;
            if (!::IsWindow(window)) { // its class is probed the next time it is met
                it = m_Waiting.erase(it);
                continue;
            }
            it = tryProbe(window, name) ? m_Waiting.erase(it) : std::next(it);
        }
        if (m_Waiting.empty() && tick) {
            ::KillTimer(nullptr, tick);
            tick = 0;
        }
    };
    rt::win::SetKeyWaitObserver([&](HWND window) {
        const std::string name = rt::win::GetClassName(window);
        if (rt::win::KeysAct(window)) acting.insert(name);
        seen.insert(name);
        const bool waits =
            std::any_of(m_Waiting.begin(), m_Waiting.end(), [&](const auto& w) { return w.first == window; });
        if (m_Probed.count(name) || waits || tryProbe(window, name)) return;
        m_Waiting.emplace_back(window, name);
        if (!tick) tick = ::SetTimer(nullptr, 0, 10, &ProbeTick);
    });
    (this->*road.walk)();
    WaitForTheProbes();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    rt::win::SetKeyWaitObserver(nullptr);
    g_probeWaiting = nullptr;
    EXPECT_TRUE(m_Waiting.empty()) << m_Waiting.size() << " windows never probed";
    m_Waiting.clear();
    EXPECT_EQ(m_Probed, seen) << "every class met is probed";
    m_Probed.clear();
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
