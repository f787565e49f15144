// The tester session of the battery automata with a scripted tester, and the ignition check
// with a scripted communication manager, on the virtual clock.
#include "pvn/AutPVNContact.h"
#include "pvn/EvAutPVN.h"

#include "battery_doubles.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/VehicleAnswers.h"
#include "com/COM_Manager.h"
#include "managers/COM_Manager_SIMU.h"
#include "pvn_screens.h"
#include "vehicle/TesteurMidtronic.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Checks two building blocks of the battery automata apart from them: the window that polls the
// tester, and the ignition check. The tester part runs a table of scripts through
// DisplayWindowSpecific() and compares its outputs, the number of polls and the time they took.
// The ignition part queues keys on the prompts, runs CAutPVNContact and reads which positions
// ScriptedCom was asked for. The driver factory and the communication manager are global, so each
// fixture releases what its tests installed.
const char* const kContactPhrases = "2143\tCoupez le contact\n"
                                    "17929\tRemettez le contact\n"
                                    "145470\tDétection impossible\n"
                                    "145471\tVérifiez la clé\n";
const char* const kCouper = "Coupez le contact.";
const char* const kRemettre = "Remettez le contact.";
const char* const kImpossible = "Détection impossible.\nVérifiez la clé";

// Stubs the three automaton methods so that DisplayWindowSpecific() can be called directly, with
// no steps around it.
class Screens : public CEvAutomatePVN {
public:
    using CEvAutomatePVN::CEvAutomatePVN;
    int Execute() override { return 13; }
    void UpdatePrevStep(int&) override {}
    void UpdateNextStep(int&) override {}
};

class TesterSessionTest : public PVNScreenTest {
protected:
    void TearDown() override {
        // The factory left by a test refers to a local script of that test, so it must not outlive
        // it.
        TesteurMidtronic::SetDriverFactoryForTests({});
        PVNScreenTest::TearDown();
    }
};

// A transfer counts only when the final status is 7 and B RSLT starts with a number that is not
// negative: "12ab" gives 12, while "ab" and "-3" fail like a missing value. Every failure has the
// same outcome: 112, transfer 0, value -1 and an empty code, even though the script has a code to
// give.
TEST_F(TesterSessionTest, TheResultOfTheTesterIsReadOnceTransferred) {
    enum Key { None, F4, F7 };
    struct Case {
        const char* name;
        bool starts;
        int polls;
        int status;
        std::optional<std::string> bRslt;
        Key key;
        int result;
        int transfert;
        int value;
        const char* code;
    } cases[] = {
        {"zero", true, 2, 7, "0", None, 13, 1, 0, "CODE"},
        {"leading number", true, 0, 7, "12ab", None, 13, 1, 12, "CODE"},
        {"letters", true, 1, 7, "ab", None, 112, 0, -1, ""},
        {"negative", true, 1, 7, "-3", None, 112, 0, -1, ""},
        {"no B RSLT", true, 1, 7, std::nullopt, None, 112, 0, -1, ""},
        {"other status", true, 2, 3, "5", None, 112, 0, -1, ""},
        {"F4", true, 1000, 7, "5", F4, 112, 0, -1, ""},
        {"F7", true, 1000, 7, "5", F7, 112, 0, -1, ""},
        {"refused start", false, 0, 7, "5", None, 112, 0, -1, ""},
    };
    for (const Case& c : cases) {
        TesterScript script;
        script.starts = c.starts;
        script.polls = c.polls;
        script.status = c.status;
        script.bRslt = c.bRslt;
        script.tCode = "CODE";
        // The script is captured by reference and lives for one round; the next round installs a
        // new factory before it opens a window.
        TesteurMidtronic::SetDriverFactoryForTests([&script] { return std::make_unique<ScriptedTester>(script); });
        if (c.key != None) {
            // Waits for the session window so that the key reaches it. With 1000 polls scripted,
            // the key ends the session long before the tester would.
            WhenOnTop<TStandardTextWindow>([](TStandardTextWindow& w) { EXPECT_NE(w.GetKeyText(3), ""); });
            Press(c.key == F4 ? VK_F4 : VK_F7);
        }
        Screens screens(&main, "Titre", "");
        // These start values differ from all the expected ones, so the checks below prove that the
        // three outputs are written on failure as well.
        int transfert = 5;
        int value = 99;
        std::string code = "old";
        const DWORD start = GetTickCount();
        EXPECT_EQ(screens.DisplayWindowSpecific("Testez", "", transfert, value, code), c.result) << c.name;
        EXPECT_EQ(transfert, c.transfert) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(script.stops, 1) << c.name << ": the tester is stopped in every case";
        // The number of polls is known only when the tester started and no key cut the session
        // short.
        if (c.starts && c.key == None) {
            EXPECT_EQ(script.statusCalls, c.polls + 1) << c.name;
            // With polls = 2 there are three calls and 1500 ms; with polls = 0 there is one call
            // at 500 ms. The first poll thus comes after a full interval, not on opening.
            EXPECT_EQ(GetTickCount() - start, 500u * (c.polls + 1)) << c.name << ": one poll every 500 ms";
        }
        EXPECT_EQ(rt::win::NextTimerDue(), rt::kNoDeadline) << c.name << ": the poll timer is stopped";
    }
}

