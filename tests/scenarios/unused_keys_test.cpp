// A key or a click that reaches a window which does nothing with it is in the debug trace, each
// press with its window and why: letters typed on a box that takes only Enter, and the keys other
// than the way out and the clicks on a report whose page was given up. The screens that act on a
// click's release (the fault list, the global test, the parameters, the live graph) say each
// click that does nothing there, once, and none that acts.
#include "walk.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CGlobalTestList.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "faults/TJDDWindow.h"
#include "forms/dialogs.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "win/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class UnusedKeysTest : public walk::DemoWalkTest {
protected:
    // The lines of the debug trace written since `from` that hold `what`.
    std::vector<std::string> LinesSince(size_t from, const std::string& what) {
        std::vector<std::string> lines;
        const std::string debug = inst.Debug().substr(from);
        for (size_t at = 0; at < debug.size();) {
            size_t end = debug.find('\n', at);
            if (end == std::string::npos) end = debug.size();
            const std::string line = debug.substr(at, end - at);
            if (line.find(what) != std::string::npos) lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }
    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
    // Clicks (or double-clicks) a window at a point of its client area, as the technician's mouse.
    static void ClickAt(HWND window, POINT at, bool twice = false) {
        ::ClientToScreen(window, &at);
        rt::win::PostClickInput(at.x, at.y, rt::NowMs(), twice);
    }
    // The clicks of a step, one by one as the technician gives them (each works out its window and
    // point once the program waits); then `said` gets the lines about clicks (those that did
    // nothing, those that went nowhere) written for them all.
    void ClicksSaid(std::vector<std::string>& said, const std::vector<std::function<void()>>& clicks) {
        auto from = std::make_shared<size_t>(0);
        Display().Do("the debug so far", [this, from] { *from = inst.Debug().size(); });
        for (const auto& click : clicks) {
            Display().Do("a click", click);
            Display().Idle(500);
        }
        Display().Do("what was said", [this, from, &said] { said = LinesSince(*from, "click "); });
    }
};

// Each line says the click at its point, on its window, does nothing, and why.
void ExpectClicksSaid(const std::vector<std::string>& said, const std::vector<std::string>& expected,
                      const std::string& window) {
    ASSERT_EQ(said.size(), expected.size()) << ::testing::PrintToString(said);
    for (size_t i = 0; i < said.size(); ++i) {
        EXPECT_NE(said[i].find(" by " + window + " \""), std::string::npos) << said[i];
        EXPECT_NE(said[i].find(expected[i]), std::string::npos) << said[i] << "\n" << expected[i];
    }
}

// The journal's export says where it went in a box that takes Enter alone: each letter typed on
// it has its line.
TEST_F(UnusedKeysTest, EachLetterTypedOnABoxThatTakesOnlyEnterIsSaid) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    PressWhenOnTop<TJDDWindow>(VK_F8);
    Display().WaitFor("the export's box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Idle(1000); // read
    size_t from = 0;
    std::vector<std::string> said;
    Display().Do("the debug so far", [&] { from = inst.Debug().size(); });
    Type("bonjour");
    Display().Idle(500);
    Display().Do("what was said", [&] { said = LinesSince(from, "does nothing: the window takes no such key"); });
    AnswerBox(VK_RETURN);
    Quit();
    ASSERT_EQ(said.size(), 7u) << ::testing::PrintToString(said);
    for (const std::string& line : said)
        EXPECT_NE(line.find("TT2KBoxWindow"), std::string::npos) << line;
}

