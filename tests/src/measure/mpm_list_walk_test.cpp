// The stored recordings of the demo installation walked as the technician does: the list shows
// them newest first, Enter replays one as a graph that zooms and is left with F7, F6 deletes one
// with its CSV after confirmation, F1 leaves. The demo recordings are those the logger and the
// CSV converter make.
#include "files/gatha.h"
#include "forms/dialogs.h"
#include "measure/CGestionMPM.h"
#include "measure/CHtmlMpmScreen.h"
#include "measure/TEvMemoMPM.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "support/screen.h"
#include "win/winsys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Makes the two demo recordings again through CGestionMPM and compares them byte for byte with the
// demo's files, then walks the list window over a copy of the demo. Record follows the manager's
// sequence: attributes, log, samples, page, and only then the XML and CSV files.
// ListeEnregistrements runs a message loop of its own, so keys and observations are queued before
// it is called and checked after it returns. The manager is one shared instance, freed around each
// test and each recording so that nothing is carried over.
const char* kFirst = "20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16";
const char* kSecond = "20240305_1417_DEMO BREAK_VF7DEMO0000000001_NRC16";

// What the list display of the main window does with the list's keys.
void ListeEnregistrements() {
    TEvMemoMPM list(nullptr, "", "");
    list.Create();
    std::vector<std::string> noms;
    // The finder keeps its files between calls, so it is emptied before the search. Sorting has to
    // come before the names are copied, because the rows take their order from noms.
    CGATHA32_clearFiles();
    CGATHA32_find(CGestionMPM::getInstance()->buildPathFile(2) + "\\*.xml");
    CGATHA32_UnChronoSort();
    for (int i = 0; i < CGATHA32_getNbFiles(); ++i)
        noms.push_back(CGATHA32_getFullName(i));
    // Row i of the list is noms[i], and the selection is turned into a file through that index.
    // Whoever changes one must refresh the other.
    list.initCRData(noms);
    list.SetSelNextIndex(0);
    list.setTouches();
    list.ShowWindow(SW_SHOW);
    ::SetFocus(list.GetHandle());
    rt::win::LoopScope loop("list of recordings", list.GetHandle());
    MSG msg;
    // The loop also ends on WM_QUIT, for which GetMessageA returns 0.
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        const int key = list.getKey();
        if (key == VK_F1) break;
        const int sel = list.GetSelIndex();
        // Checking the validity first keeps Enter from opening a recording whose name cannot be
        // read. It also protects the index below, as GetValidite answers 0 for a row out of range.
        if (key == T2K_KEY_ENTER && list.GetValidite(sel)) {
            CGestionMPM* m = CGestionMPM::getInstance();
            m->loadMpmFile(noms[static_cast<size_t>(sel)]);
            auto* graph = new CHtmlMpmScreen(nullptr);
            graph->InitScreen(1);
            std::string page;
            // Needs the recording loaded above: it writes the page for it and gives back the path
            // that openFile takes.
            m->RestoreRestitutionHtmlFile(page);
            graph->openFile(page);
            graph->refreshHTML();
            graph->WaitingForKeyEvent();
            graph->setKeepFocus(0);
            delete graph;
            // Done once the graph is deleted, so that the page is not removed while a screen still
            // shows it.
            m->RemoveDisplayFile();
            ::SetFocus(list.GetHandle());
        } else if (key == VK_F6) {
            if (OuvreDialogue7("", (GetDicoPhrase(143300) + " ?").c_str(), "", "danger.bmp", nullptr)) {
                const std::string nom = noms[static_cast<size_t>(sel)];
                rt::RemoveFile(nom);
                // Dropping the last three characters removes "xml" but keeps the dot, so "a.xml"
                // gives "a.csv".
                rt::RemoveFile(nom.substr(0, nom.size() - 3) + "csv");
                noms.erase(noms.begin() + sel);
                list.initCRData(noms);
                // The same index now points to the recording that followed the deleted one. If the
                // last one was deleted, the list selects its new last row.
                list.SetSelNextIndex(sel);
                list.setTouches();
            }
            ::SetFocus(list.GetHandle());
        }
    }
}

