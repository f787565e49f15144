// The window library: message boxes, text screens, HTML screens, selection lists.
#include "forms/dialogs.h"
#include "forms/selection.h"
#include "runtime/paths.h"
#include "support/screen.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"
#include "winlib/webvu.h"

#include <gtest/gtest.h>

namespace {

// The parent is created before each test because the windows under test are opened on it, and
// focus and top-window checks refer back to it.
class WinlibTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
    }
    TWindow main{nullptr, "main"};
};

// The box returns only once it is answered, so the steps that wait for it, read it and press its
// keys are queued before the call and played while it runs. The answer is the virtual key code,
// such as 114 for VK_F3. In layout 4, F3 is ignored and the following Enter gives 13.
TEST_F(WinlibTest, MessageBoxT2KAnswersTheKeyOfItsLayoutFromTheScript) {
    struct Case {
        eTouchesDispo layout;
        std::vector<UINT> keys;
        int answer;
    } cases[] = {
        {1, {VK_F3}, 114},
        {1, {VK_F4}, 115},
        {3, {VK_F1}, 112},
        {4, {VK_F3, VK_RETURN}, 13}, // F3 is not a key of the information box
        {5, {VK_RETURN}, 13},
        {6, {VK_F1}, 112},
        {7, {VK_F2}, 113},
    };
    for (const Case& c : cases) {
        std::string shown;
        Display().WaitFor("the box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        // The text is captured while the box is up, since after the call the top window is the
        // parent again.
        Display().Do("read", [&] { shown = ScreenText(); });
        for (UINT k : c.keys) Press(k);
        EXPECT_EQ(MessageBoxT2K(&main, "RZ2000", "", "", "@TLe véhicule est-il équipé ?", "", c.layout, "", -1),
                  c.answer)
            << c.layout;
        EXPECT_NE(shown.find("Le véhicule est-il équipé ?"), std::string::npos) << shown;
        EXPECT_EQ(screen::TopWindow(), &main);
    }
}

TEST_F(WinlibTest, MessageBoxT2KWithoutParentEndsWithTheLoops) {
    // The quit message is posted from a queued step, thus inside the box's own loop. No key is
    // pressed, and the box must still return, with 27.
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(MessageBoxT2K(nullptr, "", "", "", "message", "", 4, "", -1), 27);
}

TEST_F(WinlibTest, TextWindowShowsItsExpandedTextsAndTakesNewOnes) {
    TStandardTextWindow w(&main, "Titre", "Sous-titre", "@TEntête", "Premier message", "", "");
    w.ConfigureMessage(1, 1);
    w.affichageValid(1);
    w.Create();
    w.ShowWindow(SW_SHOW);
    w.UpdateWindow();
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Titre", "Sous-titre", "Entête", "Premier message", "Entrée Valider"}));
    // The empty first text removes the heading, so "Entête" is gone from the next list. The markup
    // joins two pieces into "Second message", and the new bottom line comes before the key bar.
    w.SetText("", "@TSecond@\\+@Tmessage", "Appuyez sur Entrée", 1, 1);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Titre", "Sous-titre", "Second message", "Appuyez sur Entrée",
                                        "Entrée Valider"}));
    Press(VK_RETURN);
    // The key press is only queued, so messages must run before getKey can answer 13.
    EXPECT_TRUE(RunUntil([&] { return w.getKey() == 13; }, 1000));
}

TEST_F(WinlibTest, HtmlWindowRecordsThePagesAndScripts) {
    inst.WriteFile("HTML/page.htm", "<html></html>");
    CHtmlWindow w(&main, "Aide", "gauche", "droite", "F1 pour revenir");
    w.Create();
    w.createHTMLControl();
    w.affichageValid(1);
    w.showWindow(1);
    // No page is open yet, and this call leaves no event: the log below starts with the first
    // open.
    w.refreshData();
    EXPECT_EQ(w.openFile("HTML\\page.htm"), 1);
    EXPECT_EQ(w.openFile("HTML\\absent.htm"), 0);
    // The failed open of absent.htm does not replace the file name kept from the last successful
    // one.
    EXPECT_EQ(w.getFile(), "HTML\\page.htm");
    w.executeScript("majValeurs(3)", "javascript");
    w.refreshHTML();
    EXPECT_EQ(w.printHTMLFile(), 1);
    std::vector<std::string> log;
    for (auto& e : Display().HtmlEvents()) log.push_back(e.what + " " + e.text);
    // Each entry is the event's name, a space and its text; reload and print carry no text, hence
    // their trailing space.
    EXPECT_EQ(log, (std::vector<std::string>{"open HTML\\page.htm", "open failed HTML\\absent.htm",
                                             "script javascript: majValeurs(3)", "reload ", "print "}));
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Aide", "droite", "gauche", "F1 pour revenir", "Entrée Valider"}));
}

