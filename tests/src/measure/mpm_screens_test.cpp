// The list of stored recordings and the graph screen, headless: their lines and keys, the page
// scripts each key runs, and storing the recording shown at most once.
#include "forms/dialogs.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// Exercises the recordings list and the graph screen directly, without the main window around
// them. Recording makes a short recording through the shared CGestionMPM and returns its page,
// which a CHtmlMpmScreen opens after InitScreen(0) for a fresh recording or InitScreen(1) for a
// replay. Keys are queued first, and WaitingForKeyEvent then handles them until one leaves the
// screen. Their effects are read from the display's script events, the debug trace and the files
// on disk.
const char* kSetup = "PathMpmTmpGraph=MPM\\TMP\nPathMpmXmlGraph=MPM\\MEMO\nPathMpmHTMLGraph=MPM\\HTML\n"
                     "PathXML=XML\\\nPathXML2Txt=XML\\\nPathDico=DICO\nPATH_DICO=DICO\\\nLangue=FR\n";
// The name is built from what Recording gives the manager: date, time, DEMO, VF7 and NRC16. ZK and
// INJ do not appear in it.
const char* kStored = "MPM/MEMO/20240131_0942_DEMO_VF7_NRC16.xml";

class MpmScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        inst.WriteSetup(kSetup);
        // Freed after the setup is written, so that the next instance is made with these paths in
        // place.
        CGestionMPM::freeInstance();
    }
    void TearDown() override { CGestionMPM::freeInstance(); }

    // A recording just made and shown: its graph page and its backup exist.
    std::string Recording() {
        CGestionMPM* m = CGestionMPM::getInstance();
        m->InitAttibuts("ZK", "DEMO", "VF7", "INJ", "NRC16");
        m->setInfoDivers("20240131", "0942", "01.00");
        TParamIHM p;
        p.m_strIdentifiant = "REGIME";
        p.m_strCodeLibelle = "@P980002-THESAU";
        m->InitializeLog({p});
        m->m_bEnregistrement = 1;
        m->StoreMpmData(0, 0, "800", 10);
        m->StoreMpmData(0, 0, "820", 20);
        std::string page;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The trace is printed if the build fails.
        EXPECT_EQ(m->BuildRestitutionHtmlFile(page), 1) << inst.Debug();
        return page;
    }
    // Keeps only script events that begin with "javascript: " and cuts those 12 characters, so
    // tests compare the bare calls in the order they were run.
    std::vector<std::string> Scripts() {
        std::vector<std::string> scripts;
        for (const auto& e : Display().HtmlEvents())
            if (e.what == "script" && e.text.rfind("javascript: ", 0) == 0) scripts.push_back(e.text.substr(12));
        return scripts;
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        // Searching again from at + 1 also counts overlapping matches: "aa" is found twice in
        // "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // The text of a key of the bar with that label.
    static std::string Label(int position, int label) {
        // Positions count from 0, so position 2 is F3.
        return "F" + std::to_string(position + 1) + " " + KeyLabelText(label);
    }
    // Answers the next box showing that phrase with the key.
    void AnswerBox(long phrase, UINT key) {
        const std::string text = GetDicoPhrase(phrase);
        // The text is captured by value because the condition runs later, when this function has
        // returned and its local is gone. The key is queued behind the wait, so it cannot reach
        // another window first.
        Display().WaitFor("box " + text, [text] {
            auto* box = screen::TopWindowAs<TT2KBoxWindow>();
            if (!box) return false;
            for (const std::string& line : box->Lines())
                if (line.find(text) != std::string::npos) return true;
            return false;
        });
        Press(key);
    }
};

TEST_F(MpmScreensTest, AnEmptyListShowsTheNoRecordingLineWithoutKeys) {
    TEvMemoMPM list(nullptr, "", "");
    list.Create();
    list.initCRData({});
    list.SetSelNextIndex(0);
    list.setTouches();
    // The message takes a row of its own, so the count is 1 even without recordings.
    // GetAucuneMemorisation tells this row from a real one.
    ASSERT_EQ(list.Get_nb_item(), 1);
    EXPECT_EQ(list.GetItem(0), "Aucun enregistrement mémorisé");
    EXPECT_TRUE(list.GetAucuneMemorisation());
    EXPECT_EQ(list.IsKeyVisible(4), 0);
    EXPECT_EQ(list.IsKeyVisible(5), 0);
    EXPECT_EQ(list.IsValidVisible(), 0);
    EXPECT_EQ(list.GetValidite(0), 0);
    EXPECT_EQ(list.IsKeyVisible(0), 1) << "F1 leaves";
}

