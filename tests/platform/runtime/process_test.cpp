/*
 * Checks how programs are started, how command lines are split and how message boxes are answered
 * without a user. ShellExecuteA starts a program and rt::LastStartedProcess names it, so a test
 * waits for it before looking at the files it leaves. Message boxes go to the test display, which
 * records them and supplies the answers.
 */
#include "runtime/process.h"

#include "runtime/debug.h"
#include "runtime/display.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ProcessTest : public InstallationTest {};

// ShellExecute reports success with a value above 32; smaller ones are error codes.
bool Succeeded(HINSTANCE h) { return reinterpret_cast<intptr_t>(h) > 32; }

TEST_F(ProcessTest, StartsProgramsWithoutAShell) {
    // The parameters reach the program as arguments: nothing is interpreted by a shell.
    inst.WriteFile("out/.keep", "");
    // The quotes make "out/a b;rm -rf x" one argument, which touch creates as one file name. A
    // shell would end the command at an unquoted semicolon.
    HINSTANCE h = ShellExecuteA(nullptr, "open", "touch", "\"out/a b;rm -rf x\" out/c", "", SW_SHOWNORMAL);
    ASSERT_TRUE(Succeeded(h));
    EXPECT_EQ(rt::WaitProcess(rt::LastStartedProcess()), 0);
    EXPECT_TRUE(inst.Exists("out/a b;rm -rf x"));
    EXPECT_TRUE(inst.Exists("out/c"));
}

TEST_F(ProcessTest, ReportsMissingProgramsAsWindowsFailures) {
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "C:\\APP\\RZMESURE.EXE", "", "", 1)),
              SE_ERR_FNF);
    EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "no-such-program-rz", "", "", 1)), 32);
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "", "", "", 1)), SE_ERR_FNF);
}

TEST_F(ProcessTest, RunsAnExecutableOfTheInstallation) {
    inst.WriteFile("EXE/tool.sh", "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    ASSERT_EQ(::chmod((inst.Root() + "/EXE/tool.sh").c_str(), 0755), 0);
    // The program is found in another case, and the folder argument becomes its working directory,
    // so out.txt lands in EXE.
    ASSERT_TRUE(Succeeded(ShellExecuteA(nullptr, "open", "exe\\TOOL.SH", "bonjour out.txt", "EXE", 1)));
    EXPECT_EQ(rt::WaitProcess(rt::LastStartedProcess()), 0);
    EXPECT_EQ(inst.ReadFile("EXE/out.txt"), "bonjour\n");
}

TEST(CommandLineTest, SplitsLikeWindows) {
    // Quotes group text without ending an argument, so d"e f"g gives "de fg", and an empty pair
    // still counts as an argument.
    EXPECT_EQ(rt::SplitCommandLine("a  \"b c\" d\"e f\"g \"\""),
              (std::vector<std::string>{"a", "b c", "de fg", ""}));
    EXPECT_TRUE(rt::SplitCommandLine("   ").empty());
}

TEST_F(ProcessTest, MessageBoxesGoToTheDisplayAndAnswerFromTheScript) {
    // The prepared answer serves one box only. The next ones fall back on a default for their
    // buttons: IDOK, then IDRETRY.
    inst.Display().AnswerNextMessageBox(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Continuer ?", "Question", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "RZ2000 is already running", "Erreur", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxExA(nullptr, "Réessayer ?", nullptr, MB_RETRYCANCEL, 0), IDRETRY);
    ASSERT_EQ(inst.Display().MessageBoxes().size(), 3u);
    EXPECT_EQ(inst.Display().MessageBoxes()[1].text, "RZ2000 is already running");
    EXPECT_EQ(inst.Display().MessageBoxes()[1].caption, "Erreur");
    MessageBeep(0);
    EXPECT_EQ(inst.Display().BeepCount(), 1);
}

} // namespace
