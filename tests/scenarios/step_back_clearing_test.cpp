// A step back onto the injection ECU's fault list, once every fault was opened, carries the road on
// past the list to what follows it, the clearing of the faults: the tree asks before it ("Effacer
// les défauts du calculateur ?", F3 clears, F4 goes on without), and that question takes no key
// pressed before it showed nor just after. In simulated mode and in real mode with the rules the
// demo ships.
#include "real_mode.h"

#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/t2kwindow.h"
#include "measure/TFenetreParam.h"
#include "screens/TEvMainWindow.h"
#include "win/winsys.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kQuestion = "Effacer les défauts du calculateur ?";
const char* const kCleared = "Les défauts ont été effacés";

class StepBackClearingTest : public real_mode::RealModeTest {
protected:
    // The demo in simulated mode, or in real mode with the tests' driver.
    void Mode(bool real) {
        std::string setup = inst.ReadFile("setup.ini");
        const std::string from = real ? "ModeSIMU=1" : "ModeSIMU=0";
        const size_t at = setup.find(from);
        if (at != std::string::npos) setup.replace(at, from.size(), real ? "ModeSIMU=0" : "ModeSIMU=1");
        inst.WriteSetup(setup);
    }
    // Whether the faults were cleared: asked of the driver in real mode, told in TRACE.TXT (the
    // clearing's result, phrase 33300) in both modes.
    bool Cleared(bool real) const {
        if (real && DriverAsked("CalcExecFunc", "EFFDEF")) return true;
        return inst.Exists("TRACE.TXT") && inst.ReadFile("TRACE.TXT").find("$PH$33300") != std::string::npos;
    }
    // Opens every fault of the list but the last, each treated to its end, then the last one.
    void OpenEveryFault(int faults) {
        for (int fault = 0; fault < faults; ++fault) {
            WhenOnTop<CLectureDefautsForm>([fault](CLectureDefautsForm& form) { form.SetSelIndex(fault); });
            Press(VK_RETURN);
            if (fault == faults - 1) break;
            SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
            SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
        }
    }
    // A key pressed at once, when the program next waits, whatever the screen shows.
    void PressNow(UINT vk) {
        Display().Do("a key of the burst", [vk] {
            rt::win::PostKeyInput(vk, rt::win::DefaultCharOfKey(vk), true);
            rt::win::PostKeyInput(vk, 0, false);
        });
    }
};

// The step back from the last fault's tree: F1 on its first cell, or F1 on its last cell then F1
// as soon as the first one is back. The question stands, and F3 pressed as it shows, or 20 or 250
// ms after, clears nothing; F4 read on it goes on to the battery's measure with the faults left,
// F3 read on it clears them once.
TEST_F(StepBackClearingTest, TheStepBackFromTheLastFaultClearsNothingWithoutAQuestion) {
    const struct {
        bool fromTheEnd; // F1 at the fault's end, then F1 again
        int early;       // F3 pressed that many ms after the question showed (-1: none)
        UINT answer;     // the key read on the question
    } cases[] = {
        {false, -1, VK_F4},
        {true, 0, VK_F3},
        {false, 20, VK_F4},
        {true, 250, VK_F3},
    };
    ListTheFaults();
    for (const bool real : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(real ? "real" : "simulated") + (c.fromTheEnd ? ", from the end" : "") +
                         ", F3 at " + std::to_string(c.early) + (c.answer == VK_F3 ? ", F3" : ", F4"));
            Mode(real);
            Scenario(ShippedRules());
            std::filesystem::remove(inst.Root() + "/TRACE.TXT");
            WalkToTheInjectionTree();
            PressWhenOnTop<TFenetreParam>(VK_F1);
            OpenEveryFault(real ? 2 : 4);
            if (c.fromTheEnd) {
                SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
                SeeAndPress("Fin du contrôle du défaut", VK_F1);
                Display().WaitFor("the fault's first cell again",
                                  [] { return UsualShown("Contrôlez le faisceau du capteur en défaut"); });
                PressNow(VK_F1);
            } else {
                SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_F1);
            }
            Display().WaitFor("the question", [] { return UsualShown(kQuestion); });
            if (c.early >= 0) {
                Display().Idle(static_cast<uint64_t>(c.early));
                PressNow(VK_F3);
            }
            bool clearedEarly = true;
            bool questionStayed = false;
            Display().Idle(2000);
            Display().Do("nothing cleared yet", [&] {
                clearedEarly = Cleared(real) || UsualShown(kCleared);
                questionStayed = UsualShown(kQuestion);
            });
            SeeAndPress(kQuestion, c.answer);
            if (c.answer == VK_F3) SeeAndPress(kCleared, VK_RETURN);
            Display().WaitFor("the battery's measure", [] { return UsualShown("État de charge"); });
            bool cleared = c.answer != VK_F3;
            Display().Do("what the answer did", [&] { cleared = Cleared(real); });
            Display().Do("quit", [] { PostQuitMessage(0); });
            EXPECT_EQ(Run(), 0);
            EXPECT_FALSE(Display().HasFailed()) << Display().FailureText() << DriverLogText();
            EXPECT_EQ(Display().StepsLeft(), 0u);
            EXPECT_FALSE(clearedEarly) << "cleared with no question read" << DriverLogText();
            EXPECT_TRUE(questionStayed) << "a key of the question's first moments answered it";
            EXPECT_EQ(cleared, c.answer == VK_F3) << DriverLogText();
            if (real) {
                size_t clearings = 0;
                for (const std::string& line : DriverLog())
                    if (line.rfind("CalcExecFunc(", 0) == 0 && line.find(",EFFDEF") != std::string::npos) ++clearings;
                EXPECT_EQ(clearings, c.answer == VK_F3 ? 1u : 0u) << DriverLogText();
            }
            m_Identification.clear();
            m_Seen.clear();
            ResetForAnotherRun();
        }
    }
}

