// Keys typed in one burst on the demo's lists whose keys delete (the graph recordings, the new-vehicle
// reports): the question that comes first takes no key pressed before it was drawn nor in its first
// half second, nor the repeats of a key held down from then, so a burst or a held key deletes
// nothing, and a key pressed once the question was read deletes what the question names.
#include "demo_program.h"
#include "held_key.h"

#include "forms/dialogs.h"
#include "measure/TEvMemoMPM.h"
#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "runtime/paths.h"
#include "winlib/htmlwindow.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct BurstCase {
    UINT key;     // F6 deletes the chosen recording, F5 all of them
    uint64_t gap; // between that key and F3 (yes), in ms
};

class RecordingsBurstTest : public demo_program::DemoProgramTest, public ::testing::WithParamInterface<BurstCase> {
protected:
    // The files of the stored recordings (.xml and .csv).
    std::vector<std::string> Stored() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(inst.Root() + "/MPM/XML"))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // From the welcome cell to the list of graph recordings.
    void ToTheRecordings() {
        ToComplementaryItem(3);
        SeeAndPress("Mesures de paramètres.", VK_RETURN);
        ReadMenu();
        Press(VK_RETURN);
        SeeAndPress("Enregistrements graphiques des paramètres.", VK_RETURN);
        Display().WaitFor("the recordings", [] { return screen::TopWindowAs<TEvMemoMPM>() != nullptr; });
    }
    static bool QuestionShown() { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; }
    // Leaves the list, then the program.
    int LeaveAndQuit() {
        PressWhenOnTop<TEvMemoMPM>(VK_F1);
        SeeAndPress("Fin des enregistrements graphiques", VK_RETURN);
        ReadMenu();
        Display().Do("quit", [] { PostQuitMessage(0); });
        return Run();
    }
};