class MpmListWalkTest : public ScreenTest {
protected:
    void SetUp() override {
        // The walk deletes recordings, so it works on a copy and leaves the demo's own files
        // alone.
        inst.CopyDemo();
        CGestionMPM::freeInstance();
    }
    void TearDown() override { CGestionMPM::freeInstance(); }
    // Makes a recording through the manager and stores it with its CSV.
    static void Record(const std::string& date, const std::string& heure, int samples, bool threeChannels) {
        CGestionMPM::freeInstance();
        CGestionMPM* m = CGestionMPM::getInstance();
        m->InitAttibuts("ZK", "DEMO BREAK", "VF7DEMO0000000001", "INJ", "NRC16");
        m->setInfoDivers(date, heure, "01.00");
        std::vector<TParamIHM> params(threeChannels ? 3 : 1);
        params[0].m_strIdentifiant = "REGIME";
        params[0].m_strCodeLibelle = "@P980002-THESAU";
        params[0].m_strCodeUnite = "@P980003-THESAU";
        if (threeChannels) {
            params[1].m_strIdentifiant = "ETAT_EMBRAYAGE";
            params[1].m_strCodeLibelle = "@P980005-THESAU";
            params[1].m_tabValeursDiscretes = {ValeurDiscrete("@P980007-THESAU", 0, 0),
                                               ValeurDiscrete("@P980008-THESAU", 1, 1)};
            params[2].m_strIdentifiant = "VERSION_LOGICIEL";
            params[2].m_strCodeLibelle = "@P980006-THESAU";
        }
        ASSERT_EQ(m->InitializeLog(params), 1);
        m->m_bEnregistrement = 1;
        for (int i = 0; i < samples; ++i) {
            // Samples are one second apart from 5000, so ten of them end at 14000.
            const long t = 5000 + 1000L * i;
            // Climbs by 37 a sample and wraps at 400: sample 10 gives 1150, and sample 11 gives
            // 787, since 407 % 400 is 7.
            m->StoreMpmData(0, 0, std::to_string(780 + (i * 37) % 400), t);
            if (threeChannels) {
                // The state changes every two samples: 0, 0, 1, 1, 0, 0 and so on.
                m->StoreMpmData(1, 0, i % 4 < 2 ? "0" : "1", t);
                // The text changes halfway: with ten samples, the first five say V2.1 and the
                // others V2.2.
                m->StoreMpmData(2, 1, i < samples / 2 ? "NRC16 V2.1" : "NRC16 V2.2", t);
            }
        }
        std::string page;
        // The page has to be built before the saves, because it leaves the backup that storing the
        // recording relies on.
        ASSERT_EQ(m->BuildRestitutionHtmlFile(page), 1);
        ASSERT_TRUE(m->SaveMpmXmlFile());
        ASSERT_TRUE(m->SaveMpmCsvFile());
        m->RemoveDisplayFile();
        CGestionMPM::freeInstance();
    }
};

TEST_F(MpmListWalkTest, TheDemoRecordingsAreMadeByTheLoggerAndTheConverter) {
    // Recordings go to MADE, apart from the copied demo recordings, which bear the same names.
    inst.WriteSetup("PathMpmTmpGraph=MPM\\TMP\nPathMpmXmlGraph=MADE\nPathMpmHTMLGraph=MPM\\HTML\nPathXML=XML\\\n"
                    "PathXML2Txt=XML\\\nPathDico=DICO\nPATH_DICO=DICO\\\nLangue=FR\n");
    Record("20240131", "0942", 10, true);
    Record("20240305", "1417", 12, false);
    for (const char* name : {kFirst, kSecond})
        for (const char* ext : {".xml", ".csv"}) {
            const std::string made = inst.ReadFile(std::string("MADE/") + name + ext);
            // Checked first because an empty result would compare equal to a demo file that is
            // missing or empty.
            ASSERT_FALSE(made.empty()) << name << ext;
            const std::string demo = std::string(RZ_DEMO_DIR) + "/MPM/XML/" + name + ext;
            // RZ_WRITE_DEMO_MPM=1 makes the demo files again after a change of their format.
            if (const char* w = std::getenv("RZ_WRITE_DEMO_MPM"); w && std::string(w) == "1")
                std::ofstream(demo, std::ios::binary) << made;
            // Opened after the optional rewrite, whose temporary stream is closed at the end of
            // its statement, so the new content is what gets read. Binary mode keeps line ends in
            // the comparison.
            std::ifstream in(demo, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), made) << demo;
        }
}

