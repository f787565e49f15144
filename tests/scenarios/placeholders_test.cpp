// What the diagnosis does not know is not shown as a placeholder: the HTML fault report names an
// ECU whose accurate type is unknown by its family alone, and the graph page of a recording made
// without a VIN nor a known ECU shows neither.
#include "demo_program.h"

#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/globaldata.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "runtime/paths.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class PlaceholdersTest : public demo_program::DemoProgramTest {
protected:
    // The page last opened in an HTML window, once it is there, read while it is shown.
    std::string LastPage() {
        std::string page;
        for (const auto& event : Display().HtmlEvents())
            if (event.what == "open") page = event.text;
        return page;
    }
    void ReadLastPage(std::string& page) {
        Display().WaitFor("the graph page shown", [this] {
            return screen::TopWindowAs<CHtmlMpmScreen>() != nullptr && !LastPage().empty() &&
                   rt::FileExists(LastPage());
        });
        Display().Do("read the page", [this, &page] { rt::ReadWholeFile(LastPage(), page); });
    }
};

// The injection ECU is named by its family and the type its identification read; an ECU of
// unknown type by its family alone (the global test's report, in root_global_test_test).
TEST_F(PlaceholdersTest, TheFaultReportNamesTheEcuByItsFamilyAndType) {
    // A vehicle listed for the complete reading: the faults come as the HTML report.
    Display().Do("the vehicle", [] { ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK"); });
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    std::string page;
    WhenOnTop<CLectureDefautsHtmlForm>([&page](CLectureDefautsHtmlForm& window) {
        std::string content;
        if (rt::ReadWholeFile(window.getFile(), content)) page = content;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_NE(page.find("<h2>INJ (NRC16)</h2>"), std::string::npos) << page;
    EXPECT_EQ(page.find("UNDEFINED"), std::string::npos) << page;
}

TEST_F(PlaceholdersTest, TheGraphPageLeavesOutTheUnknownVinAndEcu) {
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F2);
    std::string page;
    ReadLastPage(page);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    const size_t header = page.find("id=\"mpm-entete\"");
    ASSERT_NE(header, std::string::npos) << page;
    const std::string shown = page.substr(header, page.find("</div>", header) - header);
    EXPECT_NE(shown.find("DEMO BERLINE"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("VFxxxxxxxxxxxxxxx"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("UNDEFINED"), std::string::npos) << shown;
}

} // namespace
