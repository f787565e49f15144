// The summary blocks written into a report, the intermediate report of a road test, its age and
// the resumption that reads it back.
#include "pvn_support.h"

#include "base/ListString.h"
#include "pvn/CGestionPVN.h"
#include "runtime/paths.h"
#include "tree/Contexte.h"
#include "xml/transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Runs the report facade against a temporary installation and checks the XML that reaches disk.
// The first group has the facade write one summary block between openTrace and finishTrace, then
// compares that block with tables of inputs and expected text. The second group saves a report in
// progress under CR/TEMP by its VIN, drops it, and has a fresh facade take it back. That path
// passes through the existence check, the resumption flag, an open report and repriseTrace, in
// that order. The remaining tests cover unit conversion, unreadable reports and the 30-day age
// limit.
class SummaryTest : public PVNTest {
protected:
    // Runs a whole report around the write callback and returns the file as text. The callback
    // must run between openTrace and finishTrace, since it adds blocks to the open report. The
    // file is read after finishTrace has written it and before cancelTrace drops the report, so
    // each case starts from a fresh one.
    template <class F> std::string Report(int mode, F write) {
        CFacadePVN pvn;
        Identify(pvn, mode);
        pvn.openTrace();
        write(pvn);
        pvn.finishTrace();
        const std::string xml = inst.ReadFile(pvn.getFileCRPVN());
        pvn.cancelTrace();
        return xml;
    }
};