TEST_F(MpmScreensTest, RecordingsAreListedByTheirNamesAndTheLastDeletedSelectsTheNewLast) {
    TEvMemoMPM list(nullptr, "", "");
    list.Create();
    // A name is split at its underscores into date, time, vehicle, number and ECU. The last part
    // keeps any further underscore, hence BSI_2, while "notes" has too few parts to be read.
    std::vector<std::string> files = {"MPM\\MEMO\\20240131_0942_DEMO_VF7_NRC16.xml", "MPM\\MEMO\\notes.xml",
                                      "MPM\\MEMO\\20231225_2359_ZK_VF1_BSI_2.xml"};
    list.initCRData(files);
    ASSERT_EQ(list.Get_nb_item(), 3);
    EXPECT_EQ(list.GetItem(0), "31 01 2024 - 09:42 - DEMO - VF7 - NRC16");
    EXPECT_EQ(list.GetItem(1), "Nom d'enregistrement illisible");
    EXPECT_EQ(list.GetItem(2), "25 12 2023 - 23:59 - ZK - VF1 - BSI_2");
    EXPECT_EQ(list.GetValidite(0), 1);
    EXPECT_EQ(list.GetValidite(1), 0);
    // Indexes before the first row and after the last answer 0, so callers may ask without
    // checking the range.
    EXPECT_EQ(list.GetValidite(-1), 0);
    EXPECT_EQ(list.GetValidite(3), 0);
    list.SetSelNextIndex(0);
    list.setTouches();
    EXPECT_EQ(list.IsKeyVisible(4), 1);
    EXPECT_EQ(list.GetKeyText(4), Label(4, 26));
    EXPECT_EQ(list.GetKeyText(5), Label(5, 25));
    EXPECT_EQ(list.IsValidVisible(), 1);

    list.SetSelNextIndex(2);
    files.pop_back();
    list.initCRData(files);
    // Two rows remain, 0 and 1, so asking for row 2 selects row 1.
    list.SetSelNextIndex(2);
    EXPECT_EQ(list.GetSelIndex(), 1) << "the new last entry";
    EXPECT_EQ(list.GetValidite(2), 0);

    // Every recording deleted: the no-recording line, keys off, nothing valid any more.
    list.Set_nb_item(1);
    list.SetItemNoItem();
    list.SetAucuneMemorisation();
    list.SetSelNextIndex(0);
    list.setTouches();
    EXPECT_EQ(list.IsKeyVisible(5), 0);
    EXPECT_EQ(list.IsValidVisible(), 0);
    EXPECT_EQ(list.GetValidite(0), 0);
}

TEST_F(MpmScreensTest, TheKeysOfTheGraphRunThePageScriptsAndTheCursorCycles) {
    const std::string page = Recording();
    CHtmlMpmScreen graph(nullptr);
    graph.InitScreen(0);
    graph.openFile(page);
    // The bar is the screen's once its page is shown (a wait line stands in its place before).
    ASSERT_TRUE(screen::RunUntil([&] { return graph.Page().Shown() == rt::HtmlShown::Shown; }, 1000));
    EXPECT_EQ(graph.GetKeyText(2), Label(2, 54));
    EXPECT_EQ(graph.IsKeyVisible(0), 1) << "F1 for the recording just made";
    EXPECT_EQ(graph.GetKeyText(1), Label(1, 15));
    std::vector<std::string> labels;
    // Reads the label in a queued step, so each reading falls between the keys around it. Reading
    // it directly would give the label before any key was handled.
    auto label = [&] { Display().Do("label", [&] { labels.push_back(graph.GetKeyText(2)); }); };
    // Three presses make a full turn: minimum (label 55), maximum (label 56), then cleared (label
    // 54).
    for (int i = 0; i < 3; ++i) {
        Press(VK_F3);
        label();
    }
    // Stops the cycle at the maximum before F4. The reset brings label 54 back, and the next F3
    // starts again at the minimum instead of clearing. F5 does the same to the cycle.
    Press(VK_F3);
    Press(VK_F3);
    Press(VK_F4);
    label();
    Press(VK_F3);
    Press(VK_F5);
    label();
    // The four arrows run one script each, while Enter and F6 add only one between them.
    for (UINT k : {VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT, VK_RETURN, VK_F6})
        Press(k);
    Press(VK_F1);
    const Key key = graph.WaitingForKeyEvent();
    // F1 leaves with _PREV, whereas F7 leaves with _VALID.
    EXPECT_EQ(key.code, Key::_PREV);
    EXPECT_EQ(labels, (std::vector<std::string>{Label(2, 55), Label(2, 56), Label(2, 54), Label(2, 54), Label(2, 54)}));
    EXPECT_EQ(Scripts(),
              (std::vector<std::string>{"CursorMin(gContext);", "CursorMax(gContext);", "CursorClear(gContext);",
                                        "CursorMin(gContext);", "CursorMax(gContext);", "ZoomReset(gContext);",
                                        "CursorMin(gContext);", "ZoomPlus(gContext);", "MoveMouseUp(gContext);",
                                        "MoveMouseDown(gContext);", "MoveCursorRight(gContext);",
                                        "MoveCursorLeft(gContext);", "MinimizeMaximizeGraph(gContext);"}));
    EXPECT_EQ(graph.m_nModeCurseur, 0);
    EXPECT_FALSE(inst.Exists(kStored)) << "F1 stores nothing";
}

