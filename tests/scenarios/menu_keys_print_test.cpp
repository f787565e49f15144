// What the keys of a screen print, on the whole program: a key that leaves a menu without choosing
// in it prints no choice; the interface language changed from a menu prints as that change; a
// report's page shown in another interface language prints under its title in the trace's own; the
// key that left the global test prints after the families its screen read; each key follows the
// screen it left.
#include "walk.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "faults/TJDDWindow.h"
#include "pvn/TEvMemoCRPVN.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class MenuKeysPrintTest : public walk::DemoWalkTest {
protected:
    static size_t Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    static size_t Holding(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // From the welcome cell by the vehicle type (the trace starts, in French) to the complementary
    // menu, on show.
    void ToTheComplementaryMenu() {
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(0);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
        SeeAndPress("Branchez l'outil", VK_F5);
        SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
        Display().WaitFor("the complementary menu", [] { return MenuShown(); });
    }
    // F11 on the menu on show, English chosen in the language list.
    void ToEnglish() {
        Press(VK_F11);
        PressWhenOnTop<TEvTraceLangue>(VK_DOWN); // from French to English
        Press(VK_RETURN);
    }
};

// F5 on the complementary menu, its blank ECU's download highlighted, then F2 on it: neither key
// chose the item, and neither prints it as the menu's choice; Valid on the download does.
TEST_F(MenuKeysPrintTest, AKeyThatLeavesAMenuPrintsNoChoice) {
    ToTheComplementaryMenu();
    for (int i = 0; i < 13; ++i)
        Press(VK_DOWN);
    Press(VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    ChooseInMenu(13);
    SeeAndPress("Téléchargement d'un calculateur d'injection vierge.", VK_F1);
    Display().WaitFor("the complementary menu again", [] { return MenuShown(); });
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd("THESAUFR");

    const std::string all = Joined(printed);
    EXPECT_EQ(Count(printed, "Touche: Compléments."), 2u) << all; // the connection's cell, the menu
    EXPECT_EQ(Count(printed, "Choix du menu : Téléchargement d'un calculateur d'injection vierge"), 1u) << all;
    EXPECT_EQ(Holding(printed, "Choix du menu"), 1u) << all;
    // The one choice is the one Valid made, the second time the menu showed.
    const auto f5 = std::find(printed.begin(), printed.end(), "Touche: Compléments.");
    const auto choice =
        std::find(printed.begin(), printed.end(), "Choix du menu : Téléchargement d'un calculateur d'injection vierge");
    ASSERT_NE(choice, printed.end()) << all;
    EXPECT_LT(f5, choice) << all;
}

// English chosen with F11 on the complementary menu of a French trace: the print says that the
// interface language changed, under the name the list showed; the menu prints no choice, nor a step
// back nobody took.
TEST_F(MenuKeysPrintTest, TheLanguageChangedFromAMenuPrintsAsThatChange) {
    ToTheComplementaryMenu();
    ToEnglish();
    SeeAndPress("Further information on the vehicle", VK_RETURN);
    Display().WaitFor("the complementary menu in English", [] { return MenuShown(); });
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd("THESAUFR");

    const std::string all = Joined(printed);
    EXPECT_EQ(Count(printed, "Langue : English"), 1u) << all;
    EXPECT_EQ(Holding(printed, "Retour à l'écran précédent"), 0u) << all;
    EXPECT_EQ(Holding(printed, "Choix du menu"), 0u) << all;
}

// A French trace whose new-vehicle report's page showed while the interface was English: the page's
// title prints in French, the trace's language, as the screen named it in English.
TEST_F(MenuKeysPrintTest, TheReportsTitlePrintsInTheTracesLanguage) {
    ToTheComplementaryMenu();
    ToEnglish();
    SeeAndPress("Further information on the vehicle", VK_RETURN);
    ChooseInMenu(9);
    SeeAndPress("New-vehicle preparation report", VK_RETURN);
    Display().WaitFor("the report's form", [] { return screen::TopWindowAs<TEvSaisieIdPVN>() != nullptr; });
    TypeTheReportsVin();
    CompleteTheReportForm();
    KeepTheReportPage();
    PressWhenOnTop<TEvMemoCRPVN>(VK_F1);
    SeeAndPress("End of the preparation report", VK_RETURN);
    Display().WaitFor("the cell after the report", [] { return MenuShown() || Main()->m_iPendingKind == 1; });
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd("THESAUFR");

    const std::string all = Joined(printed);
    EXPECT_EQ(Count(printed, "Compte rendu de préparation du véhicule neuf"), 1u) << all;
    EXPECT_EQ(Holding(printed, "New vehicle preparation report"), 0u) << all;
}

// The global test of the root menu, every family read, then read whole (F11), left with F1: the
// faults each family read on its screen print before the key that left it.
TEST_F(MenuKeysPrintTest, TheGlobalTestsKeyPrintsAfterTheFamiliesItRead) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("every family read", [] {
        auto* form = screen::TopWindowAs<CGlobalTestForm>();
        return form && form->getSelectionMode() != 0;
    });
    Press(VK_F11); // the complete reading, whose page its F1 leaves
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F1);
    Display().WaitFor("the global test again", [] {
        auto* form = screen::TopWindowAs<CGlobalTestForm>();
        return form && form->getSelectionMode() != 0;
    });
    PressWhenOnTop<CGlobalTestForm>(VK_F1);
    Display().WaitFor("the cell before the global test", [this] {
        return !screen::TopWindowAs<CGlobalTestForm>() &&
               Display().ScreenText().find("Test global du véhicule et diagnostic système.") != std::string::npos;
    });
    Display().Idle(1000); // the card's record is stored at the next step
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd("THESAUFR");

    const std::string all = Joined(printed);
    const auto family = std::find(printed.begin(), printed.end(), "Coussins gonflables :");
    const auto key = std::find(printed.begin(), printed.end(), "Touche: Retour à l'écran précédent.");
    std::vector<std::string>::const_iterator faults = printed.end();
    for (auto it = printed.begin(); it != printed.end(); ++it)
        if (it->rfind("Nombre de défauts", 0) == 0) faults = it;
    ASSERT_NE(family, printed.end()) << all;
    ASSERT_NE(key, printed.end()) << all;
    ASSERT_NE(faults, printed.end()) << all;
    EXPECT_LT(family, faults) << all;
    EXPECT_LT(faults, key) << all;
    EXPECT_EQ(Count(printed, "Touche: Retour à l'écran précédent."), 1u) << all;
}

