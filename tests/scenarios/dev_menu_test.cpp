// The developer menu on the whole program: the technician types the hidden sequence on the root
// menu, the frame gets its developer menu bar, the coding help is opened from it by clicks on the
// bar and its list and left with F1, and the sequence typed again removes the menu.
#include "demo_program.h"

#include "support/menus.h"
#include "win/winsys.h"
#include "winlib/htmlwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

// The developer menu from the keyboard: F10 opens its first list on "Execute...", Enter carries it
// out; with no file in the folder it lists, the developer is told why nothing opens.
TEST_F(DevMenuScenarioTest, TheKeyboardReachesExecuteWhichSaysWhyItHasNothingToRun) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Type("BRUNT");
    Display().WaitFor("the developer menu", [] { return Frame() && Frame()->GetMenu() != nullptr; });
    Display().Do("the folder of Execute emptied", [this] {
        std::filesystem::rename(inst.Root() + "/DATA/NAME", inst.Root() + "/DATA/NAME.kept");
        std::filesystem::create_directories(inst.Root() + "/DATA/NAME");
    });
    Press(VK_F10);
    Press(VK_RETURN);
    Display().WaitFor("the box", [this] { return !Display().MessageBoxes().empty(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_EQ(Display().MessageBoxes().size(), 1u);
    EXPECT_EQ(Display().MessageBoxes()[0].text,
              "Aucun fichier à exécuter dans le dossier DATA\\NAME\\ (PATH_NAME= du setup).");
}

// The menu bar takes its height from the frame's client area: the frame stays on the screen and
// the main window's key bar stays whole at its bottom.
TEST_F(DevMenuScenarioTest, TheKeyBarStaysWholeOnTheScreenUnderTheMenu) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    RECT before{}, clientBefore{};
    Display().Do("the frame before", [&] {
        before = Frame()->GetWindowRect();
        clientBefore = Main()->GetClientRect();
    });
    Type("BRUNT");
    Display().WaitFor("the developer menu", [] { return Frame() && Frame()->GetMenu() != nullptr; });
    auto keyTexts = [this] {
        std::vector<std::string> keys;
        for (const std::string& t : Display().WindowTexts(Main()->GetHandle()))
            if (t.rfind("F", 0) == 0 || t.rfind("Entrée", 0) == 0) keys.push_back(t);
        return keys;
    };
    std::vector<std::string> shown, offScreen;
    RECT after{}, clientAfter{};
    int screenHeight = 0;
    std::vector<std::string> covering;
    Display().WaitFor("the key bar drawn again", [&] { return !keyTexts().empty(); });
    Display().Do("read the screen, quit", [&] {
        shown = keyTexts();
        offScreen = Display().TextsOffScreen();
        after = Frame()->GetWindowRect();
        clientAfter = Main()->GetClientRect();
        screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // The controls of the main zone end above the key bar.
        POINT origin{0, Main()->getClientArea().bottom};
        ClientToScreen(Main()->GetHandle(), &origin);
        for (HWND w : rt::win::VisibleWindowsInOrder()) {
            if (GetParent(w) != Main()->GetHandle()) continue;
            RECT r{};
            GetWindowRect(w, &r);
            if (r.bottom > origin.y) covering.push_back(rt::win::GetClassName(w));
        }
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(after.bottom, before.bottom) << "the frame does not grow past where it was";
    EXPECT_LE(after.bottom, screenHeight);
    EXPECT_LT(clientAfter.bottom, clientBefore.bottom) << "the menu bar's height comes off the client area";
    EXPECT_TRUE(covering.empty()) << covering.front() << " covers the key bar";
    EXPECT_FALSE(shown.empty());
    for (const std::string& key : shown)
        EXPECT_EQ(std::count(offScreen.begin(), offScreen.end(), key), 0) << key << " is cut off the screen";
}

} // namespace
