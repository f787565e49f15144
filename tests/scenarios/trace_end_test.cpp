// The session trace after its end cell, on the whole program and both tree roads of the root menu
// ("Choix du type" and "Diagnostic du véhicule de démonstration"): the end cell offers the trace
// to be memorised, then the trace goes on recording the injection ECU's part (identification,
// parameters, fault report). Leaving the diagnosis from the ECU's tree (F7, then F3) offers the
// trace again, with that part, before the program ends: it is never lost without a word. The
// memorisation list tells what each row holds: the running session's trace, a memorised trace by
// its date, VIN, vehicle and mileage, and every free slot as free.
#include "walk.h"

#include "faults/CLectureDefautsHtmlForm.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "tracelib/tracelib.h"
#include "winlib/memotrace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kFree = "Emplacement libre : F2 y mémorise la trace en cours";

class TraceEndTest : public walk::DemoWalkTest {
protected:
    // The rows name the day the trace was memorised: the workshop's Monday, whatever day a test
    // before this one in the same program set.
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        rt::SetVirtualWallTime(1767600000); // 5 January 2026, 08:00:00
    }
    // The rows of the memorised traces' list on top, as the list draws them.
    void ReadRows(std::vector<std::string>& rows) {
        WhenOnTop<TEvMemoTrace>([this, &rows](TEvMemoTrace& w) {
            w.UpdateWindow();
            rows = Display().WindowTexts(w.GetHandle());
        });
    }

    // Into the injection ECU's tree by that road of the root menu, on to its fault report, then
    // F7 and F3 there; the list offered at the exit memorises the trace into slot 1.
    void LeaveFromTheEcuTree(int rootItem) {
        WalkToTheInjectionTree(rootItem);
        PressWhenOnTop<TFenetreParam>(VK_F1);
        PressWhenOnTop<CLectureDefautsHtmlForm>(VK_F7);
        AnswerBox(VK_F3);
        ReadRows(m_Before);
        Press(VK_DOWN);
        Press(VK_F2);
        ReadRows(m_After);
        Press(VK_F1);
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }

    // The memorised trace of slot 1 holds the injection ECU's fault reading, recorded after the
    // trace's end cell.
    static void ExpectTheEcuPartMemorised() {
        rt::tracelib::TraceFile memorised;
        ASSERT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::MemorisedTracePath(1), memorised));
        const auto& r = memorised.records;
        const auto fault = std::find(r.begin(), r.end(), rt::tracelib::TraceRecord{1, 3, "DEBUT", ""});
        ASSERT_NE(fault, r.end()) << "no fault reading in the memorised trace";
        EXPECT_NE(std::find(fault, r.end(), rt::tracelib::TraceRecord{3, 19, "NRC16", ""}), r.end());
    }

    void ExpectTheRows() {
        const auto has = [](const std::vector<std::string>& rows, const std::string& text) {
            return std::find(rows.begin(), rows.end(), text) != rows.end();
        };
        EXPECT_TRUE(has(m_Before, "Trace de la session en cours")) << ::testing::PrintToString(m_Before);
        EXPECT_EQ(std::count(m_Before.begin(), m_Before.end(), kFree), 10) << ::testing::PrintToString(m_Before);
        // Slot 1 now holds the trace: its date and time, its vehicle; no VIN nor mileage, which
        // only the road's identification read, with no screen showing them. Nine slots stay free,
        // each still offering F2.
        EXPECT_EQ(std::count(m_After.begin(), m_After.end(), kFree), 9) << ::testing::PrintToString(m_After);
        EXPECT_TRUE(has(m_After, "05/01/2026 08:00 ")) << ::testing::PrintToString(m_After);
        EXPECT_TRUE(has(m_After, "DEMO BERLINE ")) << ::testing::PrintToString(m_After);
    }

    std::vector<std::string> m_Before, m_After;
};

TEST_F(TraceEndTest, TheDiagnosisRoadOffersTheEcuPartAtTheExit) {
    LeaveFromTheEcuTree(1);
    ExpectTheEcuPartMemorised();
    ExpectTheRows();
}

TEST_F(TraceEndTest, TheTypeChoiceRoadOffersTheEcuPartAtTheExit) {
    LeaveFromTheEcuTree(0);
    ExpectTheEcuPartMemorised();
}

} // namespace