TEST_F(SummaryTest, BatteryChargeBlock) {
    // Each row gives a mode, the charge state, the hydrometer reading and the voltage, with the
    // block they must produce. Readings 1 to 3 choose the phrase by themselves and leave the
    // voltage element empty, while reading 4 has the voltage rated. Reading 0 gives no phrase but
    // still a NOK.
    struct Case {
        int mode, etat, hydro;
        float tension;
        const char* block;
    };
    // Ends each expected block of the first table. The loop fills in a tester code and result on
    // purpose, and with charge state 1 both elements must still come out empty.
    const char* const kNoTester = "<ECB_B_RSLT/><ECB_T_CODE/>";
    // The voltage rows show three bands: 12.4 is OK, 12.2 is NOK with one phrase and 12.0 is NOK
    // with another. The mode changes only the phrase: 12.2 gives P135915 in mode 1 and P145776 in
    // mode 5, both NOK.
    const Case cases[] = {
        {1, 1, 4, 12.4f,
         "<ECB_Tension_Batterie>12.400000</ECB_Tension_Batterie><ECB_Phrase>@P140623-THESAU</ECB_Phrase>"
         "<ECB_Synthese>OK</ECB_Synthese>"},
        {5, 1, 4, 12.4f,
         "<ECB_Tension_Batterie>12.400000</ECB_Tension_Batterie><ECB_Phrase>@P106585-THESAU</ECB_Phrase>"
         "<ECB_Synthese>OK</ECB_Synthese>"},
        {1, 1, 4, 12.2f,
         "<ECB_Tension_Batterie>12.200000</ECB_Tension_Batterie><ECB_Phrase>@P135915-THESAU</ECB_Phrase>"
         "<ECB_Synthese>NOK</ECB_Synthese>"},
        {5, 1, 4, 12.2f,
         "<ECB_Tension_Batterie>12.200000</ECB_Tension_Batterie><ECB_Phrase>@P145776-THESAU</ECB_Phrase>"
         "<ECB_Synthese>NOK</ECB_Synthese>"},
        {1, 1, 4, 12.0f,
         "<ECB_Tension_Batterie>12.000000</ECB_Tension_Batterie><ECB_Phrase>@P135914-THESAU</ECB_Phrase>"
         "<ECB_Synthese>NOK</ECB_Synthese>"},
        {5, 1, 4, 12.0f,
         "<ECB_Tension_Batterie>12.000000</ECB_Tension_Batterie><ECB_Phrase>@P145777-THESAU</ECB_Phrase>"
         "<ECB_Synthese>NOK</ECB_Synthese>"},
        {1, 1, 1, 0, "<ECB_Tension_Batterie/><ECB_Phrase>@P140623-THESAU</ECB_Phrase><ECB_Synthese>OK</ECB_Synthese>"},
        {1, 1, 2, 0, "<ECB_Tension_Batterie/><ECB_Phrase>@P135915-THESAU</ECB_Phrase><ECB_Synthese>NOK</ECB_Synthese>"},
        {1, 1, 3, 0, "<ECB_Tension_Batterie/><ECB_Phrase>@P135914-THESAU</ECB_Phrase><ECB_Synthese>NOK</ECB_Synthese>"},
        {1, 1, 0, 0, "<ECB_Tension_Batterie/><ECB_Synthese>NOK</ECB_Synthese>"},
    };
    for (const Case& c : cases) {
        const std::string xml = Report(c.mode, [&](CFacadePVN& pvn) {
            stBatterie b;
            b.iEtatCharge = c.etat;
            b.iHydrometrie = c.hydro;
            b.fTension = c.tension;
            b.sCodeMesure = "TC9";
            b.iBRslt = 7;
            pvn.setInfoBatterie(b);
            pvn.setCREtatChargeBatterie();
        });
        // The voltage is expected with six decimals, so 12.4f, which is not exact in binary, still
        // reads 12.400000. The values streamed after the check identify the failing row, as all
        // rows share this line.
        EXPECT_EQ(Block(xml, "ETAT_CHARGE_BATTERIE"), std::string(c.block) + kNoTester)
            << c.mode << " " << c.etat << " " << c.hydro << " " << c.tension;
    }
    // With a tester result: its codes, and only 54, 64 and 65 for charge state 0. A charge state
    // rated by the voltage test keeps the voltage measured.
    const struct {
        // States 2, 3 and 4 come with the phrases that hydrometer readings 1, 2 and 3 give in mode
        // 1, although these rows run in mode 5. State 0 has neither phrase nor synthesis.
        int etat;
        float tension;
        const char* block;
    } tester[] = {
        {0, 0, "<ECB_Tension_Batterie/><ECB_B_RSLT>7</ECB_B_RSLT><ECB_T_CODE>TC9</ECB_T_CODE>"},
        {2, 0,
         "<ECB_Tension_Batterie/><ECB_Phrase>@P140623-THESAU</ECB_Phrase><ECB_Synthese>OK</ECB_Synthese>"
         "<ECB_B_RSLT>7</ECB_B_RSLT><ECB_T_CODE>TC9</ECB_T_CODE>"},
        {3, 0,
         "<ECB_Tension_Batterie/><ECB_Phrase>@P135915-THESAU</ECB_Phrase><ECB_Synthese>NOK</ECB_Synthese>"
         "<ECB_B_RSLT>7</ECB_B_RSLT><ECB_T_CODE>TC9</ECB_T_CODE>"},
        {4, 0,
         "<ECB_Tension_Batterie/><ECB_Phrase>@P135914-THESAU</ECB_Phrase><ECB_Synthese>NOK</ECB_Synthese>"
         "<ECB_B_RSLT>7</ECB_B_RSLT><ECB_T_CODE>TC9</ECB_T_CODE>"},
        {2, 12.6f,
         "<ECB_Tension_Batterie>12.600000</ECB_Tension_Batterie><ECB_Phrase>@P140623-THESAU</ECB_Phrase>"
         "<ECB_Synthese>OK</ECB_Synthese><ECB_B_RSLT>7</ECB_B_RSLT><ECB_T_CODE>TC9</ECB_T_CODE>"},
        {4, 11.5f,
         "<ECB_Tension_Batterie>11.500000</ECB_Tension_Batterie><ECB_Phrase>@P135914-THESAU</ECB_Phrase>"
         "<ECB_Synthese>NOK</ECB_Synthese><ECB_B_RSLT>7</ECB_B_RSLT><ECB_T_CODE>TC9</ECB_T_CODE>"},
    };
    for (const auto& t : tester) {
        const std::string xml = Report(5, [&](CFacadePVN& pvn) {
            stBatterie b;
            b.iEtatCharge = t.etat;
            b.fTension = t.tension;
            b.sCodeMesure = "TC9";
            b.iBRslt = 7;
            pvn.setInfoBatterie(b);
            pvn.setCREtatChargeBatterie();
        });
        EXPECT_EQ(Block(xml, "ETAT_CHARGE_BATTERIE"), t.block) << t.etat << " " << t.tension;
    }
}

