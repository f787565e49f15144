// F9 on the root menu opens the wiring diagrams in the browser. The demo names no configuration
// file of the portal edition ("FileConfRZO=" is absent): the dealer network's address is opened
// with the desktop's vehicle, VIN and language, and the program goes on with its menu.
#include "walk.h"

#include "runtime/process.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class WebLinkTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        // The browser writes the address it got.
        inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" > opened.txt\n");
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
        std::string setup = inst.ReadFile("setup.ini");
        ASSERT_EQ(setup.find("FileConfRZO="), std::string::npos) << "the demo names no portal configuration";
        const size_t at = setup.find("NAVIGATEUR=xdg-open");
        ASSERT_NE(at, std::string::npos);
        setup.replace(at, std::string("NAVIGATEUR=xdg-open").size(), "NAVIGATEUR=EXE\\browser.sh");
        inst.WriteFile("setup.ini", setup);
    }
};

TEST_F(WebLinkTest, F9OnTheRootMenuOpensTheWiringDiagramsAndTheMenuStays) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Press(VK_F9);
    ReadMenu();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ASSERT_EQ(m_Menus.size(), 2u);
    EXPECT_EQ(m_Menus[1], m_Menus[0]) << "the root menu stays on show";
    rt::WaitProcess(rt::LastStartedProcess());
    EXPECT_EQ(inst.ReadFile("opened.txt"), "https://www.example.com/schemas/reseau?shtLangue=FR&shtNoVehicule=DEMO%20"
                                           "BERLINE&shtNoVin=VF7DEMO0000000001\n");
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
