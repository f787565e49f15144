// The battery-charge report from the demo's complementary menu, outside any preparation: the
// tester's transfer stopped, the results entered by hand and the voltage measured; the report
// lands in its folder with the voltage and its rating, and the workshop's name as its site.
#include "demo_program.h"

#include "phrases/phrases.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvVBat.h"
#include "runtime/paths.h"
#include "winlib/htmlwindow.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BatteryChargeReportTest : public demo_program::DemoProgramTest {};

TEST_F(BatteryChargeReportTest, TheMeasuredVoltageLandsInTheReport) {
    ToComplementaryItem(16);
    SeeAndPress("Rapport de charge de la batterie", VK_RETURN);
    PressOn("Coupez le contact", VK_RETURN);
    PressOn("La position du contact ne peut pas être détectée", VK_RETURN);
    PressOn("Branchez le testeur de batterie", VK_RETURN);
    // No tester result: in a battery-charge report the voltage decides at once.
    NoTesterResult();
    PressOn("Allumez les feux de croisement", VK_RETURN);
    PressOn("Éteignez les feux", VK_RETURN);
    WhenOnTop<CEvSaisieTentionBatterie>([](CEvSaisieTentionBatterie&) {});
    Type("12,6");
    Press(VK_RETURN);
    PressOn("Mettez le contact pour la suite de la préparation", VK_RETURN);
    Display().WaitFor("the report page", [] {
        return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible();
    });
    Press(VK_RETURN);
    Display().WaitFor("the end of the report", [] { return UsualShown("Fin du rapport de charge de la batterie"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    std::string report;
    for (const std::string& name : rt::ListFolder("CR\\BAT\\"))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) report = inst.ReadFile("CR/BAT/" + name);
    ASSERT_FALSE(report.empty()) << "no report in CR/BAT";
    for (const char* part : {"<ECB_Tension_Batterie>12.600000</ECB_Tension_Batterie>",
                             "<ECB_Phrase>@P140623-THESAU</ECB_Phrase>", "<ECB_Synthese>OK</ECB_Synthese>",
                             "<CodeVIN>VF7ZKBERL00000001</CodeVIN>", "<Site>Garage des Tilleuls</Site>"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

} // namespace