// The key that asks, then F3 typed 0, 20 or 250 ms later, twice: the question stands each time (F4
// then answers it, read), and every recording stays.
TEST_P(RecordingsBurstTest, ABurstDeletesNoRecording) {
    const BurstCase& c = GetParam();
    const std::vector<std::string> before = Stored();
    ASSERT_GE(before.size(), 3u);
    ToTheRecordings();
    std::vector<bool> standing;
    for (int burst = 0; burst < 2; ++burst) {
        PressNow(c.key);
        if (c.gap) Display().Idle(c.gap);
        PressNow(VK_F3);
        Display().Idle(1000);
        Display().Do("what stands", [&] { standing.push_back(QuestionShown()); });
        AnswerBox(VK_F4);
    }
    EXPECT_EQ(LeaveAndQuit(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(standing, (std::vector<bool>{true, true})) << "the question stands";
    EXPECT_EQ(Stored(), before) << "nothing deleted";
}

INSTANTIATE_TEST_SUITE_P(Keys, RecordingsBurstTest,
                         ::testing::Values(BurstCase{VK_F6, 0}, BurstCase{VK_F6, 20}, BurstCase{VK_F6, 250},
                                           BurstCase{VK_F5, 0}, BurstCase{VK_F5, 20}, BurstCase{VK_F5, 250}),
                         [](const ::testing::TestParamInfo<BurstCase>& info) {
                             return std::string(info.param.key == VK_F6 ? "F6" : "F5") + "ThenF3After" +
                                    std::to_string(info.param.gap) + "ms";
                         });

class RecordingsHeldTest : public RecordingsBurstTest {};

// The key that asks, then F3 pressed 20 ms later and held down 1.5 s, its repeats coming long after
// the question's first half second, twice: only a fresh press answers the question, so it stands
// each time (F4 then answers it, read), and every recording stays.
TEST_P(RecordingsHeldTest, AHeldF3DeletesNoRecording) {
    const BurstCase& c = GetParam();
    const std::vector<std::string> before = Stored();
    ASSERT_GE(before.size(), 3u);
    ToTheRecordings();
    std::vector<bool> standing;
    for (int hold = 0; hold < 2; ++hold) {
        PressNow(c.key);
        Display().Idle(c.gap);
        held_key::HoldNow(Display(), VK_F3, 1500);
        Display().Idle(200);
        Display().Do("what stands", [&] { standing.push_back(QuestionShown()); });
        AnswerBox(VK_F4);
    }
    EXPECT_EQ(LeaveAndQuit(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(standing, (std::vector<bool>{true, true})) << "the question stands";
    EXPECT_EQ(Stored(), before) << "nothing deleted";
}

INSTANTIATE_TEST_SUITE_P(Keys, RecordingsHeldTest, ::testing::Values(BurstCase{VK_F6, 20}, BurstCase{VK_F5, 20}),
                         [](const ::testing::TestParamInfo<BurstCase>& info) {
                             return std::string(info.param.key == VK_F6 ? "F6" : "F5") + "ThenF3Held";
                         });

class RecordingsTest : public RecordingsBurstTest {};

// F6, then F3 once the question was read (1.2 s later): the question names the chosen recording by
// its line of the list, and F3 deletes that recording, its .xml and its .csv, and no other.
TEST_F(RecordingsTest, F3ReadAfterF6DeletesTheRecordingTheQuestionNames) {
    const std::vector<std::string> before = Stored();
    ToTheRecordings();
    std::string chosen;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& list) { chosen = list.GetItem(list.GetSelIndex()); });
    PressNow(VK_F6);
    Display().WaitFor("the question", [] { return QuestionShown(); });
    std::vector<std::string> lines;
    Display().Do("read the question", [&] { lines = screen::TopWindowAs<TT2KBoxWindow>()->Lines(); });
    Display().Idle(1200);
    PressNow(VK_F3);
    Display().Idle(200);
    EXPECT_EQ(LeaveAndQuit(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_FALSE(chosen.empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Supprimer l'enregistrement sélectionné ?");
    EXPECT_EQ(lines[1], chosen);
    // What went: the files of one recording (its .xml, and its .csv when it has one).
    const std::vector<std::string> after = Stored();
    std::vector<std::string> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    ASSERT_FALSE(gone.empty());
    const auto stem = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
    for (const std::string& name : gone)
        EXPECT_EQ(stem(name), stem(gone.front())) << name;
    EXPECT_EQ(after.size() + gone.size(), before.size());
}

class PvnReportsTest : public demo_program::DemoProgramTest {
protected:
    // The new-vehicle reports stored.
    static int Reports() {
        int stored = 0;
        for (const std::string& name : rt::ListFolder("CR\\PVN\\"))
            stored += name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 ? 1 : 0;
        return stored;
    }
};

// The list of the new-vehicle reports: F6 then F3 typed 20 ms apart deletes nothing, the question
// standing a second later and naming the chosen report by its line; F3 pressed once it was read
// deletes that report.
TEST_F(PvnReportsTest, ABurstDeletesNoReportAndF3ReadDeletesTheOneNamed) {
    // A report made, then the list of the stored ones.
    MakeAReport();
    Press(VK_RETURN);
    std::string chosen;
    int before = -1, afterBurst = -1, afterRead = -1;
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN& list) {
        chosen = list.GetItem(list.GetSelIndex());
        before = Reports();
    });
    PressNow(VK_F6);
    Display().Idle(20);
    PressNow(VK_F3);
    Display().Idle(1000);
    AnswerBox(VK_F4); // the question stood: read, no
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN&) { afterBurst = Reports(); });
    Press(VK_F6);
    AnswerBox(VK_F3); // read: yes
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN&) { afterRead = Reports(); });
    Press(VK_F1);
    SeeAndPress("Fin du compte-rendu de préparation", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_FALSE(chosen.empty());
    ASSERT_EQ(m_Boxes.size(), 2u);
    EXPECT_EQ(m_Boxes[0].rfind("Supprimer l'enregistrement sélectionné ?", 0), 0u) << m_Boxes[0];
    EXPECT_NE(m_Boxes[0].find(chosen), std::string::npos) << m_Boxes[0];
    EXPECT_GE(before, 1);
    EXPECT_EQ(afterBurst, before) << "nothing deleted by the burst";
    EXPECT_EQ(afterRead, before - 1);
}

// On the list of the new-vehicle reports, F6 then F3 pressed 20 ms later and held down 1.5 s: the
// question stands and the report stays.
TEST_F(PvnReportsTest, AHeldF3DeletesNoReport) {
    MakeAReport();
    Press(VK_RETURN);
    int before = -1, after = -1;
    bool stands = false;
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN&) { before = Reports(); });
    PressNow(VK_F6);
    Display().Idle(20);
    held_key::HoldNow(Display(), VK_F3, 1500);
    Display().Idle(200);
    Display().Do("what stands", [&] { stands = screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    AnswerBox(VK_F4);
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN&) { after = Reports(); });
    Press(VK_F1);
    SeeAndPress("Fin du compte-rendu de préparation", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(stands) << "the question stands";
    EXPECT_GE(before, 1);
    EXPECT_EQ(after, before) << "nothing deleted";
}

} // namespace
