// The print question of the HTML screens on the whole program: F8 on the HTML fault report, on
// the vehicle's page and on a replayed graph asks whether to print, in a box that stands over the
// main window and takes the keys; F1 steps back from it without printing, F3 prints, and the
// screen goes on.
#include "walk.h"

#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/globaldata.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParam.h"
#include "winlib/htmlwindow.h"
#include "winlib/languewindow.h"

namespace {

class PrintQuestionTest : public walk::DemoWalkTest {
protected:
    int Printed() {
        int n = 0;
        for (const auto& event : Display().HtmlEvents())
            n += event.what == "print" ? 1 : 0;
        return n;
    }
    // Answers the print question with a key once it shows, noting its texts, keys and owner.
    void AnswerQuestion(UINT key) {
        Display().WaitFor("the print question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Display().Do("read the question", [this] {
            TT2KBoxWindow* box = screen::TopWindowAs<TT2KBoxWindow>();
            std::string text = box->GetTitle() + "|";
            for (const std::string& l : box->Lines())
                text += l + "|";
            for (int i = 0; i < TT2KWindow::kKeyCount; ++i)
                if (!box->GetKeyText(i).empty()) text += " " + box->GetKeyText(i);
            questions.push_back(text);
            TWindow* main = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
            overMain.push_back(main && ::GetParent(box->GetHandle()) == main->GetHandle() &&
                               rt::win::IsShownOnScreen(box->GetHandle()) && rt::win::KeyTarget() == box->GetHandle());
        });
        Press(key);
    }
    void CheckPrinted(int count) {
        Display().Check("printed " + std::to_string(count), [this, count] { return Printed() == count; });
    }

    std::vector<std::string> questions;
    std::vector<bool> overMain;
};

// Reached on a vehicle that takes the complete reading (the identification set its internal name).
TEST_F(PrintQuestionTest, TheFaultReportAsksOverTheMainWindowAndF1StepsBack) {
    Display().Do("the vehicle", [] { ZORVANE_GlobalExternalData::gObj()->getContext()->SetNomInterne("ZK"); });
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F8);
    AnswerQuestion(VK_F1);
    CheckPrinted(0);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F8);
    AnswerQuestion(VK_F4);
    CheckPrinted(0);
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F8);
    AnswerQuestion(VK_F3);
    CheckPrinted(1);
    // The report has the keys again: F7 goes back to the start, which ends the program after
    // offering the session's trace.
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    const std::string question = "Impression|Imprimer cette page ?|La page affichée va être imprimée.\n"
                                 "Appuyez sur F1 pour annuler.| F1 Précédent F3 Oui F4 Non";
    EXPECT_EQ(questions, (std::vector<std::string>{question, question, question}));
    EXPECT_EQ(overMain, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Printed(), 1);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"Terminer le diagnostic et revenir au bureau de diagnostic ?|"});
}

TEST_F(PrintQuestionTest, TheVehiclesPageAsksAndF1StepsBack) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(1);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(15);
    SeeAndPress("Préparation mécanique du véhicule neuf.", VK_RETURN);
    PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
    Display().WaitFor("the vehicle's page", [] {
        CHtmlWindow* html = Main() ? Main()->GetHtmlWindow() : nullptr;
        return html && html->IsWindowVisible() && PendingScreenCard(IdCard::_HTML_FILE);
    });
    Press(VK_F8);
    AnswerQuestion(VK_F1);
    CheckPrinted(0);
    Press(VK_F8);
    AnswerQuestion(VK_F3);
    CheckPrinted(1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], questions[1]);
    EXPECT_NE(questions[0].find("Appuyez sur F1 pour annuler.| F1 Précédent F3 Oui F4 Non"), std::string::npos)
        << questions[0];
    EXPECT_EQ(overMain, (std::vector<bool>{true, true}));
    EXPECT_EQ(Printed(), 1);
}

// A stored graph recording, replayed from the list of recordings: F8 asks to print the page on
// show, in the words every printed page takes (no fault report here), and F3 prints it.
TEST_F(PrintQuestionTest, TheReplayedGraphAsksToPrintThePage) {
    ToComplementaryItem(3);
    SeeAndPress("Mesures de paramètres", VK_RETURN);
    ChooseInMenu(0);
    SeeAndPress("Enregistrements graphiques des paramètres", VK_RETURN);
    WhenOnTop<TEvMemoMPM>([](TEvMemoMPM& list) {
        for (int i = list.Get_nb_item() - 1; i >= 0; --i)
            if (list.GetValidite(i)) list.SetSelIndex(i); // the first of the demo's readable recordings
        list.setTouches();
    });
    Press(VK_RETURN);
    Display().WaitFor("the graph", [] {
        auto* graph = screen::TopWindowAs<CHtmlMpmScreen>();
        return graph && !graph->getFile().empty();
    });
    Press(VK_F8);
    AnswerQuestion(VK_F4);
    CheckPrinted(0);
    PressWhenOnTop<CHtmlMpmScreen>(VK_F8);
    AnswerQuestion(VK_F3);
    Display().WaitFor("printed", [this] { return Printed() == 1; });
    PressWhenOnTop<CHtmlMpmScreen>(VK_F7);
    PressWhenOnTop<TEvMemoMPM>(VK_F1);
    SeeAndPress("Fin des enregistrements graphiques", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    const std::string question = "Impression|Imprimer cette page ?|La page affichée va être imprimée.\n"
                                 "Appuyez sur F1 pour annuler.| F1 Précédent F3 Oui F4 Non";
    EXPECT_EQ(questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(Printed(), 1);
}

} // namespace
