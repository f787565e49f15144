// A key or a click that reaches a window which does nothing with it is in the debug trace, each
// press with its window and why: letters typed on a box that takes only Enter, and the keys other
// than the way out and the clicks on a report whose page was given up.
#include "walk.h"

#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "faults/TJDDWindow.h"
#include "forms/dialogs.h"
#include "measure/TFenetreParam.h"
#include "win/menu.h"

#include <gtest/gtest.h>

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
};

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

} // namespace
