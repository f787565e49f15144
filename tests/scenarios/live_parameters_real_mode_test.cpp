// Live parameters in real mode, through the whole program on the demo installation: the driver
// that Veholink.ini names (the tests' fake driver in the EXE folder, given its scenario by the
// "Parametres=" written beside its name) answers the measurement reads at once or after three
// polls. The identification and the engine parameters draw, their values move, F2 pauses and
// plays them, F1 leaves each; a stop signal during the engine parameters ends the program in order.
#include "real_mode.h"

#include "runtime/clock.h"
#include "support/stop_signal.h"
#include "vehicle/DllComDynamique.h"
#include "vehicle/veholink_ecu.h"
#include "winlib/textwindow.h"

#include <filesystem>

namespace {

// The reads of the measurement that the driver serves: afterwards it answers nothing, and the
// measurement ends as failed. A loop that never met the technician's keys stops there.
constexpr int kReadsServed = 150;

class LiveParametersRealModeTest : public walk::DemoWalkTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DemoWalkTest::SetUp();
        real_mode::InstallTheFakeDriver(inst);
        inst.WriteFile("driver.scn", Scenario(GetParam()));
    }
    void TearDown() override {
        real_mode::ForgetTheDriver();
        DemoWalkTest::TearDown();
    }

    std::string Journal() const { return inst.Root() + "/driver.log"; }

    // The zone names the demo's engine, so that the tree goes on to the measurements. Every read
    // of the identification answers its references; the reads of the engine parameters answer an
    // engine speed that rises by 10 each time, from 780.
    static std::string Scenario(int polls) {
        const std::string wait = polls ? " polls=" + std::to_string(polls) : "";
        std::string s = "rzvc_open : answer=1\n"
                        "CalcExecFunc(*,LECTUREZI) : text=$M$QV10 $C$NRC16 $PD$9661234580\n";
        for (int i = 0; i < kReadsServed; ++i) {
            s += "once CalcExecFunc(*,MPM_LECTURE,FOURNISSEUR*) :" + wait + " hex=" +
                 real_mode::Hex("FOURNISSEUR=Calorix\nREF_MATERIEL=9661234580\nREF_LOGICIEL=9663456780\n"
                     "VERSION_LOGICIEL=NRC16C34 V2.1") +
                 "\n";
            s += "once CalcExecFunc(*,MPM_LECTURE,REGIME*) :" + wait + " text=REGIME=" + std::to_string(780 + 10 * i) +
                 "\n";
        }
        return s;
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        std::ifstream in(Journal());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The reads of a screen ("FOURNISSEUR" or "REGIME") in the driver's log so far.
    int Reads(const std::string& first) const {
        int n = 0;
        for (const std::string& l : Log())
            if (l.rfind("CalcExecFunc(", 0) == 0 && l.find(",MPM_LECTURE," + first) != std::string::npos) ++n;
        return n;
    }

    // The engine speed that the screen on top shows (drawn, as the technician reads it); empty
    // when the engine parameters are not on top.
    std::string EngineSpeedShown() {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        if (!w || w->getEcranParam().getParams().empty() ||
            w->getEcranParam().getParams()[0].m_strIdentifiant != "REGIME")
            return {};
        const std::string value = w->getEcranParam().getParams()[0].m_strValeur;
        if (value.empty() || value == "???") return {};
        for (const std::string& text : Display().WindowTexts(w->GetHandle()))
            if (text.find(value) != std::string::npos) return value;
        return {};
    }

    // Walks into the injection ECU's tree up to the engine parameters, which are read and shown.
    void ToTheEngineParameters() {
        WalkToTheInjectionTree();
        Display().WaitFor("an engine speed drawn", [this] {
            m_sFirst = EngineSpeedShown();
            return !m_sFirst.empty();
        });
        Display().WaitFor("another engine speed drawn", [this] {
            const std::string now = EngineSpeedShown();
            if (now.empty() || now == m_sFirst) return false;
            m_sSecond = now;
            return true;
        });
    }

    std::string m_sFirst;
    std::string m_sSecond;
};

TEST_P(LiveParametersRealModeTest, TheIdentificationAndTheEngineParametersDrawMoveAndAreLeftByF1) {
    ToTheEngineParameters();
    // F2 pauses: no read while the clock runs; F2 again plays.
    int readsAtPause = 0;
    Press(VK_F2);
    Display().WaitFor("the window paused", [] {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        return w && w->isPlaying() == 0;
    });
    Display().Do("note the reads", [&] { readsAtPause = Reads("REGIME"); });
    Display().Idle(5000);
    Display().Check("no read while paused", [&] { return Reads("REGIME") == readsAtPause; });
    Press(VK_F2);
    Display().WaitFor("a read after the pause", [&] { return Reads("REGIME") > readsAtPause; });
    Press(VK_F1);
    // The tree goes on to the fault reading, which the driver does not answer.
    Display().WaitFor("the fault reading's message", [] {
        return screen::TopWindowAs<TFenetreParam>() == nullptr && screen::TopWindowAs<TStandardTextWindow>() != nullptr;
    });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(m_Identification,
              (std::vector<std::string>{"Fournisseur = Calorix", "Référence matérielle = 9661234580",
                                        "Référence logicielle = 9663456780", "Version du logiciel = NRC16C34 V2.1"}));
    EXPECT_FALSE(m_sFirst.empty());
    EXPECT_FALSE(m_sSecond.empty());
    EXPECT_NE(m_sFirst, m_sSecond);
    EXPECT_LT(Reads("FOURNISSEUR"), kReadsServed) << "F1 left the identification before the reads ran out";
    EXPECT_LT(Reads("REGIME"), kReadsServed) << "F1 left the engine parameters before the reads ran out";
    int closed = 0;
    for (const std::string& l : Log())
        if (l.rfind("CloseSessionParam(", 0) == 0) ++closed;
    EXPECT_EQ(closed, 2) << "each screen's parameter session is closed when it is left";
}

TEST_P(LiveParametersRealModeTest, AStopSignalDuringTheEngineParametersEndsTheProgramInOrder) {
    StopSignalHandlers handlers;
    ToTheEngineParameters();
    uint64_t signalAt = 0;
    int readsAtSignal = 0;
    Display().Do("the stop signal", [&] {
        signalAt = rt::NowMs();
        readsAtSignal = Reads("REGIME");
        StopSignalHandlers::Send();
    });
    Run();
    const uint64_t took = rt::NowMs() - signalAt;
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    ASSERT_NE(signalAt, 0u) << "the signal was sent during the engine parameters";
    EXPECT_LT(took, 3000u) << "the program ended within 3 s of the signal";
    EXPECT_LE(Reads("REGIME"), readsAtSignal + 1) << "the reads stopped at the signal";
    std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty());
    bool closedAfter = false;
    for (const std::string& l : log)
        if (l.rfind("CloseSessionParam(", 0) == 0) closedAfter = true;
    EXPECT_TRUE(closedAfter) << "the parameter session was closed";
    EXPECT_EQ(log.back(), "close") << "the driver was closed last";
}

INSTANTIATE_TEST_SUITE_P(DriverAnswers, LiveParametersRealModeTest, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::string("AfterThreePolls") : std::string("AtOnce");
                         });

} // namespace
