// A measurement recording that the end of the program cuts, on the whole program and the demo's
// graph road (complementary menu): what was measured is the technician's, so it is stored beside
// the other recordings, with its CSV, marked as cut; the list of recordings says so beside its
// name, and it opens as any other, its page saying it was cut. The end may come from a stop
// signal while the recording runs or while the graph of the recording just made is shown, or from
// the technician leaving the diagnosis while it runs (F7, then F3).
#include "demo_program.h"

#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TFenetreParamHtml.h"
#include "pvn/CGestionPVN.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "winlib/memotrace.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kCut = "Enregistrement interrompu";

class RecordingCutTest : public demo_program::DemoProgramTest {
protected:
    void SetUp() override {
        demo_program::DemoProgramTest::SetUp();
        std::signal(SIGHUP, SIG_DFL);
        rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00 UTC: the day the names below read
    }

    // From the complementary menu's graph item, the engine speed ticked and its recording started;
    // waits until a few cycles are recorded.
    void StartRecording() {
        ToComplementaryItem(6);
        SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
        WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
        Press(VK_DOWN);
        Press(VK_RETURN); // the engine speed
        Press(VK_F5);
        PressWhenOnTop<TFenetreParamHtml>(VK_F2);
        Display().WaitFor("a few samples", [] { return CGestionMPM::getInstance()->m_lNbEchantillons >= 3; });
    }

    void Signal() {
        Display().Do("the stop signal", [] { std::raise(SIGTERM); });
    }

    void RunToItsEnd() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }

    // The recordings of this session's day in the recordings' folder (the demo's are older).
    std::vector<std::string> Stored() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(inst.Root() + "/MPM/XML")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("20260105_", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // One recording stored with its CSV, marked as cut, holding the samples measured.
    void ExpectOneCutRecording() {
        const std::vector<std::string> names = Stored();
        ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
        EXPECT_EQ(names[0].substr(names[0].size() - 4), ".csv");
        ASSERT_EQ(names[1].substr(names[1].size() - 4), ".xml");
        const std::string xml = inst.ReadFile("MPM/XML/" + names[1]);
        EXPECT_NE(xml.find("<Interruption libelle=\"@P998662-THESAU\"/>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<echantillon t="), std::string::npos) << xml;
        EXPECT_NE(xml.find("REGIME"), std::string::npos) << xml;
    }

    // A second start of the program: the list of recordings (complementary menu, measurements)
    // shows the cut one as cut, and Enter opens it.
    void ListAndOpenTheCutOne() {
        Display().Clear();
        Display().SetBudget(10 * 60 * 1000, 200000);
        CGestionPVN::freeInstance();
        CGestionMPM::freeInstance();
        ToComplementaryItem(3);
        SeeAndPress("Mesures de paramètres", VK_RETURN);
        ChooseInMenu(0);
        SeeAndPress("Enregistrements graphiques des paramètres", VK_RETURN);
        WhenOnTop<TEvMemoMPM>([this](TEvMemoMPM& list) {
            for (int i = 0; i < list.Get_nb_item(); ++i) {
                if (list.GetSecond(i) != kCut) continue;
                m_sLine = list.GetItem(i);
                m_iValid = list.GetValidite(i);
                list.SetSelIndex(i);
                list.setTouches();
            }
        });
        Press(VK_RETURN);
        Display().WaitFor("the graph's page", [] {
            auto* graph = screen::TopWindowAs<CHtmlMpmScreen>();
            return graph && !graph->getFile().empty();
        });
        Display().Do("read the graph's page",
                     [this] { rt::ReadWholeFile(screen::TopWindowAs<CHtmlMpmScreen>()->getFile(), m_sPage); });
        Press(VK_F7);
        PressWhenOnTop<TEvMemoMPM>(VK_F1);
        SeeAndPress("Fin des enregistrements graphiques", VK_RETURN);
        Display().Do("quit", [] { PostQuitMessage(0); });
        RunToItsEnd();
        EXPECT_EQ(m_sLine.rfind("05 01 2026 - ", 0), 0u) << m_sLine;
        EXPECT_EQ(m_iValid, 1);
        EXPECT_NE(m_sPage.find(kCut), std::string::npos) << m_sPage;
        EXPECT_NE(m_sPage.find("<span class=\"e\" data-t="), std::string::npos) << "the recording's samples";
    }

    std::string m_sLine, m_sPage;
    int m_iValid = 0;
};

TEST_F(RecordingCutTest, ASignalDuringTheRecordingKeepsItAsCut) {
    StartRecording();
    Signal();
    RunToItsEnd();
    ExpectOneCutRecording();
    ListAndOpenTheCutOne();
}

TEST_F(RecordingCutTest, ASignalOnTheGraphNotYetStoredKeepsItAsCut) {
    StartRecording();
    Press(VK_F2); // the recording stopped: its graph
    WhenOnTop<CHtmlMpmScreen>([](CHtmlMpmScreen&) {});
    Signal();
    RunToItsEnd();
    ExpectOneCutRecording();
}

// Started from the diagnostic desktop, F7 on the recording asks whether to end the diagnosis, and
// F3 ends it, after offering the session's trace.
TEST_F(RecordingCutTest, LeavingTheDiagnosisDuringTheRecordingKeepsItAsCut) {
    StartRecording();
    Press(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    RunToItsEnd();
    ExpectOneCutRecording();
}

} // namespace
