// The global test of the root menu on the whole program, as a technician walks it: the vehicle
// type comes from the desktop, every family of the tree is read from the simulation and shown on
// the global-test screen with its identification line, and Enter opens the diagnosis of the
// family chosen.
#include "walk.h"

#include "faults/CGlobalTestForm.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class RootGlobalTestTest : public walk::DemoWalkTest {
protected:
    // The global-test screen once every family is read: its keys are on the bar.
    static bool Read(const std::string& screen) {
        const size_t form = screen.find("[CGlobalTestForm");
        return form != std::string::npos && screen.find("Entrée Valider", form) != std::string::npos;
    }
};

TEST_F(RootGlobalTestTest, EveryFamilyIsReadAndShownThenEnterOpensTheDiagnosisOfTheFamilyChosen) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    std::string screen;
    Display().WaitFor("every family read", [this] { return Read(Display().ScreenText()); });
    Display().Do("read the screen", [this, &screen] {
        const std::string text = Display().ScreenText();
        screen = text.substr(text.find("[CGlobalTestForm"));
    });
    Press(VK_RETURN);
    SeeAndPress("Diagnostic du boîtier de servitude intelligent.", VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    // Each family's ECU fits the demo vehicle, identified as ZK (whose injection has a label of its
    // own): its line names the vehicle, the injection its ECU (NRC16) and engine, with no
    // placeholder for the ECUs that the simulation leaves unnamed.
    for (const char* line : {"Injection diesel haute pression\n  DEMO BERLINE NRC16  QV10\n",
                             "Antiblocage des roues\n  DEMO BERLINE  \n",
                             "Boîtier de servitude intelligent\n  DEMO BERLINE  \n"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    EXPECT_EQ(screen.find("UNDEFINED"), std::string::npos) << screen;
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
