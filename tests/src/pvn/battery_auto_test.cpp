// The manual and the automatic battery tests with a scripted tester and a scripted
// communication manager: the screens they walk through and what they store.
#include "pvn/EvMidAuto.h"
#include "pvn/EvMidMan.h"

#include "battery_doubles.h"
#include "pvn/EvBatHyd.h"
#include "pvn/EvBatMid.h"
#include "pvn/EvTestBat.h"
#include "pvn/EvVBat.h"
#include "pvn_screens.h"
#include "runtime/setup.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the battery automata from their first screen to the value they return, on a display driven
// by a script. A test first lines up the screens to wait for and the keys to press, then calls
// Execute(), which uses them up in that order while it walks through its windows. Checked
// afterwards are the key returned, the battery record read back through CFacadePVN, the ignition
// positions noted by ScriptedCom and the CSV trace. The tester factory and the communication
// manager are global, so the fixture installs them before a test and takes them down after it.
const char* const kPhrases = "2143\tCoupez le contact\n"
                             "17929\tRemettez le contact\n"
                             "82504\tPatientez\n"
                             "106585\tBatterie chargée\n"
                             "120527\tÉtat\n"
                             "135879\tAllumez les feux\n"
                             "135880\tAttendez *\n"
                             "135881\tÉteignez les feux\n"
                             "139266\tBatterie faible\n"
                             "139267\tBatterie bonne\n"
                             "140623\tBon état\n"
                             "142770\tMettez le contact\n"
                             "142771\tCode\n"
                             "142772\tBranchez le testeur\n"
                             "142773\tAppuyez sur Entrée\n"
                             "142776\tRésultat\n"
                             "142778\tRésultat inconnu\n"
                             "142779\tRecommencez\n"
                             "142780\tAppuyez\n"
                             "142966\tPas de résultat\n"
                             "142967\tChoisissez\n"
                             "145470\tDétection impossible\n"
                             "145471\tVérifiez la clé\n";
const char* const kCouper = "Coupez le contact.";
const char* const kRemettre = "Remettez le contact.";
const char* const kImpossible = "Détection impossible.\nVérifiez la clé";

