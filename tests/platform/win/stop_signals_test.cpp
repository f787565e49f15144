// The bound of the end: once a stop signal arrived, a process that does not end by itself (a wait
// that never comes back, a library that spins) is ended after the bound, with the signal's status.
#include "win/stop_signals.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A wait that never ends and that a signal does not break (the handlers restart it).
[[noreturn]] void WaitForEver() {
    int ends[2];
    if (::pipe(ends) != 0) std::_Exit(3);
    char c;
    for (;;)
        (void)::read(ends[0], &c, 1);
}

TEST(StopSignalsDeathTest, TheEndIsBoundedWhateverTheProgramWaitsOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                rt::win::SetEndBound(100);
                rt::win::QuitOnStopSignals();
                std::raise(signal);
                WaitForEver();
            },
            ::testing::ExitedWithCode(128 + signal), "the end of the program took too long")
            << signal;
    }
    // The rest of the end, armed by the program itself.
    EXPECT_EXIT(
        {
            rt::win::SetEndBound(100);
            rt::win::ArmEndBound();
            WaitForEver();
        },
        ::testing::ExitedWithCode(1), "took too long");
}

// A write to the vehicle under way when the signal comes is not cut by the bound: the end waits
// for it, says so, and ends the process at the write's own deadline when the end has not come.
TEST(StopSignalsDeathTest, AWriteUnderWayHoldsTheBoundUntilItsDeadline) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            rt::win::SetEndBound(50);
            rt::win::QuitOnStopSignals();
            rt::win::VehicleWriteScope write(1500);
            std::raise(SIGTERM);
            WaitForEver();
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "a write to the vehicle is under way; the end waits for it");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
}

// A write longer than the bound, then the rest of the end (the acknowledgement of the write, the
// end of the session trace): the end after the write has a whole bound of its own from the write's
// end, and the process ends with the status of the orderly end.
TEST(StopSignalsDeathTest, TheEndAfterALongWriteHasABoundOfItsOwn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rt::win::SetEndBound(1000);
            rt::win::QuitOnStopSignals();
            {
                rt::win::VehicleWriteScope write(60000);
                std::raise(SIGTERM);
                ::usleep(1500 * 1000); // the write, longer than the bound
            }
            ::usleep(300 * 1000); // the orderly end, well inside its own bound
            std::fprintf(stderr, "ended in order\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "ended in order");
    // ... and that bound still holds an end that never comes.
    EXPECT_EXIT(
        {
            rt::win::SetEndBound(300);
            rt::win::QuitOnStopSignals();
            {
                rt::win::VehicleWriteScope write(60000);
                std::raise(SIGTERM);
                ::usleep(600 * 1000);
            }
            WaitForEver();
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "took too long");
}

// Started to outlive its terminal (nohup), the program keeps ignoring the hang-up.
TEST(StopSignals, AnIgnoredHangUpStaysIgnored) {
    struct sigaction ignore {}, before {}, after {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGHUP, &ignore, &before);
    rt::win::QuitOnStopSignals();
    std::raise(SIGHUP);
    EXPECT_FALSE(rt::win::TakeStopSignal());
    rt::win::RestoreStopSignals();
    ::sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST(StopSignals, AWriteIsUnderWayWhileItsScopeLivesAndBeforeItsDeadline) {
    EXPECT_FALSE(rt::win::VehicleWriteUnderWay());
    {
        rt::win::VehicleWriteScope write(60000);
        EXPECT_TRUE(rt::win::VehicleWriteUnderWay());
        {
            rt::win::VehicleWriteScope inner(60000);
            EXPECT_TRUE(rt::win::VehicleWriteUnderWay());
        }
        EXPECT_TRUE(rt::win::VehicleWriteUnderWay());
    }
    EXPECT_FALSE(rt::win::VehicleWriteUnderWay());
    rt::win::VehicleWriteScope past(0);
    EXPECT_FALSE(rt::win::VehicleWriteUnderWay());
}

TEST(StopSignals, ASignalBetweenTwoInstallationsIsStillTaken) {
    rt::win::QuitOnStopSignals();
    std::raise(SIGTERM);
    rt::win::QuitOnStopSignals();
    EXPECT_TRUE(rt::win::TakeStopSignal());
    EXPECT_TRUE(rt::win::QuitBySignal());
    EXPECT_FALSE(rt::win::TakeStopSignal());
    rt::win::RestoreStopSignals();
    EXPECT_FALSE(rt::win::QuitBySignal());
}

} // namespace

// Kept until the exit, the program's handlers take a stop signal that comes after the orderly end:
// the process ends with the status of that end, not the signal's.
TEST(StopSignalsDeathTest, ASignalAfterTheEndLeavesTheStatusOfTheEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                rt::win::KeepStopSignalsUntilExit();
                rt::win::QuitOnStopSignals();
                std::raise(signal);
                if (!rt::win::TakeStopSignal()) std::_Exit(3);
                rt::win::RestoreStopSignals();
                rt::win::ArmEndBound();
                std::raise(signal);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << signal;
    }
}
