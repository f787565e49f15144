// The phase-2 journal display run with the menus and the journal screens played by keys, and a
// main window whose context display is scripted.
#include "cards/IdCard.h"
#include "cards/JDD_Data.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleRequests.h"
#include "faults/CJddListPhase2.h"
#include "faults/TJDDWindow.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "main_window_fixture.h"
#include "screens/AutomateJDDPhase2.h"
#include "winlib/menudialog.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs AutomateJDDPhase2 to its end without a user. A test queues menu choices, key presses and
// checks on the scripted display, then Run() starts the blocking execute(), during which those
// steps are played; they must therefore be queued first. The automate works on one card whose
// request holds a five-event journal, and the tests read the outcome from the card's answer. The
// context display is replaced by a method that records the requested event and returns the next
// value of answers, so a test decides whether the journal comes back or the run ends.
class ScriptedMainWindow : public TEvMainWindow {
public:
    using TEvMainWindow::TEvMainWindow;
    int DisplayContextesJDDPhase2(JDD_Data* journal, std::string* codes, int event) override {
        EXPECT_NE(journal, nullptr);
        EXPECT_GE(event, 0);
        // A failed EXPECT_NE does not leave the function, so the pointer is tested again before
        // the bound is read through it.
        if (journal) {
            EXPECT_LT(event, static_cast<int>(journal->m_nbdefauts));
        }
        shown.push_back(codes ? codes[event] : std::string());
        events.push_back(event);
        // An exhausted script answers 0, which brings the journal screen back, while 1 ends the
        // run with _RESTART and retour 1.
        const int answer = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<std::string> shown;
    std::vector<int> events;
};

class AutomateJddPhase2Test : public ScreenTest {
protected:
    void SetUp() override {
        // The history entries outlive a test, so they are cleared on both sides; several tests
        // expect none at the end.
        FacadeClientHistoric::Clear();
        frame = new TFrameWindow(nullptr, "RZ2000");
        frame->Attr.X = frame->Attr.Y = 0;
        frame->Attr.W = 800;
        frame->Attr.H = 600;
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new ScriptedMainWindow(frame, "Diagnostic");
        ASSERT_TRUE(main->Create());
        frame->SetClientWindow(main);
        dispatcher.main = main;
        // The clock gives no cycle to a dispatcher that is not ready, so the automate alone drives
        // the screens.
        dispatcher.ready = false;
        TEvMainWindow::SetEngineClockLink(&dispatcher);

        auto* request = new ParamAfficherJDD;
        request->journal.m_kmtotal = 54321;
        request->journal.m_jddplein = 0;
        // B three times, A once and a disappearance of B.
        Add(request->journal, "B", 1, 300);
        // Insertion order is 300, 50, 100, 400, 200. By mileage A takes position 0 and the B
        // events positions 1 to 4, and the event index expected in the screen-two test follows
        // that sorted order.
        Add(request->journal, "A", 1, 50);
        Add(request->journal, "B", 1, 100);
        Add(request->journal, "B", 0, 400);
        Add(request->journal, "B", 1, 200);
        card.caller = IdCard::ENGINE;
        card.addressee = IdCard::SCREEN;
        card.request = request;
    }
    void TearDown() override {
        // The link is static and points to a member of this fixture, so it is cleared before the
        // windows and the dispatcher go.
        TEvMainWindow::SetEngineClockLink(nullptr);
        delete frame;
        FacadeClientHistoric::Clear();
    }
    static void Add(JDD_Data& j, const char* code, int apparition, uint32_t km) {
        JDD_Defaut d;
        // Zeroing supplies the terminator that memcpy leaves out. The code must be shorter than
        // m_codedef, since its length is not checked here.
        std::memset(d.m_codedef, 0, sizeof d.m_codedef);
        std::memcpy(d.m_codedef, code, std::strlen(code));
        d.m_apparition = apparition;
        d.m_kmapparition = km;
        d.m_textes = std::to_string(km) + "\t" + code;
        j.m_pDefauts.push_back(d);
        // The count has to follow the vector's size: the scripted display, for one, checks its
        // event index against m_nbdefauts.
        j.m_nbdefauts = static_cast<uint32_t>(j.m_pDefauts.size());
    }
    JDD_Data& Journal() { return dynamic_cast<ParamAfficherJDD*>(card.request)->journal; }
    // A menu item chosen: `down` times Down, then Enter.
    void Menu(int down) {
        // Without this wait the keys could go to whatever window is on top before the menu opens.
        Display().WaitFor("a menu", [] { return screen::TopWindowAs<TDlgMenuWindow>() != nullptr; });
        for (int i = 0; i < down; ++i)
            Press(VK_DOWN);
        Press(VK_RETURN);
    }
    void OnJournal(std::function<void(TJDDWindowPhase2&)> check) { WhenOnTop<TJDDWindowPhase2>(std::move(check)); }
    void Run() {
        AutomateJDDPhase2 automate(main, &card, "Journal des défauts");
        automate.execute();
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        // A step left over means that the automate ended before the script did, which the answer
        // alone might not show.
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
    StatusAfficherJDD* Answer() { return AnswerAs<StatusAfficherJDD>(card); }

    FakeDispatcher dispatcher;
    TFrameWindow* frame = nullptr;
    ScriptedMainWindow* main = nullptr;
    IdCard card;
};

TEST_F(AutomateJddPhase2Test, BackFromTheModeChoice) {
    PressWhenOnTop<TDlgMenuWindow>(VK_F1);
    Run();
    ASSERT_NE(Answer(), nullptr);
    EXPECT_EQ(Answer()->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(Answer()->libelle1, StatusAfficherJDD::LIBELLE_AUCUN);
    EXPECT_EQ(Answer()->retour, -1);
    EXPECT_TRUE(FacadeClientHistoric::Entries().empty());
}

// F1 in the sort menu leads back to the mode menu, so one run visits both modes; a last F1 there
// leaves the automate. The sort menu has 2 items in simplified mode and 3 in expert mode.
TEST_F(AutomateJddPhase2Test, TheEventSortIsOfferedInExpertModeOnly) {
    std::vector<size_t> sizes;
    const auto count = [&](TDlgMenuWindow& menu) { sizes.push_back(menu.Items().size()); };
    Menu(0); // simplified
    WhenOnTop<TDlgMenuWindow>(count);
    Press(VK_F1);
    Menu(1); // expert
    WhenOnTop<TDlgMenuWindow>(count);
    Press(VK_F1);
    PressWhenOnTop<TDlgMenuWindow>(VK_F1);
    Run();
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 3}));
    EXPECT_EQ(Answer()->GetHitKey().code, Key::_PREV);
    EXPECT_TRUE(FacadeClientHistoric::Entries().empty());
}