// Checks the age bands on both sides of their limits: 180 days is OK, 181 and 365 share one NOK
// phrase, and 366 moves to the next. The last two vehicle names get no rating even at 900 days, so
// the vehicle name is looked at as well as the age.
TEST_F(SummaryTest, VehicleAgeAndModernisationBlocks) {
    const struct {
        const char* vehicle;
        int age;
        const char* block;
    } cases[] = {
        {"SERANE", 180, "<PC_Phrase/><PC_Synthese>OK</PC_Synthese>"},
        {"SERANE", 181, "<PC_Phrase>@P135911-THESAU</PC_Phrase><PC_Synthese>NOK</PC_Synthese>"},
        {"SERANE", 365, "<PC_Phrase>@P135911-THESAU</PC_Phrase><PC_Synthese>NOK</PC_Synthese>"},
        {"SERANE", 366, "<PC_Phrase>@P135912-THESAU</PC_Phrase><PC_Synthese>NOK</PC_Synthese>"},
        // An age below zero is none: neither rated nor stored.
        {"SERANE", -1, "<PC_Phrase/><PC_Synthese/>"},
        {"SERANE", -51698, "<PC_Phrase/><PC_Synthese/>"},
        {"Z480_Minibus", 900, "<PC_Phrase/><PC_Synthese/>"},
        {"QRV", 900, "<PC_Phrase/><PC_Synthese/>"},
    };
    for (const auto& c : cases) {
        // No OPR number is given here, which is why even a rated age such as 365 leaves no
        // Age_Vehicule element in the expected block.
        const std::string xml = Report(1, [&](CFacadePVN& pvn) {
            pvn.setVehicleInternalName(c.vehicle);
            pvn.setAgeVehicule(c.age);
            pvn.setCRPVNComplete();
        });
        EXPECT_EQ(Block(xml, "PVN_COMPLETE"), c.block) << c.vehicle << " " << c.age;
    }
    // With an OPR number typed, the age it gives is stored with its rating; an age below zero is
    // neither.
    for (const auto& [age, block] : {std::pair<int, std::string>{300, "<PC_Phrase>@P135911-THESAU</PC_Phrase>"
                                                                      "<PC_Synthese>NOK</PC_Synthese>"
                                                                      "<Age_Vehicule>300</Age_Vehicule>"},
                                     std::pair<int, std::string>{-51698, "<PC_Phrase/><PC_Synthese/>"}}) {
        // The age is captured by an initialiser because it is a structured binding, which a C++17
        // lambda cannot capture by name.
        const std::string xml = Report(1, [&, age = age](CFacadePVN& pvn) {
            pvn.setVehicleInternalName("SERANE");
            pvn.setInfoVehiculeEx2("X", "VF1", "70000");
            pvn.setAgeVehicule(age);
            // The number typed is the same in both rows, so the answer depends on the age: 300
            // makes the number count as entered, -51698 does not.
            EXPECT_EQ(pvn.IsNumeroOPRSaisi(), age >= 0) << age;
            pvn.setCRPVNComplete();
        });
        EXPECT_EQ(Block(xml, "PVN_COMPLETE"), block) << age;
    }
    // With 0 there is no campaign to report and the synthesis is OK with an empty phrase; with 2
    // the phrase appears and the synthesis is NOK.
    for (int modernisation : {0, 2}) {
        const std::string xml = Report(1, [&](CFacadePVN& pvn) {
            pvn.setModernisation(modernisation);
            pvn.setCampagneModernisation();
        });
        EXPECT_EQ(Block(xml, "CAMPAGNE_MODERNISATION"),
                  modernisation ? "<CM_Phrase>@P139262-THESAU</CM_Phrase><CM_Synthese>NOK</CM_Synthese>"
                                : "<CM_Phrase/><CM_Synthese>OK</CM_Synthese>");
    }
}

