// The download's supply screens in real mode, on a driver of 2 s an operation: "Mettez le contact."
// tests the +APC supply again and again while it waits for the technician. Each test asks the
// vehicle: the screen says the wait within a fifth of a second of the test's start, keeps its bar,
// and the Enter it shows, pressed during a test, answers it once that test ends: the download goes
// on, no Enter going nowhere.
#include "real_mode.h"

#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "win/winsys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kWaitLine = "Attente de la réponse du véhicule. Veuillez patienter.";

class DownloadSupplyWaitTest : public real_mode::RealModeTest {
protected:
    // The supply test is the last request the driver was asked since `from` (lines of its log).
    bool SupplyTestedLast(size_t from) const {
        const std::vector<std::string> log = DriverLog();
        std::string last;
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].find(" -> ") != std::string::npos) last = log[i];
        return last.rfind("Test_Tension_Plus_APC(", 0) == 0;
    }
};

TEST_F(DownloadSupplyWaitTest, MettezLeContactSaysItsWaitAndTakesTheEnterItShows) {
    Scenario(std::string(real_mode::kInjectionZone) + kVersionCheckedDownload + "delay 2000\n");
    ToComplementaryItem(14);
    SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
    AnswerBox(VK_F4);                         // no Internet link: the installation's download folder
    PressWhenOnTop<TFenetreParam>(VK_RETURN); // the ECU's identification
    SeeScreen("Corrections apportées", 0);
    Display().Idle(rt::win::kKeyGuardMs);
    Press(VK_F3);
    SeeScreen("Coupez le contact", 0);
    Display().Do("cut the ignition", [this] { inst.WriteFile("apc_off", ""); });
    SeeScreen("Mettez le contact", 0);
    // A supply test of its own: asked once the screen is there.
    size_t from = 0;
    Display().Do("the log so far", [this, &from] { from = DriverLog().size(); });
    uint64_t asked = 0;
    Display().WaitFor("a supply test asked from the screen", [this, from, &asked] {
        if (!SupplyTestedLast(from)) return false;
        asked = rt::NowMs();
        return true;
    });
    uint64_t shown = 0;
    std::string screen;
    Display().WaitFor("the wait line on the screen", [this, &shown, &screen] {
        screen = Display().ScreenText();
        if (screen.find(kWaitLine) == std::string::npos) return false;
        shown = rt::NowMs();
        return true;
    });
    size_t debugBefore = 0;
    Display().Do("the debug so far", [this, &debugBefore] { debugBefore = inst.Debug().size(); });
    // Enter during the test, the supply still absent: the screen ends once the test ends, and the
    // download goes on.
    Press(VK_RETURN);
    Display().WaitFor("the download asked", [this] { return DriverAsked("CalcExecFunc", "TELECH_ECU_VIERGE"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_LE(shown - asked, 200u) << screen;
    EXPECT_NE(screen.find("Mettez le contact"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Entrée Valider"), std::string::npos) << "the screen keeps its bar\n" << screen;
    const std::string debug = inst.Debug().substr(debugBefore);
    EXPECT_EQ(debug.find("key 13 pressed at"), std::string::npos) << "Enter went nowhere\n" << debug;
}

} // namespace