class BatteryAutoTest : public PVNScreenTest {
protected:
    void SetUp() override {
        PVNScreenTest::SetUp();
        // One-second pauses keep the voltage test short; without these two entries it would pause
        // for 120 and 600 seconds.
        Setup("PathTraceMidtronics=MIDTRO\\\nTestBatterieFeuxAllume=1\nTestBatterieFeuxEteint=1\n");
        // The dictionary is written after Setup() and the phrases are reset after that, so that
        // the phrase numbers on the screens expand to the texts above.
        inst.WriteFile("DICO/THESAUFR.DBZ", std::string(kPVNDictionary) + kPhrases);
        rt::ResetPhrases();
        std::filesystem::create_directories(inst.Root() + "/MIDTRO");
        // The instance is handed to the factory and given up through freeInstance(); the fixture
        // keeps the pointer just to script answers and to read the positions.
        com = new ScriptedCom;
        // The ignition is where it is asked to be.
        com->answerFor = [](int position) {
            auto answer = std::make_unique<StatusPVNContact>();
            // Position 0 asks for the ignition on and gets contact 1, position 1 asks for it off
            // and gets contact 0, so either check passes at its first request.
            answer->contact = position == 0 ? 1 : 0;
            return std::unique_ptr<Status>(std::move(answer));
        };
        COM_Manager_Factory::setInstance(com);
        // The drivers hold a reference to the fixture's script, so a test can still change tester
        // until the automaton runs.
        TesteurMidtronic::SetDriverFactoryForTests([this] { return std::make_unique<ScriptedTester>(tester); });
    }
    void TearDown() override {
        // The installed factory captures this, so it must be replaced before the fixture is
        // destroyed.
        TesteurMidtronic::SetDriverFactoryForTests({});
        COM_Manager_Factory::freeInstance();
        PVNScreenTest::TearDown();
    }
    static std::string Shown(const TStandardTextWindow& w) { return CSentenceExpander::Expand(w.GetMessage()); }
    void PressOn(const std::string& text, UINT key) {
        // The text is captured by copy because the condition is tested during Execute(), after
        // this call has returned. The whole expanded text has to match, so a screen with an extra
        // line is not taken for this one.
        Display().WaitFor("a screen showing " + text, [text] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && Shown(*w) == text;
        });
        Press(key);
    }
    // The result form: the no-result line ticked.
    void NoTesterResult() {
        WhenOnTop<CEvTestMidtronicsBatterie>([](CEvTestMidtronicsBatterie&) {});
        for (int i = 0; i < 4; ++i)
            Press(VK_DOWN);
        Press(VK_SPACE);
        Press(VK_RETURN);
    }
    // The hydrometer form: answer `line` ticked.
    void Hydrometer(int line) {
        WhenOnTop<CEvTestHydromedrieBatterie>([](CEvTestHydromedrieBatterie&) {});
        for (int i = 1; i < line; ++i)
            Press(VK_DOWN);
        Press(VK_SPACE);
        Press(VK_RETURN);
    }
    // The voltage test: its screens, the voltage typed.
    void VoltageTest(const char* voltage, bool chargeScreen) {
        // The pauses between the instructions need no key here: the next PressOn() waits while
        // they run out.
        PressOn("Allumez les feux", VK_RETURN);
        PressOn("Éteignez les feux", VK_RETURN);
        WhenOnTop<CEvSaisieTentionBatterie>([](CEvSaisieTentionBatterie&) {});
        Type(voltage);
        Press(VK_RETURN);
        // The expected text is fixed, so chargeScreen fits only a voltage that gives charge state
        // 2, in a run with no report in progress.
        if (chargeScreen) PressOn("Batterie bonne", VK_RETURN);
        PressOn("Mettez le contact", VK_RETURN);
    }
    stBatterie Stored() {
        stBatterie batterie;
        CFacadePVN().getInfoBatterie(batterie);
        return batterie;
    }
    // A missing file reads as "none", which keeps it apart from a trace that exists but is empty.
    std::string Csv() { return inst.Exists("MIDTRO/trace_0.csv") ? inst.ReadFile("MIDTRO/trace_0.csv") : "none"; }
    TesterScript tester;
    ScriptedCom* com = nullptr;
};

// The runs go one step further each time. A tester result gives state 3 and ends the test there;
// without one the hydrometer follows, where answer 2 gives state 1; answer 4 leads on to the
// voltage, where 12.5 gives state 2. The last run leaves by F1, returned as its key code 0x70,
// which is 112.
TEST_F(BatteryAutoTest, TheManualTestGoesAsFarAsTheResultsNeed) {
    {
        CEvTestMidtronicsManuel manuel(&main, "", "");
        WhenOnTop<CEvTestMidtronicsBatterie>([](CEvTestMidtronicsBatterie&) {});
        Type("ABCDEFG1234567");
        Press(VK_RETURN);
        Press(VK_DOWN);
        Press(VK_DOWN);
        Press(VK_SPACE); // to be charged
        Press(VK_RETURN);
        EXPECT_EQ(manuel.Execute(), T2K_KEY_ENTER);
        EXPECT_EQ(Stored().iEtatCharge, 3);
        EXPECT_EQ(Stored().sCodeMesure, "ABCDEFG-1234567");
    }
    {
        CEvTestMidtronicsManuel manuel(&main, "", "");
        // Read before Execute(), so it is the constructor that clears the code stored by the run
        // above.
        EXPECT_EQ(Stored().sCodeMesure, "") << "the record is cleared";
        NoTesterResult();
        Hydrometer(2);
        EXPECT_EQ(manuel.Execute(), T2K_KEY_ENTER);
        EXPECT_EQ(Stored().iEtatCharge, 1);
        EXPECT_EQ(Stored().iHydrometrie, 2);
    }
    {
        CEvTestMidtronicsManuel manuel(&main, "", "");
        NoTesterResult();
        Hydrometer(4);
        VoltageTest("12.5", true);
        EXPECT_EQ(manuel.Execute(), T2K_KEY_ENTER);
        EXPECT_EQ(Stored().iEtatCharge, 2);
        EXPECT_FLOAT_EQ(Stored().fTension, 12.5f);
    }
    {
        CEvTestMidtronicsManuel manuel(&main, "", "");
        PressWhenOnTop<CEvTestMidtronicsBatterie>(VK_F1);
        EXPECT_EQ(manuel.Execute(), 112);
    }
}