// A print waits for the page asked for to load, and prints that page; a page whose file went away
// before it loaded is not printed, and the technician is told.
TEST_F(WinlibTest, HtmlWindowPrintsThePageOnceItHasLoaded) {
    inst.WriteFile("HTML/page.htm", "<html>Rapport</html>");
    inst.WriteFile("HTML/parti.htm", "<html>Parti</html>");
    CHtmlWindow w(&main, "Compte-rendu", "", "", "");
    w.Create();
    w.createHTMLControl();
    w.showWindow(1);
    ASSERT_EQ(w.openFile("HTML\\page.htm"), 1);
    EXPECT_EQ(w.printHTMLFile(), 1);
    ASSERT_EQ(w.openFile("HTML\\parti.htm"), 1);
    // openFile has already answered 1 because the file existed then. Removing it before any
    // message runs means the loss can show only when the page loads, which is during the print
    // call.
    ASSERT_TRUE(rt::RemoveFile("HTML\\parti.htm"));
    std::string shown;
    // These steps must be queued before printHTMLFile, which does not return until the box telling
    // of the failure is answered.
    Display().WaitFor("the box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Do("read", [&] { shown = ScreenText(); });
    Press(VK_RETURN);
    EXPECT_EQ(w.printHTMLFile(), 0);
    std::vector<std::string> printed;
    for (auto& e : Display().HtmlEvents())
        if (e.what == "print") printed.push_back(e.page);
    // The event keeps the content of the page printed, so this proves both that the first print
    // had its page loaded and that the second printed nothing.
    EXPECT_EQ(printed, std::vector<std::string>{"<html>Rapport</html>"});
    EXPECT_NE(shown.find("La page n'a pas pu être chargée : elle n'est pas imprimée."), std::string::npos) << shown;
}

// The view never has the keyboard: the window moves the page for the arrows and Page Up/Down,
// and only once a page is open.
TEST_F(WinlibTest, HtmlWindowMovesItsPageWithTheArrowsAndThePageKeys) {
    inst.WriteFile("HTML/page.htm", "<html></html>");
    CHtmlWindow w(&main, "Compte-rendu", "", "", "");
    w.Create();
    w.createHTMLControl();
    w.showWindow(1);
    w.SetFocus();
    // Keeps only the scroll events, so the open of the page does not appear among the moves.
    auto moves = [&] {
        std::vector<std::string> log;
        for (auto& e : Display().HtmlEvents())
            if (e.what == "scroll") log.push_back(e.text);
        return log;
    };
    Press(VK_DOWN);
    RunFor(10);
    EXPECT_TRUE(moves().empty()) << "no page, nothing to move";
    ASSERT_EQ(w.openFile("HTML\\page.htm"), 1);
    // Seven keys are pressed for six moves: Home is not one of the moving keys and must leave no
    // scroll event.
    for (UINT key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_RIGHT, VK_LEFT, VK_HOME})
        Press(key);
    RunFor(10);
    EXPECT_EQ(moves(), (std::vector<std::string>{"line down", "line up", "page down", "page up", "line right",
                                                 "line left"}));
    EXPECT_EQ(w.getKey(), 27) << "the moving keys are none of the screen's keys";
}

TEST_F(WinlibTest, HtmlWindowKeepingTheFocusTakesItBack) {
    CHtmlWindow w(&main, "Aide", "", "", "");
    w.Create();
    w.showWindow(1);
    w.setKeepFocus(1);
    main.SetFocus();
    // The window regains the focus through messages, so they must run before GetFocus is read.
    // With the setting back to 0, the same steps leave the focus on the parent.
    RunFor(10);
    EXPECT_EQ(GetFocus(), w.GetHandle());
    w.setKeepFocus(0);
    main.SetFocus();
    RunFor(10);
    EXPECT_EQ(GetFocus(), main.GetHandle());
}