// The demo's style sheet shows each kind of report with its phrases expanded.
TEST_F(SummaryTest, DemoStyleSheetShowsTheReports) {
    inst.CopyDemo(); // the demo's setup: its dictionary, report folders and road-test option
    // Drops the manager that may have been created with the earlier setup, so that the facades
    // below work with one created after the demo files are in place.
    CGestionPVN::freeInstance();
    // The expected texts are UTF-8 bytes. The last one is split in two literals because a hex
    // escape takes in all the hex digits that follow it, and the final e would otherwise be read
    // as part of the escape.
    const struct {
        int mode;
        const char* title;
        const char* synthesis;
    } cases[] = {
        {1, "Compte rendu de pr\xC3\xA9paration du v\xC3\xA9hicule neuf", "Batterie en bon \xC3\xA9tat"},
        {3, "Compte rendu de contr\xC3\xB4le DCU", "Batterie en bon \xC3\xA9tat"},
        {5, "Compte rendu de charge de la batterie",
         "Batterie charg\xC3\xA9"
         "e"},
    };
    for (const auto& c : cases) {
        CFacadePVN pvn;
        Identify(pvn, c.mode);
        pvn.openTrace();
        pvn.startTraceElement(1);
        pvn.storeTraceElement(8, "VF1");
        // The name goes in with é as the single windows-1252 byte E9, and the page is searched
        // below for the UTF-8 pair C3 A9, so this value also checks the conversion of the
        // encoding.
        pvn.storeTraceElement(9, "Ren\xE9");
        pvn.endTraceElement(1);
        stBatterie b;
        b.iEtatCharge = 1;
        b.iHydrometrie = 4;
        b.fTension = 12.6f;
        pvn.setInfoBatterie(b);
        pvn.setCREtatChargeBatterie();
        pvn.setCampagneModernisation();
        // The completeness block is written only in mode 1; the other two kinds of report are
        // shown without it.
        if (c.mode == 1) pvn.setCRPVNComplete();
        pvn.finishTrace();
        xmlconv::StyleSheetRun run;
        run.outputPath = "OUT\\page.htm";
        rt::CreateDirectories("OUT");
        xmlconv::RunResult result;
        ASSERT_TRUE(xmlconv::TransformFile(pvn.getFileCRPVN(), "XML", run, result)) << result.error;
        const std::string page = inst.ReadFile("OUT/page.htm");
        EXPECT_NE(page.find(c.title), std::string::npos) << page;
        EXPECT_NE(page.find(c.synthesis), std::string::npos) << page;
        // The report holds the voltage with six decimals and the page shows two, so 12.600000 has
        // to appear as 12.60 V.
        EXPECT_NE(page.find("12.60 V"), std::string::npos) << page;
        EXPECT_NE(page.find("Ren\xC3\xA9"), std::string::npos) << page;
        // Phrases are stored as references that begin with @P. One left on the page would mean
        // that the dictionary did not expand it.
        EXPECT_EQ(page.find("@P"), std::string::npos) << page;
        pvn.cancelTrace();
    }
}

// The pair 50000 and 31075 amounts to a factor of 0.6215. Applied to 1000 it gives 621.5, so
// finding 621 and not 622 shows that the fraction is cut off, not rounded.
TEST_F(PVNTest, MileageInKilometresAndMiles) {
    inst.CopyDemo();
    CFacadePVN pvn;
    const std::string a = pvn.getKmMilesData("1000");
    const std::string b = pvn.getKmMilesData("50000");
    EXPECT_NE(a.find("1000"), std::string::npos) << a;
    EXPECT_NE(a.find("621"), std::string::npos) << a;
    EXPECT_EQ(a.find("622"), std::string::npos) << a;
    EXPECT_NE(b.find("31075"), std::string::npos) << b;
}

// A preparation interrupted for a road test and resumed.
class ReprisePVNTest : public PVNTest {
protected:
    // The road-test option must be on for the context to receive its descriptors. Today is fixed
    // at 20 March 2024, five days after the 15/03/2024 the report carries, so the intermediate
    // report stays well inside its 30 days.
    void SetUp() override {
        Setup("OptTestRoutierPVN=1\n");
        SetToday(2024, 3, 20);
    }
    // Opens a report in mode 1, writes the identification block and saves it as the intermediate
    // report of VF1.
    void Interrupt(Contexte& contexte) {
        CFacadePVN pvn;
        Identify(pvn, 1);
        pvn.setVehicleInternalName("SERANE");
        pvn.setInfoVehiculeEx2("X", "VF1", "OPR42");
        pvn.setAgeVehicule(200);
        pvn.setModernisation(3);
        stBatterie b;
        b.iHydrometrie = 4;
        b.iEtatCharge = 1;
        // 12.25 is exact in binary, so the value read back from the text 12.250000 can be compared
        // for equality.
        b.fTension = 12.25f;
        b.iBRslt = 6;
        b.sCodeMesure = "TC é";
        pvn.setInfoBatterie(b);
        pvn.openTrace();
        pvn.startTraceElement(1);
        std::string date, heure, version;
        // Fills the three strings from the facade, and they are then stored as elements 27, 12 and
        // 13. The resumption later reads date and time from the file, where they also make up the
        // name of the resumed report.
        pvn.getInfoDivers(date, heure, version);
        pvn.storeTraceElement(27, version);
        pvn.storeTraceElement(12, date);
        pvn.storeTraceElement(13, heure);
        pvn.storeTraceElement(7, "X");
        pvn.storeTraceElement(8, "VF1");
        pvn.storeTraceElement(9, "MARTIN");
        pvn.storeTraceElement(10, "Éloïse");
        pvn.endTraceElement(1);
        // Element 4 is the DOMMAGES block and 21 a CodeDommage within it. This stored block is
        // what the damage tests expect to find again.
        pvn.startTraceElement(4);
        pvn.storeTraceElement(21, "D12");
        pvn.endTraceElement(4);
        const std::string before = pvn.getFileCRPVN();
        // Saves the report under the VIN and marks the context. The mode and the path of the
        // normal report must be the same afterwards, which the next two checks compare with the
        // state before.
        pvn.finishTraceTempCR(&contexte);
        EXPECT_EQ(pvn.getModePVN(), 1);
        EXPECT_EQ(pvn.getFileCRPVN(), before);
        // Drops the report in progress but leaves the intermediate file on disk, so a later facade
        // can get the values only from that file.
        pvn.cancelTrace();
    }
    // Returns the context's descriptors that contain pvn, in the order the context lists them, so
    // other descriptors cannot disturb the comparisons. The texts are copied because the list that
    // holds them ends with this function.
    static std::vector<std::string> Descriptors(const Contexte& contexte) {
        ListString descrs; // owns its lines and grows
        contexte.GetListDescrs(descrs);
        std::vector<std::string> out;
        for (int i = 0; i < descrs.GetItemsInContainer(); ++i) {
            // An entry of the list may be null, so the pointer is tested before it is searched.
            if (descrs[i] && descrs[i]->find("pvn") != std::string::npos) out.push_back(*descrs[i]);
        }
        return out;
    }
};