// The fault report whose web process ended takes only F1 and F7: each other key has its line.
TEST_F(UnusedKeysTest, EachKeyOnAReportGivenUpIsSaid) {
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    WhenOnTop<CLectureDefautsHtmlForm>([](CLectureDefautsHtmlForm&) {});
    Display().Do("the web process ends", [this] { Display().EndPageProcesses(); });
    Display().WaitFor("the report given up", [] {
        auto* report = screen::TopWindowAs<CLectureDefautsHtmlForm>();
        return report && report->Page().GivenUp();
    });
    Display().Idle(1000);
    size_t from = 0;
    std::vector<std::string> said;
    Display().Do("the debug so far", [&] { from = inst.Debug().size(); });
    for (UINT key : {VK_RETURN, VK_DOWN, VK_UP, VK_F5, VK_F8, VK_F2})
        Press(key);
    Display().Idle(1000);
    Display().Do("what was said", [&] { said = LinesSince(from, "its page was given up"); });
    Press(VK_F1);
    Display().WaitFor("the report left", [] { return screen::TopWindowAs<CLectureDefautsHtmlForm>() == nullptr; });
    Quit();
    ASSERT_EQ(said.size(), 6u) << ::testing::PrintToString(said);
    for (const std::string& line : said)
        EXPECT_NE(line.find("CLectureDefautsHtmlForm"), std::string::npos) << line;
}

// A click on the fault report whose web process ended does nothing: one line a press, a
// double-click's second press included, none for the releases.
TEST_F(UnusedKeysTest, EachClickOnAReportGivenUpIsSaid) {
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    WhenOnTop<CLectureDefautsHtmlForm>([](CLectureDefautsHtmlForm&) {});
    Display().Do("the web process ends", [this] { Display().EndPageProcesses(); });
    Display().WaitFor("the report given up, drawn", [] {
        auto* report = screen::TopWindowAs<CLectureDefautsHtmlForm>();
        return report && report->Page().GivenUp() && rt::win::WhollyDrawn(report->GetHandle());
    });
    Display().Idle(1000);
    size_t from = 0;
    std::vector<std::string> said;
    Display().Do("a click, then a double-click, on the report", [&] {
        from = inst.Debug().size();
        auto* report = screen::TopWindowAs<CLectureDefautsHtmlForm>();
        ASSERT_NE(report, nullptr);
        POINT p{200, 200};
        ::ClientToScreen(report->GetHandle(), &p);
        rt::win::PostClickInput(p.x, p.y);
        rt::win::PostClickInput(p.x, p.y, rt::NowMs(), true);
    });
    Display().Idle(1000);
    Display().Do("what was said", [&] { said = LinesSince(from, "click at "); });
    Press(VK_F1);
    Display().WaitFor("the report left", [] { return screen::TopWindowAs<CLectureDefautsHtmlForm>() == nullptr; });
    Quit();
    ASSERT_EQ(said.size(), 3u) << ::testing::PrintToString(said);
    for (const std::string& line : said) {
        EXPECT_NE(line.find("click at 200,200 "), std::string::npos) << line;
        EXPECT_NE(line.find("CLectureDefautsHtmlForm"), std::string::npos) << line;
        EXPECT_NE(line.find("does nothing: its page was given up"), std::string::npos) << line;
    }
}

