// The connected services of the demo on the whole program in simulated mode: from the root menu,
// the remote update of the tool goes through the connection screen (answered at once on the
// workshop PC) and the Internet access, which the section "STC" of the simulated TCHGT.INI
// answers with a refusal: the refusal is shown in words, the tool stays as it is and the walk is
// back on the cell before.
#include "walk.h"

#include "remote/stcsimu.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kUpdate = "Mise à jour de l'outil depuis le serveur du constructeur.";

class ConnectedServicesTest : public walk::DemoWalkTest {
protected:
    void TearDown() override {
        StcSimu::Effacer();
        walk::DemoWalkTest::TearDown();
    }
    static bool UpdateAsked() {
        const auto& calls = StcSimu::Journal();
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.rfind("UtilInternet::DoNotMakeMajDist", 0) == 0; });
    }
};

TEST_F(ConnectedServicesTest, TheRemoteUpdateIsRefusedByTheServerAndTheWalkStepsBack) {
    StcSimu::Effacer();
    inst.WriteFile("C/TESK2000/IHMDOS.INI", "[DEPART]\r\nTYPE=DIAG\r\n");
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    int chosen = -1;
    Display().Do("choose the connected services", [this, &chosen] {
        const auto& lines = m_Menus.back();
        const auto found = std::find(lines.begin(), lines.end(), "Services connectés du constructeur.");
        if (found == lines.end()) return;
        chosen = static_cast<int>(found - lines.begin());
        Main()->m_pListBox->SetSelIndex(chosen);
    });
    Press(VK_RETURN);
    SeeAndPress("Services connectés : mise à jour de l'outil à distance.", VK_RETURN);
    SeeAndPress(kUpdate, VK_RETURN);
    // The refusal is told with the server's error and what it means; Enter steps back to the cell
    // before the update.
    AnswerBox(VK_RETURN);
    Display().WaitFor("the update refused", [] { return UpdateAsked() && UsualShown(kUpdate); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_GE(chosen, 0) << "the root menu offers the connected services: "
                         << ::testing::PrintToString(m_Menus.empty() ? std::vector<std::string>() : m_Menus.back());
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("TEvMainWindow::DisplayEcranBranchement => End (ePC)"), std::string::npos);
    EXPECT_NE(debug.find("TEvMainWindow::DisplayAccesInternet => End"), std::string::npos);
    EXPECT_TRUE(UpdateAsked());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "La mise à jour de l'outil n'a pas été faite.|"
                          "Réponse du serveur : S:MSD101 - Aucune mise à jour n'est disponible pour cet outil|"
                          "L'outil reste dans sa version actuelle.|");
    EXPECT_NE(debug.find("Echec Requete QLM et Valid"), std::string::npos);
    EXPECT_EQ(inst.ReadFile("C/TESK2000/IHMDOS.INI"), "[DEPART]\r\nTYPE=DIAG\r\n") << "the tool stays as it is";
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
