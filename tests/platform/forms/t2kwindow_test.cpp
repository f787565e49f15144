// The screen window: the screen loop, the key bar, the routing of the keys, its looks.
#include "forms/dialogs.h"
#include "forms/t2kwindow.h"
#include "framework/application.h"
#include "framework/dc.h"
#include "phrases/phrases.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// The main window under the screens.
class Main : public TT2KWindow {
public:
    Main() : TT2KWindow(nullptr, "RZ2000", "") {}
};

class T2KTest : public ScreenTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.Create());
        main.ShowWindow(SW_SHOW);
    }

    // The screen loop: show the window, wait for its key, read it once.
    static int ScreenLoop(TT2KWindow& w) {
        w.Create();
        w.ShowWindow(SW_SHOW);
        w.UpdateWindow();
        w.GetApplication()->PumpWaitingMessages();
        // 27 is what getKey returns when there is no key to report, so the loop goes on while it
        // gets that value. GetMessageA returns 0 on WM_QUIT, which also ends the loop and leaves
        // 27 as the answer.
        int key = 27;
        MSG msg;
        while (key == 27 && GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            // Reading uses the key up, so the value is kept in a variable for the caller; a second
            // getKey would give 27 again.
            key = w.getKey();
        }
        return key;
    }

    Main main;
};

TEST_F(T2KTest, ScreenLoopAnswersTheKeyOnceThenNoKeyAgain) {
    struct Case {
        std::vector<UINT> pressed;
        int answer;
    } cases[] = {
        {{VK_F1}, 112},
        {{VK_RETURN}, 13},
        {{VK_F3, 'A', VK_DOWN, VK_F1}, 112}, // keys not on the bar are not the window's keys
    };
    // In the third case F3, A and Down leave getKey at 27, so the loop runs on until F1 gives 112.
    for (const Case& c : cases) {
        TT2KWindow screen(&main, "Titre", "Sous-titre");
        screen.affichagePrev(1);
        screen.affichageValid(1);
        for (UINT k : c.pressed) Press(k);
        EXPECT_EQ(ScreenLoop(screen), c.answer);
        EXPECT_EQ(screen.getKey(), 27) << "each press is reported once";
    }
}

TEST_F(T2KTest, ScreenLoopEndsWithNoKeyWhenTheLoopsEnd) {
    TT2KWindow screen(&main, "Titre", "");
    screen.affichageValid(1);
    // The quit message is posted from an action handed to the display, and no key is pressed, so
    // WM_QUIT is what ends the loop.
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(ScreenLoop(screen), 27);
}

