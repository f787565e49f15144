// The remote services' Internet link, opened by the desktop's opener on a desktop with no browser.
// An opener that fails as it starts is told at once, in a box over the link's own screen, before
// the road goes on; one whose failure comes late, once the road went on to the remote download,
// is said on a line of the screen shown: no box stands over a later screen, and the download's
// read of the vehicle runs unheld.
#include "demo_program.h"

#include "cards/IdCard.h"
#include "runtime/process.h"
#include "screens/TEvMainWindow.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr const char* kEnd = "Fin des services à distance.";
constexpr const char* kFailure =
    "Aucun programme installé ne peut ouvrir https://www.example.com/reparation/ : il manque un navigateur web (pour "
    "une adresse) ou le programme qui ouvre ce type de document.";
constexpr const char* kVin = "VF7ZKBERL00000001";

class OpenerFailureTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        DemoProgramTest::SetUp();
        const char* path = std::getenv("PATH");
        m_sPath = path ? path : "";
        ::setenv("PATH", (Folder() + ":" + m_sPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", m_sPath.c_str(), 1);
        DemoProgramTest::TearDown();
    }
    std::string Folder() const { return inst.Root() + "/opener"; }
    // The desktop's opener: notes its call, then does what `body` says.
    void WriteOpener(const std::string& body) {
        inst.WriteFile("opener/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Folder() + "/calls'\n" + body);
        ASSERT_EQ(::chmod((Folder() + "/xdg-open").c_str(), 0755), 0);
    }
    // From the root menu past the link, to the end of the remote services.
    void PastTheLink() {
        ChooseInRootMenu("Services à distance.");
        SeeAndPress("Services à distance du constructeur.", VK_RETURN);
        SeeAndPress("Écran d'information et suréquipement passés.", VK_RETURN);
    }
    // The remote download from the end of the services: the VIN typed twice, the download named.
    void TheDownload() {
        EnterTheVinTwice(kVin);
        AnswerBox(VK_F3);
        SeeAndPress("Téléchargement du calculateur réussi", VK_RETURN);
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> boxes;
        for (const auto& box : Display().MessageBoxes())
            boxes.push_back(box.caption + ": " + box.text);
        return boxes;
    }
    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
    std::string m_sPath;
};

// Nothing can open the address: the opener fails as it starts. Its box is shown while the link's
// own request waits for its answer, before the road leaves the link's screen, and the download
// after it meets no box.
TEST_F(OpenerFailureTest, AFailureAsItStartsIsToldOnTheLinksOwnScreen) {
    WriteOpener("exit 3\n");
    std::vector<bool> linkUnder; // for each box: the link's request waits under it
    Display().OnMessageBox([&] { linkUnder.push_back(PendingScreenCard(IdCard::_LANCE_INET) != nullptr); });
    PastTheLink();
    std::vector<std::string> atTheEnd{"?"};
    Display().WaitFor("the end of the services", [&] {
        if (!UsualShown(kEnd)) return false;
        atTheEnd = Boxes();
        return true;
    });
    Press(VK_RETURN);
    TheDownload();
    Quit();
    Display().OnMessageBox(nullptr);
    EXPECT_EQ(linkUnder, std::vector<bool>{true}) << "the box over the link's own screen";
    EXPECT_EQ(atTheEnd, std::vector<std::string>{std::string("Erreur: ") + kFailure})
        << "told before the road left the link";
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("Erreur: ") + kFailure}) << "and only then";
    EXPECT_EQ(inst.ReadFile("opener/calls"), "https://www.example.com/reparation/\n");
}

// The opener gives its verdict only once the road went on to the download and its read of the
// vehicle: the failure is said on a line of the screen, never in a box, and the download runs on.
TEST_F(OpenerFailureTest, AFailureThatComesLateIsSaidOnALineAndHoldsNothing) {
    WriteOpener("while [ ! -e '" + Folder() + "/go' ]; do sleep 0.02; done\nexit 3\n");
    PastTheLink();
    int opener = -1;
    Display().WaitFor("the end of the services", [&] {
        if (!UsualShown(kEnd)) return false;
        opener = rt::LastStartedProcess();
        return true;
    });
    Press(VK_RETURN);
    // The opener ends as the download's VIN entry stands: the program reaps it with its next turn.
    Display().WaitFor("the VIN entry", [this] { return ScreenText().find("VIN [VF") != std::string::npos; });
    Display().Do("the opener fails", [&] {
        inst.WriteFile("opener/go", "");
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(opener), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
    });
    bool said = false;
    Display().WaitFor("the failure said", [&] {
        for (TT2KWindow* w : {static_cast<TT2KWindow*>(Main()), TT2KWindow::OnTop()})
            if (w && w->GetHelpText() == kFailure) said = true;
        return said;
    });
    TheDownload();
    Quit();
    EXPECT_TRUE(said);
    EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "a box over a later screen";
    EXPECT_NE(inst.Debug().find(std::string("told late, on a line: ") + kFailure), std::string::npos);
}

} // namespace
