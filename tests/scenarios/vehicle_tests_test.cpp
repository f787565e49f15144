// The demo's vehicle tests on the whole program in simulated mode, started as the diagnostic
// desktop starts it: from the vehicle tree, F5 and the more-menu's item lead to an actuator test
// of the injection ECU, run by the simulated manager and whose outcome the technician tells, then
// to a coding of the ECU and its end, then to the vehicle identification, whose identity reaches
// the shared context and TRACE.TXT before the option screen.
#include "walk.h"

#include "shell/mirvanApp.h"

#include "cards/IdCard.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/controls.h"
#include "forms/globaldata.h"
#include "screens/TEvMainWindow.h"
#include "screens/TEvText.h"
#include "support/databases.h"
#include "support/screen.h"
#include "tree/Contexte.h"
#include "win/winsys.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

class VehicleTestsTest : public walk::DemoWalkTest {
protected:
    VehicleTestsTest() { m_bNoTrace = true; }
};

// The technician sees the pump fail: the tree ends on what to check, and F1 from there goes back
// to the question, the test being passed unseen backward and never run again.
TEST_F(VehicleTestsTest, APumpThatDidNotRunEndsOnWhatToCheck) {
    SeeAndPress("Bienvenue dans la démonstration", VK_RETURN);
    ChooseInMenu(0);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F4); // no
    SeeAndPress("Contrôlez l'alimentation de la pompe à carburant.", VK_F1);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F1);
    SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(m_Seen.size(), 9u);
    // The test ran once: the step back passed it without a second request.
    const std::string trace = inst.ReadFile("TRACE.TXT");
    const size_t first = trace.find("$PH$26656$FES$10$TL$ACT_POMPE");
    ASSERT_NE(first, std::string::npos) << trace;
    EXPECT_EQ(trace.find("$PH$26656$FES$10$TL$ACT_POMPE", first + 1), std::string::npos) << trace;
}

TEST_F(VehicleTestsTest, TheVehicleIsTestedCodedAndIdentifiedFromTheMoreMenu) {
    SeeAndPress("Bienvenue dans la démonstration", VK_RETURN);
    ChooseInMenu(0); // the vehicle type, given by the desktop
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Identification et tests du véhicule.", VK_RETURN);
    SeeAndPress("La pompe à carburant a-t-elle fonctionné", VK_F3); // yes
    SeeAndPress("Le codage du calculateur d'injection est terminé", VK_RETURN);
    std::string vin, motor, name;
    Display().WaitFor("the option screen's card", [] { return PendingScreenCard(IdCard::_OPTIONS_AUXILIAIRES); });
    Display().Do("read and quit", [&] {
        vin = ZORVANE_GlobalExternalData::gObj()->getContext()->GetVIN();
        motor = g_pMirvanApp->m_pVoqManager->m_oMoteurSGML.Current_Calculo.TypeMoteur;
        name = ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(vin, "VF7ZKBERL00000001");
    EXPECT_EQ(motor, "QV10");
    EXPECT_EQ(name, "ZK");
    const std::string trace = inst.ReadFile("TRACE.TXT");
    size_t at = 0;
    for (const char* line :
         {"$PH$26656$FES$10$TL$ACT_POMPE", "***Résultats Identification véhicule :", " ***Systèmes :", "    INJ",
          " ***Options :", "    CLIM", " ***Moteur : QV10", " ***NomInterne : ZK"}) {
        const size_t found = trace.find(std::string(line) + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << line << " in order in\n" << trace;
        at = found + 1;
    }
}

} // namespace