// The fault list moves its choice on a click's release. A click below its lines, or on the line
// chosen, does nothing and is said once; one on another line moves the choice and says nothing; a
// double-click on the line chosen opens its fault: its first click alone is said.
TEST_F(UnusedKeysTest, EachClickThatMovesNothingOnTheFaultListIsSaid) {
    ListTheFaults();
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    Display().WaitFor("the fault list, drawn", [] {
        auto* form = screen::TopWindowAs<CLectureDefautsForm>();
        return form && rt::win::WhollyDrawn(form->GetList()->GetHandle());
    });
    int chosen = -1, lines = 0, clientBottom = 0;
    TRect below;
    WhenOnTop<CLectureDefautsForm>([&](CLectureDefautsForm& form) {
        clientBottom = form.GetList()->GetClientRect().bottom;
        chosen = form.GetList()->GetSelIndex();
        lines = form.GetList()->GetCount();
        form.GetList()->GetItemRect(lines - 1, below);
    });
    const auto line = [](int index) {
        auto* list = screen::TopWindowAs<CLectureDefautsForm>()->GetList();
        TRect r;
        list->GetItemRect(index, r);
        return POINT{r.left + 30, (r.top + r.bottom) / 2};
    };
    const auto list = [] { return screen::TopWindowAs<CLectureDefautsForm>()->GetList()->GetHandle(); };
    std::vector<std::string> said;
    ClicksSaid(said, {
                         [&] {
                             ClickAt(list(), POINT{30, below.bottom + 4});
                         },
                         [&] { ClickAt(list(), line(0)); },
                         [&] { ClickAt(list(), line(1)); },
                     });
    int chosenAfter = -1;
    WhenOnTop<CLectureDefautsForm>([&](CLectureDefautsForm& form) { chosenAfter = form.GetList()->GetSelIndex(); });
    std::vector<std::string> saidTwice;
    ClicksSaid(saidTwice, {[&] { ClickAt(list(), line(1), true); }});
    bool opened = false;
    Display().WaitFor("the fault opened",
                      [&] { return opened = UsualShown("Contrôlez le faisceau du capteur en défaut"); });
    Quit();
    EXPECT_EQ(chosen, 0);
    EXPECT_GE(lines, 2);
    EXPECT_LT(below.bottom + 4, clientBottom) << "room below the lines";
    ExpectClicksSaid(
        said, {"does nothing: clicked outside its lines", "does nothing: its line clicked is already the chosen one"},
        "CLectureDefautsList");
    if (!said.empty()) {
        EXPECT_NE(said[0].find("click at 30," + std::to_string(below.bottom + 4) + " "), std::string::npos);
    }
    EXPECT_EQ(chosenAfter, 1) << "the click on the second line chose it";
    ExpectClicksSaid(saidTwice, {"does nothing: its line clicked is already the chosen one"}, "CLectureDefautsList");
    EXPECT_TRUE(opened);
}

// The global test's lines, once they are to be chosen: a click outside them, or on the line
// highlighted, is said; one on another line moves the highlight there.
TEST_F(UnusedKeysTest, EachClickThatMovesNothingOnTheGlobalTestIsSaid) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("every family read, drawn", [] {
        const auto* form = screen::TopWindowAs<CGlobalTestForm>();
        return form && form->getSelectionMode() == 1 && rt::win::WhollyDrawn(form->GetHandle());
    });
    const auto form = [] { return screen::TopWindowAs<CGlobalTestForm>(); };
    const auto line = [&](int index) {
        TClientDC dc(form()->GetHandle());
        TRect r;
        form()->getList()->getLineRect(dc, index, r);
        return POINT{r.left + 30, (r.top + r.bottom) / 2};
    };
    int highlighted = -1;
    TRect text;
    Display().Do("the line highlighted", [&] {
        highlighted = form()->getList()->getHighlightedLine();
        text = form()->getTextZone();
    });
    std::vector<std::string> said;
    ClicksSaid(said, {
                         [&] {
                             ClickAt(form()->GetHandle(), POINT{text.left + 10, text.top + 10});
                         },
                         [&] { ClickAt(form()->GetHandle(), line(highlighted)); },
                         [&] { ClickAt(form()->GetHandle(), line(highlighted - 1)); },
                     });
    int highlightedAfter = -1;
    Display().Do("the line highlighted after", [&] { highlightedAfter = form()->getList()->getHighlightedLine(); });
    Quit();
    ASSERT_GE(highlighted, 1);
    ExpectClicksSaid(
        said, {"does nothing: clicked outside its lines", "does nothing: its line clicked is already the chosen one"},
        "CGlobalTestForm");
    EXPECT_EQ(highlightedAfter, highlighted - 1) << "the click on the line above moved the highlight there";
}

