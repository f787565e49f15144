// The main window's header on the demo: the second line names the tree in use, or the menu on
// show when no tree title is held; it follows the technician out of a fault, and the screens
// come back in the language chosen with F11.
#include "demo_program.h"

#include "faults/CLectureDefautsForm.h"
#include "measure/TFenetreParam.h"
#include "screens/TEvMainWindow.h"
#include "support/screen.h"
#include "winlib/languewindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class HeaderTitlesTest : public demo_program::DemoProgramTest {
protected:
    // The header's second line once the main window shows a menu, or a cell with that text.
    void ReadHeaderAtMenu() {
        Display().WaitFor("a menu", [] { return MenuShown(); });
        Display().Do("read the header", [this] { m_Headers.push_back(Main()->GetSubtitle()); });
    }
    void ReadHeaderAt(const std::string& text) {
        Display().WaitFor("a usual cell with " + text, [text] { return UsualShown(text); });
        Display().Do("read the header", [this] { m_Headers.push_back(Main()->GetSubtitle()); });
    }
    void ReadHeaderOverFaults() {
        Display().WaitFor("the fault list", [] { return screen::TopWindowAs<CLectureDefautsForm>() != nullptr; });
        Display().Do("read the header", [this] { m_Headers.push_back(Main()->GetSubtitle()); });
    }
    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
    }
    void Check() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }

    std::vector<std::string> m_Headers;
};

// The root menu has no tree title: its header names the menu itself.
TEST_F(HeaderTitlesTest, TheRootMenuShowsItsTitle) {
    ReadHeaderAt("Bienvenue dans la démonstration de l'outil de diagnostic");
    Press(VK_RETURN);
    ReadHeaderAtMenu();
    Press(VK_DOWN);
    Press(VK_RETURN);
    // Into the vehicle's tree: the item chosen is the tree's title.
    ReadHeaderAt("Véhicule de démonstration.");
    Press(VK_F1);
    SeeAndPress("Type = DEMO BERLINE", VK_F1); // the desktop's vehicle type, taken on the way in
    PressWhenOnTop<TEvMemoTrace>(VK_F1);        // the session's trace offered as it ends
    ReadHeaderAtMenu();
    Quit();
    Check();
    ASSERT_EQ(m_Headers.size(), 4u);
    EXPECT_EQ(m_Headers[0], "");
    EXPECT_EQ(m_Headers[1], "Choisissez une fonction.");
    EXPECT_EQ(m_Headers[2], "Diagnostic du véhicule de démonstration.");
    EXPECT_EQ(m_Headers[3], "Choisissez une fonction.") << "the tree title is gone with the tree";
}

// A fault chosen in the list names the fault's tree; back in the list, by a step back or at the
// end of the fault's tree, the header is the list's again, not the fault left.
TEST_F(HeaderTitlesTest, TheFaultsNameLeavesTheHeaderWithTheFault) {
    ListTheFaults();
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    ReadHeaderOverFaults();
    Press(VK_RETURN); // the first fault
    ReadHeaderAt("Contrôlez le faisceau du capteur en défaut");
    Press(VK_F1);
    ReadHeaderOverFaults();
    Press(VK_DOWN);
    Press(VK_RETURN); // the second fault, through its tree to the end
    ReadHeaderAt("Contrôlez le faisceau du capteur en défaut");
    Press(VK_RETURN);
    ReadHeaderAt("Fin du contrôle du défaut");
    Press(VK_RETURN);
    ReadHeaderOverFaults();
    Quit();
    Check();
    ASSERT_EQ(m_Headers.size(), 6u);
    const std::string first = m_Headers[1], second = m_Headers[3];
    EXPECT_EQ(first, "Défaut de signal. Défaut permanent.");
    EXPECT_EQ(second, "Défaut de circuit. Défaut permanent.");
    EXPECT_EQ(m_Headers[4], second) << "the fault's tree keeps its title";
    EXPECT_EQ(m_Headers[0], "Diagnostic du véhicule de démonstration.");
    EXPECT_EQ(m_Headers[2], m_Headers[0]) << "the list under the title it was shown with";
    EXPECT_EQ(m_Headers[5], m_Headers[0]);
}

// A cell reached again by a step back is shown under the titles it had: by F1 from the next cell,
// and back from the complementary menu (F5) and from the F2 tree.
TEST_F(HeaderTitlesTest, AStepBackShowsTheCellUnderItsTitles) {
    const std::string question = "Le voyant moteur est-il allumé";
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Display().WaitFor("a menu", [] { return MenuShown(); });
    Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_RETURN);
    ReadHeaderAt(question);
    Press(VK_F4);
    SeeAndPress("Le voyant moteur ne signale aucun défaut", VK_F1);
    ReadHeaderAt(question);
    Press(VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_F1);
    ReadHeaderAt(question);
    Press(VK_F2);
    SeeAndPress("Services Internet du constructeur pour le véhicule de démonstration.", VK_F1);
    ReadHeaderAt(question);
    Quit();
    Check();
    EXPECT_EQ(m_Headers, std::vector<std::string>(4, "Diagnostic du véhicule de démonstration."));
}

// F11 at the root menu: the welcome cell and the menu come back in the language chosen.
TEST_F(HeaderTitlesTest, TheWelcomeCellFollowsTheLanguageChosen) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic", VK_RETURN);
    Display().WaitFor("the root menu", [] { return MenuShown(); });
    Press(VK_F11);
    PressWhenOnTop<TEvTraceLangue>(VK_DOWN); // from French to English
    Press(VK_RETURN);
    SeeAndPress("Welcome to the demonstration of the diagnosis tool.", VK_RETURN);
    ReadHeaderAtMenu();
    Quit();
    Check();
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"Bienvenue dans la démonstration de l'outil de diagnostic",
                                                "Welcome to the demonstration of the diagnosis tool."}));
    EXPECT_EQ(m_Headers, std::vector<std::string>{"Choose a function."});
}

} // namespace