// A key of its bar that a screen waiting for other keys reads, and one it took but never read
// before it closed, each go nowhere, said in the debug trace; the key waited for is not.
TEST_F(T2KTest, AKeyOfTheBarThatAScreenNeverAnswersIsSaid) {
    // The trace may already hold text from earlier, so only what is added after this length is
    // searched.
    const std::string before = inst.Debug();
    {
        TT2KWindow screen(&main, "Question", "");
        screen.affichagePrev(1);
        // Positions count from 0, so position 2 is F3. It has to be on the bar for its press to
        // count as a key of this screen.
        screen.setFKey(2, 30, 1);
        screen.affichageValid(1);
        screen.Create();
        screen.ShowWindow(SW_SHOW);
        screen.UpdateWindow();
        Press(VK_F3);
        Press(VK_F1);
        // F3 (114) was pressed first and is not in the list, so the wait drops it, traces it and
        // goes on to F1 (112).
        EXPECT_EQ(screen.WaitKey({VK_F1}), VK_F1);
        // Taken once the wait is over, and never read.
        Press(VK_RETURN);
        // The condition is false throughout, so messages run for the full 100 ms and the window
        // takes the Enter without getKey being called.
        RunUntil([] { return false; }, 100);
    }
    const std::string trace = inst.Debug().substr(before.size());
    EXPECT_NE(trace.find("key 114 reached the screen \"Question\" and goes nowhere: the screen waits for other keys"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("key 13 reached the screen \"Question\" and goes nowhere: the screen closed without "
                         "reading it"),
              std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("key 112 reached"), std::string::npos) << trace;
}

// Records the events the library calls.
class Recorder : public TT2KWindow {
public:
    explicit Recorder(TWindow* parent) : TT2KWindow(parent, "t", "s") {}
    // VK_F1 is 112, so subtracting 111 gives the number on the key: 123 is logged as F12.
    void ToucheFonctionEvent(int key) override { log += "F" + std::to_string(key - 111) + " "; }
    void ValidEvent() override { log += "valid "; }
    // The key arrives as a virtual key code, which for a letter is its capital: typing b logs B.
    void OtherKeyDownEvent(UINT key, UINT, UINT) override { log += std::string("other:") + char(key) + " "; }
    void FlecheHauteDownEvent(int) override { log += "up "; }
    void FlecheHauteUpEvent() override { log += "^up "; }
    void FlecheBasseDownEvent(int) override { log += "down "; }
    void FlecheDroiteDownEvent(int) override { log += "right "; }
    void FlecheGaucheDownEvent(int) override { log += "left "; }
    std::string log;
};

TEST_F(T2KTest, KeysGoToTheirEvents) {
    Recorder w(&main);
    w.Create();
    w.ShowWindow(SW_SHOW);
    for (UINT k : {VK_F2, VK_F12, VK_RETURN, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}) Press(k);
    Type("b");
    RunUntil([] { return false; }, 0);
    // The letter is typed last, so once it is logged the keys before it have been handled too.
    EXPECT_TRUE(RunUntil([&] { return w.log.find("other") != std::string::npos; }, 1000));
    // F2, F12 and Enter reach their events although this window puts no key on its bar; the bar
    // only decides what getKey reports.
    EXPECT_EQ(w.log, "F2 F12 valid up ^up down left right other:B ");
    EXPECT_EQ(w.getKey(), 27) << "no key of the bar was pressed";
}

TEST_F(T2KTest, TheScreenShowsItsTitlesItsMainZoneAndItsKeys) {
    TT2KWindow w(&main, "Diagnostic", "Moteur");
    w.affichagePrev(1);
    w.setFKey(2, 30, 1);
    w.setFTextKey(4, "Mesures", 1);
    w.affichageRestart(__FILE__, __LINE__, 1, 0);
    w.affichageValid(1);
    w.updateRightHeader("VF1AB000000000000");
    w.Create();
    w.ShowWindow(SW_SHOW);
    RunFor(10);
    // The texts come in a fixed order: title, right header, subtitle, the function keys by
    // position, then Enter. Position 4 shows as F5, and the restart key takes position 6, F7.
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Diagnostic", "VF1AB000000000000", "Moteur", "F1 Précédent", "F3 Oui",
                                        "F5 Mesures", "F7 Début", "Entrée Valider"}));
    TRect area = w.getClientArea();
    TRect client = w.GetClientRect();
    EXPECT_GT(area.top, 0);
    EXPECT_LT(area.bottom, client.bottom);
    EXPECT_EQ(area.Width(), client.Width());

    // The reset clears Enter along with the function keys but leaves the header texts. The
    // visibility queries see it at once, before refreshKeys.
    w.resetKeys();
    EXPECT_FALSE(w.IsKeyVisible(0));
    EXPECT_FALSE(w.IsValidVisible());
    w.setFKey(5, 25, 1);
    // Position 5 has just been given a label and shown; hiding it again must keep F6 off the bar
    // even though the label is set.
    w.setKeyVisible(5, 0);
    w.refreshKeys();
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Diagnostic", "VF1AB000000000000", "Moteur"}));
}

TEST_F(T2KTest, KeyLabelsAreTheDictionarysAndFollowAChangeOfLanguage) {
    // Each dictionary line is a number, a tab and the label. Both files use the same numbers, so
    // changing the file changes only the language.
    inst.WriteFile("DICO/THESAUFR.DBZ", "473\tOui\n998002\tPrécédent\n996201\tTout effacer\n");
    inst.WriteFile("DICO/THESAUGB.DBZ", "473\tYes\n998002\tPrevious\n996201\tDelete all\n");
    SetDBZFileFullName("DICO\\THESAUFR.DBZ");
    TT2KWindow w(&main, "Mesures", "");
    w.affichagePrev(1);
    w.setFKey(2, 30, 1);
    w.setFKey(4, 26, 1); // what the stored lists do with F5: delete them all
    // With no label to show, the key still appears under its bare name, F10.
    w.setFKey(9, 99, 1); // a label the library does not name
    w.Create();
    w.ShowWindow(SW_SHOW);
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Mesures", "F1 Précédent", "F3 Oui", "F5 Tout effacer", "F10"}));
    SetDBZFileFullName("DICO\\THESAUGB.DBZ");
    // The keys are not set again after the change of dictionary, so this call has to look up their
    // labels anew.
    TT2KWindow::RefreshAllKeyBars();
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Mesures", "F1 Previous", "F3 Yes", "F5 Delete all", "F10"}));
}