// In mode 5 a missing tester result leads straight to the voltage test. No hydrometer form is
// answered, yet the record ends with answer 4, the one that sends the other modes to the voltage
// too. The mode is set before the automaton is built.
TEST_F(BatteryAutoTest, InBatteryChargeModeTheVoltageDecides) {
    CFacadePVN().setModePVN(5);
    CEvTestMidtronicsManuel manuel(&main, "", "");
    NoTesterResult();
    VoltageTest("12.5", false);
    EXPECT_EQ(manuel.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Stored().iHydrometrie, 4);
    EXPECT_EQ(Stored().iEtatCharge, 2);
}

// The tester answers 6 once, then 7, and its result 3 becomes charge state 2. The code X is stored
// as received: the 7-7 pattern asked of a typed code is not applied to a transferred one. The
// positions show the ignition checked off first and on last.
TEST_F(BatteryAutoTest, ATransferredResultIsShownStoredAndTraced) {
    tester.polls = 1;
    tester.bRslt = "3";
    tester.tCode = "X";
    CEvTestMidtronicsAuto test(&main, "", "");
    PressOn(kCouper, VK_RETURN);
    PressOn("Branchez le testeur.\n\nAppuyez sur Entrée.", VK_RETURN);
    WhenOnTop<TStandardListWindow>([](TStandardListWindow& w) {
        const std::vector<std::string> values = w.GetValues();
        // ASSERT_EQ only leaves the lambda, not the test, but that is enough to protect the
        // indexing below from a shorter list.
        ASSERT_EQ(values.size(), 6u);
        EXPECT_EQ(values[3], "Bon état");
        EXPECT_EQ(values[5], "X");
    });
    Press(VK_RETURN);
    PressOn(kRemettre, VK_RETURN);
    EXPECT_EQ(test.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(com->positions, (std::vector<int>{1, 0}));
    EXPECT_EQ(Stored().iEtatCharge, 2);
    EXPECT_EQ(Stored().iBRslt, 3);
    EXPECT_EQ(Stored().sCodeMesure, "X");
    EXPECT_EQ(Csv(), ";Batterie chargée;X\r\n") << "no report: an empty VIN";
}

// Result 7 is a readable number without a known meaning, so it gets its own screen instead of the
// list. Leaving there by F7 returns 118 and keeps iBRslt at -1, with nothing traced.
TEST_F(BatteryAutoTest, AnUnknownResultOffersARetry) {
    tester.bRslt = "7";
    tester.tCode = "X";
    CEvTestMidtronicsAuto test(&main, "", "");
    PressOn(kCouper, VK_RETURN);
    PressOn("Branchez le testeur.\n\nAppuyez sur Entrée.", VK_RETURN);
    PressOn("Résultat inconnu.\n\nRecommencez.\n\nAppuyez.", VK_F7);
    EXPECT_EQ(test.Execute(), 118);
    EXPECT_EQ(Stored().iBRslt, -1);
    EXPECT_EQ(Csv(), "none");

    CEvTestMidtronicsAuto first(&main, "", "");
    PressOn(kCouper, VK_F1);
    EXPECT_EQ(first.Execute(), 112);
    EXPECT_EQ(Csv(), "none");
}

TEST_F(BatteryAutoTest, InBatteryChargeModeTheIgnitionIsNotSwitchedOn) {
    CFacadePVN().setModePVN(5);
    tester.bRslt = "0";
    tester.tCode = "Y";
    CEvTestMidtronicsAuto test(&main, "", "");
    PressOn(kCouper, VK_RETURN);
    PressOn("Branchez le testeur.\n\nAppuyez sur Entrée.", VK_RETURN);
    PressWhenOnTop<TStandardListWindow>(VK_RETURN);
    EXPECT_EQ(test.Execute(), T2K_KEY_ENTER);
    // Only the switch-off request was sent; in the other modes a 0 follows it.
    EXPECT_EQ(com->positions, std::vector<int>{1});
    EXPECT_EQ(Stored().iEtatCharge, 2);
}

TEST_F(BatteryAutoTest, PreviousInTheIgnitionOnStepLeavesOneRecord) {
    tester.bRslt = "3";
    tester.tCode = "X";
    int ons = 0;
    com->answerFor = [&ons](int position) {
        auto answer = std::make_unique<StatusPVNContact>();
        answer->contact = position == 0 ? 1 : 0;
        // The first switch-on test gets no measurement: the technician goes back from there.
        if (position == 0 && ons++ == 0) answer->status_1 = answer->status_2 = Status::_MISFUNCTION;
        return std::unique_ptr<Status>(std::move(answer));
    };
    CEvTestMidtronicsAuto test(&main, "", "");
    PressOn(kCouper, VK_RETURN);
    PressOn("Branchez le testeur.\n\nAppuyez sur Entrée.", VK_RETURN);
    PressWhenOnTop<TStandardListWindow>(VK_RETURN);
    PressOn(kRemettre, VK_RETURN);
    // F1 here leads to the switch-off prompt, and F1 there back to the switch-on prompt. The
    // switch-on step is thus entered twice, while the trace must still hold one line.
    PressOn(kImpossible, VK_F1);
    PressOn(kCouper, VK_F1);
    PressOn(kRemettre, VK_RETURN);
    EXPECT_EQ(test.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Csv(), ";Batterie chargée;X\r\n");
}

// A refused start gives the no-result screen, where Enter opens the manual entry. Hydrometer
// answer 2 then sets state 1, and the ignition is still switched on before the end.
TEST_F(BatteryAutoTest, AManualEntryDecidedByTheHydrometerIsNotTraced) {
    tester.starts = false;
    CEvTestMidtronicsAuto test(&main, "", "");
    PressOn(kCouper, VK_RETURN);
    PressOn("Branchez le testeur.\n\nAppuyez sur Entrée.", VK_RETURN);
    PressOn("Pas de résultat.\n\nChoisissez.", VK_RETURN);
    NoTesterResult();
    Hydrometer(2);
    PressOn(kRemettre, VK_RETURN);
    EXPECT_EQ(test.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Stored().iEtatCharge, 1);
    EXPECT_EQ(Stored().iHydrometrie, 2);
    EXPECT_EQ(Csv(), "none");
}

// The program quits (a signal, the window closed) while a battery test waits on its first screen:
// the test ends at once instead of showing its screens again for ever.
TEST_F(BatteryAutoTest, TheAutomaticTestEndsWhenTheProgramQuits) {
    CEvTestMidtronicsAuto test(&main, "", "");
    Display().WaitFor("the first screen", [] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && Shown(*w) == kCouper;
    });
    // Queued behind the wait, so the quit arrives while the first window is running and not before
    // it opens.
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(test.Execute(), T2K_NO_KEY);
    EXPECT_EQ(Csv(), "none");
}

TEST_F(BatteryAutoTest, TheManualTestEndsWhenTheProgramQuits) {
    CEvTestMidtronicsManuel test(&main, "", "");
    // The quit is posted from inside the form's own message loop, which must end the form and then
    // the automaton.
    WhenOnTop<CEvTestMidtronicsBatterie>([](CEvTestMidtronicsBatterie&) { PostQuitMessage(0); });
    EXPECT_EQ(test.Execute(), T2K_NO_KEY);
}

TEST_F(BatteryAutoTest, TheVoltageTestEndsWhenTheProgramQuits) {
    // The voltage test is run alone here, not as a step of the manual test, so its own handling of
    // the quit is what counts.
    CEvTestBatterie test(&main, "", "");
    Display().WaitFor("the first screen", [] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && Shown(*w) == "Allumez les feux";
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(test.Execute(), T2K_NO_KEY);
}

} // namespace
