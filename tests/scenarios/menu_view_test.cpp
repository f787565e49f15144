// A menu longer than its window on a small screen: at 640x480 with the developer menu above the
// main window, the complementary menu's last item, once chosen, is drawn inside the list: the list
// keeps its chosen line in view.
#include "demo_program.h"

#include "forms/controls.h"
#include "win/winsys.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MenuViewTest : public demo_program::DemoProgramTest {
protected:
    static TFrameWindow* Frame() { return Main() ? dynamic_cast<TFrameWindow*>(Main()->GetParentO()) : nullptr; }
    // Runs the program as Run does, on a screen of that size.
    int RunOnScreen(int width, int height) {
        std::string program = "rz2000";
        std::string noTrace = "noTrace";
        std::string list = walk::LauncherList();
        const size_t dam = list.find("ppsDAM=");
        if (dam != std::string::npos) list.insert(dam + 7, m_sSerialNumber);
        std::vector<char*> argv = {program.data(), noTrace.data(), list.data(), nullptr};
        rt::win::ResetWindowSystem();
        rt::win::SetScreenSize(width, height);
        return OwlMain(static_cast<int>(argv.size()) - 1, argv.data());
    }
};

TEST_F(MenuViewTest, TheLastItemChosenStaysInViewAt640x480WithTheDeveloperMenu) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Type("BRUNT");
    Display().WaitFor("the developer menu", [] { return Frame() && Frame()->GetMenu() != nullptr; });
    ChooseInMenu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ReadMenu();
    for (int i = 0; i < 16; ++i)
        Press(VK_DOWN);
    int count = 0, selected = -1, first = -1;
    std::string last;
    std::vector<std::string> drawn;
    bool listOnScreen = false;
    Display().WaitFor("the last item chosen", [] { return Main() && Main()->m_pListBox->GetSelIndex() == 16; });
    Display().Do("read the list, quit", [&] {
        TT2KListBox* list = Main()->m_pListBox;
        count = list->GetCount();
        selected = list->GetSelIndex();
        first = list->GetFirstShown();
        list->GetString(last, count - 1);
        drawn = Display().WindowTexts(list->GetHandle());
        const TRect r = list->GetWindowRect();
        listOnScreen = r.bottom <= 480;
        PostQuitMessage(0);
    });
    EXPECT_EQ(RunOnScreen(640, 480), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(count, 17);
    EXPECT_EQ(selected, count - 1);
    EXPECT_TRUE(listOnScreen);
    ASSERT_FALSE(last.empty());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), last), drawn.end()) << "the chosen line is drawn: " << last;
    EXPECT_GT(first, 0) << "the first items scrolled out of sight";
}

} // namespace