// The gearbox's faults, its journal opened (F5) and left (F1), then the faults left (F1): each key
// prints after the screen it left, the fault list shown again included.
TEST_F(MenuKeysPrintTest, EachKeyPrintsAfterTheScreenItLeft) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    PressWhenOnTop<TJDDWindow>(VK_F1);
    PressWhenOnTop<CLectureDefautsForm>(VK_F1);
    Display().WaitFor("the screen after the faults", [] { return MenuShown() || Main()->m_iPendingKind == 1; });
    Display().Idle(1000); // the card's record is stored at the next step
    const std::vector<std::string> printed = PrintTheRunningTraceThenEnd("THESAUFR");

    const std::string all = Joined(printed);
    EXPECT_EQ(Count(printed, "Touche: Retour à l'écran précédent."), 2u) << all;
    std::string before; // the last line printed before, separators aside
    for (const std::string& line : printed) {
        if (line.empty()) continue;
        if (line.rfind("Touche:", 0) == 0) {
            EXPECT_NE(before.rfind("Touche:", 0), 0u) << line << "\n" << all;
        }
        before = line;
    }
    // The list its F1 left, after the journal.
    const auto journal = std::find(printed.begin(), printed.end(), "Kilométrage total : 56762 km");
    ASSERT_NE(journal, printed.end()) << all;
    EXPECT_EQ(std::count(journal, printed.end(), "Capteur de vitesse de sortie."), 1) << all;
}

} // namespace