TEST_F(WinlibTest, SelectionListMovesOverItsLinesAndKnowsEmptyOnes) {
    TT2KSelectionMemoWindow w(&main, "Mémorisations", "", "Tampons");
    w.Set_nb_item(3);
    w.SetLibelleParDefaut("(libre)");
    w.SetItem(0, "Tampon 1", "12/01", 0, 1, 0);
    w.SetItem(2, "Tampon 3", "", 0, 1, 0);
    w.Create();
    w.ShowWindow(SW_SHOW);
    EXPECT_FALSE(w.EntreeActiveVide());
    Press(VK_DOWN);
    RunUntil([&] { return w.GetSelIndex() == 1; }, 1000);
    EXPECT_TRUE(w.EntreeActiveVide());
    Press(VK_DOWN);
    Press(VK_DOWN);
    RunFor(10);
    EXPECT_EQ(w.GetSelIndex(), 2) << "the selection stops at the last line";
    EXPECT_EQ(Display().WindowTexts(w.GetHandle()),
              (std::vector<std::string>{"Mémorisations", "Tampons", "Tampon 1", "12/01", "(libre)", "Tampon 3"}));
    w.ClearList();
    EXPECT_TRUE(w.EntreeActiveVide());
    w.Set_nb_item(1);
    EXPECT_EQ(w.GetSelIndex(), 0);
}

} // namespace

namespace {

// A view whose page the test moves along.
class MovedView : public rt::HtmlView {
public:
    bool Open(const std::string&) override { return true; }
    void Reload() override {}
    void RunScript(const std::string&, const std::string&) override {}
    bool Print() override { return true; }
    void Scroll(rt::HtmlScroll) override {}
    void Place(const rt::CanvasRect&) override {}
    void Move(rt::HtmlShown shown) { SetShown(shown); }
};

// Lists the non-empty key texts from position 0 up to and including the Enter position, so that
// two bars can be compared whole, order included.
std::vector<std::string> BarOf(const TT2KWindow& w) {
    std::vector<std::string> keys;
    for (int i = 0; i <= TT2KWindow::kEnterPosition; ++i)
        if (std::string text = w.GetKeyText(i); !text.empty()) keys.push_back(text);
    return keys;
}

// A page on its way and a read of the vehicle said on the same screen, in either order: once both
// are over, the screen shows its own bar again.
TEST_F(WinlibTest, APageAndAReadOnOneScreenLeaveItsOwnBar) {
    for (const bool pageFirst : {true, false}) {
        SCOPED_TRACE(pageFirst ? "the page first" : "the read first");
        TT2KWindow w(&main, "Rapport", "");
        w.affichagePrev(1);
        w.affichageValid(1);
        ASSERT_TRUE(w.Create());
        w.ShowWindow(SW_SHOW);
        w.UpdateWindow();
        // The bar is noted before the page is followed or a read begins; it is the state that must
        // come back at the end.
        const std::vector<std::string> own = BarOf(w);
        MovedView view;
        PageOnScreen page(w);
        page.Follow(view);
        // BeforePaint comes ahead of the drawing so that the page's current state is taken into
        // account before the bar is compared.
        const auto paint = [&] {
            page.BeforePaint();
            w.UpdateWindow();
        };
        const std::vector<std::string> readWait{"F1 Interrompre la lecture"};
        // While the read runs, its single key hides whatever the page would offer, whichever came
        // first. With the read first, the bar goes from the read's key to the page's way out, then
        // to the full bar; with the page first, it goes from the read's key straight to the full
        // bar, as the page is already shown.
        if (pageFirst) {
            view.Move(rt::HtmlShown::OnItsWay);
            paint();
            w.ShowWorkWait("Interrompre la lecture", "Attente");
            paint();
            EXPECT_EQ(BarOf(w), readWait) << "the read's way out while the page is on its way";
            view.Move(rt::HtmlShown::Shown);
            paint();
            EXPECT_EQ(BarOf(w), readWait) << "the read still runs";
            w.EndWorkWait();
            paint();
        } else {
            w.ShowWorkWait("Interrompre la lecture", "Attente");
            paint();
            view.Move(rt::HtmlShown::OnItsWay);
            paint();
            EXPECT_EQ(BarOf(w), readWait) << "the read's way out while the page is on its way";
            w.EndWorkWait();
            paint();
            EXPECT_EQ(BarOf(w), std::vector<std::string>{own.front()}) << "the page on its way offers its way out alone";
            view.Move(rt::HtmlShown::Shown);
            paint();
        }
        EXPECT_EQ(BarOf(w), own);
    }
}

} // namespace
