// A page's bound counts its loading while its window can be drawn, and nothing else. A page asked
// for while the window is minimised, its loading held past the bound meanwhile, is shown once the
// window comes back, not given up. A page loaded whose picture is late (its script busy past the
// bound) is never given up, and its window counts as drawn only once the page is painted on the
// screen after its load, not at the load's end.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "frame_window_manager.h"
#include "gtk_test.h"
#include "runtime/clock.h"
#include "runtime/page_bound.h"
#include "support/installation.h"
#include "support/screen.h"
#include "support/stopped_processes.h"
#include "win/key_rule.h"
#include "winlib/htmlwindow.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gtk_test::kWaitMs;

// The bound the tests give the pages they wait on, once the first page of the window is on the
// screen (the web process started): far shorter than the program's, which a test would wait for
// whole, and still far longer than a small page's loading on a loaded machine.
constexpr uint64_t kTestBoundMs = 5000;

class PageBoundTest : public gtk_test::DisplayTest {
protected:
    void TearDown() override {
        rt::SetPageBoundMs(0);
        gtk_test::DisplayTest::TearDown();
    }
    bool Minimised() const {
        GdkWindow* top = Toplevel();
        return top && (gdk_window_get_state(top) & GDK_WINDOW_STATE_ICONIFIED) != 0;
    }
    // Whether the server shows the top-level window (mapped), whatever GDK takes it for.
    bool MappedOnTheServer() const {
        GdkWindow* top = Toplevel();
        XWindowAttributes a{};
        return top && XGetWindowAttributes(gdk_x11_display_get_xdisplay(gdk_window_get_display(top)),
                                           gdk_x11_window_get_xid(top), &a) &&
               a.map_state != IsUnmapped;
    }
    // Runs the program's loop until the condition holds, looking at it every 50 ms: the window's
    // state as GDK knows it comes with no message of the program's.
    static bool Until(const std::function<bool()>& condition) {
        const uint64_t deadline = rt::NowMs() + kWaitMs;
        while (!condition() && rt::NowMs() < deadline)
            screen::RunUntil([] { return false; }, 50);
        return condition();
    }
    // An HTML screen with its way out, shown, its first page on the screen.
    CHtmlWindow* ShownPage(const std::string& first) {
        auto* page = new CHtmlWindow(nullptr, "Compte-rendu", "", "", "");
        page->affichagePrev(1);
        page->affichageRestart(__FILE__, __LINE__, 1, 0);
        EXPECT_TRUE(page->Create());
        page->createHTMLControl();
        page->showWindow(1);
        EXPECT_EQ(page->openFile(first), 1);
        ::UpdateWindow(page->GetHandle());
        EXPECT_TRUE(screen::RunUntil([page] { return rt::win::WhollyDrawn(page->GetHandle()); }, kWaitMs));
        rt::SetPageBoundMs(kTestBoundMs);
        return page;
    }

    // Minimised under a window manager (which unmaps the window, or keeps it mapped), the window
    // asks for a page whose loading cannot go on (its web process stopped) for longer than the
    // bound: the page is not given up. The window restored and the process let go, the page loads
    // and is shown.
    void AskWhileMinimised(bool keptMapped) {
        gtk_test::FrameWindowManager manager({}, gtk_test::FrameWindowManager::Kind::TellsOnRequest);
        if (keptMapped) manager.MinimiseKeepingWindowsMapped();
        std::string error;
        ASSERT_TRUE(manager.Start(std::getenv("DISPLAY"), error)) << error;
        inst.WriteFile("PAGES/avant.htm", "<html><body><p>avant</p></body></html>\n");
        inst.WriteFile("PAGES/rapport.htm", "<html><body><h1>Rapport</h1></body></html>\n");
        CHtmlWindow* page = ShownPage("PAGES\\avant.htm");
        ASSERT_TRUE(input.Minimise(display->XWindowId()));
        ASSERT_TRUE(Until([this] { return Minimised(); }));
        EXPECT_EQ(MappedOnTheServer(), keptMapped) << "the window's mapping";

        ASSERT_EQ(page->openFile("PAGES\\rapport.htm"), 1);
        // The page's web process is the one of the page before: stopped, it loads nothing.
        StoppedProcesses stopped(gtk_test::WebProcesses());
        ASSERT_TRUE(stopped.Any());
        screen::RunUntil([] { return false; }, kTestBoundMs + 2000);
        EXPECT_EQ(page->Page().Shown(), rt::HtmlShown::OnItsWay) << "given up while the window was minimised";
        EXPECT_EQ(page->Page().GivenUp(), false);

        ASSERT_TRUE(input.Restore(display->XWindowId()));
        ASSERT_TRUE(Until([this] { return !Minimised(); }));
        stopped.Resume();
        EXPECT_TRUE(screen::RunUntil([page] { return rt::win::WhollyDrawn(page->GetHandle()); }, kWaitMs));
        EXPECT_EQ(page->Page().Shown(), rt::HtmlShown::Shown) << static_cast<int>(page->Page().Shown());
        std::string title;
        EXPECT_TRUE(
            display->EvaluateScript(page->GetHandle(), "document.querySelector('h1').textContent", title, kWaitMs));
        EXPECT_EQ(title, "Rapport");
        delete page;
        manager.Stop();
    }
    gtk_test::ServerInput input;
};

TEST_F(PageBoundTest, APageAskedWhileTheWindowIsMinimisedIsShownOnceTheWindowComesBack) {
    AskWhileMinimised(false);
}

// The same under a window manager that keeps a minimised window mapped (a compositing one): only
// the window's state says that it cannot be drawn.
TEST_F(PageBoundTest, APageAskedWhileTheWindowIsMinimisedButMappedIsShownOnceTheWindowComesBack) {
    AskWhileMinimised(true);
}

// The page loads, then its script holds the web process longer than the bound: the page is not
// given up, and its window counts as drawn only after the script let the page be painted.
TEST_F(PageBoundTest, ALoadedPageIsNeverGivenUpAndItsWindowIsDrawnOncePaintedAfterItsLoad) {
    const long long busyMs = static_cast<long long>(kTestBoundMs) + 2000;
    inst.WriteFile("PAGES/lent.htm", "<html><body><h1>Rapport</h1><script>"
                                     "window.addEventListener('load', function () { setTimeout(function () {"
                                     "var t = Date.now(); while (Date.now() - t < " +
                                         std::to_string(busyMs) +
                                         ") {} window.fin = Date.now(); }, 0); });"
                                         "</script></body></html>\n");
    inst.WriteFile("PAGES/avant.htm", "<html><body><p>avant</p></body></html>\n");
    CHtmlWindow* page = ShownPage("PAGES\\avant.htm");
    ASSERT_EQ(page->openFile("PAGES\\lent.htm"), 1);
    ASSERT_FALSE(rt::win::WhollyDrawn(page->GetHandle()));
    ASSERT_TRUE(screen::RunUntil([page] { return rt::win::WhollyDrawn(page->GetHandle()); },
                                 kWaitMs + kTestBoundMs + busyMs));
    // The wall clock, as the page's own.
    const long long drawnAt = g_get_real_time() / 1000;
    EXPECT_EQ(page->Page().Shown(), rt::HtmlShown::Shown) << "a page that loaded was given up";
    std::string ended;
    ASSERT_TRUE(display->EvaluateScript(page->GetHandle(), "String(window.fin)", ended, kWaitMs));
    EXPECT_LE(std::atoll(ended.c_str()), drawnAt) << "the window counted as drawn before its page was painted";
    delete page;
}

} // namespace
