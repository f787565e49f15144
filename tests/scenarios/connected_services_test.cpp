// The connected services of the demo on the whole program in simulated mode: from the root menu,
// the remote update of the tool goes through the connection screen (answered at once on the
// workshop PC) and the Internet access, which the section "STC" of the simulated TCHGT.INI
// answers with a refusal: the refusal is shown in words, the tool stays as it is and the walk is
// back on the cell before.
#include "walk.h"

#include "remote/stcsimu.h"
#include "support/stop_signal.h"

#include <algorithm>
#include <csignal>
#include <functional>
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
    // From the welcome cell to the connected services' first cell.
    void ToTheConnectedServices() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        Display().WaitFor("the root menu", [] { return MenuShown(); });
        Display().Do("choose the connected services", [] {
            for (int i = 0; i < Main()->m_pListBox->GetCount(); ++i) {
                std::string line;
                Main()->m_pListBox->GetString(line, i);
                if (line == "Services connectés du constructeur.") Main()->m_pListBox->SetSelIndex(i);
            }
        });
        Press(VK_RETURN);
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

// The remote update accepted by the server (it ends the program for the desktop to take the
// update over), with a stop signal at each moment of its road: before the update is asked, the
// stop asks nothing of the server and the tool stays as it is; whatever the moment, nothing is
// asked of the server after the signal, and the program ends in order.
TEST_F(ConnectedServicesTest, AStopAtEveryMomentOfTheRemoteUpdateAsksNothingOfTheServer) {
    struct Moment {
        const char* name;
        std::function<void()> reach;
    };
    const Moment moments[] = {
        {"the root menu",
         [this] {
             SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
             Display().WaitFor("the root menu", [] { return MenuShown(); });
         }},
        {"the services' cell",
         [this] {
             ToTheConnectedServices();
             Display().WaitFor("the services' cell",
                               [] { return UsualShown("Services connectés : mise à jour de l'outil à distance."); });
         }},
        {"the update's cell",
         [this] {
             ToTheConnectedServices();
             SeeAndPress("Services connectés : mise à jour de l'outil à distance.", VK_RETURN);
             Display().WaitFor("the update's cell", [] { return UsualShown(kUpdate); });
         }},
        {"at once after Enter on the update's cell",
         [this] {
             ToTheConnectedServices();
             SeeAndPress("Services connectés : mise à jour de l'outil à distance.", VK_RETURN);
             SeeAndPress(kUpdate, VK_RETURN);
         }},
        {"100 ms after Enter on the update's cell",
         [this] {
             ToTheConnectedServices();
             SeeAndPress("Services connectés : mise à jour de l'outil à distance.", VK_RETURN);
             SeeAndPress(kUpdate, VK_RETURN);
             Display().Idle(100);
         }},
        {"200 ms after Enter on the update's cell",
         [this] {
             ToTheConnectedServices();
             SeeAndPress("Services connectés : mise à jour de l'outil à distance.", VK_RETURN);
             SeeAndPress(kUpdate, VK_RETURN);
             Display().Idle(200);
         }},
    };
    // The server accepts the update.
    std::string accepted = inst.ReadFile("SIMU/TCHGT.INI");
    const size_t refused = accepted.find("MAJ_DISTANCE=0");
    ASSERT_NE(refused, std::string::npos);
    accepted.replace(refused, 14, "MAJ_DISTANCE=1");
    StopSignalHandlers signals;
    for (const Moment& m : moments) {
        for (int signal : {SIGTERM, SIGINT}) {
            const std::string where = std::string(m.name) + (signal == SIGTERM ? ", SIGTERM" : ", SIGINT");
            signals.Forget();
            Display().Clear();
            StcSimu::Effacer();
            inst.WriteFile("SIMU/TCHGT.INI", accepted);
            inst.WriteFile("C/TESK2000/IHMDOS.INI", "[DEPART]\r\nTYPE=DIAG\r\n");
            m.reach();
            bool signalled = false;
            size_t mark = 0;
            Display().Do("the signal", [&signalled, &mark, signal] {
                signalled = true;
                mark = StcSimu::Journal().size();
                std::raise(signal);
            });
            EXPECT_EQ(Run(), 0) << where;
            EXPECT_FALSE(Display().HasFailed()) << where << ": " << Display().FailureText();
            EXPECT_EQ(g_pMirvanApp, nullptr) << where;
            // A moment the program passed by itself (the update taken, the program ended) leaves
            // the signal unsent: nothing then came after it.
            if (!signalled) {
                EXPECT_TRUE(UpdateAsked()) << where << ": the program ended by itself without the update";
                continue;
            }
            EXPECT_EQ(Display().StepsLeft(), 0u) << where;
            std::vector<std::string> after(StcSimu::Journal().begin() + static_cast<long>(mark),
                                           StcSimu::Journal().end());
            std::erase_if(after, [](const std::string& c) { return c.find("MajDist") == std::string::npos; });
            EXPECT_EQ(after, std::vector<std::string>{}) << where << ": the update asked after the signal";
            if (!UpdateAsked()) {
                EXPECT_EQ(inst.ReadFile("C/TESK2000/IHMDOS.INI"), "[DEPART]\r\nTYPE=DIAG\r\n") << where;
            }
        }
    }
}

} // namespace
