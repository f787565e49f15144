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

} // namespace
