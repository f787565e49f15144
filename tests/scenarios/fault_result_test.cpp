// The technician reads the faults of the demo's injection ECU in simulated mode: from the root
// menu into the vehicle tree, through the injection ECU's identification to its fault reading,
// whose result is listed (or shown as an HTML report for a vehicle that takes the complete
// reading); the associated values of a fault are opened and printed; then the technician leaves.
#include "fault_report.h"
#include "walk.h"

#include "measure/TFenetreParam.h"
#include "shell/mirvanApp.h"

#include "cards/cLectureDefauts.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "screens/TEvMainWindow.h"
#include "screens/TEvText.h"
#include "support/databases.h"
#include "support/screen.h"
#include "win/winsys.h"
#include "winlib/dialvariable.h"
#include "winlib/languewindow.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FaultResultTest : public walk::DemoWalkTest {
protected:
    // From the welcome cell to the injection ECU's fault reading, past its live parameters.
    void WalkToTheFaultReading() {
        WalkToTheInjectionTree();
        PressWhenOnTop<TFenetreParam>(VK_F1);
    }
    // The restart from the screen on show is confirmed: launched from the diagnostic desktop,
    // the program ends there, after offering the session's trace, which recorded the ECU's part
    // since its end cell.
    void RestartAndLeave() {
        AnswerBox(VK_F3);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
    }
    bool DebugHas(const std::string& text) const { return inst.Debug().find(text) != std::string::npos; }
};

TEST_F(FaultResultTest, TheFaultsAreListedTheirValuesOpenedAndPrintedThenTheTechnicianLeaves) {
    ListTheFaults();
    WalkToTheFaultReading();
    std::vector<std::string> faults;
    std::string ecuType;
    WhenOnTop<CLectureDefautsForm>([&](CLectureDefautsForm& form) {
        CalculoFlaws& result = *form.GetLectureDefauts()->GetResultat();
        for (int i = 0; i < result.GetItemsInContainer(); ++i)
            faults.push_back(result[i]->GetCodeMethode() + result[i]->GetCaracterisation());
        EXPECT_EQ(form.GetSelIndex(), 0);
        EXPECT_EQ(form.GetKeyText(5), "") << "the first fault has no associated values";
    });
    Press(VK_DOWN);
    Press(VK_F6);
    std::vector<VariableAssociee> values;
    std::string ecuLabel, faultText;
    WhenOnTop<DialVariableAssocieeForm>([&](DialVariableAssocieeForm& dialog) {
        values = dialog.GetVariables();
        ecuLabel = dialog.GetLibelleCalculateur();
        faultText = dialog.GetTexteDefaut();
    });
    Press(VK_F8);
    Press(VK_F1);
    WhenOnTop<CLectureDefautsForm>([](CLectureDefautsForm& form) { EXPECT_EQ(form.GetSelIndex(), 1); });
    Press(VK_F8);
    Press(VK_F7);
    RestartAndLeave();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    EXPECT_EQ(faults, (std::vector<std::string>{"21A", "22B", "31C", "40D"}));
    ASSERT_EQ(values.size(), 2u) << "the simulated ECU captured two values with the second fault";
    EXPECT_EQ(values[0], VariableAssociee("Température d'eau", "92", "°C"));
    EXPECT_NE(faultText.find("Défaut de circuit"), std::string::npos) << faultText;

    ASSERT_EQ(Display().PrintJobs().size(), 2u);
    const auto& valuesPrint = Display().PrintJobs()[0];
    std::vector<std::string> printed;
    for (const auto& line : valuesPrint.lines)
        printed.push_back(line.text);
    ASSERT_GE(printed.size(), 4u);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "Température d'eau :"), printed.end());
    EXPECT_NE(std::find(printed.begin(), printed.end(), "92 °C"), printed.end());
    EXPECT_NE(std::find(printed.begin(), printed.end(), "    " + faultText), printed.end());
    std::vector<std::string> listed;
    for (const auto& line : Display().PrintJobs()[1].lines)
        if (line.text.rfind("    ", 0) == 0) listed.push_back(line.text);
    EXPECT_EQ(listed.size(), 4u) << "one indented text a fault";

    // The associated values went through the simulated manager and into the debug stream.
    EXPECT_TRUE(DebugHas("Fin TEvMainWindow::DisplayLectureDefautResult"));
    // Both cards of the associated values went into the session trace, and the replay hooks were
    // told of the dialog's opening (2) and closing (1).
    EXPECT_TRUE(DebugHas("CTraceManager::TStore 2 107 DEBUT"));
    EXPECT_TRUE(DebugHas("CTraceManager::TStore 3 35 92"));
    EXPECT_TRUE(DebugHas("VOQ_Manager::trace_load 2\nVOQ_Manager::trace_load 2\n"));
    EXPECT_TRUE(DebugHas("VOQ_Manager::trace_load 1\n"));
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Terminer le diagnostic et revenir au bureau de diagnostic ?|"});
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

