// F9 on the root menu opens the wiring diagrams in the browser. The demo names no configuration
// file of the portal edition ("FileConfRZO=" is absent): the dealer network's address is opened
// with the desktop's vehicle, VIN and language, and the program goes on with its menu.
#include "walk.h"

#include "runtime/process.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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

// With the demo's browser, the desktop's opener: the opener the program started is reaped as soon
// as it has ended, and a failure it reports is told: nothing opens the address (no browser is
// installed) in words that say what is missing, another failure in the box of a shell execution
// that failed; a success says nothing.
class OpenerTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        const char* path = std::getenv("PATH");
        m_sPath = path ? path : "";
        ::setenv("PATH", (inst.Root() + "/opener:" + m_sPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", m_sPath.c_str(), 1);
        walk::DemoWalkTest::TearDown();
    }
    std::string m_sPath;
};

TEST_F(OpenerTest, TheOpenerIsReapedAndItsFailureTold) {
    struct Case {
        int status;
        std::vector<std::string> boxes;
    };
    const std::string noBrowser =
        "Aucun programme installé ne peut ouvrir https://www.example.com/schemas/reseau?shtLangue=FR&shtNoVehicule="
        "DEMO%20BERLINE&shtNoVin=VF7DEMO0000000001 : il manque un navigateur web (pour une adresse) ou le programme "
        "qui ouvre ce type de document.";
    const Case cases[] = {{0, {}}, {3, {noBrowser}}, {4, {noBrowser}}, {2, {"ShellExecute erreur: 2"}}};
    for (const Case& c : cases) {
        inst.WriteFile("opener/xdg-open",
                       "#!/bin/sh\nprintf '%s\\n' \"$1\" > opened.txt\nexit " + std::to_string(c.status) + "\n");
        ASSERT_EQ(::chmod((inst.Root() + "/opener/xdg-open").c_str(), 0755), 0);
        Display().Clear();
        int opener = -1;
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ReadMenu();
        Press(VK_F9);
        ReadMenu();
        // The opener's end, left to the program to reap.
        Display().Do("the opener ends", [&opener] {
            opener = rt::LastStartedProcess();
            siginfo_t info{};
            ::waitid(P_PID, static_cast<id_t>(opener), &info, WEXITED | WNOWAIT);
        });
        Display().WaitFor("the opener reaped", [&opener] {
            siginfo_t info{};
            return ::waitid(P_PID, static_cast<id_t>(opener), &info, WEXITED | WNOHANG | WNOWAIT) < 0 &&
                   errno == ECHILD;
        });
        if (!c.boxes.empty()) Display().WaitFor("the box", [this] { return !Display().MessageBoxes().empty(); });
        ReadMenu();
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0) << c.status;
        EXPECT_FALSE(Display().HasFailed()) << c.status << ": " << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u) << c.status;
        EXPECT_EQ(rt::WaitProcess(opener), c.status) << "its status is kept";
        std::vector<std::string> boxes;
        for (const auto& box : Display().MessageBoxes()) {
            EXPECT_EQ(box.caption, "Erreur");
            boxes.push_back(box.text);
        }
        EXPECT_EQ(boxes, c.boxes) << c.status;
        EXPECT_NE(inst.ReadFile("opened.txt").find("https://www.example.com/schemas/reseau?"), std::string::npos);
    }
}

} // namespace
