// The developer menu on the whole program: the technician types the hidden sequence on the root
// menu, the frame gets its developer menu bar, the coding help is opened from it by clicks on the
// bar and its list and left with F1, and the sequence typed again removes the menu.
#include "demo_program.h"

#include "support/menus.h"
#include "winlib/htmlwindow.h"

#include <gtest/gtest.h>

namespace {

class DevMenuScenarioTest : public demo_program::DemoProgramTest {
protected:
    static TFrameWindow* Frame() { return Main() ? dynamic_cast<TFrameWindow*>(Main()->GetParentO()) : nullptr; }
    static bool HelpShown() { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); }
};

TEST_F(DevMenuScenarioTest, TheHiddenSequenceGivesTheMenuThatOpensTheCodingHelp) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Type("BRUNT");
    Display().WaitFor("the developer menu", [] { return Frame() && Frame()->GetMenu() != nullptr; });
    Display().Check("the bar above the main window", [this] {
        return ScreenText().find("  menu: File | Zorvane | Mirvan | Help\n") != std::string::npos;
    });
    menus::ClickMenu(Display(), "&Zorvane");
    menus::ClickMenu(Display(), "AideTlcd");
    std::string page;
    Display().WaitFor("the coding help", [&] {
        if (!HelpShown()) return false;
        page = inst.Exists("DATA/AIDETLCD/DEMO/INJ/AIDE_TELECODAGE_tmp.htm")
                   ? inst.ReadFile("DATA/AIDETLCD/DEMO/INJ/AIDE_TELECODAGE_tmp.htm")
                   : "";
        return true;
    });
    Press(VK_F1);
    Display().WaitFor("back on the root menu", [] { return !HelpShown() && MenuShown(); });
    Type("BRUNT");
    bool removed = false;
    Display().Do("the menu removed, quit", [&] {
        removed = Frame() && Frame()->GetMenu() == nullptr;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_FALSE(page.empty()) << "the converted help was on show";
    EXPECT_TRUE(removed);
    EXPECT_FALSE(inst.Exists("DATA/AIDETLCD/DEMO/INJ/AIDE_TELECODAGE_tmp.htm")) << "the page is removed afterwards";
}

} // namespace
