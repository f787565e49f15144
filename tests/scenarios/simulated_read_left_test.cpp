// F1 on the wait of a read of the simulated vehicle leaves the read as on a vehicle: the read
// fails, the road goes on with it failed, and nothing of the simulation's answer is shown as read.
#include "demo_program.h"

#include "measure/TFenetreParam.h"
#include "screens/TEvMainWindow.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class SimulatedReadLeftTest : public demo_program::DemoProgramTest {
protected:
    // The main window says that it waits for the vehicle, with F1 alone.
    static bool ReadWaitShown() {
        TEvMainWindow* w = Main();
        if (!w || !w->IsVehicleWaitShown() ||
            w->GetHelpText() != "Attente de la réponse du véhicule. Veuillez patienter.")
            return false;
        std::string keys;
        for (int i = 0; i <= TT2KWindow::kEnterPosition; ++i)
            keys += w->GetKeyText(i);
        return keys == "F1 Interrompre la lecture";
    }
};

// The injection ECU's zone, read from the simulation's files in a second: F1 on its wait leaves
// it, the ECU is said not to answer, and Enter goes on as after any failed read, to the ECU's
// identification: the zone's answer was not taken.
TEST_F(SimulatedReadLeftTest, F1OnTheWaitOfAReadLeavesItAsOnAVehicle) {
    WalkToTheInjectionEcu();
    Display().WaitFor("the read's wait on the screen", [] { return ReadWaitShown(); });
    bool identificationShown = false;
    Press(VK_F1);
    Display().WaitFor("the read left", [&] {
        if (screen::TopWindowAs<TFenetreParam>()) identificationShown = true;
        return identificationShown || UsualShown("Le calculateur d'injection ne répond pas.");
    });
    Press(VK_RETURN);
    Display().WaitFor("the ECU's identification", [] { return screen::TopWindowAs<TFenetreParam>() != nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_FALSE(identificationShown) << "the read left was answered as though read";
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("Attente simulee laissee : touche de sortie 112"), std::string::npos);
    EXPECT_NE(debug.find("COM_Manager_SIMU: lecture laissee"), std::string::npos);
}

} // namespace
