// The measurement-recording manager: the recording's identity and file names, the samples it
// stores, its graph pages, the stored recording with its CSV export, and the names read back.
#include "measure/CGestionMPM.h"

#include "db/bd_mpm.h"
#include "files/gatha.h"
#include "measure/TParamIHM.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/csv.h"
#include "support/databases.h"
#include "support/installation.h"
#include "xml/MpmXmlLogger48.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Two folders are given without a closing backslash and one with it, and the path tests expect
// exactly one separator in each result. MpmPeriode is in seconds: 30 here becomes the limit of
// 30000 on sample times.
const char* kSetup = "PathMpmTmpGraph=MPM\\TMP\nPathMpmXmlGraph=MPM\\MEMO\\\nPathMpmHTMLGraph=MPM\\HTML\n"
                     "PathXML=XML\\\nPathXML2Txt=XML\\\nPathDico=DICO\nPATH_DICO=DICO\\\nLangue=FR\nMpmPeriode=30\n";

class GestionMpmTest : public InstallationTest {
protected:
    // The setup is written before the instance is dropped, so the manager made by the first
    // Manager() call of a test already finds these paths and this period, and no identity or log
    // passes from one test to the next.
    void SetUp() override {
        inst.CopyDemo();
        inst.WriteSetup(kSetup);
        CGestionMPM::freeInstance();
    }
    void TearDown() override { CGestionMPM::freeInstance(); }
    // Asks for the instance on each call, so a test may call freeInstance midway and go on with a
    // fresh manager. A reference kept across freeInstance would dangle.
    static CGestionMPM& Manager() { return *CGestionMPM::getInstance(); }
    // Fills the identity in two calls, which end up in m_tabAttributs: 0 internal name, 2 "INJ", 3
    // ECU, 4 VIN, 5 time, 6 date, 7 version. The file name takes the vehicle given here, not "ZK",
    // and leaves out the version.
    static void Identify(const std::string& vehicle = "DEMO BREAK", const std::string& vin = "VF7DEMO0000000001",
                         const std::string& ecu = "NRC16") {
        Manager().InitAttibuts("ZK", vehicle, vin, "INJ", ecu);
        Manager().setInfoDivers("20240131", "0942", "01.02");
    }
    static TParamIHM Param(const std::string& id, const std::string& label, const std::string& unit,
                           std::vector<ValeurDiscrete> discretes = {}) {
        TParamIHM p;
        p.m_strIdentifiant = id;
        p.m_strCodeLibelle = label;
        p.m_strCodeUnite = unit;
        p.m_tabValeursDiscretes = std::move(discretes);
        return p;
    }
    // Needs a live log, since m_pMpmLogger is dereferenced unchecked. A channel number out of
    // range throws from at(), which fails the test instead of reading beyond the vector.
    static const MpmXmlLogger48::Channel& Channel(int i) {
        return Manager().m_pMpmLogger->Channels().at(static_cast<size_t>(i));
    }
    // Gives each sample as "time=value", such as "500=850.5", so one comparison covers the number
    // of samples, their order, times and values. An empty value shows as "800=".
    static std::vector<std::string> Values(int channel) {
        std::vector<std::string> v;
        for (const auto& s : Channel(channel).samples)
            v.push_back(std::to_string(s.time) + "=" + s.value);
        return v;
    }
};

