// The screens of the battery automata (text, list, countdown pause), the voltage entry form and
// the voltage test, on the virtual clock.
#include "pvn/EvAutPVN.h"
#include "pvn/EvTestBat.h"
#include "pvn/EvVBat.h"

#include "forms/dialogs.h"
#include "pvn_screens.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

namespace {

// Covers the voltage side of the battery tests from the bottom up: the shared text, list and pause
// screens, then the voltage entry form, then the whole voltage test. The keys are queued before
// the blocking call that uses them, and pauses run on the virtual clock, so their length can be
// checked to the millisecond. VoltageTest builds on BatteryTest and adds short pauses from the
// setup and a helper that walks the test from end to end. The PVN mode decides whether a stored
// voltage is shown and whether the charge state gets a screen.
const char* const kBatteryPhrases = "135879\tAllumez les feux\n"
                                    "135880\tAttendez * minutes\n"
                                    "135881\tÉteignez les feux\n"
                                    "135882\tMesurez la tension\n"
                                    "139266\tBatterie faible\n"
                                    "139267\tBatterie bonne\n"
                                    "139281\tTension\n"
                                    "142770\tMettez le contact\n"
                                    "17896\tÀ charger\n"
                                    "24725\tÀ remplacer\n";

// The shared screens, without states of its own.
class Screens : public CEvAutomatePVN {
public:
    using CEvAutomatePVN::CEvAutomatePVN;
    int Execute() override { return 13; }
    void UpdatePrevStep(int&) override {}
    void UpdateNextStep(int&) override {}
};

class BatteryTest : public PVNScreenTest {
protected:
    void SetUp() override {
        PVNScreenTest::SetUp();
        Phrases();
    }
    // Kept apart from SetUp() because VoltageTest has to run it again after its own Setup() call.
    void Phrases() {
        inst.WriteFile("DICO/THESAUFR.DBZ", std::string(kPVNDictionary) + kBatteryPhrases);
        rt::ResetPhrases();
    }
    static std::string Shown(const TStandardTextWindow& w) { return CSentenceExpander::Expand(w.GetMessage()); }
    // Presses a key once a text screen showing `text` is on top.
    void PressOn(const std::string& text, UINT key) {
        Display().WaitFor("a screen showing " + text, [text] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && Shown(*w) == text;
        });
        Press(key);
    }
    // Waits (timers running) for the voltage form, and notes when it came.
    void WaitForm(DWORD* when = nullptr) {
        // The pointer is written during Execute(), so the variable behind it must still be alive
        // then.
        WhenOnTop<CEvSaisieTentionBatterie>([when](CEvSaisieTentionBatterie&) {
            if (when) *when = GetTickCount();
        });
    }
};

TEST_F(BatteryTest, APauseCountsDownAndEndsLikeEnter) {
    // The long pause takes 601,000 ms of the clock, which fits in the 1,800,000 ms given here.
    Display().SetBudget(30 * 60 * 1000, 200000);
    Screens screens(&main, "Titre", "");
    const DWORD start = GetTickCount();
    EXPECT_EQ(screens.DisplayPause(0), T2K_KEY_ENTER);
    EXPECT_EQ(GetTickCount(), start) << "no timer for a pause of 0";

    std::string first;
    WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { first = Shown(w); });
    // The countdown starts at 10:00 and loses one second per tick, so it stands at 00:00 after 600
    // ticks. One more tick ends it with the same value as Enter.
    EXPECT_EQ(screens.DisplayPause(600), T2K_KEY_ENTER);
    EXPECT_EQ(first, "Attendez 10:00 minutes");
    EXPECT_EQ(GetTickCount() - start, 601u * 1000u) << "13 on the 601st tick";
    EXPECT_EQ(rt::win::NextTimerDue(), rt::kNoDeadline);

    PressOn("Attendez 10:00 minutes", VK_F1);
    EXPECT_EQ(screens.DisplayPause(600), 112);
    EXPECT_EQ(rt::win::NextTimerDue(), rt::kNoDeadline) << "the timer is stopped";
    // The largest 32-bit value: 71582788 minutes are 4294967280 seconds, which leaves 15. The
    // minutes are neither cut to two digits nor turned into hours.
    EXPECT_EQ(screens.BuildTempoMessage(4294967295u), "Attendez 71582788:15 minutes");
}

TEST_F(BatteryTest, TheListEndsOnlyWithEnterOrRestart) {
    Screens screens(&main, "", "");
    // The list ignores F1 and F4, so Enter is what ends it. An empty list ignores F1 as well,
    // while the text window below does end on F1.
    Press(VK_F1);
    Press(VK_F4);
    Press(VK_RETURN);
    EXPECT_EQ(screens.DisplayWindowList({"a", "b"}, {"1", "2"}), T2K_KEY_ENTER);
    Press(VK_F1);
    Press(VK_F7);
    EXPECT_EQ(screens.DisplayWindowList({}, {}), 118);
    Press(VK_F1);
    EXPECT_EQ(screens.DisplayWindow(135879L), 112);
}

