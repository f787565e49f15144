// The global test in real mode, left by F1 while the anti-lock brakes' ECU is read (its zone
// reading never ends): the reading is left as a leaving key leaves it, the program goes on, and
// the family is recorded as not read, not as an ECU absent from the vehicle; the families read
// before it are present.
#include "real_mode.h"

#include "faults/CGlobalTestForm.h"
#include "win/modal_wait.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class GlobalTestLeftTest : public real_mode::RealModeTest {
protected:
    // The driver's last request is the anti-lock brakes' zone reading, still under way.
    bool ReadingTheBrakes() const {
        std::string last;
        for (const std::string& line : DriverLog())
            if (line.find(") -> ") != std::string::npos) last = line;
        return last.rfind("CalcExecFunc(", 0) == 0 && last.find(",LECTUREZI") != std::string::npos &&
               DriverAsked("CalcOpen", "ABS");
    }
    // The summary block of a family in the debug stream.
    static std::string Summary(const std::string& debug, const std::string& family) {
        const size_t at = debug.find("SYNTHESE COMMUNICATION " + family + "\n");
        if (at == std::string::npos) return "";
        const size_t end = debug.find("Defaut distant", at);
        return debug.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
};

TEST_F(GlobalTestLeftTest, AReadingLeftIsNotReadAndTheProgramGoesOn) {
    Scenario("CalcExecFunc(*,LECTUREZI) : ecu=ABS never\n" + ShippedRules());
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("the brakes read", [this] { return ReadingTheBrakes(); });
    Press(VK_F1);
    std::string debug;
    Display().WaitFor("the test left, the program going on", [this, &debug] {
        // The reading left stays the driver's last request (the ECU's session stays open for the
        // next request, whose close ends it); the program no longer waits for it.
        if (screen::TopWindowAs<CGlobalTestForm>() || rt::win::Quitting() ||
            rt::win::DescribeLoops().find("Attendre_Statut_Com") != std::string::npos)
            return false;
        if (!(Main() && Main()->m_bWaitingForKey)) return false;
        debug = inst.Debug();
        return true;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
    EXPECT_EQ(debug.find("fin du programme"), std::string::npos) << debug;
    EXPECT_NE(debug.find("abandonnee : touche de sortie"), std::string::npos) << debug;
    EXPECT_NE(Summary(debug, "ABS").find("Present sur veh ? NON LU\n"), std::string::npos) << Summary(debug, "ABS");
    EXPECT_NE(Summary(debug, "INJ").find("Present sur veh ? OUI\n"), std::string::npos) << Summary(debug, "INJ");
}

} // namespace
