// The demo installation serves the preparation screens: its stored reports list, its preparer,
// its web addresses and every phrase the screens name.
#include "pvn/AutPVNContact.h"
#include "pvn/EvDisUrl.h"
#include "pvn/EvMidAuto.h"
#include "pvn/EvTestBat.h"
#include "pvn/TEvDmg.h"
#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "pvn/ctracsv.h"

#include "com/COM_Manager.h"
#include "pvn_screens.h"
#include "runtime/setup.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

namespace {

// Runs the preparation screens against a copy of the demo installation, so what the tests check is
// its stored data as much as the code. The fixture copies the demo and then drops what was already
// loaded, so setup, phrases and report manager are read anew. Where a screen runs, key presses and
// window callbacks are queued first and Execute then consumes them in order. The report manager's
// state is shared by every CFacadePVN, so a temporary facade is enough to prepare a test or to
// read its outcome.
class DemoPVNScreensTest : public PVNScreenTest {
protected:
    void SetUp() override {
        PVNScreenTest::SetUp();
        // The copy comes before the reloads, which would otherwise read the setup and phrases from
        // before it.
        inst.CopyDemo();
        rt::ReloadSetup();
        rt::ResetPhrases();
        CGestionPVN::freeInstance();
    }
    // The stored reports of the mode's folder, as the list shows them.
    std::vector<std::string> Lines(int mode) {
        CFacadePVN pvn;
        pvn.setModePVN(mode);
        std::vector<std::string> files;
        // The size test keeps size() - 4 from wrapping round on short names, and leaves out a file
        // called just ".xml".
        for (const std::string& name : rt::ListFolder(pvn.getPathFileCR()))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
                files.push_back(pvn.getPathFileCR() + name);
        TEvMemoCRPVN list(&main, "", "");
        list.initCRData(files);
        std::vector<std::string> lines;
        for (int i = 0; i < list.Get_nb_item(); ++i)
            lines.push_back(list.GetItem(i));
        return lines;
    }
};

TEST_F(DemoPVNScreensTest, TheStoredReportsReadAsLines) {
    EXPECT_EQ(Lines(1), std::vector<std::string>{"05 11 2024 - 14:32 - DEMO FOURGON - VF7DEMO0000000001"});
    // Mode 3 lines also end with the mileage, in km and then in miles.
    EXPECT_EQ(Lines(3),
              std::vector<std::string>{
                  "06 11 2024 - 09:15 - DEMO FOURGON - VF7DEMO0000000001 - 12500 km - 7768 miles"});
}

TEST_F(DemoPVNScreensTest, TheIdentificationTakesThePreparerOfTheDemo) {
    CFacadePVN pvn;
    pvn.setModePVN(1);
    // Execute is not called: the constructor alone must fill the preparer's fields.
    TEvSaisieIdPVN form(&main, "", "", "DEMO FOURGON", "VF7DEMO0000000001", "");
    EXPECT_EQ(form.GetValeur(TEvSaisieIdPVN::ePVN_NomPreparateur), "MARTIN");
    EXPECT_EQ(form.GetValeur(TEvSaisieIdPVN::ePVN_PrenomPreparateur), "Paul");
    EXPECT_EQ(form.GetValeur(TEvSaisieIdPVN::ePVN_Site), "Atelier de démonstration");
    EXPECT_EQ(form.GetNomFormulaire(), Phrase(107239));
}

TEST_F(DemoPVNScreensTest, EveryPhraseOfTheScreensIsInTheDictionary) {
    // Only the presence of each phrase is checked, not its wording; a failure prints the number
    // that is absent.
    for (long number : {473L,    14053L,  24901L,  28494L,  45043L,  55331L,  82504L,  104792L, 107239L, 112741L,
                        115185L, 124356L, 127863L, 127864L, 127867L, 127868L, 127869L, 127870L, 127878L, 127879L,
                        127880L, 127881L, 127895L, 127896L, 128148L, 130424L, 130455L, 130463L, 132826L, 132827L,
                        135883L, 135904L, 139270L, 139276L, 139278L, 140754L, 141114L, 145405L})
        EXPECT_FALSE(Phrase(number).empty()) << number;
}

TEST_F(DemoPVNScreensTest, TheBatteryTestHasShortPausesAndItsPhrases) {
    // The demo's own values must win over the 120 and 600 passed with the keys, or the test
    // screens would wait that much longer.
    EXPECT_EQ(CEvTestBatterie::GetPauseValue("TestBatterieFeuxAllume=", "120"), 5);
    EXPECT_EQ(CEvTestBatterie::GetPauseValue("TestBatterieFeuxEteint=", "600"), 10);
    for (long number : {17896L, 24725L, 78759L, 135879L, 135880L, 135881L, 135882L, 139266L, 139267L, 139274L, 139279L,
                        139281L, 142770L})
        EXPECT_FALSE(Phrase(number).empty()) << number;
}

TEST_F(DemoPVNScreensTest, TheSimulatedTesterAnswersAfterAFewPolls) {
    // Stubs the navigation methods so that DisplayWindowSpecific can be called directly, without
    // running a whole screen sequence.
    struct Screens : CEvAutomatePVN {
        using CEvAutomatePVN::CEvAutomatePVN;
        int Execute() override { return 13; }
        void UpdatePrevStep(int&) override {}
        void UpdateNextStep(int&) override {}
    } screens(&main, "", "");
    // Start values differ from the expected 1 and 3, so a call that wrote nothing would fail.
    int transfert = 0;
    int value = -1;
    std::string code;
    const DWORD start = GetTickCount();
    EXPECT_EQ(screens.DisplayWindowSpecific("", "", transfert, value, code), T2K_KEY_ENTER);
    EXPECT_EQ(transfert, 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(code, "A1B2C3D-4E5F6G7");
    // Five waits of 500 ms, 2500 in all. The exact equality holds only while the test clock
    // advances by the waits alone.
    EXPECT_EQ(GetTickCount() - start, 5u * 500u);
    for (long number :
         {2143L,   17929L,  82504L,  142946L, 142964L, 142965L, 145470L, 145471L, 142772L, 142773L, 142776L,
          120527L, 142771L, 140621L, 140623L, 140624L, 140625L, 140626L, 140627L, 140628L, 106585L, 145776L,
          145777L, 142778L, 142779L, 142780L, 142966L, 142967L, 135884L, 135885L, 135886L, 3139L,   3145L,
          2533L,   135887L, 135888L, 135889L, 135890L, 12583L,  139268L, 139273L, 78759L})
        EXPECT_FALSE(Phrase(number).empty()) << number;
}

TEST_F(DemoPVNScreensTest, TheDemoVehicleHasNoIgnitionDetection) {
    int type = 1;
    CAutPVNContact contact(&main, "", "", type, "ZK");
    Press(VK_RETURN);
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN);
    EXPECT_EQ(contact.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(contact.GetEtat(), CAutPVNContact::eContact_Fin);
    // Released here so that the communication manager does not carry over into the next test.
    COM_Manager_Factory::freeInstance();
}

TEST_F(DemoPVNScreensTest, TheTesterRecordsGoToTheDemoFolder) {
    CTraceCSVMidtronics().store("VF7ZKBERL00000001", "Batterie bonne", "A1B2C3D-4E5F6G7");
    // One line per record: the three arguments in order, split by semicolons and ended with CR LF.
    EXPECT_EQ(inst.ReadFile("MIDTRONICS/trace_0.csv"), "VF7ZKBERL00000001;Batterie bonne;A1B2C3D-4E5F6G7\r\n");
}

TEST_F(DemoPVNScreensTest, TheAutomaticBatteryTestRunsWithTheSimulatedTester) {
    // Set through a temporary facade; the name stays in the shared state, where the test screen
    // finds it.
    CFacadePVN().setVehicleInternalName("ZK");
    CEvTestMidtronicsAuto test(&main, "", "");
    // Five of the six answers wait for the same window type, so only their order ties each to its
    // step. A step added or removed shifts all those after it.
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN); // ignition off
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN); // not detectable: confirmed by hand
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN); // the tester's instructions
    PressWhenOnTop<TStandardListWindow>(VK_RETURN); // the transferred result
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN); // ignition on
    PressWhenOnTop<TStandardTextWindow>(VK_RETURN); // not detectable: confirmed by hand
    EXPECT_EQ(test.Execute(), T2K_KEY_ENTER);
    stBatterie batterie;
    CFacadePVN().getInfoBatterie(batterie);
    EXPECT_EQ(batterie.iEtatCharge, 2);
    EXPECT_EQ(batterie.iBRslt, 3);
    EXPECT_EQ(batterie.sCodeMesure, "A1B2C3D-4E5F6G7");
    // The record opens with a bare semicolon because no VIN was set, only the internal name.
    EXPECT_EQ(inst.ReadFile("MIDTRONICS/trace_0.csv"), ";" + Phrase(106585) + ";A1B2C3D-4E5F6G7\r\n");
    COM_Manager_Factory::freeInstance();
}

TEST_F(DemoPVNScreensTest, TheWebAddressesAreInTheSetup) {
    for (int mode : {0, 1}) {
        CEvDisplayUrl screen(&main, "", "", mode);
        std::string shown;
        // The callback runs inside Execute and fills shown by reference, so the address can be
        // compared only after Execute returns.
        WhenOnTop<TEvUrlTextWindow>([&](TEvUrlTextWindow& w) { shown = CSentenceExpander::Expand(w.GetUrl()); });
        Press(VK_F7);
        EXPECT_EQ(screen.Execute(), static_cast<int>(VK_F7));
        EXPECT_EQ(shown, mode == 0 ? "https://www.example.com/pvn/campagne"
                                   : "https://www.example.com/pvn/preparation-manuelle");
    }
}

} // namespace