// A tree that clears with no question of its own before it: the step back carried on to the
// clearing stops on the program's question, which names the clearing, offers F3 and F4 and takes
// no key of its first moments; F3 read on it clears the faults once.
TEST_F(StepBackClearingTest, ATreeWithoutItsQuestionGetsTheProgramsOwn) {
    const std::string tree = "DATA/MENU/00/menu0003.S";
    std::string text = inst.ReadFile(tree);
    const std::string toQuestion = "<act poslig=3 poscol=1 destl=10 destc=1>";
    const size_t at = text.find(toQuestion);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, toQuestion.size(), "<act poslig=3 poscol=1 destl=4 destc=1>");
    inst.WriteFile(tree, text);
    Mode(false);
    ListTheFaults();
    WalkToTheInjectionTree();
    PressWhenOnTop<TFenetreParam>(VK_F1);
    OpenEveryFault(4);
    SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_F1);
    Display().WaitFor("the question", [] { return UsualShown(kQuestion); });
    std::vector<std::string> keys;
    Display().Do("the keys", [&keys] {
        for (int i = 0; Main() && i <= TT2KWindow::kEnterPosition; ++i)
            if (std::string key = Main()->GetKeyText(i); !key.empty()) keys.push_back(key);
    });
    Display().Idle(20);
    PressNow(VK_F3);
    bool clearedEarly = true;
    Display().Idle(2000);
    Display().Do("nothing cleared yet", [&] { clearedEarly = Cleared(false) || !UsualShown(kQuestion); });
    SeeAndPress(kQuestion, VK_F3);
    SeeAndPress(kCleared, VK_RETURN);
    Display().WaitFor("the battery's measure", [] { return UsualShown("État de charge"); });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_FALSE(clearedEarly) << "cleared with no question read";
    EXPECT_EQ(keys, (std::vector<std::string>{"F1 Précédent", "F3 Oui", "F4 Non"})) << ::testing::PrintToString(keys);
    const std::string trace = inst.ReadFile("TRACE.TXT");
    size_t clearings = 0;
    for (size_t from = trace.find("$PH$33300"); from != std::string::npos; from = trace.find("$PH$33300", from + 1))
        ++clearings;
    EXPECT_EQ(clearings, 1u) << trace;
}