TEST_F(AutomateJddPhase2Test, SimplifiedScreensRememberTheRowOnTheWayBackFromScreenTwoOnly) {
    std::vector<int> rows;
    std::vector<int> lines;
    const auto note = [&](TJDDWindowPhase2& w) {
        rows.push_back(w.GetItemChoisi());
        lines.push_back(w.GetNbLignes());
    };
    Menu(0);
    Menu(1); // by mileage: A50, B100, B200, B300, B400
    OnJournal(note);
    Press(VK_DOWN);
    Press(VK_RETURN); // row 1: B at 100, to screen 2
    OnJournal(note);
    Press(VK_F1); // back to screen 1: same row
    OnJournal(note);
    Press(VK_F1); // back to the sort choice: forgotten
    Menu(1);
    OnJournal(note);
    // F7 brings up a box that F3 answers, and the run ends with _RESTART. No context display took
    // place, so retour is still -1.
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    Run();
    // In order: screen 1 opens on row 0, screen 2 on row 0, screen 1 comes back on row 1, and
    // after a new sort choice it opens on row 0 again.
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 1, 0}));
    // Screen 1: A, B's lowest and highest appearance, B's disappearance; screen 2: every B.
    EXPECT_EQ(lines, (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(Answer()->GetHitKey().code, Key::_RESTART);
    EXPECT_EQ(Answer()->retour, -1);
    EXPECT_EQ(Answer()->libelle1, "@P140766-THESAU");
    EXPECT_EQ(Answer()->libelle2, "@P121661-THESAU");
    EXPECT_TRUE(FacadeClientHistoric::Entries().empty());
    EXPECT_TRUE(main->events.empty());
}

TEST_F(AutomateJddPhase2Test, ContextDisplayFromTheExpertScreenAndItsRestart) {
    // The 0 returns to the same list with row 4 still selected; F6 on row 0 then asks for a second
    // display, whose 1 ends the run.
    main->answers = {0, 1};
    Menu(1); // expert
    Menu(2); // by event: B appearances (3), then A and B's disappearance
    OnJournal([](TJDDWindowPhase2& w) { EXPECT_EQ(w.GetNbLignes(), 5); });
    Press(VK_F4); // the last row
    Press(VK_RETURN);
    OnJournal([](TJDDWindowPhase2& w) { EXPECT_EQ(w.GetItemChoisi(), 4); });
    Press(VK_F3); // the first row
    Press(VK_F6);
    Run();
    ASSERT_EQ(main->events.size(), 2u);
    EXPECT_EQ(main->events[0], 4);
    EXPECT_EQ(main->events[1], 0);
    EXPECT_EQ(main->shown[1], "B");
    EXPECT_EQ(Answer()->GetHitKey().code, Key::_RESTART);
    EXPECT_EQ(Answer()->retour, 1);
    EXPECT_EQ(Answer()->item, 0);
    EXPECT_EQ(Answer()->libelle1, "@P140765-THESAU");
    // libelle1 differs with the mode and libelle2 with the sort: the simplified run by mileage
    // gives @P140766 and @P121661.
    EXPECT_EQ(Answer()->libelle2, "@P122400-THESAU");
    EXPECT_TRUE(FacadeClientHistoric::Entries().empty());
}

TEST_F(AutomateJddPhase2Test, SimplifiedScreenTwoOpensTheContextsOfItsEvents) {
    main->answers = {1};
    Menu(0);
    Menu(1); // by mileage
    Press(VK_DOWN);
    Press(VK_RETURN); // B
    // Screen 2 lists B alone, so its first row translates to position 1 of the journal by mileage.
    // One Down moves to position 2, B at 200, which is the event passed on.
    OnJournal([](TJDDWindowPhase2& w) { EXPECT_EQ(w.GetList()->GetTranslateSelIndex(), 1); });
    Press(VK_DOWN);
    Press(VK_RETURN); // the second B
    Run();
    ASSERT_EQ(main->events.size(), 1u);
    EXPECT_EQ(main->events[0], 2);
    EXPECT_EQ(main->shown[0], "B");
    EXPECT_EQ(Answer()->GetHitKey().code, Key::_RESTART);
    EXPECT_EQ(Answer()->retour, 1);
    // The event was 2, so item does not hold the journal position.
    EXPECT_EQ(Answer()->item, 1);
}

TEST_F(AutomateJddPhase2Test, ASecondDisplayReusesTheAnswer) {
    auto* previous = new StatusAfficherJDD;
    previous->item = 3;
    previous->retour = 0;
    previous->libelle1 = "@P140765-THESAU";
    // The card owns previous from here on. The run must keep this object: item, retour and
    // libelle1 survive, and the key becomes _PREV.
    card.answer.reset(previous);
    PressWhenOnTop<TDlgMenuWindow>(VK_F1);
    Run();
    EXPECT_EQ(Answer(), previous);
    EXPECT_EQ(Answer()->item, 3);
    EXPECT_EQ(Answer()->retour, 0);
    EXPECT_EQ(Answer()->libelle1, "@P140765-THESAU");
    EXPECT_EQ(Answer()->GetHitKey().code, Key::_PREV);
}

TEST_F(AutomateJddPhase2Test, AQuitMessageEndsIt) {
    Menu(1);
    Menu(0);
    // The quit message closes the screen without a key, hence _UNDEFINED, but libelle2 already
    // reflects the chosen sort.
    WhenOnTop<TJDDWindowPhase2>([](TJDDWindowPhase2&) { ::PostQuitMessage(0); });
    Run();
    ASSERT_NE(Answer(), nullptr);
    EXPECT_EQ(Answer()->GetHitKey().code, Key::_UNDEFINED);
    EXPECT_EQ(Answer()->libelle2, "@P121660-THESAU");
}

} // namespace
