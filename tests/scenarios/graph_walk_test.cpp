// A measurement graph on the whole program, from the demo's complementary menu: the technician
// ticks a parameter of the injection ECU, records it, sees its graph and leaves it without storing
// it, then opens the list of stored recordings.
#include "demo_program.h"

#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class GraphWalkTest : public demo_program::DemoProgramTest {};

TEST_F(GraphWalkTest, AParameterIsTickedRecordedAndShownThenTheStoredOnesListed) {
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F2);
    bool graph = false;
    WhenOnTop<CHtmlMpmScreen>([&](CHtmlMpmScreen&) { graph = true; });
    Press(VK_F7);
    AnswerBox(VK_F4); // not stored
    std::vector<std::string> recordings;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) {
        for (int i = 0; i < list.Get_nb_item(); ++i)
            recordings.push_back(list.GetItem(i));
    });
    Press(VK_F1);
    SeeAndPress("Fin de l'enregistrement des paramètres", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(graph);
    EXPECT_FALSE(recordings.empty());
    EXPECT_EQ(m_Boxes.size(), 1u) << "the store question only";
}

} // namespace
