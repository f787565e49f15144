// The report manager: file names and folders of each mode, the identification read back, the
// report limits, the header, the damage list and what mode 0 leaves alone.
#include "pvn_support.h"

#include "runtime/debug.h"

#include <gtest/gtest.h>

namespace {

// Drives the report manager through CFacadePVN, without any screen. The mode decides the folder,
// the file name, the report limit and whether the getters answer at all. A report goes through
// Identify, openTrace, its elements and finishTrace, which writes the file; cancelTrace then drops
// it. All facades share one state, so tests that make several reports cancel each before starting
// the next. Identify supplies a fixed moment, 15/03/2024 at 09:30, which is why the expected names
// can be written out in full.
TEST_F(PVNTest, FileNamesByMode) {
    struct Case {
        int mode;
        const char* vin;
        const char* expected;
    };
    // Modes 1, 2 and 5 join date, time, vehicle and VIN; mode 3 adds the third vehicle text, here
    // 12345; mode 4 uses the VIN alone; modes 0 and 6 give no name. Slash, backslash and star each
    // become '-', so "../x" turns into "..-x": the dots stay but no longer climb a folder.
    const Case cases[] = {
        {1, "VF1", "20240315_0930_X_VF1.xml"},
        {2, "VF1", "20240315_0930_X_VF1.xml"},
        {3, "VF1", "20240315_0930_X_VF1_12345.xml"},
        {4, "VF1", "VF1.xml"},
        {5, "VF1", "20240315_0930_X_VF1.xml"},
        {0, "VF1", ""},
        {6, "VF1", ""},
        // Outside texts never leave the folder; '_' stays.
        {1, "../x", "20240315_0930_X_..-x.xml"},
        {4, "A*B", "A-B.xml"},
        {4, "..\\..\\setup", "..-..-setup.xml"},
        {3, "VF_1", "20240315_0930_X_VF_1_12345.xml"},
    };
    CFacadePVN pvn;
    for (const Case& c : cases) {
        // Identify comes first, as it sets a vehicle of its own that would replace the one of the
        // case.
        Identify(pvn, c.mode);
        pvn.setInfoVehiculeEx("X", c.vin, "12345");
        EXPECT_EQ(pvn.getFilenameCR(".xml"), c.expected) << c.mode << " " << c.vin;
    }
    const struct {
        int mode;
        const char* folder;
    } folders[] = {{0, ""}, {1, "CR\\PVN\\"}, {2, "CR\\PVN\\"}, {3, "CR\\DCU\\"}, {4, "CR\\TEMP\\"}, {5, "CR\\BAT\\"}};
    for (const auto& f : folders) {
        pvn.setModePVN(f.mode);
        EXPECT_EQ(pvn.getPathFileCR(), f.folder) << f.mode;
    }
}

TEST_F(PVNTest, OutsideTextsKeepTheReportInItsFolder) {
    CFacadePVN pvn;
    for (const char* vin : {"../x", "A*B"}) {
        Identify(pvn, 1);
        // The vehicle name carries a separator too, so both texts that enter the file name are
        // tested.
        pvn.setInfoVehiculeEx("X/..", vin, "1");
        pvn.openTrace();
        pvn.finishTrace();
        // Read before cancelTrace, which clears the vehicle and VIN the name is built from.
        const std::string name = pvn.getFilenameCR(".xml");
        EXPECT_EQ(pvn.getFileCRPVN(), "CR\\PVN\\" + name);
        EXPECT_TRUE(inst.Exists("CR/PVN/" + name)) << vin;
        pvn.cancelTrace();
    }
    // The single entry is the PVN folder itself: nothing was written beside it.
    EXPECT_EQ(rt::ListFolder("CR").size(), 1u);
    EXPECT_FALSE(inst.Exists("x.xml"));
}

TEST_F(PVNTest, InfoDiversAndModeZero) {
    CFacadePVN pvn;
    Identify(pvn, 1);
    pvn.setInfoPreparateurEx("DURAND", "PARIS");
    std::string date, heure, version;
    pvn.getInfoDivers(date, heure, version);
    EXPECT_EQ(date, "15/03/2024");
    EXPECT_EQ(heure, "09:30");
    EXPECT_EQ(version, "V1.2");

    // Mode 0: the getters leave what the caller holds, the element operations write nothing.
    pvn.setModePVN(0);
    // Three distinct values pass through all the getters; "abc" at the end proves that none of
    // them wrote or swapped one.
    std::string a = "a", b = "b", c = "c";
    pvn.getInfoDivers(a, b, c);
    pvn.getInfoVehiculeEx(a, b, c);
    pvn.getInfoVehiculeEx2(a, b, c);
    pvn.getInfoPreparateurEx(a, b);
    pvn.getInfoVehicule(a, b);
    rt::StartDebugCapture();
    // Even in mode 0 this getter writes a debug trace, showing the caller's untouched values.
    pvn.getInfoPreparateur(a, b, c);
    const std::string debug = rt::DebugCaptured();
    rt::StopDebugCapture();
    EXPECT_EQ(a + b + c, "abc");
    EXPECT_NE(debug.find("##p_sNom:a\n##p_sPrenom:b\n##p_sSite:c\n"), std::string::npos) << debug;
    EXPECT_EQ(pvn.getModePVN(), 0);
    EXPECT_EQ(pvn.getNbMaxCR(), 0);
    EXPECT_EQ(pvn.getPathFileCR(), "");
    EXPECT_EQ(pvn.getFilenameCR(".xml"), "");
    pvn.openTrace();
    pvn.startTraceElement(1);
    pvn.finishTrace();
    EXPECT_EQ(pvn.getFileCRPVN(), "");
    // In mode 0, openTrace returns without even loading the report writer.
    EXPECT_EQ(rt::report::ReportWriterLoads(), 0);

    // The named TESTGLOBAL still clears the fault-presence flag.
    pvn.setPresenceDefaut(1);
    // The mode is still 0, so the flag is cleared whether or not a report is being written.
    pvn.startTraceElement(2, "ABS");
    EXPECT_EQ(pvn.getPresenceDefaut(), 0);

    // Two facades, one state.
    CFacadePVN().setModePVN(3);
    EXPECT_EQ(CFacadePVN().getModePVN(), 3);
}

TEST_F(PVNTest, ReportLimits) {
    struct Case {
        const char* setup;
        int mode;
        int expected;
    };
    // Mode 2 shares the key of mode 1. A trailing backslash and a leading space are ignored. With
    // no key the limit is 100 for mode 1 and 8000 for mode 3, but a key that is not a number gives
    // 0, not the default. Modes 0, 4 and 5 give 0 whatever the setup says.
    const Case cases[] = {
        {"CR_PVN_MAX=50\n", 1, 50},
        {"CR_PVN_MAX=50\\\n", 1, 50},
        {"CR_PVN_MAX=50\\\n", 2, 50},
        {"", 1, 100},
        {"", 3, 8000},
        {"CR_DCU_MAX= 12\\\n", 3, 12},
        {"CR_PVN_MAX=abc\n", 1, 0},
        {"CR_PVN_MAX=50\n", 0, 0},
        {"CR_PVN_MAX=50\n", 4, 0},
        {"CR_PVN_MAX=50\n", 5, 0},
    };
    for (const Case& c : cases) {
        // Each setup replaces the one before; otherwise the rows with an empty setup would still
        // read 50.
        Setup(c.setup);
        CFacadePVN pvn;
        pvn.setModePVN(c.mode);
        EXPECT_EQ(pvn.getNbMaxCR(), c.expected) << c.setup << " mode " << c.mode;
    }
}

TEST_F(PVNTest, DCUExportPage) {
    CFacadePVN pvn;
    // Folder and extension are both cut before the suffix is added, so a full path and a bare name
    // lead to the same page.
    EXPECT_EQ(pvn.getFileNameDCUExport("CR\\DCU\\20240315_0930_X_VF1.xml"),
              "CR\\EXPORT\\20240315_0930_X_VF1_dcu_export.htm");
    EXPECT_EQ(pvn.getFileNameDCUExport("20240315_0930_X_VF1"), "CR\\EXPORT\\20240315_0930_X_VF1_dcu_export.htm");
}

TEST_F(PVNTest, HeaderFileType) {
    struct Case {
        const char* setup;
        int mode;
        int reprise;
        const char* type;
    };
    // Only the value 1 turns the option on; 2 counts as absent. With it on, mode 3 gives 13 and
    // modes 1 and 5 give 14, except that setReprisePVN(1) brings mode 1 back to 15. With it off,
    // mode 5 gives 16 and mode 1 gives 15.
    const Case cases[] = {
        {"OptTestRoutierPVN=1\n", 3, 0, "13"},
        {"OptTestRoutierPVN=1\n", 5, 0, "14"},
        {"OptTestRoutierPVN=1\n", 1, 0, "14"},
        {"OptTestRoutierPVN=1\n", 1, 1, "15"},
        {"", 5, 0, "16"},
        {"", 1, 0, "15"},
        {"OptTestRoutierPVN=2\n", 1, 0, "15"},
    };
    for (const Case& c : cases) {
        Setup(c.setup);
        CFacadePVN pvn;
        Identify(pvn, c.mode);
        pvn.setReprisePVN(c.reprise);
        pvn.openTrace();
        pvn.finishTrace();
        // The path is asked for rather than spelled out, because a second report of the same
        // minute in one folder gets a counter in its name.
        const std::string xml = inst.ReadFile(pvn.getFileCRPVN());
        EXPECT_EQ(Block(xml, "XML_InfosGenerales"), std::string("<application>RZ2000</application>"
                                                                "<formatSortie>11</formatSortie><typeFichier>") +
                                                        c.type + "</typeFichier><version>1.0</version>")
            << c.setup << " mode " << c.mode;
        // Calling rfind from position 0 tests a prefix: the declaration must be the very first
        // bytes.
        EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<CR_PVN>", 0), 0u) << xml;
        pvn.cancelTrace();
    }
}

// The damage codes belong to the report in progress: the next report (a new preparation of any
// vehicle) starts without them.
TEST_F(PVNTest, DamageListIsTheReportsAndGoesWithIt) {
    CFacadePVN pvn;
    pvn.setDamagePVN({"A"});
    // setDamagePVN replaces the whole list, so adding a code means reading the list, appending and
    // setting it again.
    std::vector<std::string> damages = pvn.getDamagePVN();
    damages.push_back("B");
    pvn.setDamagePVN(damages);
    EXPECT_EQ(pvn.getDamagePVN(), (std::vector<std::string>{"A", "B"}));
    pvn.setModePVN(1);
    pvn.cancelTrace();
    EXPECT_TRUE(pvn.getDamagePVN().empty());
    pvn.setDamagePVN({"C"});
    pvn.flushDamagePVN();
    EXPECT_TRUE(pvn.getDamagePVN().empty());
}

TEST_F(PVNTest, CancelResetsIdentificationAndTheTesterCodes) {
    CFacadePVN pvn;
    Identify(pvn, 3);
    pvn.setInfoVehiculeEx2("X", "VF1", "OPR7");
    stBatterie b;
    // Every field gets a value other than its reset value, so one that cancelTrace forgot would
    // show.
    b.lAge = 4;
    b.iHydrometrie = 2;
    b.iEtatCharge = 3;
    b.fTension = 12.1f;
    b.sCodeMesure = "TC";
    b.iBRslt = 5;
    pvn.setInfoBatterie(b);
    pvn.setVidange(1);
    pvn.setAgeVehicule(400);
    pvn.cancelTrace();
    stBatterie after;
    pvn.getInfoBatterie(after);
    EXPECT_EQ(after.lAge, 0);
    EXPECT_EQ(after.iHydrometrie, 0);
    EXPECT_EQ(after.iEtatCharge, 0);
    EXPECT_EQ(after.fTension, 0.0f);
    EXPECT_EQ(after.sCodeMesure, "") << "the tester's code is the dropped report's";
    // The result resets to -1, unlike the other numbers, which go to 0.
    EXPECT_EQ(after.iBRslt, -1);
    EXPECT_EQ(pvn.getVidange(), 0);
    EXPECT_EQ(pvn.getAgeVehicule(), 0);
    // The mode is set again before reading: in mode 0 the getters would leave these empty strings
    // alone, which would look like a reset.
    pvn.setModePVN(3);
    std::string v, vin, opr;
    pvn.getInfoVehiculeEx2(v, vin, opr);
    // Vehicle and VIN are gone, but the third text, OPR7, outlives the report, as does the date
    // checked below.
    EXPECT_EQ(v + "|" + vin + "|" + opr, "||OPR7");
    std::string date, heure, version;
    pvn.getInfoDivers(date, heure, version);
    EXPECT_EQ(date, "15/03/2024");
}

TEST_F(PVNTest, UnwritableFolderShowsTheReportAndLeavesNoTemporaryFile) {
    // A plain file takes the folder's name, so the folder can be neither opened nor created.
    inst.WriteFile("CR/PVN", "not a folder");
    CFacadePVN pvn;
    Identify(pvn, 1);
    pvn.openTrace();
    pvn.finishTrace();
    ASSERT_EQ(inst.Display().MessageBoxes().size(), 1u);
    EXPECT_EQ(inst.Display().MessageBoxes()[0].caption, "Erreur");
    EXPECT_EQ(inst.Display().MessageBoxes()[0].text, "CR\\PVN\\20240315_0930_X_VF1.xml");
    // Only the blocking file is left in CR, so the failed write removed its temporary file.
    EXPECT_EQ(rt::ListFolder("CR"), (std::vector<std::string>{"PVN"}));

    // A missing folder is made.
    inst.WriteSetup("PathCRPVNFile=NOUVEAU\\CR\\\n");
    CFacadePVN again;
    Identify(again, 1);
    again.openTrace();
    again.finishTrace();
    EXPECT_TRUE(inst.Exists("NOUVEAU/CR/20240315_0930_X_VF1.xml"));
    EXPECT_EQ(rt::ListFolder("NOUVEAU\\CR").size(), 1u);
    // Still the one box from the first failure: the second report was written without a message.
    EXPECT_EQ(inst.Display().MessageBoxes().size(), 1u);
}

TEST_F(PVNTest, ASecondReportOfTheSameMinuteTakesACounter) {
    CFacadePVN pvn;
    for (const char* preparer : {"MARTIN", "DURAND", "PETIT"}) {
        Identify(pvn, 1);
        pvn.setInfoPreparateur(preparer, "Paul", "LYON");
        pvn.openTrace();
        pvn.startTraceElement(1);
        pvn.storeTraceElement(9, preparer);
        pvn.endTraceElement(1);
        pvn.finishTrace();
        // Finished again, the same report keeps its file.
        pvn.finishTrace();
        // Ends the report but leaves its file on disk. The next one finds the name taken, so
        // DURAND goes to _2 and PETIT to _3.
        pvn.cancelTrace();
    }
    EXPECT_EQ(rt::ListFolder("CR\\PVN"),
              (std::vector<std::string>{"20240315_0930_X_VF1.xml", "20240315_0930_X_VF1_2.xml",
                                        "20240315_0930_X_VF1_3.xml"}));
    // The contents are checked as well as the names, to show that no later report overwrote an
    // earlier one.
    EXPECT_NE(inst.ReadFile("CR/PVN/20240315_0930_X_VF1.xml").find("MARTIN"), std::string::npos);
    EXPECT_NE(inst.ReadFile("CR/PVN/20240315_0930_X_VF1_2.xml").find("DURAND"), std::string::npos);
    EXPECT_NE(inst.ReadFile("CR/PVN/20240315_0930_X_VF1_3.xml").find("PETIT"), std::string::npos);
}

TEST_F(PVNTest, BytesTheCodePageLeavesUndefinedAreWrittenAsReferences) {
    CFacadePVN pvn;
    Identify(pvn, 1);
    pvn.openTrace();
    pvn.startTraceElement(1);
    // The first five bytes after VF1 have no character in windows-1252; the last two, E9 and 80,
    // do.
    pvn.storeTraceElement(8, "VF1\x81\x8D\x8F\x90\x9D\xE9\x80");
    pvn.endTraceElement(1);
    pvn.finishTrace();
    pvn.cancelTrace();
    const std::string xml = inst.ReadFile("CR/PVN/20240315_0930_X_VF1.xml");
    EXPECT_NE(xml.find("encoding=\"windows-1252\""), std::string::npos);
    // 0x81 becomes &#129; and so on up to 0x9D as &#157;, while E9 and 80 stay raw bytes. The
    // closing '<' shows that nothing follows them.
    EXPECT_NE(xml.find("VF1&#129;&#141;&#143;&#144;&#157;\xE9\x80<"), std::string::npos) << xml;
    for (char c : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        EXPECT_EQ(xml.find(c), std::string::npos);
}

} // namespace
