// The HTML pages of the demo trees on the whole program started as the diagnostic desktop starts
// it: from the vehicle tree, F5 opens the more-menu, whose item of the new vehicle's mechanical
// preparation passes the country and shows the vehicle's page, which the technician prints, then
// the three pages of the mechanical preparation, walked forward and back.
#include "walk.h"

#include "shell/mirvanApp.h"

#include "cards/IdCard.h"
#include "cards/ScreenAnswers.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/t2kwindow.h"
#include "screens/TEvMainWindow.h"
#include "screens/TEvText.h"
#include "support/databases.h"
#include "support/screen.h"
#include "win/winsys.h"
#include "winlib/htmlwindow.h"
#include "winlib/languewindow.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

class HtmlPageTest : public walk::DemoWalkTest {
protected:
    void Menu() {
        Display().WaitFor("a menu", [] { return MenuShown(); });
    }
    // Waits for the HTML window showing the page (the end of its path), with its card waiting,
    // notes its title and keys, then presses a key.
    void SeePage(const std::string& page, UINT key) {
        Display().WaitFor("the page " + page, [page] {
            CHtmlWindow* html = Main() ? Main()->GetHtmlWindow() : nullptr;
            const std::string& file = html ? html->getFile() : std::string();
            return html && html->IsWindowVisible() && PendingScreenCard(IdCard::_HTML_FILE) &&
                   file.size() >= page.size() && file.compare(file.size() - page.size(), page.size(), page) == 0;
        });
        Display().Do("seen " + page, [this, page] {
            CHtmlWindow* html = Main()->GetHtmlWindow();
            std::string keys;
            for (int i = 0; i < TT2KWindow::kKeyCount; ++i)
                if (!html->GetKeyText(i).empty()) keys += " " + html->GetKeyText(i);
            seen.push_back(page + " [" + html->GetTitle() + "]" + keys + (html->IsValidVisible() ? " Enter" : ""));
        });
        Press(key);
    }
    int Printed() {
        int n = 0;
        for (const auto& event : Display().HtmlEvents())
            n += event.what == "print" ? 1 : 0;
        return n;
    }

    std::vector<std::string> seen;
};

TEST_F(HtmlPageTest, TheTechnicianReadsAndPrintsTheVehiclesPageThenWalksTheMechanicalPreparation) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    Menu();
    Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    SeeAndPress("Branchez l'outil", VK_F5);
    SeeAndPress("Informations complémentaires sur le véhicule.", VK_RETURN);
    Menu();
    for (int i = 0; i < 15; ++i)
        Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("Préparation mécanique du véhicule neuf.", VK_RETURN);
    // The country: France, the first of the list.
    PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
    // The vehicle's page: printed after the question, then left.
    SeePage("vehicule.htm", VK_F8);
    Display().WaitFor("the print question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Press(VK_F3);
    Display().Check("printed, still on the page", [this] {
        return Printed() == 1 && PendingScreenCard(IdCard::_HTML_FILE) && Main()->GetHtmlWindow() &&
               Main()->GetHtmlWindow()->IsWindowVisible();
    });
    Press(VK_RETURN);
    // The preparation: forward, back from the second page, forward again, the question answered.
    SeePage("PVN_DEMO_MECA_1_3.htm", VK_RETURN);
    SeePage("PVN_DEMO_MECA_2_3.htm", VK_F1);
    SeePage("PVN_DEMO_MECA_1_3.htm", VK_RETURN);
    SeePage("PVN_DEMO_MECA_2_3.htm", VK_F3);
    SeePage("PVN_DEMO_MECA_3_3.htm", VK_RETURN);
    // Past the last page the tree goes on to the end of the preparation, the HTML window hidden.
    bool hidden = false;
    Display().WaitFor("the end of the preparation", [] { return UsualShown("Fin de la préparation mécanique."); });
    Display().Do("quit", [&] {
        CHtmlWindow* html = Main()->GetHtmlWindow();
        hidden = html && !html->IsWindowVisible();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(Printed(), 1);
    // The tree's attribute values end at their first blank: the demo's titles of several words
    // join them with non-breaking spaces.
    const std::string prepa = "[PRÉPARATION - ";
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "vehicule.htm [VÉHICULE\xA0"
                        "DE\xA0"
                        "DÉMONSTRATION] F1 Précédent F7 Début F8 Imprimer Enter",
                        "PVN_DEMO_MECA_1_3.htm " + prepa + "1/3] F1 Précédent F7 Début F8 Imprimer Enter",
                        "PVN_DEMO_MECA_2_3.htm " + prepa + "2/3] F1 Précédent F3 Oui F4 Non F7 Début F8 Imprimer",
                        "PVN_DEMO_MECA_1_3.htm " + prepa + "1/3] F1 Précédent F7 Début F8 Imprimer Enter",
                        "PVN_DEMO_MECA_2_3.htm " + prepa + "2/3] F1 Précédent F3 Oui F4 Non F7 Début F8 Imprimer",
                        "PVN_DEMO_MECA_3_3.htm " + prepa + "3/3] F1 Précédent F7 Début F8 Imprimer Enter",
                    }));
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
