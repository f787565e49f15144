// Live parameter reading through the whole program in simulated mode: the technician walks into
// the injection ECU's tree, reads its identification, watches the engine parameters change,
// pauses, stores the screen and leaves; the stored screen then replays and prints.
#include "walk.h"

#include "db/mesuro.h"
#include "forms/visubuffer.h"
#include "measure/RestitutionMPM.h"
#include "measure/TFenetreParam.h"

namespace {

class ParameterReadingTest : public walk::DemoWalkTest {
protected:
    static std::string Value(size_t row) {
        auto* w = screen::TopWindowAs<TFenetreParam>();
        if (!w || w->getEcranParam().getParams().size() <= row) return {};
        return w->getEcranParam().getParams()[row].m_strValeur;
    }
};

TEST_F(ParameterReadingTest, LiveValuesChangePauseStoreAndLeaveThenTheSlotReplaysAndPrints) {
    WalkToTheInjectionTree();
    std::vector<std::string> seen;
    Display().WaitFor("the first engine speed", [&] {
        const std::string v = Value(0);
        if (v.empty() || v == "???") return false;
        seen.push_back(v);
        return true;
    });
    Display().WaitFor("another engine speed", [&] { return !Value(0).empty() && Value(0) != seen[0]; });
    std::string subtitle = "?";
    Display().Do("note it", [&] {
        seen.push_back(Value(0));
        subtitle = screen::TopWindowAs<TFenetreParam>()->GetSubtitle();
    });
    Press(VK_F2);
    Press(VK_F5);
    Press(VK_F1);
    Display().WaitFor("the fault reading", [] { return PendingScreenCard(IdCard::_AFFLECTUREDEF) != nullptr; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(seen, (std::vector<std::string>{"780", "812"}));
    EXPECT_EQ(subtitle, "NRC16") << "the header names the ECU that the tree's zone reading recognised";

    // The stored screen is in the first slot: it prints its header and rows, and replays.
    TEvVisuBufferTEP slots;
    ASSERT_TRUE(slots.EstMPM(1));
    EXPECT_TRUE(PrintBufferMPM(nullptr, 1, "BASES\\"));
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    EXPECT_GT(Display().PrintJobs()[0].lines.size(), 3u);
    std::string paramFile, dataFile;
    ASSERT_TRUE(slots.ChargerNomsSauveEcran(paramFile, dataFile, 1));
    // The program closed its measurement context on the way out; the replay opens it again as a
    // running program holds it, on a fresh message queue.
    rt::win::ResetWindowSystem();
    ContexteMpm::CtxOpen();
    std::vector<std::string> replayed;
    WhenOnTop<TFenetreParam>([&](TFenetreParam& f) {
        for (const auto& row : f.getEcranParam().getParams())
            replayed.push_back(row.m_strValeur);
    });
    PressWhenOnTop<TFenetreParam>(VK_RETURN);
    EXPECT_TRUE(RestitutionNewFenetreParam(paramFile, dataFile, nullptr));
    ContexteMpm::CtxClose();
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(replayed, (std::vector<std::string>{"812", "Relâché", "NRC16C34 V2.1"}));
}

} // namespace
