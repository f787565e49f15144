// A page that never loads (its web process hung) leaves no window without a way out: once its
// bound has passed, its window shows a line saying the page could not be shown, counts as drawn
// with it, and F1 and F7 act on it as on the page; a key pressed before then answers nothing.
#include "demo_program.h"

#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/globaldata.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr const char* kLine = "La page n'a pas pu être affichée.";

class PageBoundTest : public demo_program::DemoProgramTest {
protected:
    // The fault report's HTML window on top, and what its window shows.
    static CLectureDefautsHtmlForm* Report() { return screen::TopWindowAs<CLectureDefautsHtmlForm>(); }
    bool LineShown() {
        CLectureDefautsHtmlForm* report = Report();
        if (!report) return false;
        for (const std::string& text : Display().WindowTexts(report->GetHandle()))
            if (text.find(kLine) != std::string::npos) return true;
        return false;
    }
};

// F1 steps back from the report, F7 asks to end the diagnosis, from the report whose page never
// came; the same key pressed while the page was on its way did nothing.
TEST_F(PageBoundTest, AReportPageThatNeverLoadsShowsItsLineAndIsLeftByF1AndF7) {
    struct Case {
        UINT key;
        const char* where;
        std::function<bool()> there;
    };
    const Case cases[] = {
        {VK_F1, "the report left", [] { return Report() == nullptr && !screen::TopWindowAs<TT2KBoxWindow>(); }},
        {VK_F7, "the end's question",
         [this] {
             return ScreenText().find("Terminer le diagnostic et revenir au bureau de diagnostic ?") !=
                    std::string::npos;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A vehicle listed for the complete reading: the faults come as the HTML report.
        Display().Do("the vehicle", [] { ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK"); });
        Display().Do("pages hang", [this] { Display().HoldPageLoads(true); });
        WalkToTheInjectionTree();
        PressWhenOnTop<TFenetreParam>(VK_F1);
        uint64_t shownAt = 0;
        bool drawnWhileLoading = true;
        bool lineWhileLoading = true;
        WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& report) {
            shownAt = rt::NowMs();
            drawnWhileLoading = rt::win::WhollyDrawn(report.GetHandle());
            lineWhileLoading = LineShown();
        });
        // Pressed while the page is on its way: it answers nothing.
        Press(c.key);
        Display().Idle(1000);
        bool stayed = false;
        Display().Do("the report still there", [&] { stayed = Report() != nullptr; });
        uint64_t lineAt = 0;
        Display().WaitFor("the line in place of the page", [this] { return LineShown(); });
        Display().Do("the line's moment", [&] { lineAt = rt::NowMs(); });
        Press(c.key);
        Display().WaitFor(c.where, c.there);
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_FALSE(drawnWhileLoading);
        EXPECT_FALSE(lineWhileLoading);
        EXPECT_TRUE(stayed) << "a key pressed while the page was on its way left the report";
        EXPECT_GE(lineAt, shownAt + rt::kPageBoundMs - 1000);
        EXPECT_LE(lineAt, shownAt + rt::kPageBoundMs + 1000);
        // The next case runs as a new program.
        Display().HoldPageLoads(false);
        CGestionPVN::freeInstance();
        if (IsTraceRunning()) EndTrace(0);
        Display().Clear();
        Display().SetBudget(10 * 60 * 1000, 200000);
    }
}

} // namespace
