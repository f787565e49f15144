/*
 * Checks the debug stream with its three outlets, a capture in memory, a file and none, and then
 * the virtual clock. Scopes, stream output, Format and OutputDebugStringA all end in the same
 * capture, in call order. The outlets and the clock are shared, so each test sets the state it
 * needs and switches it off at its end.
 */
#include "runtime/debug.h"

#include "runtime/clock.h"
#include "runtime/debug_file.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

// The scope writes its Begin line here and its End line when the function returns.
void Traced() { DEBUG_SCOPE("Contexte::SetKM"); }

TEST(DebugTest, CapturesTheStreamAndScopes) {
    rt::StartDebugCapture();
    Traced();
    DebugStream::acqFlux("../../Import/Export/M_Debug") << "Name_Of_File : '" << "menu0000" << "'" << std::endl;
    // The result is the number of characters written: 11 for the label, 1 for the digit and 1 for
    // the line feed.
    EXPECT_EQ(DebugStream::acqFlux("x").Format("%s%d\n", "Id Texte : ", 3), 13);
    OutputDebugStringA("CHtmlFile::CHtmlFile\n");
    EXPECT_EQ(rt::DebugCaptured(), "Contexte::SetKM => Begin\nContexte::SetKM => End\n"
                                   "Name_Of_File : 'menu0000'\nId Texte : 3\nCHtmlFile::CHtmlFile\n");
    rt::StopDebugCapture();
}

TEST(DebugTest, WithoutASinkNothingIsFormatted) {
    rt::StopDebugCapture();
    rt::SetDebugFile("");
    EXPECT_FALSE(DebugStream::IsActive());
    EXPECT_EQ(DebugStream::acqFlux("x").Format("%s", "ignored"), 0);
}

// A trace left on for ever stays within twice its bound: the file moves aside when full, and only
// the last one moved aside is kept.
TEST(DebugTest, TheFileOfTheStreamIsBounded) {
    TestInstallation inst;
    const std::string name = inst.Root() + "/debug.txt";
    rt::StopDebugCapture();
    rt::SetDebugFile(name);
    rt::SetDebugFileLimit(1000);
    const std::string line(99, 'x');
    // Each turn writes 100 + 4 bytes, so 10400 bytes in all pass through a limit of 1000 and the
    // file moves aside several times.
    for (int i = 0; i < 100; ++i) {
        DebugStream::acqFlux("x") << line << "\n";
        DebugStream::acqFlux("x").Format("%03d\n", i);
    }
    rt::SetDebugFile("");
    const std::string last = inst.ReadFile("debug.txt");
    const std::string before = inst.ReadFile("debug.txt.1");
    EXPECT_LE(last.size(), 1000u);
    EXPECT_LE(before.size(), 1000u);
    EXPECT_GE(before.size(), 900u);
    EXPECT_NE(last.find("099\n"), std::string::npos) << "the last lines are in the current file";
    EXPECT_EQ(before.find("099\n"), std::string::npos);
    EXPECT_NE(before.find(std::string(99, 'x') + "\n"), std::string::npos);
}

TEST(ClockTest, VirtualClockMovesOnlyWhenTold) {
    rt::UseVirtualClock(true);
    DWORD t0 = GetTickCount();
    std::time_t w0 = rt::WallTime();
    EXPECT_EQ(GetTickCount(), t0);
    rt::AdvanceClock(1500);
    EXPECT_EQ(GetTickCount(), t0 + 1500);
    // Ticks count milliseconds and wall time whole seconds, so 1500 ms adds only 1 here.
    EXPECT_EQ(rt::WallTime(), w0 + 1);
    rt::UseVirtualClock(false);
}

} // namespace