// The ECU's engine parameters: a click outside their rows, or on the active row, is said; one on
// another row makes it the active one. A double-click there is two clicks.
TEST_F(UnusedKeysTest, EachClickThatMovesNothingOnTheParametersIsSaid) {
    WalkToTheInjectionTree();
    Display().WaitFor("the parameters, drawn", [] {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        return w && rt::win::WhollyDrawn(w->GetHandle());
    });
    const auto window = [] { return screen::TopWindowAs<TFenetreParam>(); };
    const auto row = [&](int index) {
        TRect r;
        window()->getEcranParam().getRectParam(index, r);
        return POINT{r.left + 10, (r.top + r.bottom) / 2};
    };
    int active = -1, rows = 0;
    TRect first;
    Display().Do("the active row", [&] {
        active = window()->getEcranParam().getParamActif();
        rows = window()->getEcranParam().getNbParam();
        window()->getEcranParam().getRectParam(0, first);
    });
    std::vector<std::string> said;
    ClicksSaid(said, {
                         [&] {
                             ClickAt(window()->GetHandle(), POINT{first.left + 10, first.top - 5});
                         },
                         [&] { ClickAt(window()->GetHandle(), row(0)); },
                         [&] { ClickAt(window()->GetHandle(), row(1)); },
                     });
    int activeAfter = -1;
    Display().Do("the active row after", [&] { activeAfter = window()->getEcranParam().getParamActif(); });
    // The window takes no double-click: a double-click on the row now active is two clicks.
    std::vector<std::string> saidTwice;
    ClicksSaid(saidTwice, {[&] { ClickAt(window()->GetHandle(), row(1), true); }});
    Quit();
    EXPECT_EQ(active, 0);
    EXPECT_GE(rows, 2);
    EXPECT_GT(first.top, 10);
    ExpectClicksSaid(
        said, {"does nothing: clicked outside its rows", "does nothing: its row clicked is already the active one"},
        "TFenetreParam");
    EXPECT_EQ(activeAfter, 1) << "the click on the second row made it the active one";
    ExpectClicksSaid(saidTwice,
                     {"does nothing: its row clicked is already the active one",
                      "does nothing: its row clicked is already the active one"},
                     "TFenetreParam");
}

// The live graph takes no click: one on it is said at its release, with where its page stands;
// once its web process ended, that its page was given up. A double-click is two clicks.
TEST_F(UnusedKeysTest, EachClickOnTheLiveGraphIsSaidWithItsPage) {
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN);
    Press(VK_F5);
    Display().WaitFor("the graph's page shown, drawn", [] {
        auto* graph = screen::TopWindowAs<TFenetreParamHtml>();
        return graph && graph->Page().Shown() == rt::HtmlShown::Shown && rt::win::WhollyDrawn(graph->GetHandle());
    });
    const auto graph = [] { return screen::TopWindowAs<TFenetreParamHtml>()->GetHandle(); };
    std::vector<std::string> shown;
    ClicksSaid(shown, {[&] { ClickAt(graph(), POINT{200, 200}); }});
    Display().Do("the web process ends", [this] { Display().EndPageProcesses(); });
    Display().WaitFor("the graph given up, drawn", [] {
        auto* graph = screen::TopWindowAs<TFenetreParamHtml>();
        return graph && graph->Page().GivenUp() && rt::win::WhollyDrawn(graph->GetHandle());
    });
    std::vector<std::string> givenUp;
    ClicksSaid(givenUp, {[&] { ClickAt(graph(), POINT{200, 200}, true); }});
    Press(VK_F1);
    Display().WaitFor("the graph left", [] { return screen::TopWindowAs<TFenetreParamHtml>() == nullptr; });
    Quit();
    ExpectClicksSaid(shown, {"does nothing: the window takes no click"}, "TFenetreParamHtml");
    ExpectClicksSaid(givenUp, {"does nothing: its page was given up", "does nothing: its page was given up"},
                     "TFenetreParamHtml");
}

} // namespace
