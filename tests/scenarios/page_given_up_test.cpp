// A page that cannot be shown takes only its way out. The fault report whose web process ended
// shows its line, its bar offers F1 and F7 alone, and Enter, the arrows, F5 and F8 do nothing on
// it (no fault opened unseen); F1 leaves it. The live graph whose page went the same way records
// nothing on F2, and its help says what its bar offers. A page still on its way shows a wait line
// beside a bar that offers its way out alone, and its screen's own bar once it is shown.
#include "walk.h"

#include "display/headless/page_loads.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/dialogs.h"
#include "winlib/memotrace.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr const char* kLine = "La page n'a pas pu être affichée.";
constexpr const char* kWaitLine = "Chargement de la page en cours...";

class PageGivenUpTest : public walk::DemoWalkTest {
protected:
    static CLectureDefautsHtmlForm* Report() { return screen::TopWindowAs<CLectureDefautsHtmlForm>(); }
    // The keys a window's bar shows, "|" between them.
    static std::string Bar(TT2KWindow& window) {
        std::string bar;
        for (int i = 0; i <= TT2KWindow::kEnterPosition; ++i) {
            const std::string text = window.GetKeyText(i);
            if (!text.empty()) bar += (bar.empty() ? "" : "|") + text;
        }
        return bar;
    }
    bool Shows(HWND window, const std::string& line) {
        for (const std::string& text : Display().WindowTexts(window))
            if (text.find(line) != std::string::npos) return true;
        return false;
    }
    template <class W> bool TopShows(const std::string& line) {
        W* w = screen::TopWindowAs<W>();
        return w && Shows(w->GetHandle(), line);
    }
    std::string Trace() { return inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : ""; }
    // From the welcome cell to the live graph of the injection's parameters, one parameter chosen.
    void WalkToTheLiveGraph() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        ChooseInMenu(6);
        SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
        WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
        Press(VK_DOWN);
        Press(VK_RETURN);
        Press(VK_F5);
    }
};

