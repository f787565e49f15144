/*
 * Starts programs of the installation through CGATHA32_ShellExecute and checks the arguments they
 * receive. A small script records its arguments in args.txt, which the test reads once the process
 * has ended. A program that cannot start gives 0 instead of a process id.
 */
#include "files/shellexec.h"

#include "runtime/process.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ShellExecTest : public InstallationTest {
protected:
    // A program of the installation that writes each argument it got on a line of args.txt.
    void WriteRecorder() {
        inst.WriteFile("EXE/record.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n");
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/record.sh").c_str(), 0755), 0);
    }
};

TEST_F(ShellExecTest, ParametersBecomeArgumentsAndNothingIsInterpretedByAShell) {
    WriteRecorder();
    struct Case {
        const char* parameters;
        const char* args;
    } cases[] = {
        {"", ""},
        {"http://x/?a=1&b=2", "http://x/?a=1&b=2\n"},
        {"\"a b\" c;rm -rf d $HOME", "a b\nc;rm\n-rf\nd\n$HOME\n"},
    };
    // Quotes group words and are dropped, while ; and $HOME pass as plain text: the last case
    // gives five arguments. Without parameters the script still creates args.txt, empty.
    for (const Case& c : cases) {
        const unsigned pid = CGATHA32_ShellExecute("EXE\\record.sh", c.parameters, 1);
        ASSERT_NE(pid, 0u) << c.parameters;
        // The script must have ended before args.txt is read, or the lines could be missing or
        // those of the case before.
        EXPECT_EQ(rt::WaitProcess(static_cast<int>(pid)), 0);
        EXPECT_EQ(inst.ReadFile("args.txt"), c.args) << c.parameters;
    }
}

TEST_F(ShellExecTest, AProgramThatCannotStartGivesZero) {
    inst.WriteFile("EXE/plain.txt", "not a program\n");
    for (const char* program : {"", "no-such-program-rz", "C:\\APP\\NOPE.EXE", "EXE\\plain.txt"})
        EXPECT_EQ(CGATHA32_ShellExecute(program, "x", 1), 0u) << program;
    EXPECT_EQ(CGATHA32_ShellExecute(nullptr, nullptr, 1), 0u);
}

} // namespace
