// The stored measurements of the demo on the whole program: each list of stored measurements
// leads back to where the technician came from, a recording is named and listed at the time it
// was made and lasts the period asked, and a question answered during a measurement cycle does
// not hold the next cycle back.
#include "demo_program.h"

#include "forms/dialogs.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"
#include "runtime/clock.h"
#include "screens/CMenuMemoTEPForm.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class MeasurementRecordingsTest : public demo_program::DemoProgramTest {
protected:
    // The stored recordings of the demo's injection ECU made by the test (the demo ships others).
    std::vector<std::string> Recordings(const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(inst.Root() + "/MPM/XML")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".xml") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // A number attribute of the root of a stored recording.
    long Attribute(const std::string& file, const std::string& name) {
        const std::string text = inst.ReadFile("MPM/XML/" + file);
        const size_t at = text.find(" " + name + "=\"");
        if (at == std::string::npos) return -1;
        return std::strtol(text.c_str() + at + name.size() + 3, nullptr, 10);
    }
    // The graph screen on top, its page built.
    static bool GraphShown() {
        const CGestionMPM* gestion = CGestionMPM::existingInstance();
        return screen::TopWindowAs<CHtmlMpmScreen>() && gestion && !gestion->m_strFichierHtml.empty() &&
               gestion->m_strFichierHtml != "about:blank";
    }
    // The number of values the acquisition page was given.
    size_t PageUpdates() {
        size_t n = 0;
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "script" && e.text.find("updateValueEx(") != std::string::npos) ++n;
        return n;
    }
};

// The list of recordings names the program and the road in its header, as the main window does.
TEST_F(MeasurementRecordingsTest, TheRecordingsListShowsTheProgramsHeading) {
    ToComplementaryItem(3);
    SeeAndPress("Mesures de paramètres.", VK_RETURN);
    ReadMenu();
    Press(VK_RETURN);
    SeeAndPress("Enregistrements graphiques des paramètres.", VK_RETURN);
    std::string mainTitle, mainSubtitle, listTitle, listSubtitle;
    std::vector<std::string> drawn;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) {
        mainTitle = Main()->GetTitle();
        mainSubtitle = Main()->GetSubtitle();
        listTitle = list.GetShownTitle();
        listSubtitle = list.GetShownSubtitle();
        drawn = Display().WindowTexts(list.GetHandle());
    });
    Press(VK_F1);
    SeeAndPress("Fin des enregistrements graphiques", VK_RETURN);
    ReadMenu();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(mainTitle, "RZ2000");
    EXPECT_FALSE(mainSubtitle.empty());
    EXPECT_EQ(listTitle, mainTitle);
    EXPECT_EQ(listSubtitle, mainSubtitle);
    for (const std::string& text : {mainTitle, mainSubtitle})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}

// "Mesures de paramètres" offers the stored recordings and the stored screens: F1 on the list of
// recordings goes on to the end of that road, which comes back to the measurements' menu; F1 on
// the stored screens goes back to that menu; F1 there goes back, through its title, to the
// complementary menu. Neither list leads to the other.
TEST_F(MeasurementRecordingsTest, EachStoredListLeadsBackToTheMeasurementsMenu) {
    ToComplementaryItem(3);
    SeeAndPress("Mesures de paramètres.", VK_RETURN);
    ReadMenu(); // the measurements' menu
    Press(VK_RETURN);
    SeeAndPress("Enregistrements graphiques des paramètres.", VK_RETURN);
    std::vector<std::string> order;
    auto note = [&](const std::string& what) {
        Display().Do("note " + what, [&order, what] { order.push_back(what); });
    };
    PressWhenOnTop<TEvMemoMPM>(VK_F1);
    note("recordings");
    SeeAndPress("Fin des enregistrements graphiques", VK_RETURN);
    ReadMenu(); // the measurements' menu again
    Press(VK_DOWN);
    Press(VK_RETURN);
    PressWhenOnTop<CMenuMemoTEPForm>(VK_F1);
    note("stored screens");
    ReadMenu(); // the measurements' menu again
    Press(VK_F1);
    SeeAndPress("Mesures de paramètres.", VK_F1); // its title
    ReadMenu();                                   // the complementary menu
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"recordings", "stored screens"}));
    ASSERT_EQ(m_Menus.size(), 4u);
    const std::vector<std::string> measurements{"Enregistrements graphiques des paramètres.",
                                                "Écrans de mesures mémorisés."};
    EXPECT_EQ(m_Menus[0], measurements);
    EXPECT_EQ(m_Menus[1], measurements);
    EXPECT_EQ(m_Menus[2], measurements);
    ASSERT_GT(m_Menus[3].size(), 3u);
    EXPECT_EQ(m_Menus[3][3], "Mesures de paramètres.") << "back in the complementary menu";
}

