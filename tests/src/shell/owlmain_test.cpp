/*
 * Runs the program's entry point OwlMain in-process on a demo installation, then checks its return
 * code, the message boxes, the files written and the globals left behind. A step queued with
 * Display().Do looks at the program while it waits in its message loop and posts the quit message
 * that lets OwlMain return. Such a step must be queued before Run is called, since Run blocks
 * until the program ends. Refused runs queue no step, as they are expected to return 1 without
 * waiting.
 */
#include "shell/mirvanApp.h"

#include "base/CLignCom.h"
#include "base/CModeRZ2000.h"
#include "forms/globaldata.h"
#include "runtime/instance_lock.h"
#include "support/installation.h"
#include "win/winsys.h"

#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

class OwlMainTest : public InstallationTest {
protected:
    void SetUp() override { inst.CopyDemo(); }

    // The strings are taken by value so that argv can point into writable buffers that live until
    // OwlMain returns. The count includes the program name but not the closing null: two arguments
    // give 3, with four entries in argv.
    int Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        std::string program = "rz2000";
        argv.push_back(program.data());
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The quit message of a run stays posted: each run starts on a fresh window system.
        rt::win::ResetWindowSystem();
        return OwlMain(static_cast<int>(args.size()) + 1, argv.data());
    }

    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : inst.Display().MessageBoxes())
            texts.push_back(b.text + " / " + b.caption);
        return texts;
    }

    // Reads a value of the launch mode when the program first waits, then ends the run.
    void ReadLauncherThenQuit(const char* label) {
        // The marker differs from the values the tests expect, so a run that ends before its first
        // wait fails the comparison instead of passing on the previous run's value.
        m_sSeen = "<not run>";
        inst.Display().Do("launch mode", [this, label] {
            CInfoBurDiag info;
            CFacadeModeRZ2000().GetInfoBurDiag(info);
            m_sSeen = info.getValue(label);
            PostQuitMessage(0);
        });
    }
    std::string m_sSeen;
};

} // namespace

TEST_F(OwlMainTest, InvalidLauncherListsAreRefused) {
    // The second case holds a valid list but passes three arguments; the accepted runs in the
    // other tests pass one or two.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"ppsVehArchi=A1", "cfgScreen", "noTrace"}, {"ppsVehArchi="}, {"noTrace", "cfgScreen"}, {"shtLangue=FR"},
    };
    for (const auto& args : cases) {
        inst.Display().Clear();
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        EXPECT_EQ(Run(args), 1) << shown;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid RZO parameters / Erreur"}) << shown;
        EXPECT_EQ(g_pMirvanApp, nullptr);
    }
}

TEST_F(OwlMainTest, AValidListRunsTheLoopAndShutsDownInOrder) {
    mirvanApp* during = nullptr;
    std::new_handler handler = nullptr;
    std::string screen;
    // These values are captured inside the loop because the application pointer and the new
    // handler are both gone once OwlMain has returned.
    inst.Display().Do("running", [&] {
        during = g_pMirvanApp;
        handler = std::get_new_handler();
        screen = inst.Display().ScreenText();
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run({"ppsVehArchi=A1,shtLangue=FR"}), 0);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(handler, &MirvanOutOfMemory);
    EXPECT_NE(screen.find("[mirvanWindow \"0.1\"]"), std::string::npos)
        << "the frame is titled with the visible version\n"
        << screen;
    EXPECT_EQ(g_pMirvanApp, nullptr);
    EXPECT_EQ(std::get_new_handler(), nullptr);
    EXPECT_EQ(CFacadeModeRZ2000().WhichMode() & CModeRZ2000::MODE_PORTAIL, 0) << "the launch mode was freed";
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(inst.Exists("PRESERVE/tele.ini"));
    for (const char* folder : {"C/TMP", "C/APP/TEMP", "C/APP/KASTORIN/TMP"})
        EXPECT_TRUE(inst.Exists(folder)) << folder;
}

TEST_F(OwlMainTest, ArgumentsAreKeywordsOrTheList) {
    ReadLauncherThenQuit("ppsVehArchi=");
    EXPECT_EQ(Run({"ppsVehArchi=B2", "ppsVehArchi=A1"}), 0);
    EXPECT_EQ(m_sSeen, "A1") << "the second list wins";

    ReadLauncherThenQuit("ppsVehArchi=");
    EXPECT_EQ(Run({"CFGSCREEN", "ppsVehArchi=A1"}), 0);
    EXPECT_EQ(m_sSeen, "A1");
    EXPECT_TRUE(inst.Exists("PRESERVE/SVGDATA.INI")) << "the keyword in capitals places the frame, which saves it";

    ReadLauncherThenQuit("ppsVehArchi=");
    EXPECT_EQ(Run({"ppsVehArchi=A1", "NoTrace"}), 0);
    EXPECT_EQ(g_bTraceDialog, 0) << "noTrace in simulated mode";
    ReadLauncherThenQuit("ppsVehArchi=");
    EXPECT_EQ(Run({"ppsVehArchi=A1"}), 0);
    EXPECT_EQ(g_bTraceDialog, 1) << "simulated mode opens the trace dialog";
}

TEST_F(OwlMainTest, NoTraceCountsOnlyInSimulatedMode) {
    inst.WriteSetup("ModeSIMU=0\n");
    // Starting from 1 makes an ignored noTrace visible, as the flag must still be 1 after the run.
    // The flag is global and outlives the fixture, hence the reset at the end.
    g_bTraceDialog = 1;
    ReadLauncherThenQuit("ppsVehArchi=");
    EXPECT_EQ(Run({"noTrace", "ppsVehArchi=A1"}), 0);
    EXPECT_EQ(g_bTraceDialog, 1);
    g_bTraceDialog = 0;
}

TEST_F(OwlMainTest, ASecondInstanceIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* setup;
        const char* text;
    };
    for (const Case& c : {Case{"ModeSIMU=1\n", "RZ2000 is already running / Erreur"},
                          Case{"ModeSIMU=1\nReseauIndependant=1\n", "RZ2000 Ri is already running / Erreur"}}) {
        inst.WriteSetup(c.setup);
        inst.Display().Clear();
        // The file names another dictionary than the argument does, so unchanged content proves
        // that the refusal came before the write.
        inst.WriteFile("EXE/dico.txt", "Dico=THESAUGB.DBZ");
        // The lock is local to the loop body and is released at the end of each pass, which is
        // what lets the run after the loop start.
        rt::FileLock running;
        ASSERT_TRUE(running.TryLock("rz2000.lock"));
        EXPECT_EQ(Run({"ppsVehArchi=A1,shtLangue=THESAUFR.DBZ"}), 1);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.text});
        EXPECT_EQ(inst.ReadFile("EXE/dico.txt"), "Dico=THESAUGB.DBZ");
        EXPECT_FALSE(inst.Exists("tele.ini"));
        EXPECT_EQ(g_pMirvanApp, nullptr);
    }
    inst.Display().Clear();
    ReadLauncherThenQuit("ppsVehArchi=");
    EXPECT_EQ(Run({"ppsVehArchi=A1,shtLangue=THESAUFR.DBZ"}), 0) << "the lock goes with the running instance";
    EXPECT_EQ(inst.ReadFile("EXE/dico.txt"), "Dico=THESAUFR.DBZ");
}

TEST(OutOfMemoryDeathTest, TheHandlerEndsTheProcessWithCodeOne) {
    EXPECT_EXIT(MirvanOutOfMemory(), ::testing::ExitedWithCode(1), "ERROR ON MEMORY ALLOCATION, HEAP FULL");
}