TEST_F(GestionMpmTest, FilesAreNamedByKindFromTheIdentity) {
    Identify();
    const std::string name = "20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16";
    // Kinds go in pairs: an even kind is the folder alone and ignores the suffix, the odd one
    // after it is the same folder with the file name. Kind 6 breaks the pattern with a fixed name,
    // and the unknown kind 7 has an empty folder, which leaves just the separator.
    const struct {
        int kind;
        const char* suffix;
        std::string path;
    } cases[] = {
        {0, ".xml", "MPM\\TMP\\"},
        {1, ".xml", "MPM\\TMP\\" + name + ".xml"},
        {2, ".xml", "MPM\\MEMO\\"},
        {3, ".csv", "MPM\\MEMO\\" + name + ".csv"},
        {4, ".htm", "MPM\\HTML\\"},
        {5, ".htm", "MPM\\HTML\\" + name + ".htm"},
        {6, ".xml", "MPM\\HTML\\SvgData.xml"},
        {7, ".xml", "\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Manager().getPathFileName(c.kind, c.suffix), c.path) << c.kind;
        // Kinds 0, 2 and 4 have no file name, and the answer is empty rather than a bare ".xml".
        // Kind 6 is even too but does name a file, hence its exclusion.
        if (c.kind % 2 == 0 && c.kind != 6) {
            EXPECT_EQ(Manager().buildFileName(c.kind, c.suffix), "") << c.kind;
        }
    }
    // Kind 6 whatever the identity.
    CGestionMPM::freeInstance();
    EXPECT_EQ(Manager().buildFileName(6, ".xml"), "SvgData.xml");
}

TEST_F(GestionMpmTest, TheNameHoldsTheVinPlaceholderAndStaysOneFieldPerPartInItsFolder) {
    // Both fallbacks at once: the empty internal name takes the vehicle type, and the empty VIN
    // takes a placeholder so that its field in the file name is never blank, which the reader
    // would refuse.
    Manager().InitAttibuts("", "DEMO BREAK", "", "INJ", "NRC16");
    EXPECT_EQ(Manager().m_tabAttributs[0], "DEMO BREAK") << "no internal name: the commercial type";
    EXPECT_EQ(Manager().m_tabAttributs[4], "VFxxxxxxxxxxxxxxx");
    Manager().setInfoDivers("20240131", "0942", "00.00");
    EXPECT_EQ(Manager().buildFileName(3, ".xml"), "20240131_0942_DEMO BREAK_VFxxxxxxxxxxxxxxx_NRC16.xml");

    // Separators of the vehicle data never leave the folder, and "_" inside the vehicle type or the
    // VIN is no field separator; the ECU type reads back whole.
    Identify("X_7/..", "A_B/C", "NRC_16");
    const std::string path = Manager().getPathFileName(3, ".xml");
    EXPECT_EQ(path, "MPM\\MEMO\\20240131_0942_X-7-.._A-B-C_NRC_16.xml");
    std::string date, heure, vehicule, vin, calc;
    ASSERT_EQ(CGestionMPM::ExtractDataFromMpmFile(path, date, heure, vehicule, vin, calc), 1);
    EXPECT_EQ(vehicule, "X-7-..");
    EXPECT_EQ(vin, "A-B-C");
    EXPECT_EQ(calc, "NRC_16");
}

// A recording whose name (to the minute) is taken, by its XML or by its CSV, is stored beside the
// others under "~<n>"; no field of a name holds that mark, so it never reads as part of the ECU.
TEST_F(GestionMpmTest, ARecordingOfATakenNameIsStoredBesideTheOthersUnderItsMark) {
    // A "~" in any of the three parts becomes "-", which keeps "~" free for the number added to a
    // taken name.
    Identify("DEMO~1", "VF7~2", "NRC~3");
    const std::string name = "20240131_0942_DEMO-1_VF7-2_NRC-3";
    EXPECT_EQ(Manager().buildFileName(3, ""), name);
    inst.WriteFile("MPM/MEMO/" + name + ".csv", "x");
    // The save takes its content from this backup in the display folder: the same text is expected
    // in both stored files.
    inst.WriteFile("MPM/HTML/" + name + ".xml-bak", "<MesureMPM/>");
    // Only the CSV holds the plain name, yet that is enough to move the XML to "~2". The second
    // save finds "~2.xml" and goes on to "~3". The manager keeps the mark, so buildFileName
    // returns it from then on, while the backup is still found under its unmarked name.
    ASSERT_TRUE(Manager().SaveMpmXmlFile());
    EXPECT_EQ(Manager().buildFileName(3, ".xml"), name + "~2.xml");
    ASSERT_TRUE(Manager().SaveMpmXmlFile());
    EXPECT_EQ(Manager().buildFileName(3, ".xml"), name + "~3.xml");
    for (const char* mark : {"~2", "~3"}) {
        EXPECT_EQ(inst.ReadFile("MPM/MEMO/" + name + mark + ".xml"), "<MesureMPM/>") << mark;
        std::string f[5];
        ASSERT_EQ(CGestionMPM::ExtractDataFromMpmFile(name + mark + ".xml", f[0], f[1], f[2], f[3], f[4]), 1);
        EXPECT_EQ(f[2] + "|" + f[3] + "|" + f[4], "DEMO-1|VF7-2|NRC-3") << mark;
    }
    EXPECT_FALSE(inst.Exists("MPM/MEMO/" + name + ".xml")) << "the name whose CSV is there stays free";
}

// The recording is dated when the technician starts it, not when the parameters were chosen: its
// name and its log say so.
TEST_F(GestionMpmTest, ARecordingTakesTheDateAndTimeOfItsStart) {
    Identify();
    // The log is made before the clock is moved, under the identity of 31 January. The "nom"
    // checked at the end therefore shows that dating the recording also reaches a log that already
    // exists.
    ASSERT_EQ(Manager().InitializeLog({Param("REGIME", "a", "b")}), 1);
    rt::SetVirtualWallTime(1709648220); // 5 March 2024, 14:17:00
    Manager().DaterEnregistrement();
    EXPECT_EQ(Manager().m_tabAttributs[6], "20240305");
    EXPECT_EQ(Manager().m_tabAttributs[5], "1417");
    EXPECT_EQ(Manager().m_tabAttributs[7], "01.02") << "the version stays";
    const std::string name = "20240305_1417_DEMO BREAK_VF7DEMO0000000001_NRC16";
    EXPECT_EQ(Manager().buildFileName(3, ""), name);
    std::string page;
    // Once the page is built, the log can be read as XML in the temporary folder, under the new
    // name.
    ASSERT_EQ(Manager().BuildAcquisitionHtmlFile(page), 1);
    EXPECT_NE(inst.ReadFile("MPM/TMP/" + name + ".xml").find("nom=\"" + name + "\""), std::string::npos);
}

// A recording of 30 s holds the samples of its 30 s, counted from the first, and none after.
TEST_F(GestionMpmTest, ARecordingHoldsItsPeriodAndNoMore) {
    Identify();
    ASSERT_EQ(Manager().m_lPeriode, 30);
    ASSERT_EQ(Manager().InitializeLog({Param("REGIME", "a", "b"), Param("VERSION", "c", "")}), 1);
    Manager().m_bEnregistrement = 1;
    // The first time, 2000, becomes the start. 32000 lies at 32000 - 2000 = 30000, exactly 30 s,
    // and is still kept; 32001 lies at 30001 and is dropped. The limit is inclusive and is
    // measured from the first sample, not from time 0.
    for (long t : {2000L, 17000L, 32000L, 32001L, 32500L}) {
        Manager().StoreMpmData(0, 0, std::to_string(t), t);
        Manager().StoreMpmData(1, 1, "V", t);
    }
    EXPECT_EQ(Values(0), (std::vector<std::string>{"0=2000", "15000=17000", "30000=32000"}));
    // The text "V" is stored as its index, 0, since it is the first text this channel met.
    EXPECT_EQ(Values(1), (std::vector<std::string>{"0=0", "15000=0", "30000=0"}));
    EXPECT_EQ(Manager().m_lNbEchantillons, 3);
    EXPECT_EQ(Manager().m_lFinPeriode, 30000);
}

TEST_F(GestionMpmTest, SamplesAreStoredOnlyWhileRecordingAtTimesCountedFromTheFirst) {
    Identify();
    ASSERT_EQ(Manager().InitializeLog(
                  {Param("REGIME", "@P980002-THESAU", "@P980003-THESAU"), Param("VERSION", "@P980006-THESAU", "")}),
              1);
    Manager().StoreMpmData(0, 0, "800", 1000);
    EXPECT_EQ(Manager().m_lNbEchantillons, 0) << "not recording";
    EXPECT_TRUE(Channel(0).samples.empty());

    Manager().m_bEnregistrement = 1;
    Manager().StoreMpmData(0, 0, "800", 1000);
    // Texts are numbered in the order they first appear: "B" is 0, "A" is 1, and the second "B"
    // finds 0 again. The empty text is stored empty and takes no number, so "b" gets 2.
    Manager().StoreMpmData(1, 1, "B", 1000);
    Manager().StoreMpmData(0, 0, "850.5", 1500);
    Manager().StoreMpmData(1, 1, "A", 1500);
    Manager().StoreMpmData(1, 1, "B", 1700);
    Manager().StoreMpmData(1, 1, "", 1800);
    Manager().StoreMpmData(1, 1, "b", 1900);
    EXPECT_EQ(Values(0), (std::vector<std::string>{"0=800", "500=850.5"}));
    EXPECT_EQ(Values(1), (std::vector<std::string>{"0=0", "500=1", "700=0", "800=", "900=2"}))
        << "texts as indexes, letter case counts";
    EXPECT_EQ(Manager().m_lNbEchantillons, 2) << "only channel 0 counts";
    // The last sample came at 1900 on channel 1, and 1900 - 1000 = 900: channel 1 moves the end of
    // the period although it adds nothing to the sample count.
    EXPECT_EQ(Manager().m_lFinPeriode, 900);

    // A first time of 0 leaves the start unset; a negative one is stored at its own time.
    // A new log, whatever the last one was doing, stores nothing until its recording starts.
    for (long first : {0L, -5L}) {
        ASSERT_EQ(Manager().InitializeLog({Param("REGIME", "a", "b")}), 1);
        EXPECT_EQ(Manager().m_lNbEchantillons, 0);
        EXPECT_EQ(Manager().m_bEnregistrement, 0);
        Manager().StoreMpmData(0, 0, "7", 100);
        EXPECT_TRUE(Channel(0).samples.empty());
        Manager().m_bEnregistrement = 1;
        Manager().StoreMpmData(0, 0, "1", first);
        // With the start still unset after a first time of 0 or -5, this sample sets it: 300
        // becomes 0 and 450 becomes 150. The times of such a recording can thus repeat 0 or begin
        // below it.
        Manager().StoreMpmData(0, 0, "2", 300);
        Manager().StoreMpmData(0, 0, "3", 450);
        EXPECT_EQ(Values(0), (std::vector<std::string>{std::to_string(first) + "=1", "0=2", "150=3"})) << first;
        EXPECT_EQ(Manager().m_lNbEchantillons, 3);
    }
    // The count stood at 3 before this, so the 0 expected below shows that it does not outlive the
    // log.
    Manager().DeleteMpmLogger();
    Manager().StoreMpmData(0, 0, "1", 10);
    EXPECT_EQ(Manager().m_lNbEchantillons, 0) << "no log, nothing stored";
}

TEST_F(GestionMpmTest, TheLogHasOneChannelPerParameterWithItsDiscreteAxis) {
    Identify();
    ASSERT_EQ(Manager().InitializeLog({}), 1) << "no parameter at all";
    // One pass over "@VRel@@VV" would take out two marks and leave "Rel@V", because the removal
    // itself joins a new "@V". Only repeating until none is left gives "Rel".
    ASSERT_EQ(Manager().InitializeLog({Param("ETAT", "@P980005-THESAU", "",
                                             {ValeurDiscrete("@VRel@@VV", 0, 0), ValeurDiscrete("Enf", 1, 2)}),
                                       Param("REGIME", "l", "u")}),
              1);
    ASSERT_EQ(Manager().m_pMpmLogger->Channels().size(), 2u);
    EXPECT_EQ(Channel(0).identifier, "ETAT");
    ASSERT_EQ(Channel(0).axis.size(), 2u);
    EXPECT_EQ(Channel(0).axis[0].text, "Rel") << "every \"@V\" removed, again and again";
    // The bounds come out in the reverse of the constructor's order: ValeurDiscrete("Enf", 1, 2)
    // gives 2 first and 1 second, both as text with six decimals.
    EXPECT_EQ(Channel(0).axis[1].bound1, "2.000000");
    EXPECT_EQ(Channel(0).axis[1].bound2, "1.000000");
    EXPECT_EQ(Manager().m_tabValeursTexte.size(), 2u);
    // An empty identifier is refused: the channels made before stay.
    EXPECT_EQ(Manager().InitializeLog({Param("A", "a", ""), Param("", "b", ""), Param("C", "c", "")}), 0);
    EXPECT_EQ(Manager().m_pMpmLogger->Channels().size(), 1u);
    EXPECT_EQ(Manager().m_tabValeursTexte.size(), 2u);
}

TEST_F(GestionMpmTest, TheGraphOfARecordingIsBuiltStoredWithItsCsvAndItsDisplayFilesRemoved) {
    std::string page = "unchanged";
    // Without a log both builders answer 0 and leave the caller's string alone, while the
    // manager's own page turns to "about:blank" so that there is still something to show.
    EXPECT_EQ(Manager().BuildRestitutionHtmlFile(page), 0) << "no log";
    EXPECT_EQ(Manager().m_strFichierHtml, "about:blank");
    EXPECT_EQ(Manager().BuildAcquisitionHtmlFile(page), 0);
    EXPECT_EQ(page, "unchanged");

    Identify();
    ASSERT_EQ(Manager().InitializeLog(
                  {Param("REGIME", "@P980002-THESAU", "@P980003-THESAU"), Param("VERSION", "@P980006-THESAU", "")}),
              1);
    ASSERT_EQ(Manager().BuildAcquisitionHtmlFile(page), 1);
    EXPECT_TRUE(rt::FileExists(page)) << inst.Debug();
    EXPECT_NE(inst.ReadFile("MPM/TMP/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.xml").find("MPM_ACQUISITION.xsl"),
              std::string::npos);
    Manager().m_bEnregistrement = 1;
    Manager().StoreMpmData(0, 0, "800", 100);
    Manager().StoreMpmData(1, 1, "V2", 100);
    Manager().StoreMpmData(0, 0, "900", 1100);
    Manager().StoreMpmData(1, 1, "V3", 1100);

    // Building this page ends the life of the log but leaves three files in the display folder:
    // the page, its translation data and the ".xml-bak" backup. The saves below cannot draw on the
    // log any more.
    ASSERT_EQ(Manager().BuildRestitutionHtmlFile(page), 1);
    EXPECT_EQ(Manager().m_pMpmLogger, nullptr) << "the log is dropped once shown";
    EXPECT_EQ(page, Manager().getPathFileName(5, ".htm"));
    EXPECT_EQ(Manager().m_strFichierHtml, page);
    const std::string html = inst.ReadFile("MPM/HTML/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.htm");
    EXPECT_NE(html.find("gContext"), std::string::npos);
    // The page is UTF-8 while the test's literals are Windows-1252, so the label is converted
    // before the search. The CSV further down is compared unconverted.
    EXPECT_NE(html.find(rt::Cp1252ToUtf8("Régime moteur")), std::string::npos) << "labels expanded in the page";
    EXPECT_TRUE(inst.Exists("MPM/HTML/SvgData.xml")) << "the page's translation data";
    EXPECT_TRUE(inst.Exists("MPM/HTML/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.xml-bak"));

    ASSERT_TRUE(Manager().SaveMpmXmlFile());
    ASSERT_TRUE(Manager().SaveMpmCsvFile());
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(ParseCsv(inst.ReadFile("MPM/MEMO/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.csv"), rows));
    // The times 100 and 1100 become 0 and 1000, and the text indexes are turned back into "V2" and
    // "V3". A unit follows its label in brackets, and an empty unit adds no brackets.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Temps", "Régime moteur (tr/min)", "Version du logiciel"},
                                                           {"0", "800", "V2"},
                                                           {"1000", "900", "V3"}}));

    // This also deletes the backup, so a recording has to be stored before its display files are
    // removed. The copies in the MEMO folder are not touched.
    Manager().RemoveDisplayFile();
    for (const char* gone : {"MPM/HTML/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.htm", "MPM/HTML/SvgData.xml",
                             "MPM/HTML/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.xml-bak"})
        EXPECT_FALSE(inst.Exists(gone)) << gone;
    EXPECT_TRUE(inst.Exists("MPM/MEMO/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.xml"));
    EXPECT_TRUE(inst.Exists("MPM/MEMO/20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.csv"));
    // Without the backup nothing can be stored, and the manager says so.
    EXPECT_FALSE(Manager().SaveMpmXmlFile());

    // The stored recording replays: the page is built, yet the answer is 0.
    CGestionMPM::freeInstance();
    // The new manager has neither identity nor log: the file name supplies the first and the
    // stored XML the content of the page.
    Manager().loadMpmFile("MPM\\MEMO\\20240131_0942_DEMO BREAK_VF7DEMO0000000001_NRC16.xml");
    EXPECT_EQ(Manager().RestoreRestitutionHtmlFile(page), 0);
    EXPECT_TRUE(rt::FileExists(page));
    EXPECT_EQ(Manager().m_strFichierHtml, page);
}