// These tests leave answerFor unset, so ScriptedCom gives the same answer whatever position is
// asked for. A run therefore shows how the automaton treats a supply that does not follow the key.
class ContactTest : public PVNScreenTest {
protected:
    void SetUp() override {
        PVNScreenTest::SetUp();
        inst.WriteFile("DICO/THESAUFR.DBZ", std::string(kPVNDictionary) + kContactPhrases);
        rt::ResetPhrases();
        com = new ScriptedCom;
        COM_Manager_Factory::setInstance(com);
    }
    void TearDown() override {
        COM_Manager_Factory::freeInstance();
        PVNScreenTest::TearDown();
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
    // The type and the position sent run opposite ways: type 0 switches off and asks for position
    // 1, type 1 switches on and asks for position 0. The call blocks until the automaton ends, so
    // its keys must be queued before it.
    int Run(int type, const std::string& vehicle) {
        CAutPVNContact automate(&main, "Titre", "", type, vehicle);
        return automate.Execute();
    }
    ScriptedCom* com = nullptr;
};

TEST_F(ContactTest, AVehicleWithoutDetectionIsConfirmedByHand) {
    // The code is matched whole and without regard to case: "zk" is in the list, "ZKB" is not,
    // although it starts the same way.
    EXPECT_TRUE(CAutPVNContact::IsSansDetectionContact("zk"));
    EXPECT_FALSE(CAutPVNContact::IsSansDetectionContact("ZKB"));
    com->answer = Contact(0);
    PressOn(kCouper, VK_RETURN);
    PressOn(kImpossible, VK_RETURN);
    EXPECT_EQ(Run(0, "zk"), T2K_KEY_ENTER);
    EXPECT_TRUE(com->positions.empty()) << "no card sent";

    // F1 there leads to the switch-off prompt, also when switching on.
    PressOn(kRemettre, VK_RETURN);
    // After F1 the run goes on with the switch-off prompt, and confirming that by hand ends a
    // switch-on check with Enter too.
    PressOn(kImpossible, VK_F1);
    PressOn(kCouper, VK_RETURN);
    PressOn(kImpossible, VK_RETURN);
    EXPECT_EQ(Run(1, "ZK"), T2K_KEY_ENTER);
    EXPECT_TRUE(com->positions.empty());
}

TEST_F(ContactTest, TheSwitchOffPromptComesBackWhileTheSupplyIsThere) {
    com->answer = Contact(1);
    // Each Enter sends one request, and the supply is still there both times, so the prompt
    // returns. F1 on the third prompt leaves without asking, hence two positions.
    PressOn(kCouper, VK_RETURN);
    PressOn(kCouper, VK_RETURN);
    PressOn(kCouper, VK_F1);
    EXPECT_EQ(Run(0, "Z9"), 112);
    EXPECT_EQ(com->positions, (std::vector<int>{1, 1}));

    com->positions.clear();
    com->answer = Contact(0);
    PressOn(kCouper, VK_RETURN);
    EXPECT_EQ(Run(0, "Z9"), T2K_KEY_ENTER);
    EXPECT_EQ(com->positions, std::vector<int>{1});

    // Switching on: its prompt comes back while the supply is missing.
    com->positions.clear();
    // The answer is still Contact(0), which passed switching off just above and now fails
    // switching on.
    PressOn(kRemettre, VK_RETURN);
    PressOn(kRemettre, VK_F7);
    EXPECT_EQ(Run(1, "Z9"), 118);
    EXPECT_EQ(com->positions, std::vector<int>{0});
}

TEST_F(ContactTest, WithoutAMeasurementThePositionIsConfirmedByHand) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Status>()> answer;
    } cases[] = {
        {"status fields -1", Contact(1, Status::_MISFUNCTION)},
        {"no answer", nullptr},
        {"another class", [] { return std::make_unique<Status>(); }},
    };
    for (const Case& c : cases) {
        com->answer = c.answer;
        com->positions.clear();
        PressOn(kRemettre, VK_RETURN);
        PressOn(kImpossible, VK_RETURN);
        EXPECT_EQ(Run(1, "Z9"), T2K_KEY_ENTER) << c.name;
        // One request and no repeat: a missing measurement goes to the manual confirmation instead
        // of back to the prompt.
        EXPECT_EQ(com->positions, std::vector<int>{0}) << c.name;
    }
}

TEST_F(ContactTest, RestartLeavesFromEveryScreen) {
    com->answer = Contact(1);
    PressOn(kCouper, VK_F7);
    EXPECT_EQ(Run(0, "Z9"), 118);
    PressOn(kRemettre, VK_F7);
    EXPECT_EQ(Run(1, "Z9"), 118);
    // ZK sends no card, so the detection screen is reached without adding a position, and the list
    // must still be empty at the end.
    PressOn(kRemettre, VK_RETURN);
    PressOn(kImpossible, VK_F7);
    EXPECT_EQ(Run(1, "ZK"), 118);
    EXPECT_TRUE(com->positions.empty());
}

TEST_F(ContactTest, TheSimulatedAnswerPassesSwitchingOnAtOnce) {
    inst.WriteSetup(std::string(kPVNSetup) + "Langue=FR\nPATH_DICO=DICO\\\nModeSIMU=1\nPathFichSimu=SIMU\\\n");
    COM_Manager_Factory::setInstance(new COM_Manager_SIMU);
    // The scripted manager is no longer the one in use, so the fixture's pointer to it is dropped.
    com = nullptr;
    PressOn(kRemettre, VK_RETURN);
    EXPECT_EQ(Run(1, "Z9"), T2K_KEY_ENTER);
    // The supply still counts as present after Enter, so the prompt returns and F1 is needed to
    // get out.
    PressOn(kCouper, VK_RETURN);
    PressOn(kCouper, VK_F1);
    EXPECT_EQ(Run(0, "Z9"), 112) << "switching off never passes";
}

} // namespace
