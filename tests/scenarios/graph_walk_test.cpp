// A measurement graph on the whole program, from the demo's complementary menu: the technician
// ticks a parameter of the injection ECU, records it, sees its graph and leaves it without storing
// it, then opens the list of stored recordings.
#include "demo_program.h"

#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"

#include "runtime/clock.h"

#include <algorithm>
#include <filesystem>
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

// Two recordings stored within one minute are both kept, each with its CSV, and both listed; the
// keys of each screen say what they do: the selection form's Enter ticks, the acquisition page
// keeps its key bar while its values refresh, the graph's Enter enlarges a graph and its F7
// finishes (stores, after the question, and goes on), and a replay, which has no F1, is left
// with F7.
TEST_F(GraphWalkTest, TwoRecordingsOfOneMinuteAreBothKeptAndEveryKeySaysWhatItDoes) {
    rt::SetVirtualWallTime(1767600000); // 08:00:00: the walk stays within the minute
    std::string selectionEnter;
    std::vector<std::string> acquisition;
    std::vector<std::string> graphKeys, replayKeys;
    std::vector<std::string> recordings;
    int valid = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            ToComplementaryItem(6);
        } else {
            // Back in the complementary menu, on the item chosen last.
            Display().WaitFor("the complementary menu", [] { return MenuShown(); });
            Display().Do("choose the graph", [] { Main()->m_pListBox->SetSelIndex(6); });
            Press(VK_RETURN);
        }
        SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
        WhenOnTop<CEvSelectionParametres>([&](CEvSelectionParametres& form) {
            selectionEnter = form.GetKeyText(TT2KWindow::kEnterPosition);
        });
        Press(VK_DOWN);
        Press(VK_RETURN); // the engine speed
        Press(VK_F5);
        PressWhenOnTop<TFenetreParamHtml>(VK_F2);
        Display().WaitFor("a few samples", [] { return CGestionMPM::getInstance()->m_lNbEchantillons >= 3; });
        Display().Do("read the acquisition page", [&] {
            if (auto* page = screen::TopWindowAs<TFenetreParamHtml>())
                acquisition = Display().WindowTexts(page->GetHandle());
        });
        WhenOnTop<CHtmlMpmScreen>([&](CHtmlMpmScreen& graph) {
            graphKeys = {graph.GetKeyText(0), graph.GetKeyText(6), graph.GetKeyText(TT2KWindow::kEnterPosition)};
        });
        Press(VK_F7);
        AnswerBox(VK_F3); // stored
        if (round == 1) {
            WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) {
                int ours = -1;
                for (int i = 0; i < list.Get_nb_item(); ++i) {
                    if (list.GetItem(i).rfind("05 01 2026 - ", 0) != 0) continue; // the demo's
                    recordings.push_back(list.GetItem(i));
                    valid += list.GetValidite(i);
                    if (ours < 0) ours = i;
                }
                list.SetSelIndex(std::max(ours, 0));
                list.setTouches();
            });
            Press(VK_RETURN); // one of the two, replayed
            WhenOnTop<CHtmlMpmScreen>([&](CHtmlMpmScreen& graph) {
                replayKeys = {graph.GetKeyText(0), graph.GetKeyText(6),
                              graph.GetKeyText(TT2KWindow::kEnterPosition)};
            });
            Press(VK_F1); // not offered: nothing happens
            Press(VK_F7); // back to the list
        }
        PressWhenOnTop<TEvMemoMPM>(VK_F1);
        SeeAndPress("Fin de l'enregistrement des paramètres", VK_RETURN);
    }
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    EXPECT_EQ(selectionEnter, "Entrée Cocher");
    std::string page;
    for (const std::string& text : acquisition)
        page += text + "|";
    EXPECT_NE(page.find("Précédent"), std::string::npos) << page;
    EXPECT_NE(page.find("Arrêter"), std::string::npos) << page;
    EXPECT_EQ(graphKeys, (std::vector<std::string>{"F1 Précédent", "F7 Terminer", "Entrée Agrandir"}));
    EXPECT_EQ(replayKeys, (std::vector<std::string>{"", "F7 Quitter", "Entrée Agrandir"}));

    // Both recordings of the minute, each with its CSV.
    std::vector<std::string> stored;
    for (const auto& entry : std::filesystem::directory_iterator(inst.Root() + "/MPM/XML")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("20260105_", 0) == 0) stored.push_back(name);
    }
    std::sort(stored.begin(), stored.end());
    ASSERT_EQ(stored.size(), 4u) << ::testing::PrintToString(stored);
    EXPECT_EQ(stored[0].rfind("20260105_0800_", 0), 0u) << stored[0];
    const std::string first = stored[0].substr(0, stored[0].size() - 4);
    EXPECT_EQ(stored, (std::vector<std::string>{first + ".csv", first + ".xml", first + "~2.csv", first + "~2.xml"}));
    ASSERT_EQ(recordings.size(), 2u) << ::testing::PrintToString(recordings);
    EXPECT_EQ(valid, 2) << ::testing::PrintToString(recordings);
    // The second one's mark is no part of its ECU: both read alike.
    const std::string ecu = first.substr(first.rfind('_') + 1);
    for (const std::string& line : recordings) {
        EXPECT_EQ(line.rfind("05 01 2026 - 08:00 - ", 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - ecu.size() - 3), " - " + ecu) << line;
    }
    EXPECT_EQ(recordings[0], recordings[1]);
}

} // namespace
