// A test program that ends in any way leaves nothing in the temporary folder it was started with:
// what its tests make (their installations, the database engine's folder) lies in a folder of the
// program's own, which goes even when the program is aborted (a sanitizer's stop) or killed
// (ctest's time limit); and a process that one of its tests held stopped goes on.
#include "support/installation.h"
#include "support/stopped_processes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// How the program's side ends, and the file where it notes the process it held stopped.
constexpr const char* kEndVariable = "RZ_TEST_END_HOW";
constexpr const char* kStoppedVariable = "RZ_TEST_END_STOPPED";

// The program's side, in the process the test starts: an installation made (with the engine's
// folder), a process held stopped, then the end the test asked for.
TEST(TestProgramEndSide, MakesAnInstallationStopsAProcessAndEnds) {
    const char* how = std::getenv(kEndVariable);
    const char* noted = std::getenv(kStoppedVariable);
    if (!how || !noted) GTEST_SKIP() << "runs in the process of TestProgramEnd";
    TestInstallation inst;
    inst.WriteFile("left.txt", "made by a test that did not end\n");
    pid_t held = -1;
    char* const args[] = {const_cast<char*>("sleep"), const_cast<char*>("600"), nullptr};
    ASSERT_EQ(::posix_spawnp(&held, "sleep", nullptr, nullptr, args, environ), 0);
    StoppedProcesses stopped({held});
    ASSERT_TRUE(stopped.WaitUntilStopped(60000));
    std::ofstream(noted) << held << "\n";
    // No core file of the abort beside the test.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (std::string(how) == "abort") std::abort();
    ::raise(SIGKILL);
}

bool Empty(const fs::path& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        names.push_back(entry.path().string());
    return names;
}

// Looks every 10 ms until the condition holds, for a minute at most (a loaded machine).
template <class Condition> bool Within60s(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        ::poll(nullptr, 0, 10);
    return condition();
}

TEST(TestProgramEnd, AnAbortedOrKilledTestProgramLeavesNothingAndNoProcessStopped) {
    const struct {
        const char* how;
        int signal;
    } ends[] = {{"abort", SIGABRT}, {"kill", SIGKILL}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        // The temporary folder the program is started with, and the file of the process it stops.
        std::string pattern = (fs::temp_directory_path() / "rz2000-end-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path given = pattern;
        const std::string notedFile = given.string() + ".stopped";
        std::vector<std::string> env;
        for (char** v = environ; *v; ++v) {
            const std::string entry = *v;
            bool dropped = false;
            // The program's side makes a folder of its own (no share of ctest's, no folder given).
            for (const char* name : {"TMPDIR=", "RZ_TEST_PRIVATE_FOLDER=", "GTEST_TOTAL_SHARDS=", "GTEST_SHARD_INDEX=",
                                     "GTEST_OUTPUT=", "ASAN_OPTIONS="})
                dropped = dropped || entry.rfind(name, 0) == 0;
            if (!dropped) env.push_back(entry);
        }
        env.push_back("TMPDIR=" + given.string());
        env.push_back(std::string(kEndVariable) + "=" + end.how);
        env.push_back(std::string(kStoppedVariable) + "=" + notedFile);
        // An abort as the sanitizers' own stop makes it (abort_on_error), without their report.
        env.push_back("ASAN_OPTIONS=detect_leaks=0:handle_abort=0");
        std::vector<std::string> args = {"/proc/self/exe",
                                         "--gtest_filter=TestProgramEndSide.MakesAnInstallationStopsAProcessAndEnds"};
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_t child = -1;
        ASSERT_EQ(::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()), 0);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program's side ended with status " << status;
        EXPECT_EQ(WTERMSIG(status), end.signal);

        int held = -1;
        std::ifstream(notedFile) >> held;
        ASSERT_GT(held, 0) << "the program's side noted no process";
        const bool goesOn = Within60s([held] { return !StoppedProcesses::IsStopped(held); });
        ::kill(held, SIGKILL);
        EXPECT_TRUE(goesOn) << "the process held stopped by the killed test stays stopped";
        EXPECT_TRUE(Within60s([&given] { return Empty(given); }))
            << "left in the temporary folder:\n"
            << ::testing::PrintToString(Entries(given));
        std::error_code ec;
        fs::remove_all(given, ec);
        fs::remove(notedFile, ec);
    }
}

} // namespace
