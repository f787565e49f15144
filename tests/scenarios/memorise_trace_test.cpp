// The session trace memorised from the demo's end-of-trace cell, on the whole program: the cell's
// request opens the memorised traces, F2 memorises the running trace into slot 1 with its zip,
// and F1 lets the diagnosis go on. The memorised line tells the trace by its date and vehicle.
#include "demo_program.h"

#include "faults/CLectureDefautsHtmlForm.h"
#include "runtime/paths.h"
#include "tracelib/tracelib.h"
#include "winlib/memotrace.h"

#include <algorithm>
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

// F2 on a second free slot of the same list memorises the session again: the new copy stands in
// the slot chosen, in place of the session's earlier one, whose slot and zip are freed; every free
// slot keeps offering F2.
TEST_F(MemoriseTraceTest, ASecondMemorisationReplacesTheSessionsEarlierCopy) {
    WalkToTheMemorisedTraces();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 1
    std::vector<std::string> seen;
    auto note = [this, &seen](const std::string& when) {
        WhenOnTop<TEvMemoTrace>([&seen, when](TEvMemoTrace& w) {
            seen.push_back(when + ": " + std::to_string(w.GetSelIndex()) + " " + w.GetItem(1).substr(0, 3) + "|" +
                           w.GetItem(2).substr(0, 3) + "|" + (rt::FileExists("TRACES\\traces1.xml") ? "1" : "") +
                           (rt::FileExists("TRACES\\traces1.zip") ? "z" : "") +
                           (rt::FileExists("TRACES\\traces2.xml") ? "2" : "") +
                           (rt::FileExists("TRACES\\traces2.zip") ? "z" : "") + "|" +
                           std::to_string(w.IsKeyVisible(1)));
        });
    };
    note("F2");
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    note("down");
    Press(VK_F2); // slot 2
    note("F2 again");
    PressWhenOnTop<TEvMemoTrace>(VK_UP);
    note("up");
    Press(VK_F1);
    SeeAndPress("Contrôle terminé", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();

    EXPECT_EQ(seen, (std::vector<std::string>{"F2: 1 05/||1z|0", "down: 2 05/||1z|1", "F2 again: 2 |05/|2z|0",
                                              "up: 1 |05/|2z|1"}));
}

// The diagnosis road memorised at its first end-of-trace list, then on through the injection ECU's
// identification, parameters and fault report, and left (F7, F3): the list offered at the exit
// memorises the session again on the next free slot, with its faults; that copy is the one kept.
TEST_F(MemoriseTraceTest, ASessionMemorisedBeforeItsEndIsMemorisedAgainWithWhatFollowed) {
    WalkToTheMemorisedTraces();
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_F2); // slot 1, before the ECU's part
    IntoTheInjectionEcu();
    ToTheInjectionFaults();
    PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F7);
    AnswerBox(VK_F3);
    PressWhenOnTop<TEvMemoTrace>(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_F2); // slot 2, the next free one
    Press(VK_F1);
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    // Each memorised copy, with the faults it holds: their codes and characterisations, as the
    // fault reading recorded them.
    std::vector<std::string> copies;
    for (int slot = 1; slot <= 10; ++slot) {
        rt::tracelib::TraceFile copy;
        if (!rt::tracelib::ReadTraceFile(rt::tracelib::MemorisedTracePath(slot), copy)) continue;
        const std::vector<std::string> codes = rt::tracelib::ItemFieldValues(copy, 102, 18);
        const std::vector<std::string> kinds = rt::tracelib::ItemFieldValues(copy, 102, 23);
        std::string held = std::to_string(slot) + ":";
        for (size_t i = 0; i < codes.size(); ++i)
            held += " " + codes[i] + (i < kinds.size() ? kinds[i] : std::string());
        copies.push_back(held);
    }
    EXPECT_EQ(copies, (std::vector<std::string>{"2: 21A 22B 31C 40D"}));
}

} // namespace