TEST_F(ReprisePVNTest, IntermediateReportIsWrittenAndResumed) {
    Contexte contexte;
    Interrupt(contexte);
    // Saving leaves two descriptors: one for the option and one that says a preparation waits to
    // be resumed. The resumption below removes only the second.
    EXPECT_EQ(Descriptors(contexte), (std::vector<std::string>{"opt_test_routier_pvn", "reprise_pvn"}));
    const std::string xml = inst.ReadFile("CR/TEMP/VF1.xml");
    EXPECT_EQ(Block(xml, "INFOS_PVN"),
              "<BATTERIE><Hydrometrie>4</Hydrometrie><Etat_Charge>1</Etat_Charge><Tension>12.250000</Tension>"
              "<ECB_B_RSLT>6</ECB_B_RSLT><ECB_T_CODE>TC é</ECB_T_CODE></BATTERIE>"
              "<DIVERS><Age_Vehicule>200</Age_Vehicule><Numero_OPR>OPR42</Numero_OPR>"
              "<Modernisation>3</Modernisation><Code_Page>1252</Code_Page></DIVERS>");
    EXPECT_EQ(Block(xml, "DOMMAGES"), "<CodeDommage>D12</CodeDommage>");

    // The vehicle comes back: a new report, the stored values read back, the file deleted.
    CFacadePVN pvn;
    EXPECT_EQ(pvn.IsTempCRPVNExist("VF1"), 1);
    pvn.setModePVN(1);
    // The flag has to be set before repriseTrace. Without it the file is deleted and none of its
    // values are read back, as a later test shows.
    pvn.setReprisePVN(1);
    pvn.openTrace();
    pvn.repriseTrace("VF1", &contexte);
    // A successful resumption uses the file up, so the same preparation cannot be resumed twice.
    EXPECT_FALSE(inst.Exists("CR/TEMP/VF1.xml"));
    EXPECT_EQ(Descriptors(contexte), (std::vector<std::string>{"opt_test_routier_pvn"}));
    stBatterie b;
    pvn.getInfoBatterie(b);
    EXPECT_EQ(b.iHydrometrie, 4);
    EXPECT_EQ(b.iEtatCharge, 1);
    EXPECT_EQ(b.fTension, 12.25f);
    EXPECT_EQ(b.iBRslt, 6);
    EXPECT_EQ(b.sCodeMesure, "TC é");
    EXPECT_EQ(pvn.getAgeVehicule(), 200);
    EXPECT_EQ(pvn.getModernisation(), 3);
    std::string nom, prenom, site, vehicule, vin, opr, date, heure, version;
    pvn.getInfoPreparateur(nom, prenom, site);
    pvn.getInfoVehiculeEx2(vehicule, vin, opr);
    pvn.getInfoDivers(date, heure, version);
    // The site comes back empty because Interrupt stores the name and first name as elements but
    // no site.
    EXPECT_EQ(nom + "|" + prenom + "|" + site, "MARTIN|Éloïse|");
    EXPECT_EQ(vehicule + "|" + vin + "|" + opr, "X|VF1|OPR42");
    EXPECT_EQ(date + " " + heure + " " + version, "15/03/2024 09:30 V1.2");
    // The name is built from the restored values, not from today's date: 15/03/2024, 09:30, X and
    // VF1 give 20240315_0930_X_VF1.xml.
    EXPECT_EQ(pvn.getFilenameCR(".xml"), "20240315_0930_X_VF1.xml");

    // The resumed report: the new header, then the stored blocks.
    pvn.finishTrace();
    const std::string resumed = inst.ReadFile("CR/PVN/20240315_0930_X_VF1.xml");
    EXPECT_NE(Block(resumed, "XML_InfosGenerales").find("<typeFichier>15</typeFichier>"), std::string::npos);
    EXPECT_EQ(Block(resumed, "DOMMAGES"), "<CodeDommage>D12</CodeDommage>");
    // The first name must be in the file as windows-1252 bytes, C9 for É and EF for ï, so the text
    // survives saving, reading back and writing again without a change of encoding.
    EXPECT_NE(resumed.find("<PrenomPreparateur>\xC9lo\xEFse</PrenomPreparateur>"), std::string::npos) << resumed;
    pvn.cancelTrace();
}