// The report's page shown, then its web process ends: the line, a bar of F1 and F7, and the keys
// that would open a fault, move the choice, open the journal or print answer nothing.
TEST_F(PageGivenUpTest, TheFaultReportGivenUpOpensNoFaultAndIsLeftByF1) {
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    std::string barShown, barGivenUp;
    int chosen = -1, chosenAfter = -1;
    rt::HtmlShown shown = rt::HtmlShown::None;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& report) {
        barShown = Bar(report);
        chosen = report.GetSelIndex();
        shown = report.Page().Shown();
    });
    Display().Do("the web process ends", [this] { Display().EndPageProcesses(); });
    Display().WaitFor("the line in place of the report", [this] { return TopShows<CLectureDefautsHtmlForm>(kLine); });
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& report) { barGivenUp = Bar(report); });
    for (UINT key : {VK_RETURN, VK_DOWN, VK_RETURN, VK_F5, VK_F8})
        Press(key);
    Display().Idle(2000);
    bool stayed = false;
    Display().Do("the report still there", [&] {
        stayed = Report() != nullptr && screen::TopWindowAs<TT2KBoxWindow>() == nullptr;
        if (stayed) chosenAfter = Report()->GetSelIndex();
    });
    Press(VK_F1);
    Display().WaitFor("the report left",
                      [] { return Report() == nullptr && screen::TopWindowAs<TT2KBoxWindow>() == nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(shown, rt::HtmlShown::Shown);
    EXPECT_NE(barShown.find("F5"), std::string::npos) << barShown;
    EXPECT_NE(barShown.find("Entrée"), std::string::npos) << barShown;
    EXPECT_EQ(barGivenUp, "F1 Précédent|F7 Début") << "the bar offers the way out alone";
    EXPECT_TRUE(stayed) << "a key other than the way out acted on the report given up";
    EXPECT_EQ(chosenAfter, chosen) << "Down moved the choice on a report nobody sees";
    EXPECT_EQ(Trace().find("$PH$61109$"), std::string::npos) << "a fault was opened from a report nobody sees";
    EXPECT_TRUE(Display().PrintJobs().empty());
    EXPECT_TRUE(m_Boxes.empty()) << ::testing::PrintToString(m_Boxes);
}

// The live graph whose page's web process ended: F2 starts no recording, and a second F2 stores
// none; its help no longer asks for F2 but says that F1 and F7 alone are offered; F1 leaves the
// window.
TEST_F(PageGivenUpTest, TheLiveGraphGivenUpRecordsNothing) {
    WalkToTheLiveGraph();
    std::string barShown, barGivenUp, helpShown, helpGivenUp;
    WhenOnTop<TFenetreParamHtml>([&](TFenetreParamHtml& graph) {
        barShown = Bar(graph);
        helpShown = graph.getEcranParamHtml().getAide();
    });
    Display().Do("the web process ends", [this] { Display().EndPageProcesses(); });
    Display().WaitFor("the line in place of the graph", [this] { return TopShows<TFenetreParamHtml>(kLine); });
    WhenOnTop<TFenetreParamHtml>([&](TFenetreParamHtml& graph) {
        barGivenUp = Bar(graph);
        helpGivenUp = graph.getEcranParamHtml().getAide();
    });
    Press(VK_F2);
    Display().Idle(3000);
    int recording = -1;
    bool managerRecording = true;
    Display().Do("the recording", [&] {
        if (auto* graph = screen::TopWindowAs<TFenetreParamHtml>()) recording = graph->isEnregistrement();
        managerRecording = CGestionMPM::getInstance()->m_bEnregistrement != 0;
    });
    Press(VK_F2);
    Display().Idle(1000);
    bool stayed = false;
    Display().Do("the graph still there", [&] { stayed = screen::TopWindowAs<TFenetreParamHtml>() != nullptr; });
    Press(VK_F1);
    Display().WaitFor("the graph left", [] { return screen::TopWindowAs<TFenetreParamHtml>() == nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_NE(barShown.find("F2"), std::string::npos) << barShown;
    EXPECT_EQ(barGivenUp, "F1 Précédent|F7 Début") << "the bar offers the way out alone";
    EXPECT_NE(helpShown.find("F2"), std::string::npos) << helpShown;
    EXPECT_EQ(helpGivenUp, "Tant que la page n'est pas affichée, seules les touches F1 et F7 sont proposées.");
    EXPECT_EQ(recording, 0) << "F2 started a recording of a graph nobody sees";
    EXPECT_FALSE(managerRecording);
    EXPECT_TRUE(stayed) << "the second F2 ended the window as a recording stored";
}

// While the report's page is on its way, its bar offers its way out alone and says the page is
// coming; once the page is shown, the report's own bar is back.
TEST_F(PageGivenUpTest, APageOnItsWayShowsAWaitLineInPlaceOfItsKeys) {
    WalkToTheInjectionTree();
    Display().Do("pages held", [] { headless::HoldPageLoads(true); });
    PressWhenOnTop<TFenetreParam>(VK_F1);
    std::string barOnItsWay, barShown;
    bool waitLine = false, waitLineAfter = true;
    rt::HtmlShown onItsWay = rt::HtmlShown::None;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& report) {
        // Painted as it stands, page or not.
        ::UpdateWindow(report.GetHandle());
        barOnItsWay = Bar(report);
        onItsWay = report.Page().Shown();
        waitLine = Shows(report.GetHandle(), kWaitLine);
    });
    Display().Do("pages let go", [] { headless::HoldPageLoads(false); });
    Display().WaitFor("the report's page shown", [] {
        return Report() && Report()->Page().Shown() == rt::HtmlShown::Shown && rt::win::WhollyDrawn(Report()->GetHandle());
    });
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& report) {
        barShown = Bar(report);
        waitLineAfter = Shows(report.GetHandle(), kWaitLine);
    });
    Press(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(onItsWay, rt::HtmlShown::OnItsWay);
    EXPECT_EQ(barOnItsWay, "F1 Précédent|F7 Début") << "the bar of a page still on its way offers its way out alone";
    EXPECT_TRUE(waitLine);
    EXPECT_NE(barShown.find("F5"), std::string::npos) << barShown;
    EXPECT_NE(barShown.find("Entrée"), std::string::npos) << barShown;
    EXPECT_FALSE(waitLineAfter);
}

} // namespace