// Comma and point both serve as the separator, and digits may be missing on one side of it. The
// box keeps five characters: "123456" is read as 12345, and "12.6.1" is cut to "12.6.", whose
// second separator still gets it refused. A total of zero is refused like a malformed entry.
TEST_F(BatteryTest, TheVoltageFormTakesDigitsAndOneSeparator) {
    struct Case {
        const char* typed;
        bool accepted;
        float voltage;
    } cases[] = {
        {"12,6", true, 12.6f}, {".5", true, 0.5f},   {"12.", true, 12.0f},   {"12.6.1", false, 0},
        {"12,6,1", false, 0},  {"1a", false, 0},     {"0", false, 0},        {"0.0", false, 0},
        {",", false, 0},       {" 12", false, 0},    {"-1", false, 0},       {"123456", true, 12345.0f},
    };
    for (const Case& c : cases) {
        CEvSaisieTentionBatterie form(&main, "", "");
        Type(c.typed);
        Press(VK_RETURN);
        if (!c.accepted) {
            WhenOnTop<CEvSaisieTentionBatterie>([&](CEvSaisieTentionBatterie& f) {
                EXPECT_EQ(f.m_bSaisieValide, 0) << c.typed;
                EXPECT_LE(f.GetSaisie()->GetText().size(), 5u);
            });
            // A refused entry leaves the form open, so F1 is needed to end it.
            Press(VK_F1);
        }
        EXPECT_EQ(form.Execute(), c.accepted ? T2K_KEY_ENTER : 112) << c.typed;
        if (c.accepted) {
            EXPECT_FLOAT_EQ(form.m_fTension, c.voltage) << c.typed;
        }
    }
}

TEST_F(BatteryTest, AStoredVoltageShowsInTheListWhileTheBoxStartsEmpty) {
    CFacadePVN pvn;
    // The stored voltage is offered only while a report is in progress; the last check of this
    // test goes back to mode 0 and finds the line empty with the same record.
    pvn.setModePVN(1);
    stBatterie batterie;
    batterie.fTension = 12.6f;
    pvn.setInfoBatterie(batterie);
    CEvSaisieTentionBatterie form(&main, "", "");
    EXPECT_EQ(form.GetValeur(0), "12.60");
    WhenOnTop<CEvSaisieTentionBatterie>([](CEvSaisieTentionBatterie& f) { EXPECT_EQ(f.GetSaisie()->GetText(), ""); });
    // F7 on this form asks for confirmation in a box, where F4 refuses and F3 accepts.
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F4); // refused: the form stays
    Type("12,4");
    Press(VK_RETURN);
    EXPECT_EQ(form.Execute(), T2K_KEY_ENTER) << "a refused F7 does not end the form";
    EXPECT_FLOAT_EQ(form.m_fTension, 12.4f);
    CEvSaisieTentionBatterie confirmed(&main, "", "");
    Press(VK_F7);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(confirmed.Execute(), 118) << "a confirmed F7 ends it";
    pvn.setModePVN(0);
    EXPECT_EQ(CEvSaisieTentionBatterie(&main, "", "").GetValeur(0), "") << "no report in progress";
}

TEST_F(BatteryTest, AVoltageFormThatCannotBeCreatedGoesBack) {
    // No key is queued in this test, so both calls have to return by themselves; a form that
    // waited or was shown again would hang it.
    TWindow orphan(nullptr, "sans fenêtre"); // never created: a form cannot be made under it
    CEvSaisieTentionBatterie form(&orphan, "", "");
    EXPECT_EQ(form.Execute(), 112);
    CEvTestBatterie test(&orphan, "", "");
    EXPECT_EQ(test.DisplayMessureBatterie(), 112) << "the test steps back instead of showing the form again";
}

class VoltageTest : public BatteryTest {
protected:
    void SetUp() override {
        BatteryTest::SetUp();
        Setup("TestBatterieFeuxAllume=1\nTestBatterieFeuxEteint=3\n");
        // Runs after Setup() so that the battery phrases are the ones in force whatever Setup()
        // did to the dictionary.
        Phrases();
    }
    // Walks the test: Enter on the instructions, the pauses left to run out, the voltage typed.
    int Walk(const char* voltage, int& state, float& measured) {
        CEvTestBatterie test(&main, "", "");
        PressOn("Allumez les feux", VK_RETURN);
        PressOn("Éteignez les feux", VK_RETURN);
        // Both pauses have to run out before the form appears, and the voltage may be typed only
        // then.
        WaitForm();
        Type(voltage);
        Press(VK_RETURN);
        // The mode is read while the keys are being queued, so it must be set before Walk() is
        // called. Outside mode 0 there is no charge screen to wait for, and shown keeps its former
        // text.
        if (CFacadePVN().getModePVN() == 0) {
            WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = Shown(w); });
            Press(VK_RETURN);
        }
        PressOn("Mettez le contact", VK_RETURN);
        const int key = test.Execute();
        // The state and the voltage are read after the run, since the charge state is worked out
        // on the way.
        test.getInfosTestBatterie(state, measured);
        return key;
    }
    std::string shown;
};

