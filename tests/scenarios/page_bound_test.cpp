// A page that never loads (its web process hung) leaves no window without a way out: F1 and F7
// act on it from its first moment, while it is on its way; once its bound has passed, its window
// shows a line saying the page could not be shown, counts as drawn with it, and F1 and F7 act on it
// as on the page.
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
// came: pressed a second after the report came, its page on its way, or once the line stands in
// the page's place.
TEST_F(PageBoundTest, AReportPageThatNeverLoadsShowsItsLineAndIsLeftByF1AndF7) {
    struct Case {
        UINT key;
        bool onItsWay;
        const char* where;
        std::function<bool()> there;
    };
    const auto left = [] { return Report() == nullptr && !screen::TopWindowAs<TT2KBoxWindow>(); };
    const auto endAsked = [this] {
        return ScreenText().find("Terminer le diagnostic et revenir au bureau de diagnostic ?") != std::string::npos;
    };
    const Case cases[] = {
        {VK_F1, true, "the report left", left},
        {VK_F7, true, "the end's question", endAsked},
        {VK_F1, false, "the report left", left},
        {VK_F7, false, "the end's question", endAsked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + (c.onItsWay ? ", the page on its way" : ", the line shown"));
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
        uint64_t lineAt = 0, thereAt = 0;
        if (c.onItsWay) {
            Display().Idle(1000);
        } else {
            Display().WaitFor("the line in place of the page", [this] { return LineShown(); });
            Display().Do("the line's moment", [&] { lineAt = rt::NowMs(); });
        }
        Press(c.key);
        Display().WaitFor(c.where, c.there);
        Display().Do("the key's answer", [&] { thereAt = rt::NowMs(); });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_FALSE(drawnWhileLoading);
        EXPECT_FALSE(lineWhileLoading);
        if (c.onItsWay) {
            EXPECT_LT(thereAt, shownAt + rt::kPageBoundMs) << "the way out waited for the page's bound";
        } else {
            EXPECT_GE(lineAt, shownAt + rt::kPageBoundMs - 1000);
            EXPECT_LE(lineAt, shownAt + rt::kPageBoundMs + 1000);
        }
        // The next case runs as a new program.
        Display().HoldPageLoads(false);
        CGestionPVN::freeInstance();
        if (IsTraceRunning()) EndTrace(0);
        Display().Clear();
        Display().SetBudget(10 * 60 * 1000, 200000);
    }
}

} // namespace