// A vehicle listed for the complete reading gets the HTML report, whose files exist only while
// it is shown: the road's identification names the desktop's vehicle ZK, which takes it.
TEST_F(FaultResultTest, ACompatibleVehicleGetsTheHtmlReportWhoseFilesGoWithIt) {
    WalkToTheFaultReading();
    std::string page;
    bool reportThere = false;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
        page = window.getFile();
        reportThere = rt::FileExists(page) && rt::FileExists(page.substr(0, page.size() - 4) + ".xml");
    });
    Press(VK_F7);
    RestartAndLeave();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.rfind("TRACES\\\\", 0), 0u) << page;
    EXPECT_TRUE(reportThere);
    EXPECT_FALSE(rt::FileExists(page)) << "removed once the report is left";
    EXPECT_TRUE(DebugHas("Fichier '" + page + "' ouvert avec succès"));
    EXPECT_TRUE(DebugHas("TEvMainWindow::DisplayLectureDefautHtml => END"));
}

// On the HTML report the technician chooses each fault in turn with the arrows and opens it with
// Enter; the report comes back with the faults consulted greyed and the last one opened chosen,
// and once every fault is consulted the tree goes on to clear them.
TEST_F(FaultResultTest, OnTheHtmlReportEachFaultIsChosenInTurnThenTheFaultsAreCleared) {
    WalkToTheFaultReading();
    std::vector<int> chosen;
    for (int fault = 0; fault < 4; ++fault) {
        WhenOnTop<CLectureDefautsHtmlForm>(
            [&](CLectureDefautsHtmlForm& window) { chosen.push_back(window.GetSelIndex()); });
        if (fault > 0) Press(VK_DOWN);
        if (fault == 3) {
            // Down on the last fault leaves it chosen; up and down again come back to it.
            Press(VK_DOWN);
            Press(VK_UP);
            Press(VK_DOWN);
        }
        Press(VK_RETURN);
        SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
        SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
    }
    SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
    SeeAndPress("Les défauts ont été effacés", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    EXPECT_EQ(chosen, (std::vector<int>{0, 0, 1, 2})) << "each report opens on the fault opened last";
    // Each fault opened once, in the order chosen.
    const std::string trace = inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : "";
    size_t at = 0;
    for (const char* fault : {"21$FES$2$TL$A", "22$FES$2$TL$B", "31$FES$2$TL$C", "40$FES$2$TL$D"}) {
        at = trace.find(std::string("$PH$61109$FES$2$TL$") + fault, at);
        EXPECT_NE(at, std::string::npos) << fault << "\n" << trace;
        if (at == std::string::npos) break;
    }
    // The page was told which fault is chosen and which are consulted.
    std::vector<std::string> scripts;
    for (const auto& event : Display().HtmlEvents())
        if (event.what == "script") scripts.push_back(event.text);
    // A script marks a row ("choisi": chosen, "consulte": consulted) given last as its argument.
    auto ran = [&](const std::string& mark, int row) {
        const std::string end = "})(" + std::to_string(row) + ")";
        return std::any_of(scripts.begin(), scripts.end(), [&](const std::string& script) {
            return script.find("classList.add('" + mark + "')") != std::string::npos && script.size() > end.size() &&
                   script.compare(script.size() - end.size(), end.size(), end) == 0;
        });
    };
    EXPECT_TRUE(ran("choisi", 3)) << ::testing::PrintToString(scripts);
    EXPECT_TRUE(ran("consulte", 2)) << ::testing::PrintToString(scripts);
    EXPECT_FALSE(ran("consulte", 3)) << ::testing::PrintToString(scripts);
    EXPECT_FALSE(ran("choisi", 4)) << "no row past the last";
}

// The report names the injection ECU the identification read (NRC16) in its page, its XML and
// its file name, and gives each fault its code, its label, its status and where it was seen: the
// status and the localisation are the phrases the cell's texts give the faults.
TEST_F(FaultResultTest, TheHtmlReportGivesEachFaultItsCodeLabelStatusAndLocalisation) {
    WalkToTheFaultReading();
    std::string file, page, xml;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
        file = window.getFile();
        std::string path = file;
        std::replace(path.begin(), path.end(), '\\', '/');
        page = rt::Utf8ToCp1252(inst.ReadFile(path));
        xml = inst.ReadFile(path.substr(0, path.size() - 4) + ".xml");
    });
    Press(VK_F7);
    RestartAndLeave();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_NE(file.find("_NRC16.htm"), std::string::npos) << file;
    EXPECT_EQ(file.find("UNDEFINED"), std::string::npos) << file;
    EXPECT_NE(xml.find("type=\"NRC16\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("UNDEFINED"), std::string::npos) << xml;
    EXPECT_EQ(faultreport::Headings(page), std::vector<std::string>{"INJ (NRC16)"});
    EXPECT_EQ(
        faultreport::Rows(page),
        (std::vector<std::string>{"21A | Défaut de signal. Défaut permanent. | Permanent | Local",
                                  "22B | Défaut de circuit. Défaut permanent. | Permanent | Local",
                                  "31C | Défaut de court-circuit. Défaut permanent distant. | Permanent | Distant",
                                  "40D | Défaut fugitif. | Fugitif | Local"}))
        << page;
    const std::string trace = inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : "";
    EXPECT_EQ(trace.find("UNDEFINED"), std::string::npos) << trace;
}

// The report of one ECU's faults says what it is: its page is headed, and its XML titled, by the
// test of that ECU, the path of the demo's diagnosis naming no test of its own.
TEST_F(FaultResultTest, TheHtmlReportIsTitledByTheTestOfTheEcu) {
    WalkToTheFaultReading();
    std::string page, xml;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
        std::string path = window.getFile();
        std::replace(path.begin(), path.end(), '\\', '/');
        page = rt::Utf8ToCp1252(inst.ReadFile(path));
        xml = rt::Utf8ToCp1252(inst.ReadFile(path.substr(0, path.size() - 4) + ".xml"));
    });
    Press(VK_F7);
    RestartAndLeave();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(faultreport::Title(page), "Test calculateur") << page;
    EXPECT_EQ(faultreport::XmlTitle(xml), "Test calculateur") << xml;
    EXPECT_FALSE(std::regex_search(xml, std::regex("@[Pp][0-9]"))) << xml;
}