TEST_F(MpmListWalkTest, RecordingsAreListedReplayedZoomedAndDeletedOneByOne) {
    namespace fs = std::filesystem;
    const auto now = fs::file_time_type::clock::now();
    // The list is sorted by file time, and copying gives times that say nothing about the
    // recordings. Setting them an hour apart fixes the rows: kSecond, kFirst, then the unreadable
    // name.
    fs::last_write_time(rt::RealPath(std::string("MPM\\XML\\") + kSecond + ".xml"), now);
    fs::last_write_time(rt::RealPath(std::string("MPM\\XML\\") + kFirst + ".xml"), now - std::chrono::hours(1));
    fs::last_write_time(rt::RealPath("MPM\\XML\\exemple_nom_illisible.xml"), now - std::chrono::hours(2));

    std::vector<std::string> lines;
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& l) {
        for (int i = 0; i < l.Get_nb_item(); ++i)
            lines.push_back(l.GetItem(i));
    });
    Press(VK_RETURN);
    PressWhenOnTop<CHtmlMpmScreen>(VK_F5);
    std::string opened;
    // The file name is noted while the graph is open, since F7 leads to its deletion.
    WhenOnTop<CHtmlMpmScreen>([&](CHtmlMpmScreen& g) { opened = g.getFile(); });
    Press(VK_F7);
    // Waits for the list to come back, then moves from row 0 to kFirst in row 1, the one that F6
    // and the yes of F3 delete.
    PressWhenOnTop<TEvMemoMPM>(VK_DOWN);
    Press(VK_F6);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    int selected = -1;
    std::vector<std::string> after;
    // Runs only when the list is on top again, after the question has closed and the rows were
    // rebuilt.
    WhenOnTop<TEvMemoMPM>([&](TEvMemoMPM& l) {
        selected = l.GetSelIndex();
        for (int i = 0; i < l.Get_nb_item(); ++i)
            after.push_back(l.GetItem(i));
    });
    Press(VK_F1);
    ListeEnregistrements();

    EXPECT_EQ(lines, (std::vector<std::string>{"05 03 2024 - 14:17 - DEMO BREAK - VF7DEMO0000000001 - NRC16",
                                               "31 01 2024 - 09:42 - DEMO BREAK - VF7DEMO0000000001 - NRC16",
                                               "Nom d'enregistrement illisible"}));
    EXPECT_EQ(opened, std::string("MPM\\HTML\\") + kSecond + ".htm");
    bool zoomed = false;
    for (const auto& e : Display().HtmlEvents())
        zoomed = zoomed || (e.what == "script" && e.text == "javascript: ZoomPlus(gContext);");
    EXPECT_TRUE(zoomed);
    EXPECT_FALSE(inst.Exists(std::string("MPM/HTML/") + kSecond + ".htm")) << "display files removed";
    EXPECT_EQ(after, (std::vector<std::string>{"05 03 2024 - 14:17 - DEMO BREAK - VF7DEMO0000000001 - NRC16",
                                               "Nom d'enregistrement illisible"}));
    // Index 1 is kept: the unreadable name has moved up from row 2 into the place of kFirst.
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(inst.Exists(std::string("MPM/XML/") + kFirst + ".xml"));
    EXPECT_FALSE(inst.Exists(std::string("MPM/XML/") + kFirst + ".csv"));
    EXPECT_TRUE(inst.Exists(std::string("MPM/XML/") + kSecond + ".xml"));
    EXPECT_TRUE(inst.Exists(std::string("MPM/XML/") + kSecond + ".csv"));
}

} // namespace
