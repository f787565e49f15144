// The page of an HTML window moves in WebKit with the keys a person presses on the window: the
// arrows by a line, Page Up and Page Down by a page less a line. A page printed as soon as it is
// opened is printed once it has loaded, not as the blank view it replaces.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "gtk_test.h"
#include "runtime/clock.h"
#include "support/installation.h"
#include "support/screen.h"
#include "win/key_rule.h"
#include "winlib/htmlwindow.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using gtk_test::kWaitMs;

class HtmlKeysTest : public gtk_test::DisplayTest {
protected:
    int Number(CHtmlWindow& page, const std::string& script) {
        std::string value;
        EXPECT_TRUE(display->EvaluateScript(page.GetHandle(), script, value, kWaitMs)) << script;
        return std::atoi(value.c_str());
    }
    // Lets the keys in and the page move until it lies at `top` (false when it never does).
    bool ScrolledTo(CHtmlWindow& page, int top) {
        const uint64_t deadline = rt::NowMs() + kWaitMs;
        int last = -1;
        while (rt::NowMs() < deadline) {
            screen::RunUntil([] { return false; }, 50);
            last = Number(page, "String(Math.round(window.scrollY))");
            if (last == top) return true;
        }
        ADD_FAILURE() << "the page lies at " << last << ", not at " << top;
        return false;
    }
    gtk_test::ServerInput input;
};

TEST_F(HtmlKeysTest, TheArrowsAndThePageKeysMoveThePage) {
    inst.WriteFile("PAGES/long.htm", "<html><body style=\"margin:0\"><div style=\"height:6000px\">haut</div>"
                                     "<p>bas</p></body></html>\n");
    auto* page = new CHtmlWindow(nullptr, "Compte-rendu", "", "", "");
    ASSERT_TRUE(page->Create());
    page->createHTMLControl();
    page->showWindow(1);
    page->SetFocus();
    ASSERT_EQ(page->openFile("PAGES\\long.htm"), 1);
    // Keys reach a window only once it is painted: the test's own loop paints nothing before the
    // server's keys come.
    ::UpdateWindow(page->GetHandle());
    ASSERT_TRUE(display->Present(kWaitMs));
    ASSERT_TRUE(input.Focus(display->XWindowId()));
    // The view takes the size of the window's main zone once shown: a page is that high.
    const TRect zone = page->getClientArea();
    const uint64_t deadline = rt::NowMs() + kWaitMs;
    while (Number(*page, "String(window.innerHeight)") != zone.Height() && rt::NowMs() < deadline)
        screen::RunUntil([] { return false; }, 50);
    const int height = Number(*page, "String(window.innerHeight)");
    ASSERT_EQ(height, zone.Height());
    // A key counts only once the page is painted on the screen: type once one pressed now would
    // reach the page.
    const uint64_t drawnBy = rt::NowMs() + kWaitMs;
    while (!rt::win::KeyWouldReach(page->GetHandle(), rt::NowMs(), rt::NowMs()) && rt::NowMs() < drawnBy)
        screen::RunUntil([] { return false; }, 50);
    ASSERT_TRUE(rt::win::KeyWouldReach(page->GetHandle(), rt::NowMs(), rt::NowMs()))
        << "the page is never on the screen";

    ASSERT_TRUE(input.Keys({"Page_Down"}));
    EXPECT_TRUE(ScrolledTo(*page, height - 40));
    ASSERT_TRUE(input.Keys({"Down", "Down"}));
    EXPECT_TRUE(ScrolledTo(*page, height + 40));
    ASSERT_TRUE(input.Keys({"Up", "Page_Up"}));
    EXPECT_TRUE(ScrolledTo(*page, 40));
    EXPECT_EQ(page->getKey(), 27) << "the moving keys are none of the screen's keys";
    delete page;
}

TEST_F(HtmlKeysTest, APagePrintedAsItOpensIsPrintedWhole) {
    inst.WriteFile("PAGES/rapport.htm", "<html><body><h1>Rapport de preparation</h1><p>VF7DEMO0000000002</p>"
                                        "</body></html>\n");
    // Printed to the printer of the setup: a fake lp first on the PATH keeps the PDF it is given.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    inst.WriteFile("bin/lp", "#!/bin/sh\ncp \"$3\" '" + inst.Root() + "/printed.pdf'\n");
    std::filesystem::permissions(inst.Root() + "/bin/lp", std::filesystem::perms::owner_all);
    ::setenv("PATH", (inst.Root() + "/bin:" + path).c_str(), 1);
    inst.WriteSetup("IMPRIMANTE=Atelier\n");
    auto* page = new CHtmlWindow(nullptr, "Compte-rendu", "", "", "");
    ASSERT_TRUE(page->Create());
    page->createHTMLControl();
    page->showWindow(1);
    ASSERT_EQ(page->openFile("PAGES\\rapport.htm"), 1);
    EXPECT_EQ(page->printHTMLFile(), 1);
    ::setenv("PATH", path.c_str(), 1);
    delete page;
    std::string text;
    const std::string line = "pdftotext '" + inst.Root() + "/printed.pdf' - 2>/dev/null";
    if (std::FILE* p = ::popen(line.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            text.append(buffer, n);
        ::pclose(p);
    }
    EXPECT_NE(text.find("VF7DEMO0000000002"), std::string::npos) << text;
}

} // namespace
