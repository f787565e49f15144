// The technician reads the faults of the demo's gearbox ECU in simulated mode, opens the ECU's
// fault journal from the result, lists its rows, opens the context page of the first one, goes
// back to the list and to the fault result, then leaves.
#include "walk.h"

#include "faults/CLectureDefautsForm.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"
#include "forms/controls.h"
#include "forms/globaldata.h"
#include "runtime/paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class JournalScenario : public walk::DemoWalkTest {};

TEST_F(JournalScenario, TheJournalIsListedItsContextOpenedAndLeft) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    std::string journalKey;
    WhenOnTop<CLectureDefautsForm>([&](CLectureDefautsForm& form) { journalKey = form.GetKeyText(4); });
    Press(VK_F5);
    std::vector<std::string> rows;
    std::string screen;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) {
        for (int i = 0; w.GetList() && i < w.GetList()->GetCount(); ++i) {
            std::string text;
            w.GetList()->GetString(text, i);
            rows.push_back(text);
        }
        screen = ScreenText();
    });
    Press(VK_F6);
    std::vector<std::string> context;
    std::string label;
    WhenOnTop<TJDDContextesWindow>([&](TJDDContextesWindow& w) {
        for (int i = 0; i < TJDDContextesWindow::kNbValeurs; ++i)
            context.push_back(w.GetValue(i));
        label = w.GetFaultLabel();
    });
    Press(VK_F1);
    int row = -1;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) { row = w.GetItemChoisi(); });
    Press(VK_F1);
    PressWhenOnTop<CLectureDefautsForm>(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1); // the end of the session offers to memorise its trace
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    ASSERT_FALSE(m_Menus.empty());
    // The item chosen above.
    ASSERT_GT(m_Menus[0].size(), 4u);
    EXPECT_EQ(m_Menus[0][4], "Journal des défauts de la boîte de vitesses.");
    EXPECT_FALSE(journalKey.empty());
    // The simulated journal's events of the gearbox that the fault-reading cell names.
    EXPECT_EQ(rows, (std::vector<std::string>{"Capteur de vitesse de sortie.", "Électrovanne de séquence.",
                                              "Capteur de température d'huile.", "Contacteur de position du levier."}));
    EXPECT_NE(screen.find("56762 km"), std::string::npos) << screen;
    ASSERT_EQ(context.size(), 21u);
    EXPECT_EQ(label, "Capteur de vitesse de sortie.");
    EXPECT_EQ((std::vector<std::string>(context.begin(), context.begin() + 4)),
              (std::vector<std::string>{"0 V", "Régime moteur", "0 °C", "0 °C"}));
    EXPECT_EQ(context[8], "---");
    EXPECT_EQ((std::vector<std::string>(context.begin() + 16, context.end())),
              (std::vector<std::string>{"Kilométrage : 42000 km", "---", "Kilométrage : 42000 km", "---", "1"}));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

// F8 on the journal writes its lines as the screen shows them: the state and the mileage at
// appearance of each fault, beside its label; the panel's second row says whether the journal is
// full.
TEST_F(JournalScenario, TheExportKeepsWhatTheScreenShows) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(4);
    SeeAndPress("Journal des défauts de la boîte de vitesses", VK_RETURN);
    PressWhenOnTop<CLectureDefautsForm>(VK_F5);
    std::string screen;
    WhenOnTop<TJDDWindow>([&](TJDDWindow&) { screen = ScreenText(); });
    Press(VK_F8);
    std::string exported;
    WhenOnTop<TJDDWindow>([&](TJDDWindow& w) {
        std::ifstream in(rt::RealPath(w.GetFichierExport()), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        exported = text.str();
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_NE(screen.find("Journal plein"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Nombre d'occurrences"), std::string::npos) << screen;
    // "Défaut permanent" in UTF-8, at 42000 km.
    EXPECT_NE(exported.find("statut=\"D\xC3\xA9"
                            "faut permanent\" km=\"42000\">Capteur de vitesse de sortie."),
              std::string::npos)
        << exported;
    EXPECT_EQ(exported.find("km=\"\""), std::string::npos) << exported;
}

} // namespace
