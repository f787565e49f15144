// The remote-services tree of the demo on the whole program started as the diagnostic desktop
// starts it: from the root menu, the information screen and the over-equipment cell pass on,
// the Internet link opens the repair-information page in the browser and the coding
// configuration answers by itself on the workshop PC, and walking back from the last cell passes
// both again without showing them.
#include "walk.h"

#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "runtime/process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* kPassed = "Écran d'information et suréquipement passés.";

class RemoteServicesTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        // The browser writes the address it got.
        inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" > opened.txt\n");
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
        std::string setup = inst.ReadFile("setup.ini");
        const size_t at = setup.find("NAVIGATEUR=xdg-open");
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, std::string("NAVIGATEUR=xdg-open").size(), "NAVIGATEUR=EXE\\browser.sh");
        inst.WriteFile("setup.ini", setup);
    }
};

TEST_F(RemoteServicesTest, TheServicesTreePassesItsCellsAndWalkingBackDoesNotShowTheLinkAgain) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    int chosen = -1;
    Display().Do("choose the remote services", [this, &chosen] {
        const auto& lines = m_Menus.back();
        const auto found = std::find(lines.begin(), lines.end(), "Services à distance.");
        if (found == lines.end()) return;
        chosen = static_cast<int>(found - lines.begin());
        Main()->m_pListBox->SetSelIndex(chosen);
    });
    Press(VK_RETURN);
    SeeAndPress("Services à distance du constructeur.", VK_RETURN);
    // The information screen and the over-equipment before fitting pass on by themselves.
    SeeAndPress(kPassed, VK_RETURN);
    // The link and the configuration are shown by the main window itself.
    // Back from the last cell: past the configuration and the link, to the cell before them.
    SeeAndPress("Fin des services à distance.", VK_F1);
    bool linkAgain = true;
    Display().WaitFor("the cell before the link", [] { return UsualShown(kPassed); });
    Display().Do("quit", [&linkAgain] {
        linkAgain = PendingScreenCard(IdCard::_LANCE_INET) != nullptr ||
                    PendingScreenCard(IdCard::_TELECODAGECONFIG) != nullptr;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ASSERT_FALSE(m_Menus.empty());
    EXPECT_GE(chosen, 0) << "the root menu offers the remote services: " << ::testing::PrintToString(m_Menus.back());
    EXPECT_FALSE(linkAgain);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"Bienvenue dans la démonstration de l'outil de diagnostic.",
                                                "Services à distance du constructeur.", kPassed,
                                                "Fin des services à distance."}));
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("TEvMainWindow::DisplayInet"), std::string::npos);
    EXPECT_NE(debug.find("TEvMainWindow::DisplayTelecodageConfig"), std::string::npos);
    rt::WaitProcess(rt::LastStartedProcess());
    EXPECT_EQ(inst.ReadFile("opened.txt"), "https://www.example.com/reparation/\n");
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
