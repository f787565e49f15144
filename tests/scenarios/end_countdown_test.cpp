// The end's box in real mode counts down from the stop: a stop (SIGTERM) while a vehicle's or an
// ECU's session opens on a driver of 2 s an operation shows the box at once with the most the end
// will wait, a figure that never rises afterwards however the end goes on (the opening waited for,
// then each close), and the end comes within it; the screen under the box is not drawn again (the
// wait's keys stay, the cell's keys, which would answer nothing, do not come back).
#include "real_mode.h"

#include "win/stop_signals.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using real_mode::kInjectionZone;

// The end's boxes, in the order they showed (the debug trace's "Boite de fin : " lines).
std::vector<std::string> EndBoxes(const std::string& debug) {
    std::vector<std::string> boxes;
    const std::string mark = "Boite de fin : ";
    for (size_t at = debug.find(mark); at != std::string::npos; at = debug.find(mark, at + 1)) {
        const size_t start = at + mark.size();
        boxes.push_back(debug.substr(start, debug.find('\n', start) - start));
    }
    return boxes;
}

// The seconds a box says the end waits at most, -1 when it says none.
int Seconds(const std::string& box) {
    const size_t at = box.find("au plus ");
    return at == std::string::npos ? -1 : std::atoi(box.c_str() + at + 8);
}

class EndCountdownTest : public real_mode::RealModeTest {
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
};

TEST_F(EndCountdownTest, TheBoxsFigureNeverRisesAcrossAStopDuringAnOpening) {
    const struct {
        const char* opening;
        // The opening's wait and the closes after it fit in the end's longest bound: the vehicle's
        // opening, its close and the interface's (an ECU's opening adds a fourth, one too many).
        bool everyCloseAnswered;
    } cases[] = {{"VehiculeOpen(", true}, {"CalcOpen(", false}};
    for (const auto& c : cases) {
        const char* const opening = c.opening;
        SCOPED_TRACE(std::string("stopped during ") + opening);
        ResetForAnotherRun();
        Scenario(std::string("FamilyGetList : text=INJ\n") + kInjectionZone + "delay 2000\n");
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
        ChooseInMenu(3);
        SeeAndPress("Test global du véhicule et diagnostic système.", VK_RETURN);
        // The opening asked, and said on the screen as a wait.
        std::string before;
        Display().WaitFor(std::string("the wait of ") + opening, [this, opening, &before] {
            if (DriverLogText().find(opening) == std::string::npos) return false;
            before = Display().ScreenText();
            return before.find("Attente de la réponse du véhicule") != std::string::npos;
        });
        uint64_t signalled = 0;
        Display().Do("the signal", [&signalled] {
            signalled = rt::NowMs();
            std::raise(SIGTERM);
        });
        EXPECT_EQ(Run(), 0);
        const uint64_t endMs = rt::NowMs() - signalled;
        rt::win::RestoreStopSignals();
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        const std::string debug = DebugOfRun();
        const std::vector<std::string> boxes = EndBoxes(debug.substr(debug.find("Fin du programme annoncee")));
        ASSERT_FALSE(boxes.empty()) << debug;
        const int first = Seconds(boxes.front());
        EXPECT_GT(first, 0) << boxes.front();
        int last = first;
        for (const std::string& box : boxes) {
            const int said = Seconds(box);
            if (said < 0) continue;
            EXPECT_LE(said, last) << ::testing::PrintToString(boxes);
            last = said;
        }
        // The end comes within what the box said at the stop.
        EXPECT_LE(endMs, static_cast<uint64_t>(first) * 1000) << ::testing::PrintToString(boxes) << DriverLogText();
        // The opening was waited for and closed; the closes after it waited for within the bound the
        // box said from the stop, which holds them at the driver's pace.
        EXPECT_NE(debug.find("achevee pendant la fin du programme"), std::string::npos) << debug;
        if (c.everyCloseAnswered) {
            EXPECT_EQ(debug.find("laissee sans reponse"), std::string::npos) << DriverLogText();
        }
        // Nothing under the box is drawn again once the program ends.
        const std::string afterStop = debug.substr(debug.find("Fin du programme annoncee"));
        EXPECT_EQ(afterStop.find("EndVehicleWait"), std::string::npos) << afterStop;
    }
}

} // namespace