TEST_F(GestionMpmTest, ANewRecordingIsAcceptedUpToTheMaximumOfStoredOnes) {
    Identify();
    EXPECT_EQ(Manager().getNbMaxMemo(), 100);
    // The list of found files is shared state, so it is emptied before each search. The test
    // allows one more recording while the count is below 101: 100 stored files pass, 101 do not.
    auto accepted = [] {
        CGATHA32_clearFiles();
        CGATHA32_find(Manager().buildPathFile(2) + "\\*.xml");
        return CGATHA32_getNbFiles() < Manager().getNbMaxMemo() + 1;
    };
    // The upper-case ".XML" files must match "*.xml", and the CSV must not count: with it there
    // would be 101 files and the first check would fail.
    for (int i = 0; i < 100; ++i)
        inst.WriteFile("MPM/MEMO/r" + std::to_string(i) + ".XML", "x");
    inst.WriteFile("MPM/MEMO/r.csv", "x");
    EXPECT_TRUE(accepted());
    inst.WriteFile("MPM/MEMO/r100.xml", "x");
    EXPECT_FALSE(accepted());
}

TEST_F(GestionMpmTest, FileNamesReadBackIntoTheirFiveFields) {
    // Reading stops at the first bad field, leaving it and those after it empty. The date needs 8
    // characters and the time 4. A final "~" with digits is cut off, but "~2a" and "~" stay in the
    // ECU, and so does "~2" when nothing else would remain. A dot in a folder name starts no
    // extension.
    const struct {
        const char* name;
        int result;
        const char* fields; // date|time|vehicle|vin|ecu as far as read
    } cases[] = {
        {"C:\\A.B\\MPM\\XML\\20240131_0942_DEMO_VF7_NRC16.xml", 1, "20240131|0942|DEMO|VF7|NRC16"},
        {"20240131_0942_DEMO_VF7_NRC_16_V2", 1, "20240131|0942|DEMO|VF7|NRC_16_V2"},
        {"2024013_0942_DEMO_VF7_NRC16.xml", 0, "||||"},
        {"202401311_0942_DEMO_VF7_NRC16.xml", 0, "||||"},
        {"20240131_094_DEMO_VF7_NRC16.xml", 0, "20240131||||"},
        {"20240131_0942__VF7_NRC16.xml", 0, "20240131|0942|||"},
        {"20240131_0942_DEMO_VF7.xml", 0, "20240131|0942|DEMO||"},
        {"20240131_0942_DEMO_VF7_.xml", 0, "20240131|0942|DEMO|VF7|"},
        {"C:\\MPM.V2\\notes", 0, "||||"},
        {"20240131_0942_DEMO_VF7_NRC16~2.xml", 1, "20240131|0942|DEMO|VF7|NRC16"},
        {"20240131_0942_DEMO_VF7_NRC_16~12", 1, "20240131|0942|DEMO|VF7|NRC_16"},
        {"20240131_0942_DEMO_VF7_NRC16~2a.xml", 1, "20240131|0942|DEMO|VF7|NRC16~2a"},
        {"20240131_0942_DEMO_VF7_NRC16~.xml", 1, "20240131|0942|DEMO|VF7|NRC16~"},
        {"20240131_0942_DEMO_VF7_~2.xml", 1, "20240131|0942|DEMO|VF7|~2"},
    };
    for (const auto& c : cases) {
        // Fresh strings for each case, so that a field left unread shows as empty and not as the
        // value of the case before.
        std::string f[5];
        EXPECT_EQ(CGestionMPM::ExtractDataFromMpmFile(c.name, f[0], f[1], f[2], f[3], f[4]), c.result) << c.name;
        EXPECT_EQ(f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3] + "|" + f[4], c.fields) << c.name;
    }
    Manager().InitAttibuts("ZK", "B", "V", "INJ", "T");
    Manager().setInfoDivers("1", "2", "9.9");
    Manager().loadMpmFile("20240131_0942_DEMO_VF7_NRC16.xml");
    EXPECT_EQ(Manager().buildFileName(3, ""), "20240131_0942_DEMO_VF7_NRC16");
    // A second recording of the minute is read as the first, and addressed by its own name.
    Manager().loadMpmFile("MPM\\XML\\20240131_0942_DEMO_VF7_NRC16~2.xml");
    EXPECT_EQ(Manager().m_tabAttributs[3], "NRC16");
    EXPECT_EQ(Manager().buildFileName(3, ".csv"), "20240131_0942_DEMO_VF7_NRC16~2.csv");
    // The failed load keeps the fields of the last good one but drops its "~2". The internal name,
    // "INJ" and the version are not part of a file name, so no load changes them.
    Manager().loadMpmFile("20240131_0942_DEMO_VF7.xml");
    EXPECT_EQ(Manager().buildFileName(3, ""), "20240131_0942_DEMO_VF7_NRC16")
        << "an unreadable name does not name the files";
    EXPECT_EQ(Manager().m_tabAttributs[0], "ZK");
    EXPECT_EQ(Manager().m_tabAttributs[2], "INJ");
    EXPECT_EQ(Manager().m_tabAttributs[7], "9.9");
}

