// The session trace memorised from the demo's end-of-trace cell, on the whole program: the cell's
// request opens the memorised traces, F2 memorises the running trace into slot 1 with its zip,
// and F1 lets the diagnosis go on. The memorised line tells the trace by its date and vehicle.
#include "demo_program.h"

#include "runtime/paths.h"
#include "winlib/memotrace.h"

#include <gtest/gtest.h>

namespace {

class MemoriseTraceTest : public demo_program::DemoProgramTest {};

TEST_F(MemoriseTraceTest, F2MemorisesTheSessionTraceIntoSlotOne) {
    WalkToTheMemorisedTraces();
    std::vector<std::string> before, after;
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) {
        for (int i = 0; i < w.Get_nb_item(); ++i)
            before.push_back(w.GetItem(i));
    });
    Press(VK_DOWN);
    Press(VK_F2);
    WhenOnTop<TEvMemoTrace>([&](TEvMemoTrace& w) {
        after.push_back(w.GetItem(1));
        after.push_back(w.GetSecond(1));
    });
    Press(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    ASSERT_EQ(before.size(), 11u);
    EXPECT_EQ(before[0], "Trace de la session en cours");
    EXPECT_EQ(before[1], "");
    ASSERT_EQ(after.size(), 2u);
    // The memorised line: the trace's date, then the vehicle chosen in the session; no VIN nor
    // mileage, which the road's identification read with no screen showing them.
    EXPECT_EQ(after[0].substr(0, 3), "05/") << after[0];
    EXPECT_EQ(after[0].find("VF7ZKBERL00000001"), std::string::npos) << after[0];
    EXPECT_EQ(after[1].substr(0, after[1].find('\n')), "DEMO BERLINE") << after[1];
    EXPECT_EQ(after[1].find("45210"), std::string::npos) << after[1];
    EXPECT_TRUE(rt::FileExists("TRACES\\traces1.xml"));
    EXPECT_TRUE(rt::FileExists("TRACES\\traces1.zip"));
    EXPECT_FALSE(rt::FileExists("TRACES\\TraceTXT.TXT"));
    std::string trace;
    ASSERT_TRUE(rt::ReadWholeFile("TRACES\\traces1.xml", trace));
    EXPECT_NE(trace.find("DEMO"), std::string::npos);
}

// One session is memorised once: once its trace stands in slot 1, F2 on a free slot memorises it
// no more, the free slot saying only that it is free; deleted, it may be memorised again.
TEST_F(MemoriseTraceTest, TheSessionIsMemorisedOnce) {
    WalkToTheMemorisedTraces();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 1
    std::vector<std::string> seen;
    auto note = [this, &seen](const std::string& when) {
        WhenOnTop<TEvMemoTrace>([&seen, when](TEvMemoTrace& w) {
            seen.push_back(when + ": " + std::to_string(w.GetSelIndex()) + " " + w.GetItem(1).substr(0, 3) + "|" + w.GetItem(2) + "|" +
                           (rt::FileExists("TRACES\\traces1.xml") ? "1" : "") +
                           (rt::FileExists("TRACES\\traces2.xml") ? "2" : ""));
        });
    };
    note("F2");
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    note("down");
    Press(VK_F2); // slot 2: refused
    note("F2 twice");
    PressWhenOnTop<TEvMemoTrace>(VK_UP);
    note("up");
    Press(VK_F6);
    AnswerBox(VK_F3); // yes: slot 1 deleted
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 2: the session's copy deleted, it is memorised again
    note("F6 then F2");
    Press(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    ASSERT_EQ(seen.size(), 5u) << ::testing::PrintToString(seen);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4),
              (std::vector<std::string>{"F2: 1 05/||1", "down: 2 05/||1", "F2 twice: 2 05/||1", "up: 1 05/||1"}));
    EXPECT_EQ(seen[4].substr(0, 18), "F6 then F2: 2 |05/") << seen[4];
    EXPECT_EQ(seen[4].substr(seen[4].size() - 2), "|2") << seen[4];
}

} // namespace
