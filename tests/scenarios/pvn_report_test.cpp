// A new-vehicle preparation report on the whole program, from the demo's complementary menu: the
// preparer confirms the identification, the finished report is shown and kept, and the stored
// reports list it first. The report's page moves with the arrows and Page Up/Down, which do not
// end its screen. The form prints what it shows and names the line it still lacks, and the stored
// reports print whole.
#include "demo_program.h"

#include "assist/CTracePrinter.h"
#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "runtime/paths.h"
#include "tracelib/tracelib.h"
#include "winlib/htmlwindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PvnReportTest : public demo_program::DemoProgramTest {
protected:
    // From the complementary menu through the identification form to the finished report's page.
    void ToTheReportPage() {
        ToTheReportForm();
        WhenOnTop<TEvSaisieIdPVN>(
            [this](TEvSaisieIdPVN& form) { m_sPreparer = form.GetValeur(TEvSaisieIdPVN::ePVN_NomPreparateur); });
        TypeTheReportsVin();
        CompleteTheReportForm();
        Display().WaitFor("the report page", [] { return HtmlPageShown(); });
    }
    // The stored reports' lines, as their list shows them.
    void ReadTheStoredReports() {
        WhenOnTop<TEvMemoCRPVN>([this](TEvMemoCRPVN& list) {
            for (int i = 0; i < list.Get_nb_item(); ++i)
                m_Reports.push_back(list.GetItem(i));
        });
    }
    // The stored reports left with F1 and the report's end cell entered; then the program quits.
    void LeaveTheStoredReportsAndQuit() {
        PressWhenOnTop<TEvMemoCRPVN>(VK_F1);
        SeeAndPress("Fin du compte-rendu de préparation", VK_RETURN);
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
    std::string m_sPreparer;
    std::vector<std::string> m_Reports;
};

TEST_F(PvnReportTest, TheReportIsOpenedFinishedShownAndListed) {
    ToTheReportPage();
    std::string page;
    Display().Do("read the page", [&] {
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "open") page = e.text;
    });
    Press(VK_RETURN);
    ReadTheStoredReports();
    LeaveTheStoredReportsAndQuit();

    EXPECT_EQ(m_sPreparer, "MARTIN");
    EXPECT_NE(page.find(".htm"), std::string::npos) << page;
    ASSERT_EQ(m_Reports.size(), 2u);
    EXPECT_NE(m_Reports[0].find("DEMO BERLINE"), std::string::npos) << m_Reports[0];
    EXPECT_EQ(m_Reports[1], "05 11 2024 - 14:32 - DEMO FOURGON - VF7DEMO0000000001");
    int stored = 0;
    for (const std::string& name : rt::ListFolder("CR\\PVN\\"))
        stored += name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 ? 1 : 0;
    EXPECT_EQ(stored, 2);
}

// The form's F8 prints each line under the label the form shows; Enter on the last line left empty
// says which line is to be filled; the stored reports' F8 and F9 print each report's page once it
// has loaded, not a blank page.
TEST_F(PvnReportTest, TheFormAndTheStoredReportsPrintWhatTheyShow) {
    ToTheReportForm();
    PressWhenOnTop<TEvSaisieIdPVN>(VK_F8);
    TypeTheReportsVin();
    Press(VK_RETURN); // the OPR number left empty
    AnswerBox(VK_RETURN);
    CompleteTheReportForm();
    KeepTheReportPage();
    PressWhenOnTop<TEvMemoCRPVN>(VK_F8); // the newest report, selected
    PressWhenOnTop<TEvMemoCRPVN>(VK_F9); // both
    LeaveTheStoredReportsAndQuit();

    const std::vector<std::string> form = PrintedJob(0, 1);
    EXPECT_EQ(Starting(form, "Numéro VIN :"), 1u) << Joined(form);
    EXPECT_EQ(Starting(form, "@P"), 0u) << Joined(form);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("la ligne « Numéro OPR » est à remplir"), std::string::npos) << m_Boxes[0];

    std::vector<std::string> printed;
    for (const auto& e : Display().HtmlEvents())
        if (e.what == "print") printed.push_back(e.page);
    ASSERT_EQ(printed.size(), 3u);
    const std::vector<std::string> vins = {"VF7DEMO0000000002", "VF7DEMO0000000002", "VF7DEMO0000000001"};
    for (size_t i = 0; i < printed.size(); ++i)
        EXPECT_NE(printed[i].find(vins[i]), std::string::npos) << "print " << i << ":\n" << printed[i];
}

