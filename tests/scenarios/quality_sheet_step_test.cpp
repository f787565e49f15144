// The quality-sheet steps of the demo's customer item, on the whole program: after the customer's
// identification and the trace language, the entry step introduces the sheet, opens the form, and
// the sheet stored there is listed by the next step, the stored sheets, under the step's title;
// F1 on the list leaves it and the walk reaches the end of the item.
#include "demo_program.h"

#include "assist/TEvSaisieIdClient.h"
#include "faults/CLectureDefautsForm.h"
#include "winlib/fichequalite.h"
#include "winlib/languewindow.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class QualitySheetStepTest : public demo_program::DemoProgramTest {
protected:
    static bool IntroductionShown() {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find("Vous allez rédiger une fiche qualité") != std::string::npos;
    }
};

TEST_F(QualitySheetStepTest, TheEntryStepWritesASheetAndTheNextStepListsIt) {
    ToComplementaryItem(5);
    SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
    PressWhenOnTop<TEvSaisieIdClient>(VK_DOWN);
    Press(VK_DOWN);
    Type("Bruit au ralenti");
    Press(VK_DOWN);
    Type("Capteur de cliquetis");
    Press(VK_DOWN);
    Type("Remplacement du capteur");
    Press(VK_DOWN);
    Press(VK_RIGHT); // repaired
    Press(VK_DOWN);
    Type("RAS");
    Press(VK_DOWN);
    Press(VK_RETURN);
    PressWhenOnTop<TEvTraceLangue>(VK_RETURN);

    // The entry step: its introduction, then the form; F1 on the form is back on the
    // introduction, Enter opens the form again, and F2 stores the sheet without sending it.
    std::string introductionTitles;
    Display().WaitFor("the sheet's introduction", [] { return IntroductionShown(); });
    Display().Do("read the introduction's titles", [&] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        introductionTitles = w->GetTitle() + "|" + w->GetSubtitle();
    });
    Press(VK_RETURN);
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_F1);
    Display().WaitFor("the introduction again", [] { return IntroductionShown(); });
    Press(VK_RETURN);
    // A sheet is stored with its description.
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
    for (int i = 0; i < 3; ++i)
        Press(VK_DOWN);
    Type("Ralenti instable");
    Press(VK_F2);

    // The stored sheets, under the step's titles: the sheet just stored on the only line. Enter
    // opens it in the form, F1 there is back on the list, and F1 on the list ends the step.
    std::string listTitles;
    std::vector<std::string> lines;
    Display().WaitFor("the stored sheets", [] { return screen::TopWindowAs<TEvMemoFicheQualite>() != nullptr; });
    Display().Do("read the list", [&] {
        auto* list = screen::TopWindowAs<TEvMemoFicheQualite>();
        listTitles = list->GetTitle() + "|" + list->GetSubtitle();
        for (int i = 0; i < list->Get_nb_item(); ++i)
            lines.push_back(list->GetItem(i) + "|" + list->GetSecond(i));
    });
    Press(VK_RETURN);
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_F1);
    PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
    SeeAndPress("Le client et la langue de la trace sont enregistrés", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(introductionTitles, "RZ2000|");
    EXPECT_EQ(listTitles, introductionTitles);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("DEMO BERLINE"), std::string::npos) << lines[0];
    EXPECT_EQ(inst.ReadFile("DATA/NAME/fichqual.ini"), "[FicheQualite]\r\nNbMemorisations=1\r\n");
    EXPECT_FALSE(inst.ReadFile("DATA/FICHES/fiche1.xml").empty());
    const std::string debug = inst.Debug();
    EXPECT_EQ(debug.find("sans guillemets"), std::string::npos) << "the demo's trees are read as written";
}

// On the gearbox's road, once its ECU is identified, a new sheet opened from the complementary
// menu names that ECU; the technician keeps or changes it.
TEST_F(QualitySheetStepTest, ANewSheetOnTheGearboxsRoadNamesItsEcu) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F1); // back on the ECU's identification
    SeeAndPress("Identification du calculateur de boîte de vitesses", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(5);
    SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
    PressWhenOnTop<TEvSaisieIdClient>(VK_F1);
    PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
    Display().WaitFor("the sheet's introduction", [] { return IntroductionShown(); });
    Press(VK_RETURN);
    std::string ecu = "?";
    WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) { ecu = form.GetValeur(1); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(ecu, "BVM");
}

} // namespace