// The printed report names the vehicle, its VIN and the date, as the page shows them.
TEST_F(FaultResultTest, TheHtmlReportNamesTheVehicleAndTheDate) {
    WalkToTheInjectionTree();
    // The vehicle as a chosen type and an identification name it.
    WhenOnTop<TFenetreParam>([](TFenetreParam&) {
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        context->SetNomInterne("ZK");
        context->SetVehiculeType("DEMO BERLINE");
        context->SetVIN("VF7ZKBERL00000001");
    });
    Press(VK_F1);
    std::string page;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
        std::string file = window.getFile();
        std::replace(file.begin(), file.end(), '\\', '/');
        page = inst.ReadFile(file);
    });
    Press(VK_F7);
    RestartAndLeave();
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    const std::regex vehicle("<th>V\xC3\xA9hicule</th>\\s*<td>DEMO BERLINE</td>"),
        vin("<th>VIN</th>\\s*<td>VF7ZKBERL00000001</td>"),
        date("<th>Date</th>\\s*<td>\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d</td>");
    EXPECT_TRUE(std::regex_search(page, vehicle)) << page;
    EXPECT_TRUE(std::regex_search(page, vin)) << page;
    EXPECT_TRUE(std::regex_search(page, date)) << page;
}

// After F11 to English, a print's vehicle block is English too.
TEST_F(FaultResultTest, AfterTheLanguageChangesThePrintedVehicleBlockFollows) {
    ListTheFaults();
    // English chosen at the root menu, then the road to the injection ECU's faults.
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Display().WaitFor("the root menu", [] { return MenuShown(); });
    Press(VK_F11);
    PressWhenOnTop<TEvTraceLangue>(VK_DOWN); // from French to English
    Press(VK_RETURN);
    SeeAndPress("Welcome to the demonstration of the diagnosis tool.", VK_RETURN);
    ChooseInMenu(1);
    SeeAndPress("Demonstration vehicle.", VK_RETURN);
    SeeAndPress("Connect the tool", VK_RETURN);
    SeeAndPress("Is the engine warning light on", VK_F3);
    SeeAndPress("Check of the injection circuit", VK_RETURN);
    SeeAndPress("Check the injection fuse", VK_RETURN);
    SeeAndPress("The injection circuit is in good order", VK_RETURN);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    SeeAndPress("Check finished", VK_RETURN);
    SeeAndPress("Injection ECU diagnosis", VK_RETURN);
    ToTheInjectionFaults();
    WhenOnTop<CLectureDefautsForm>([](CLectureDefautsForm&) {
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        context->SetVehiculeType("DEMO BERLINE");
        context->SetVIN("VF7ZKBERL00000001");
        context->SetKM("45210");
    });
    Press(VK_F8);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    std::vector<std::string> printed;
    for (const auto& line : Display().PrintJobs()[0].lines)
        printed.push_back(line.text);
    for (const char* line : {"Vehicle : DEMO BERLINE", "VIN : VF7ZKBERL00000001", "Mileage : 45210"})
        EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << line << "\n"
                                                                                  << ::testing::PrintToString(printed);
}

} // namespace
