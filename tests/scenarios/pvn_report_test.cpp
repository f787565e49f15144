// A new-vehicle preparation report on the whole program, from the demo's complementary menu: the
// preparer confirms the identification, the finished report is shown and kept, and the stored
// reports list it first.
#include "demo_program.h"

#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "runtime/paths.h"
#include "winlib/htmlwindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PvnReportTest : public demo_program::DemoProgramTest {};

TEST_F(PvnReportTest, TheReportIsOpenedFinishedShownAndListed) {
    ToComplementaryItem(9);
    SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN);
    std::string preparer;
    WhenOnTop<TEvSaisieIdPVN>([&](TEvSaisieIdPVN& form) {
        preparer = form.GetValeur(TEvSaisieIdPVN::ePVN_NomPreparateur);
    });
    // The VIN, then the preparer's lines as the demo keeps them, then the OPR number.
    Type("VF7DEMO0000000002");
    for (int i = 0; i < 4; ++i)
        Press(VK_RETURN);
    Type("12000");
    Press(VK_RETURN);
    Press(VK_RETURN); // the completed form is saved
    std::string page;
    Display().WaitFor("the report page", [] {
        return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible();
    });
    Display().Do("read the page", [&] {
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "open") page = e.text;
    });
    Press(VK_RETURN);
    std::vector<std::string> reports;
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN& list) {
        for (int i = 0; i < list.Get_nb_item(); ++i)
            reports.push_back(list.GetItem(i));
    });
    Press(VK_F1);
    SeeAndPress("Fin du compte-rendu de préparation", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(preparer, "MARTIN");
    EXPECT_NE(page.find(".htm"), std::string::npos) << page;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("DEMO BERLINE"), std::string::npos) << reports[0];
    EXPECT_EQ(reports[1], "05 11 2024 - 14:32 - DEMO FOURGON - VF7DEMO0000000001");
    int stored = 0;
    for (const std::string& name : rt::ListFolder("CR\\PVN\\"))
        stored += name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 ? 1 : 0;
    EXPECT_EQ(stored, 2);
}

} // namespace
