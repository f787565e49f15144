// The battery voltage measured at the end of the injection ECU's diagnosis in simulated mode: the
// demo's simulation measures the plain parameter that the tree shows and then tests, so that the
// technician reads the voltage and the test reaches its result cell.
#include "walk.h"

#include "faults/CLectureDefautsForm.h"
#include "measure/TFenetreParam.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class BatteryVoltageWalkTest : public walk::DemoWalkTest {};

TEST_F(BatteryVoltageWalkTest, TheMeasuredVoltageIsShownThenTested) {
    ListTheFaults();
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    // Every fault consulted, the tree clears them and measures the battery.
    ConsultEveryFault();
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    SeeAndPress("Les défauts ont été effacés", VK_RETURN);
    SeeAndPress("Valeur mesurée = 12.60 V", VK_RETURN);
    Display().WaitFor("the result", [] { return UsualShown("La tension de la batterie est correcte."); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    const std::string trace = inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : "";
    // The value measured, then the test passed (phrase 473, "Oui").
    const size_t value = trace.find("$FCT$$FPT$$PH$16566$PR$ $FES$10$TL$12.600000\r\n");
    ASSERT_NE(value, std::string::npos) << trace;
    EXPECT_NE(trace.find("$FCT$$FPT$$PH$61110$FES$10$PH$473\r\n", value), std::string::npos) << trace;
    EXPECT_EQ(trace.find("$PH$92813L"), std::string::npos) << "no value left untested";
    EXPECT_NE(trace.find("$PH$20620$TL$ = 12.60 V\r\n"), std::string::npos) << "the voltage shown" << trace;
}

} // namespace