// The three voltages fall on different sides of the limits: 12.4 is good, 12.05 is weak and to be
// charged, and 12.0 is already weak and to be replaced. The row order follows the state values in
// no way, so each row stands alone.
TEST_F(VoltageTest, TheVoltageGivesTheChargeState) {
    struct Case {
        const char* voltage;
        int state;
        const char* text;
    } cases[] = {{"12.4", 2, "Batterie bonne"}, {"12.0", 4, "Batterie faible\nÀ remplacer"},
                 {"12.05", 3, "Batterie faible\nÀ charger"}};
    for (const Case& c : cases) {
        int state = -1;
        float measured = 0;
        EXPECT_EQ(Walk(c.voltage, state, measured), T2K_KEY_ENTER) << c.voltage;
        EXPECT_EQ(state, c.state) << c.voltage;
        EXPECT_EQ(shown, c.text) << c.voltage;
    }
    // With a report in progress the charge state is not shown: the closing screen follows.
    CFacadePVN().setModePVN(1);
    int state = 0;
    float measured = 0;
    EXPECT_EQ(Walk("12.5", state, measured), T2K_KEY_ENTER);
    EXPECT_EQ(state, 2);
    EXPECT_FLOAT_EQ(measured, 12.5f);
}

// An entry counts only when it is a number above zero. A missing entry, "abc", -5 and also 0 give
// the default, so 0 in the setup does not mean no pause. The default is passed as text.
TEST_F(VoltageTest, PausesComeFromTheSetupWithTheirDefaults) {
    struct Case {
        const char* setup;
        int allume;
        int eteint;
    } cases[] = {{"", 120, 600},
                 {"TestBatterieFeuxAllume=5\nTestBatterieFeuxEteint=7\n", 5, 7},
                 {"TestBatterieFeuxAllume=0\nTestBatterieFeuxEteint=abc\n", 120, 600},
                 {"TestBatterieFeuxAllume=-5\nTestBatterieFeuxEteint=-1\n", 120, 600}};
    for (const Case& c : cases) {
        Setup(c.setup);
        EXPECT_EQ(CEvTestBatterie::GetPauseValue("TestBatterieFeuxAllume=", "120"), c.allume) << c.setup;
        EXPECT_EQ(CEvTestBatterie::GetPauseValue("TestBatterieFeuxEteint=", "600"), c.eteint) << c.setup;
    }
}

TEST_F(VoltageTest, PreviousAndRestartMoveAsTheStatesSay) {
    {
        CEvTestBatterie test(&main, "", "");
        Press(VK_F1); // previous on the first screen
        EXPECT_EQ(test.Execute(), 112);
    }
    {
        CEvTestBatterie test(&main, "", "");
        // Enter goes to the first screen, and the pause then opens at 00:01 from the setup value
        // 1. F7 there ends the test at once.
        Press(VK_RETURN);
        PressOn("Attendez 00:01 minutes", VK_F7);
        EXPECT_EQ(test.Execute(), 118);
        int state = -1;
        float measured = 1;
        test.getInfosTestBatterie(state, measured);
        // The -1 set above has become 0, so getInfosTestBatterie() writes its outputs even after a
        // run that was cut short.
        EXPECT_EQ(state, 0) << "the charge-state step did not run";
    }
    {
        // Previous on the voltage form: back to the lights-off pause, which starts again in full.
        CEvTestBatterie test(&main, "", "");
        PressOn("Allumez les feux", VK_RETURN);
        PressOn("Éteignez les feux", VK_RETURN);
        DWORD first = 0, second = 0;
        WaitForm(&first);
        Press(VK_F1);
        // Seeing 00:03 again proves that the pause starts afresh. F8 has no effect, so the pause
        // runs to its end and the form comes back.
        PressOn("Attendez 00:03 minutes", VK_F8); // a key the pause does not offer
        WaitForm(&second);
        // Unlike on the pause, F7 on the form needs the F3 confirmation before the test ends with
        // 118.
        Press(VK_F7);
        PressWhenOnTop<TT2KBoxWindow>(VK_F3);
        EXPECT_EQ(test.Execute(), 118);
        EXPECT_EQ(second - first, 4000u) << "a full pause of 3 s and its last tick";
    }
}

} // namespace