TEST_F(MpmScreensTest, F2TwiceStoresOnceAndF7ThenAsksNothing) {
    const std::string page = Recording();
    CHtmlMpmScreen graph(nullptr);
    graph.InitScreen(0);
    graph.openFile(page);
    Press(VK_F2);
    Press(VK_F2);
    Press(VK_F7);
    EXPECT_EQ(graph.WaitingForKeyEvent().code, Key::_VALID);
    EXPECT_EQ(graph.m_bSauvegarde, 1);
    EXPECT_TRUE(inst.Exists(kStored));
    EXPECT_TRUE(inst.Exists("MPM/MEMO/20240131_0942_DEMO_VF7_NRC16.csv"));
    // Two presses of F2 leave a single trace, so the second stored nothing.
    EXPECT_EQ(Count(inst.Debug(), "Sauvegarde des données"), 1u);
    EXPECT_EQ(Count(inst.Debug(), "Demande confirmation"), 0u);
    EXPECT_EQ(graph.IsKeyVisible(1), 0) << "stored: F2 goes";
}

TEST_F(MpmScreensTest, F7OnAFreshRecordingAsksAndYesOrNoDecides) {
    // No comes first on purpose: the file stored by the yes would still be there on the next pass
    // and make the check for no fail.
    for (UINT answer : {VK_F4, VK_F3}) {
        const std::string page = Recording();
        CHtmlMpmScreen graph(nullptr);
        graph.InitScreen(0);
        graph.openFile(page);
        Press(VK_F7);
        AnswerBox(143301, answer);
        EXPECT_EQ(graph.WaitingForKeyEvent().code, Key::_VALID);
        EXPECT_EQ(inst.Exists(kStored), answer == VK_F3) << answer;
        EXPECT_EQ(graph.m_bSauvegarde, answer == VK_F3 ? 1 : 0);
    }
}

TEST_F(MpmScreensTest, AReplayOffersNeitherF1NorF2AndF7LeavesWithoutAsking) {
    Recording();
    CGestionMPM::getInstance()->SaveMpmXmlFile();
    // Freeing the manager drops the recording from memory, so the replay can only come from the
    // stored file.
    CGestionMPM::freeInstance();
    CGestionMPM::getInstance()->loadMpmFile("MPM\\MEMO\\20240131_0942_DEMO_VF7_NRC16.xml");
    std::string page;
    CGestionMPM::getInstance()->RestoreRestitutionHtmlFile(page);
    CHtmlMpmScreen graph(nullptr);
    graph.InitScreen(1);
    graph.openFile(page);
    EXPECT_EQ(graph.IsKeyVisible(0), 0);
    EXPECT_EQ(graph.IsKeyVisible(1), 0);
    // Both keys are pressed although not offered. Had F1 acted, the answer would be _PREV, and a
    // store by F2 would leave its trace. The direct SaveMpmXmlFile above leaves none, as the count
    // of 0 shows.
    Press(VK_F1);
    Press(VK_F2);
    Press(VK_F7);
    EXPECT_EQ(graph.WaitingForKeyEvent().code, Key::_VALID);
    EXPECT_EQ(Count(inst.Debug(), "Demande confirmation"), 0u);
    EXPECT_EQ(Count(inst.Debug(), "Sauvegarde des données"), 0u);
}

TEST_F(MpmScreensTest, AFailedStoreIsToldAndF2StaysOffered) {
    const std::string page = Recording();
    // Writing the backup first makes sure that there is one to remove, so the assertion below
    // holds. With the backup gone, the store has nothing to work from and fails.
    inst.WriteFile("MPM/HTML/20240131_0942_DEMO_VF7_NRC16.xml-bak", "");
    ASSERT_TRUE(rt::RemoveFile("MPM\\HTML\\20240131_0942_DEMO_VF7_NRC16.xml-bak"));
    CHtmlMpmScreen graph(nullptr);
    graph.InitScreen(0);
    graph.openFile(page);
    Press(VK_F2);
    // The failure opens a box that must be closed before F1 can reach the graph.
    AnswerBox(109739, VK_RETURN);
    Press(VK_F1);
    EXPECT_EQ(graph.WaitingForKeyEvent().code, Key::_PREV);
    EXPECT_EQ(graph.m_bSauvegarde, 0);
    // Only a successful store hides F2, so the key is still there for another attempt.
    EXPECT_EQ(graph.IsKeyVisible(1), 1);
    EXPECT_FALSE(inst.Exists(kStored));
}

} // namespace
