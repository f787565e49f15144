// A stop signal (SIGTERM) while the vehicle is being read, on a driver that takes 2 s an operation:
// the end's box shows at once, saying what the end waits for, over the screen that was there; no
// other screen shows after the signal (nor is one built: no window is kept from showing), no read
// starts after it, and the whole end lands within 7 s of the signal. The reads are the injection
// ECU's live values and the global test's second reading (F11).
#include "real_mode.h"

#include "faults/CGlobalTestForm.h"
#include "faults/CGlobalTestLectureZI.h"
#include "forms/dialogs.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "win/modal_wait.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kTwoSeconds = "delay 2000\n";

// The top-level window a window lies in (an owned window is top-level).
HWND TopLevel(HWND window) {
    while ((::GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(window))
        window = ::GetParent(window);
    return window;
}

class StopDuringReadTest : public real_mode::RealModeTest {
protected:
    void SetUp() override {
        real_mode::RealModeTest::SetUp();
        rt::win::SetEndBound(60 * 60 * 1000); // the end is timed by the test
    }
    void TearDown() override {
        rt::win::SetEndBound(0);
        rt::win::RestoreStopSignals();
        real_mode::RealModeTest::TearDown();
    }

    // The reads of that function the driver was asked.
    int Asked(const std::string& function) const {
        int n = 0;
        for (const std::string& line : DriverLog())
            if (line.rfind("CalcExecFunc(", 0) == 0 && line.find("," + function) != std::string::npos) ++n;
        return n;
    }
    // A read of the vehicle is waited for now.
    static bool ReadUnderWay() { return rt::win::DescribeLoops().find("Attendre_Statut_Com") != std::string::npos; }

    // SIGTERM once `reading` holds, then the end to its last step: checks the box, the screens and
    // the time.
    void StopWhile(const std::string& what, const std::function<bool()>& reading) {
        Display().WaitFor(what, reading);
        uint64_t signalled = 0;
        std::set<HWND> before;
        size_t debugAtSignal = 0;
        Display().Do("the signal", [&] {
            for (HWND h : rt::win::VisibleWindowsInOrder())
                before.insert(h);
            signalled = rt::NowMs();
            debugAtSignal = inst.Debug().size();
            m_iReadsAtSignal = Asked("MPM_LECTURE") + Asked("LECTUREZI");
            std::raise(SIGTERM);
        });
        // Every time the program is seen from now on, until the end's box stands: what shows is
        // what was there, or the box.
        std::vector<uint64_t> lookedWithoutTheBox; // when the screen was seen without the box
        uint64_t boxAt = 0;
        std::string boxText;
        std::vector<std::string> others;
        Display().WaitFor("the end's box", [&] {
            TWindow* box = GetDialogue2();
            for (HWND h : rt::win::VisibleWindowsInOrder())
                if (!before.count(h) && !(box && TopLevel(h) == box->GetHandle()))
                    others.push_back(rt::win::DescribeWindow(h));
            if (!box || !::IsWindowVisible(box->GetHandle())) {
                // Seen in the same moment as the signal, the program has not run yet.
                if (rt::NowMs() > signalled) lookedWithoutTheBox.push_back(rt::NowMs() - signalled);
                return false;
            }
            for (const std::string& line : Display().WindowTexts(box->GetHandle()))
                boxText += line + " ";
            boxAt = rt::NowMs();
            return true;
        });
        EXPECT_EQ(Run(), 0);
        const uint64_t endMs = rt::NowMs() - signalled;
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_EQ(lookedWithoutTheBox, std::vector<uint64_t>{}) << "the box at once";
        EXPECT_LT(boxAt - signalled, 500u);
        EXPECT_NE(boxText.find("Fin du programme"), std::string::npos) << boxText;
        EXPECT_NE(boxText.find("Fermeture des sessions ouvertes avec le véhicule : la fin du programme l'attend"),
                  std::string::npos)
            << boxText;
        EXPECT_EQ(others, std::vector<std::string>{}) << "screens shown after the signal";
        const std::string debug = inst.Debug().substr(debugAtSignal);
        EXPECT_EQ(debug.find("Fenetre non montree"), std::string::npos)
            << "a screen built after the signal\n"
            << debug.substr(
                   debug.find("Fenetre non montree") == std::string::npos ? 0 : debug.find("Fenetre non montree"), 400);
        EXPECT_EQ(Asked("MPM_LECTURE") + Asked("LECTUREZI"), m_iReadsAtSignal) << "a read after the signal\n"
                                                                               << DriverLogText();
        EXPECT_LE(endMs, 7000u) << DriverLogText();
        const std::vector<std::string> log = DriverLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "close") << DriverLogText();
    }

private:
    int m_iReadsAtSignal = 0;
};

// The injection ECU's engine parameters, read again and again.
TEST_F(StopDuringReadTest, TheLiveValuesRead) {
    Scenario(std::string(real_mode::kInjectionZone) + "CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) : hex=" +
             real_mode::Hex("FOURNISSEUR=Calorix\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                            "VERSION_LOGICIEL=NRC16") +
             "\nCalcExecFunc(*,MPM_LECTURE,REGIME*) : text=REGIME=850\n" + kTwoSeconds);
    WalkToTheInjectionTree();
    StopWhile("the engine parameters read", [this] {
        return screen::TopWindowAs<TFenetreParam>() != nullptr && Asked("MPM_LECTURE,REGIME") > 0 && ReadUnderWay();
    });
}

// The global test's screen, its reads done, then F11: its faulty families read again.
TEST_F(StopDuringReadTest, TheGlobalTestsSecondReading) {
    Scenario(ShippedRules() + kTwoSeconds);
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ChooseInMenu(3);
    SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
    Display().WaitFor("the global test's reads done", [this] {
        return screen::TopWindowAs<CGlobalTestForm>() != nullptr &&
               Display().ScreenText().find("100%") != std::string::npos &&
               rt::win::DescribeLoops().find("loop screen CGlobalTestForm") != std::string::npos;
    });
    int zones = 0;
    Display().Do("the zones read", [&] { zones = Asked("LECTUREZI"); });
    Press(VK_F11);
    StopWhile("the second reading", [&] {
        return screen::TopWindowAs<CGlobalTestLectureZI>() != nullptr && Asked("LECTUREZI") > zones + 1 &&
               ReadUnderWay();
    });
}

} // namespace
