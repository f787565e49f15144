#include "runtime/debug.h"

#include "runtime/clock.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

void Traced() { DEBUG_SCOPE("Contexte::SetKM"); }

TEST(DebugTest, CapturesTheStreamAndScopes) {
    rt::StartDebugCapture();
    Traced();
    DebugStream::acqFlux("../../Import/Export/M_Debug") << "Name_Of_File : '" << "menu0000" << "'" << std::endl;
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

TEST(ClockTest, VirtualClockMovesOnlyWhenTold) {
    rt::UseVirtualClock(true);
    DWORD t0 = GetTickCount();
    std::time_t w0 = rt::WallTime();
    EXPECT_EQ(GetTickCount(), t0);
    rt::AdvanceClock(1500);
    EXPECT_EQ(GetTickCount(), t0 + 1500);
    EXPECT_EQ(rt::WallTime(), w0 + 1);
    rt::UseVirtualClock(false);
}

} // namespace