TEST_F(GestionMpmTest, TheScreensOfAKnownEcuComeFromTheDatabase) {
    InstallDemoDatabases(inst);
    // Written before Identify makes the manager, with the MPM settings repeated in front of the
    // database ones.
    inst.WriteSetup(std::string(kSetup) + kDemoDatabaseSetup);
    Identify();
    std::vector<CEcranMPM> ecrans;
    Manager().GetListeParams(ecrans);
    ASSERT_EQ(ecrans.size(), 2u) << inst.Debug();
    EXPECT_EQ(ecrans[0].getTitre(), "@P980001-THESAU");
    EXPECT_EQ(ecrans[1].getTitre(), "@P993201-THESAU");
    ASSERT_EQ(ecrans[0].getNbParams(), 3);
    EXPECT_EQ(ecrans[0].getParam(0)->m_strIdentifiant, "REGIME");
    EXPECT_EQ(ecrans[0].getParam(1)->m_tabValeursDiscretes.size(), 2u);
    EXPECT_EQ(ecrans[0].getParam(3), nullptr);

    ecrans.clear();
    // The ECU type is unchanged and only "INJ" becomes "ABS", so an ECU is known by both together.
    // The list is emptied first, so that old screens cannot hide an empty answer.
    Manager().InitAttibuts("ZK", "DEMO BREAK", "", "ABS", "NRC16");
    Manager().GetListeParams(ecrans);
    EXPECT_TRUE(ecrans.empty());
    // An identifier that is not a plain number is answered with false and adds no screen.
    EXPECT_FALSE(FDB_PARAM::GetParamList("1 OR 1=1", ecrans));
}

} // namespace
