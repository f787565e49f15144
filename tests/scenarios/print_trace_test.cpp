// The session trace printed from the demo's complementary menu, on the whole program: the print
// menu offers its four choices, and the detailed trace goes to the printer with the cards of the
// session played back.
#include "demo_program.h"

#include "forms/selection.h"

#include <gtest/gtest.h>

namespace {

class PrintTraceTest : public demo_program::DemoProgramTest {};

TEST_F(PrintTraceTest, TheDetailedSessionTraceIsPrinted) {
    ToComplementaryItem(7);
    SeeAndPress("Imprimer la trace de la session", VK_RETURN);
    std::vector<std::string> choices;
    WhenOnTop<TT2KSelectionWindow>([&](TT2KSelectionWindow& menu) {
        for (int i = 0; i < menu.GetCount(); ++i)
            choices.push_back(menu.GetString(i));
    });
    Press(VK_DOWN);
    Press(VK_RETURN);
    SeeAndPress("La trace de la session est envoyée à l'impression.", VK_RETURN);
    std::vector<rt::PrintJob> jobs;
    Display().Do("read the jobs and quit", [&] {
        jobs = Display().PrintJobs();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(choices, (std::vector<std::string>{"Imprimer la trace", "Imprimer la trace détaillée",
                                                 "Imprimer l'en-tête de la trace",
                                                 "Imprimer l'en-tête détaillé de la trace"}));
    ASSERT_EQ(jobs.size(), 1u);
    std::string text;
    int separators = 0;
    for (const rt::PrintedLine& line : jobs[0].lines) {
        text += line.text + "|";
        if (line.flags & 16) ++separators;
    }
    // The detailed heading, then the session's cards, each closed by its separator.
    EXPECT_NE(text.find("Date de la trace : "), std::string::npos) << text;
    EXPECT_NE(text.find("Type de véhicule choisi : DEMO BERLINE|"), std::string::npos) << text;
    EXPECT_NE(text.find("|Saisie : 123456|"), std::string::npos) << text;
    EXPECT_NE(text.find("|Choix du menu : Imprimer la trace de la session |Touche: Valider.|"), std::string::npos)
        << text;
    EXPECT_GE(separators, 4) << text;
}

} // namespace