// A bar kept, changed, then put back shows again as it was: its keys, their labels and Enter.
TEST_F(T2KTest, AKeptBarComesBackAsItWas) {
    TT2KWindow w(&main, "Mesures", "");
    w.affichagePrev(1);
    w.setFTextKey(2, "Ouvrir", 1);
    w.affichageRestart(__FILE__, __LINE__, 1, 0);
    w.affichageValid(1);
    w.Create();
    w.ShowWindow(SW_SHOW);
    RunFor(10);
    const std::vector<std::string> shown = Display().WindowTexts(w.GetHandle());
    const TT2KWindow::KeyBarState kept = w.GetKeyBar();
    w.resetKeys();
    // Position 0 is reused with another text, so putting the bar back must restore the labels and
    // not just which keys are visible.
    w.setFTextKey(0, "Interrompre", 1);
    w.refreshKeys();
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()), (std::vector<std::string>{"Mesures", "F1 Interrompre"}));
    // No refreshKeys follows: SetKeyBar has to bring the screen up to date by itself.
    w.SetKeyBar(kept);
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()), shown);
    EXPECT_EQ(w.GetKeyText(0), "F1 Précédent");
    EXPECT_EQ(w.GetKeyText(2), "F3 Ouvrir");
    EXPECT_TRUE(w.IsKeyVisible(6));
    EXPECT_TRUE(w.IsValidVisible());
}

TEST_F(T2KTest, ABarTooNarrowForItsLabelsSetsThemOnTwoLinesOrInASmallerFont) {
    TT2KWindow w(&main, "Clés", "");
    for (int i = 0; i < TT2KWindow::kKeyCount; ++i) w.setFTextKey(i, "Clé longue", 1);
    w.affichageValid(1);
    w.Create();
    TClientDC dc(w.GetHandle());
    std::vector<TT2KWindow::KeyCell> cells = w.KeyBarLayout(dc);
    // One cell for each of the twelve function keys, plus one for Enter.
    ASSERT_EQ(cells.size(), 13u);
    int folded = 0;
    for (const auto& cell : cells) {
        folded += cell.lines.size() == 2 ? 1 : 0;
        // The cell's own font must be selected before measuring, or the widths would be those of
        // another size.
        dc.SelectObject(TFont("Sans", cell.fontHeight));
        std::string joined;
        for (const std::string& line : cell.lines) {
            EXPECT_LE(dc.GetTextExtent(line).cx, cell.rect.Width()) << line;
            // Joining the lines with one space must give back the full key text, which shows that
            // folding happens at a space and loses no word.
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, w.GetKeyText(cell.position));
    }
    EXPECT_GT(folded, 6) << "one line each would not hold the bar";
}

TEST_F(T2KTest, ConfirmGetBackAsksYesOrNo) {
    TT2KWindow w(&main, "Diagnostic", "");
    w.Create();
    w.ShowWindow(SW_SHOW);
    // The answer is arranged beforehand because confirmGetBack returns only once the box has been
    // answered. F4 gives 0, F3 a nonzero value.
    PressWhenOnTop<TT2KBoxWindow>(VK_F4);
    EXPECT_EQ(w.confirmGetBack(), 0);
    EXPECT_EQ(GetFocus(), w.GetHandle()) << "the screen has the keyboard again";
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_NE(w.confirmGetBack(), 0);
}

// A screen that deletes itself from its function-key event, as the main window does on exit.
class Quitting : public TT2KWindow {
public:
    Quitting(TWindow* parent, bool* gone) : TT2KWindow(parent, "t", ""), m_pGone(gone) { affichagePrev(1); }
    ~Quitting() override { *m_pGone = true; }
    // The window must come from new, and nothing may touch its members after this call, in the
    // code that called the event included.
    void ToucheFonctionEvent(int) override { delete this; }
    // Points to a flag outside the window, because the destructor sets it and the test reads it
    // once the window is gone. The flag must outlive the window.
    bool* m_pGone;
};

TEST_F(T2KTest, AScreenMayDeleteItselfFromItsKeyEvent) {
    bool gone = false;
    auto* w = new Quitting(&main, &gone);
    w->Create();
    w->ShowWindow(SW_SHOW);
    Press(VK_F1);
    // The wait looks only at the flag, since w may dangle as soon as F1 is handled.
    EXPECT_TRUE(RunUntil([&] { return gone; }, 1000));
    EXPECT_EQ(GetFocus(), main.GetHandle());
}

TEST_F(T2KTest, PortalAndExitFlagsAreTheLibrarys) {
    TT2KWindow::SetIsPortail(1);
    TT2KWindow::SetExit(1);
    EXPECT_EQ(TT2KWindow::GetIsPortail(), 1);
    EXPECT_EQ(TT2KWindow::GetExit(), 1);
    // The flags are static and outlive this test, so they are put back to 0 for the tests that
    // follow.
    TT2KWindow::SetIsPortail(0);
    TT2KWindow::SetExit(0);
    EXPECT_EQ(TT2KWindow::GetExit(), 0);
}

} // namespace