// Two recordings made at 00:59 from a choice of parameters made at 00:58: the second is the road
// back from the first one's graph (F1), on which the technician waits before starting it. Each is
// named and listed at 00:59 with the ECU of its name, each holds the period asked (10 s) and nothing
// from before its start, and each entry of the list replays its own file.
TEST_F(MeasurementRecordingsTest, TwoRecordingsAreListedAtTheirOwnTimeWithTheirEcuAndLastThePeriod) {
    const std::time_t choice = 1767574730; // 5 January 2026, 00:58:50
    ToComplementaryItem(6);
    Display().WaitFor("the graph's first cell", [] {
        return UsualShown("Enregistrement des paramètres du calculateur d'injection en graphique");
    });
    Display().Do("00:58:50", [choice] { rt::SetVirtualWallTime(choice); });
    Press(VK_RETURN);
    PressWhenOnTop<CEvSelectionParametres>(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    Press(VK_F5);
    // The first recording starts at 00:59:02; its graph is stored with F2 and left with F1.
    Display().WaitFor("the acquisition page", [] { return screen::TopWindowAs<TFenetreParamHtml>() != nullptr; });
    Display().Idle(12000);
    Press(VK_F2);
    Display().WaitFor("the first graph", [] { return GraphShown(); });
    Press(VK_F2);
    Press(VK_F1);
    // The road back is the acquisition again: the technician waits 4.6 s before starting it.
    Display().WaitFor("the acquisition page again", [] { return screen::TopWindowAs<TFenetreParamHtml>() != nullptr; });
    Display().Idle(4600);
    Press(VK_F2);
    Display().WaitFor("the second graph", [] { return GraphShown(); });
    Press(VK_F7);
    AnswerBox(VK_F3); // stored
    std::vector<std::string> lines;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) {
        for (int i = 0; i < list.Get_nb_item(); ++i)
            if (list.GetItem(i).rfind("05 01 2026 - ", 0) == 0) lines.push_back(list.GetItem(i));
    });
    // Each of the two replayed: the manager addresses the entry's own file.
    std::set<std::string> replayed;
    for (int entry = 0; entry < 2; ++entry) {
        Display().Do("select", [entry] {
            auto* list = screen::TopWindowAs<TEvMemoMPM>();
            if (!list) return;
            int found = -1;
            for (int i = 0; i < list->Get_nb_item(); ++i)
                if (list->GetItem(i).rfind("05 01 2026 - ", 0) == 0 && ++found == entry) list->SetSelIndex(i);
            list->setTouches();
        });
        Press(VK_RETURN);
        WhenOnTop<CHtmlMpmScreen>(
            [&](CHtmlMpmScreen&) { replayed.insert(CGestionMPM::getInstance()->buildFileName(3, ".xml")); });
        Press(VK_F7);
        Display().WaitFor("the list again", [] { return screen::TopWindowAs<TEvMemoMPM>() != nullptr; });
    }
    Press(VK_F1);
    SeeAndPress("Fin de l'enregistrement des paramètres", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    const std::vector<std::string> stored = Recordings("20260105_");
    ASSERT_EQ(stored.size(), 2u) << ::testing::PrintToString(stored);
    const std::string first = stored[0].substr(0, stored[0].size() - 4);
    EXPECT_EQ(first.rfind("20260105_0059_", 0), 0u) << first;
    EXPECT_EQ(stored[1], first + "~2.xml");
    EXPECT_TRUE(inst.Exists("MPM/XML/" + first + ".csv"));
    EXPECT_TRUE(inst.Exists("MPM/XML/" + first + "~2.csv"));
    EXPECT_EQ(replayed, (std::set<std::string>{stored[0], stored[1]}));

    // Both lines read the minute of the recording and the ECU of the name.
    const std::string ecu = first.substr(first.rfind('_') + 1);
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("05 01 2026 - 00:59 - ", 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - ecu.size() - 3), " - " + ecu) << line;
    }
    EXPECT_EQ(lines[0], lines[1]);

    // Each lasts the period asked, within one measurement cycle (500 ms), and no longer.
    for (const std::string& file : stored) {
        EXPECT_EQ(Attribute(file, "periode"), 10000) << file;
        const long duree = Attribute(file, "duree");
        EXPECT_GE(duree, 9500) << file;
        EXPECT_LE(duree, 10000) << file;
    }
}

// F7 on the acquisition page asks whether to end the diagnosis; the question stays 1.25 s, longer
// than two measurement periods of 500 ms, and is refused: the next cycle comes at once, not at
// the next turn of the period's timer.
TEST_F(MeasurementRecordingsTest, AQuestionDuringACycleDoesNotHoldTheNextCycleBack) {
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    PressWhenOnTop<CEvSelectionParametres>(VK_DOWN);
    Press(VK_RETURN); // the engine speed
    Press(VK_F5);
    PressWhenOnTop<TFenetreParamHtml>(VK_F7);
    Display().WaitFor("the question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Idle(1250);
    uint64_t closed = 0, next = 0;
    size_t updates = 0;
    Display().Do("the question closed", [&] {
        closed = rt::NowMs();
        updates = PageUpdates();
    });
    Press(VK_F4); // no
    Display().WaitFor("the next cycle", [&] { return PageUpdates() > updates; });
    Display().Do("the next cycle came", [&] { next = rt::NowMs(); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    Run();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_NE(closed, 0u);
    ASSERT_NE(next, 0u);
    EXPECT_LT(next - closed, 50u) << "the period had passed while the question was shown";
}

} // namespace