// A line typed and not yet confirmed prints as typed: the OPR number typed, F8 before Enter, then
// F8 again once Enter kept it.
TEST_F(PvnReportTest, TheFormPrintsALineTypedAndNotYetConfirmed) {
    ToTheReportForm();
    WhenOnTop<TEvSaisieIdPVN>([](TEvSaisieIdPVN&) {});
    TypeTheReportsVin();
    Type("17000");
    Press(VK_F8);
    Press(VK_RETURN);
    Press(VK_F8);
    Press(VK_RETURN);
    KeepTheReportPage();
    LeaveTheStoredReportsAndQuit();

    for (size_t job = 0; job < 2; ++job) {
        const std::vector<std::string> form = PrintedJob(job, 2);
        std::vector<std::string> opr;
        for (const std::string& line : form)
            if (line.rfind("Numéro OPR", 0) == 0) opr.push_back(line);
        EXPECT_EQ(opr, std::vector<std::string>{"Numéro OPR* : 17000"}) << "print " << job << ":\n" << Joined(form);
        EXPECT_EQ(Starting(form, "Numéro VIN : VF7DEMO0000000002"), 1u) << Joined(form);
    }
}

// The report opened from the complementary menu before any vehicle type was chosen: the form asks
// for the type, and its line takes it.
TEST_F(PvnReportTest, TheFormTakesTheTypeWhenNoneWasChosen) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(9);
    SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN);
    int line = -1, readOnly = -1;
    WhenOnTop<TEvSaisieIdPVN>([&](TEvSaisieIdPVN& form) {
        line = form.GetLigneCourante();
        readOnly = form.IsLectureSeule(TEvSaisieIdPVN::ePVN_Vehicule);
    });
    Type("DEMO BERLINE");
    Press(VK_RETURN);
    TypeTheReportsVin();
    CompleteTheReportForm();
    KeepTheReportPage();
    ReadTheStoredReports();
    LeaveTheStoredReportsAndQuit();

    EXPECT_EQ(line, TEvSaisieIdPVN::ePVN_Vehicule) << "the form starts on the type it lacks";
    EXPECT_EQ(readOnly, 0) << "the type is typed";
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front();
    ASSERT_FALSE(m_Reports.empty());
    EXPECT_NE(m_Reports[0].find("DEMO BERLINE - VF7DEMO0000000002"), std::string::npos)
        << ::testing::PrintToString(m_Reports) << ::testing::PrintToString(rt::ListFolder("CR\\PVN\\"));
}

// The stored reports left with F1: the session's print says F1 (not the Valid it answers so that
// the road goes on), and names the report F8 printed, by its line in the list.
TEST_F(PvnReportTest, TheStoredReportsPrintAndTheirF1AreInTheSessionTrace) {
    ToTheReportPage();
    Press(VK_RETURN);
    ReadTheStoredReports();
    PressWhenOnTop<TEvMemoCRPVN>(VK_F8); // the newest report, selected
    PressWhenOnTop<TEvMemoCRPVN>(VK_F1);
    SeeAndPress("Fin du compte-rendu de préparation", VK_RETURN);
    std::vector<std::string> lines;
    Display().Do("print the session trace and quit", [&] {
        if (Print(0, 0) == 1) {
            CSetPrintElement set;
            CTracePrinter printer(nullptr, "", "");
            printer.PrintTraceFile(&set, 1, nullptr, 0, "", 1, "");
            EndPrint();
            for (int i = 0; i < set.NbPrintElements(); ++i)
                lines.push_back(set[i].GetTexte());
        }
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    ASSERT_FALSE(m_Reports.empty());
    std::string text;
    for (const std::string& line : lines)
        text += line + "|";
    EXPECT_NE(text.find("|Configuration du véhicule : Gestion du compte rendu|Impression: " + m_Reports[0] +
                        "|Touche: Retour à l'écran précédent.||"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Gestion du compte rendu|Touche: Valider."), std::string::npos) << text;
}

TEST_F(PvnReportTest, TheArrowsAndThePageKeysMoveTheReportPage) {
    ToTheReportPage();
    size_t before = 0;
    Display().Do("count the page's events", [&] { before = Display().HtmlEvents().size(); });
    for (UINT key : {VK_DOWN, VK_NEXT, VK_NEXT, VK_UP, VK_PRIOR, VK_RIGHT, VK_LEFT})
        Press(key);
    std::vector<std::string> moves;
    bool stillShown = false;
    Display().Do("read the moves", [&] {
        const auto& events = Display().HtmlEvents();
        for (size_t i = before; i < events.size(); ++i)
            if (events[i].host == Main()->GetHtmlWindow()->GetHandle())
                moves.push_back(events[i].what + " " + events[i].text);
        stillShown = Main()->GetHtmlWindow()->IsWindowVisible();
    });
    Press(VK_RETURN);
    LeaveTheStoredReportsAndQuit();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(stillShown) << "the moving keys leave the report on show";
    const std::vector<std::string> expected = {"scroll line down", "scroll page down", "scroll page down",
                                               "scroll line up",   "scroll page up",   "scroll line right",
                                               "scroll line left"};
    EXPECT_EQ(moves, expected);
}

} // namespace