// Every fault opened to its end, the road goes on to the clearing's question; F1 on it steps back
// to the faults (the fault list, or the HTML report of the complete reading) and stays there, the
// faults not cleared; F1 there goes on back, past the live parameters, to the ECU's identification.
TEST_F(StepBackClearingTest, F1OnTheClearingsQuestionStaysOnTheFaults) {
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report ? "the HTML report" : "the fault list");
        Mode(false);
        if (!report) ListTheFaults();
        std::filesystem::remove(inst.Root() + "/TRACE.TXT");
        WalkToTheInjectionTree();
        PressWhenOnTop<TFenetreParam>(VK_F1);
        for (int fault = 0; fault < 4; ++fault) {
            if (report) {
                if (fault > 0) PressWhenOnTop<CLectureDefautsHtmlForm>(VK_DOWN);
                PressWhenOnTop<CLectureDefautsHtmlForm>(VK_RETURN);
            } else {
                WhenOnTop<CLectureDefautsForm>([fault](CLectureDefautsForm& form) { form.SetSelIndex(fault); });
                Press(VK_RETURN);
            }
            SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
            SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
        }
        SeeAndPress(kQuestion, VK_F1);
        auto faultsShown = [report] {
            return report ? screen::TopWindowAs<CLectureDefautsHtmlForm>() != nullptr
                          : screen::TopWindowAs<CLectureDefautsForm>() != nullptr;
        };
        Display().WaitFor("the faults", faultsShown);
        bool stayed = false;
        bool cleared = true;
        Display().Idle(2000);
        Display().Do("what stands", [&] {
            stayed = faultsShown() && !UsualShown(kQuestion);
            cleared = Cleared(false);
        });
        if (report)
            PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F1);
        else
            PressWhenOnTop<CLectureDefautsForm>(VK_F1);
        Display().WaitFor("the ECU's identification", [this] {
            return Display().ScreenText().find("Lecture de l'identification du calculateur d'injection") !=
                   std::string::npos;
        });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_TRUE(stayed) << "F1 on the question is back on the faults, and stays there";
        EXPECT_FALSE(cleared);
        m_Identification.clear();
        m_Seen.clear();
        ResetForAnotherRun();
    }
}

// F1 on the clearing's question steps back to the faults; a fault opened there again and treated
// to its end comes back to the question, whatever way it took: the faults are never left without
// it. F4 read on it goes on to the battery's measure, the faults kept.
TEST_F(StepBackClearingTest, AFaultTreatedAgainAfterF1BringsTheQuestionBack) {
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report ? "the HTML report" : "the fault list");
        Mode(false);
        if (!report) ListTheFaults();
        std::filesystem::remove(inst.Root() + "/TRACE.TXT");
        WalkToTheInjectionTree();
        PressWhenOnTop<TFenetreParam>(VK_F1);
        auto openFault = [this, report](int fault) {
            if (report) {
                if (fault > 0) PressWhenOnTop<CLectureDefautsHtmlForm>(VK_DOWN);
                PressWhenOnTop<CLectureDefautsHtmlForm>(VK_RETURN);
            } else {
                WhenOnTop<CLectureDefautsForm>([fault](CLectureDefautsForm& form) { form.SetSelIndex(fault); });
                Press(VK_RETURN);
            }
            SeeAndPress("Contrôlez le faisceau du capteur en défaut", VK_RETURN);
            SeeAndPress("Fin du contrôle du défaut", VK_RETURN);
        };
        for (int fault = 0; fault < 4; ++fault)
            openFault(fault);
        SeeAndPress(kQuestion, VK_F1);
        Display().WaitFor("the faults", [report] {
            return report ? screen::TopWindowAs<CLectureDefautsHtmlForm>() != nullptr
                          : screen::TopWindowAs<CLectureDefautsForm>() != nullptr;
        });
        openFault(0);
        bool back = false;
        bool leftUnseen = true;
        Display().WaitFor("the question again", [] { return UsualShown(kQuestion); });
        Display().Idle(1000);
        Display().Do("what stands", [&] {
            back = UsualShown(kQuestion);
            leftUnseen = Cleared(false) || Display().ScreenText().find("Choisissez une fonction") != std::string::npos;
        });
        SeeAndPress(kQuestion, VK_F4);
        Display().WaitFor("the battery's measure", [] { return UsualShown("État de charge"); });
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_TRUE(back) << "the question stands again";
        EXPECT_FALSE(leftUnseen);
        EXPECT_FALSE(Cleared(false));
        m_Identification.clear();
        m_Seen.clear();
        ResetForAnotherRun();
    }
}

} // namespace