// The damage codes of the interrupted preparation are its own: they went with the report
// dropped, and come back with its resumption, marked as read back until the preparer confirms
// them; written again, their block takes the place of the stored one.
TEST_F(ReprisePVNTest, TheStoredDamageCodesComeBackAndTheirBlockIsWrittenOnce) {
    Contexte contexte;
    Interrupt(contexte);
    CFacadePVN pvn;
    EXPECT_TRUE(pvn.getDamagePVN().empty());
    ASSERT_EQ(pvn.IsTempCRPVNExist("VF1"), 1);
    pvn.setModePVN(1);
    pvn.setReprisePVN(1);
    pvn.openTrace();
    pvn.repriseTrace("VF1", &contexte);
    EXPECT_EQ(pvn.getDamagePVN(), (std::vector<std::string>{"D12"}));
    // The flag tells codes read from the file from codes set by the preparer. Calling setDamagePVN
    // clears it, even though D12 is in both lists.
    EXPECT_EQ(pvn.getIsDamagePVNRepris(), 1);
    pvn.setDamagePVN({"D12", "D13"});
    EXPECT_EQ(pvn.getIsDamagePVNRepris(), 0);
    for (int pass = 0; pass < 2; ++pass) { // a walk back writes the block again
        // Removing the block first is what keeps it single. The resumed report already holds a
        // stored DOMMAGES block, and without the removal each of the two passes would add another
        // beside it.
        pvn.removeTraceElement(4);
        pvn.startTraceElement(4);
        for (const std::string& code : pvn.getDamagePVN())
            pvn.storeTraceElement(21, code);
        pvn.endTraceElement(4);
    }
    pvn.finishTrace();
    const std::string resumed = inst.ReadFile("CR/PVN/20240315_0930_X_VF1.xml");
    EXPECT_EQ(Block(resumed, "DOMMAGES"), "<CodeDommage>D12</CodeDommage><CodeDommage>D13</CodeDommage>");
    size_t blocks = 0;
    // Counts the opening tags, starting each search one character after the last hit so that the
    // same tag is not found again. Block alone would not show a duplicate.
    for (size_t at = resumed.find("<DOMMAGES>"); at != std::string::npos; at = resumed.find("<DOMMAGES>", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 1u) << resumed;
    pvn.cancelTrace();
    // Cancelling clears the codes and the flag along with the report, so they do not carry over to
    // the next vehicle.
    EXPECT_TRUE(pvn.getDamagePVN().empty());
    EXPECT_EQ(pvn.getIsDamagePVNRepris(), 0);
}

// Leaves out setReprisePVN. The report is still deleted and the waiting descriptor removed, but
// age and hydrometer reading stay at 0 in place of the stored 200 and 4.
TEST_F(ReprisePVNTest, ResumptionFlagOffOnlyUpdatesTheContextAndDeletes) {
    Contexte contexte;
    Interrupt(contexte);
    CFacadePVN pvn;
    pvn.setModePVN(1);
    pvn.openTrace();
    pvn.repriseTrace("VF1", &contexte);
    EXPECT_FALSE(inst.Exists("CR/TEMP/VF1.xml"));
    EXPECT_EQ(Descriptors(contexte), (std::vector<std::string>{"opt_test_routier_pvn"}));
    EXPECT_EQ(pvn.getAgeVehicule(), 0);
    stBatterie b;
    pvn.getInfoBatterie(b);
    EXPECT_EQ(b.iHydrometrie, 0);
    pvn.cancelTrace();

    // Without the road-test option the context is left alone.
    Setup("");
    Contexte vierge;
    CFacadePVN sans;
    sans.setModePVN(1);
    sans.openTrace();
    sans.finishTraceTempCR(&vierge);
    // No vehicle was identified, so the VIN part of the name is empty and the file is called just
    // .xml. The resumption with an empty VIN finds and deletes that same file.
    EXPECT_TRUE(inst.Exists("CR/TEMP/.xml"));
    sans.repriseTrace("", &vierge);
    EXPECT_TRUE(Descriptors(vierge).empty());
    EXPECT_FALSE(inst.Exists("CR/TEMP/.xml"));
    sans.cancelTrace();
}

TEST_F(ReprisePVNTest, ADamagedIntermediateReportIsKeptAndTold) {
    Contexte contexte;
    Interrupt(contexte);
    // Cut off after its identification: the date still reads, the report does not.
    std::string xml = inst.ReadFile("CR/TEMP/VF1.xml");
    // The closing tag is 17 characters long, so the cut falls right behind it: the date element is
    // whole while the root is never closed.
    xml.resize(xml.find("</IDENTIFICATION>") + 17);
    inst.WriteFile("CR/TEMP/VF1.xml", xml);
    CFacadePVN pvn;
    EXPECT_EQ(pvn.IsTempCRPVNExist("VF1"), 1);
    pvn.setModePVN(1);
    pvn.setReprisePVN(1);
    pvn.openTrace();
    pvn.repriseTrace("VF1", &contexte);
    // The file must be unchanged byte for byte after the failed resumption, because it is the only
    // copy of the interrupted work. The user gets one message box that names it.
    EXPECT_EQ(inst.ReadFile("CR/TEMP/VF1.xml"), xml);
    ASSERT_EQ(inst.Display().MessageBoxes().size(), 1u);
    EXPECT_EQ(inst.Display().MessageBoxes()[0].caption, "Erreur");
    EXPECT_NE(inst.Display().MessageBoxes()[0].text.find("CR\\TEMP\\VF1.xml"), std::string::npos);
    pvn.cancelTrace();
}

// A report whose date cannot be read is not known to be stale: it is kept and offered, and the
// resumption takes it in or, when the report itself cannot be read, keeps it and tells.
TEST_F(ReprisePVNTest, AnIntermediateReportWithoutAReadableDateIsKept) {
    Contexte contexte;
    Interrupt(contexte);
    const std::string whole = inst.ReadFile("CR/TEMP/VF1.xml");
    const std::string stored = "<Date>15/03/2024</Date>";
    const size_t at = whole.find(stored);
    ASSERT_NE(at, std::string::npos) << whole;
    // Works on a copy of the whole report, so the position found once stays valid for each
    // variant.
    auto dated = [&](const std::string& element) { return std::string(whole).replace(at, stored.size(), element); };
    // The first five variants change only the date element and remain well-formed XML. In the
    // cuts, 9 characters past the start of the element leaves <Date>15/ and 8 past the start of
    // <CR_PVN> ends just behind the root tag.
    struct Case {
        const char* name;
        std::string xml;
        bool damaged; // the report itself cannot be read back
    } cases[] = {
        {"empty date", dated("<Date></Date>"), false},
        {"another form", dated("<Date>2024-03-15</Date>"), false},
        {"letters", dated("<Date>aa/bb/cccc</Date>"), false},
        {"month 13", dated("<Date>15/13/2024</Date>"), false},
        {"no date", dated(""), false},
        {"cut before its date", whole.substr(0, at), true},
        {"cut inside its date", whole.substr(0, at + 9), true},
        {"cut after its root", whole.substr(0, whole.find("<CR_PVN>") + 8), true},
        {"empty file", "", true},
        {"not XML", "\x01\x02 PK\x03\x04", true},
    };
    for (const Case& c : cases) {
        inst.WriteFile("CR/TEMP/VF1.xml", c.xml);
        CFacadePVN pvn;
        EXPECT_EQ(pvn.IsTempCRPVNExist("VF1"), 1) << c.name;
        // Checked before the resumption starts, since IsTempCRPVNExist deletes a report it finds
        // too old. An unreadable date must not count as that.
        ASSERT_TRUE(inst.Exists("CR/TEMP/VF1.xml")) << c.name;
        EXPECT_EQ(inst.ReadFile("CR/TEMP/VF1.xml"), c.xml) << c.name;
        // The boxes pile up over the cases, so the count before each resumption is kept and a
        // damaged report must add exactly one.
        const size_t boxes = inst.Display().MessageBoxes().size();
        pvn.setModePVN(1);
        pvn.setReprisePVN(1);
        pvn.openTrace();
        pvn.repriseTrace("VF1", &contexte);
        if (c.damaged) {
            ASSERT_TRUE(inst.Exists("CR/TEMP/VF1.xml")) << c.name;
            EXPECT_EQ(inst.ReadFile("CR/TEMP/VF1.xml"), c.xml) << c.name;
            ASSERT_EQ(inst.Display().MessageBoxes().size(), boxes + 1) << c.name;
            EXPECT_NE(inst.Display().MessageBoxes().back().text.find("CR\\TEMP\\VF1.xml"), std::string::npos) << c.name;
        } else {
            // Taken into the report in progress, then removed.
            EXPECT_FALSE(inst.Exists("CR/TEMP/VF1.xml")) << c.name;
            EXPECT_EQ(inst.Display().MessageBoxes().size(), boxes) << c.name;
            std::string vehicule, vin, opr;
            pvn.getInfoVehiculeEx2(vehicule, vin, opr);
            EXPECT_EQ(vin, "VF1") << c.name;
        }
        pvn.cancelTrace();
    }
}

// An intermediate report stays 30 days, by calendar days of the local dates.
TEST_F(PVNTest, IntermediateReportAge) {
    const char* const oldTz = std::getenv("TZ");
    // Copied at once, because the text getenv points to may change when setenv replaces the
    // variable. Afterwards the pointer serves only to tell whether TZ was set at all.
    const std::string kept = oldTz ? oldTz : "";
    // Central European time with its changes on the last Sundays of March and October, in 2024 the
    // 31st and the 27th. A fixed rule makes the cases independent of the machine's own zone.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    struct Case {
        int year, month, day, hour, minute; // today, local time
        const char* date;                   // the report's date
        int expected;
    };
    // From 2 March to 1 April is 30 days and the report stays; from 1 March it is 31 and it goes.
    // Counting elapsed hours would go wrong here: midnight on 1 March to 00:30 on 1 April is one
    // hour short because of summer time, 30 days and 23.5 hours, which divides down to 30.
    const Case cases[] = {
        // Just after midnight, the night after the change to summer time.
        {2024, 4, 1, 0, 30, "02/03/2024", 1},
        {2024, 4, 1, 0, 30, "01/03/2024", 0},
        {2024, 4, 1, 23, 59, "02/03/2024", 1},
        // Across the change back to winter time.
        {2024, 10, 28, 0, 5, "28/09/2024", 1},
        {2024, 10, 28, 0, 5, "27/09/2024", 0},
        {2024, 3, 20, 12, 0, "20/03/2024", 1},
        // A date that cannot be read tells no age: the report stays (below).
        {2024, 3, 20, 12, 0, "", 1},
        {2024, 3, 20, 12, 0, "2024-03-20", 1},
        {2024, 3, 20, 12, 0, "aa/bb/cccc", 1},
        {2024, 3, 20, 12, 0, "20/13/2024", 1},
    };
    for (const Case& c : cases) {
        SetToday(c.year, c.month, c.day, c.hour, c.minute);
        inst.WriteFile("CR/TEMP/VF1.xml", std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<CR_PVN>"
                                                      "<IDENTIFICATION><Date>") +
                                              c.date + "</Date></IDENTIFICATION></CR_PVN>\n");
        CFacadePVN pvn;
        EXPECT_EQ(pvn.IsTempCRPVNExist("VF1"), c.expected) << c.date << " " << c.month << "/" << c.day;
        // The check itself deletes a stale report, so the answer 0 and the missing file go
        // together.
        EXPECT_EQ(inst.Exists("CR/TEMP/VF1.xml"), c.expected == 1) << c.date;
    }
    // Only the VIN's own file counts, never a pattern.
    SetToday(2024, 3, 20);
    inst.WriteFile("CR/TEMP/VF1.xml", "<CR_PVN><IDENTIFICATION><Date>20/03/2024</Date></IDENTIFICATION></CR_PVN>");
    // Both patterns would match VF1.xml in a file search. They must answer 0 and leave that file
    // in place.
    EXPECT_EQ(CFacadePVN().IsTempCRPVNExist("VF*"), 0);
    EXPECT_EQ(CFacadePVN().IsTempCRPVNExist("VF?"), 0);
    EXPECT_EQ(CFacadePVN().IsTempCRPVNExist("VF2"), 0);
    EXPECT_TRUE(inst.Exists("CR/TEMP/VF1.xml"));
    // An unset TZ and an empty one are different things, so the variable is removed if it did not
    // exist before. The checks above are all EXPECTs, which let a failing test still get here.
    if (oldTz)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
