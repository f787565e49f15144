// Leaving the program: the confirmation screen, the launcher's exit flag and the exit through
// the installation test.
#include "screens/ExitInfo.h"

#include "base/CModeRZ2000.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/globaldata.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "shell/mirvanApp.h"
#include "support/launch.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each entry is a number, a tab and a text. The asterisk marks where a value goes: entry 116393 is
// shown as "Voulez-vous quitter RZ2000 ?" once the tool title is RZ2000. The tests below compare
// whole sentences built from these entries, so a text changed here must be changed in their
// expectations too.
const char* const kDictionary = "116393\tVoulez-vous quitter * ?\n"
                                "116394\tOui pour quitter\n"
                                "116395\tNon pour rester\n"
                                "125081\tFermeture de * en cours\n"
                                "82504\tVeuillez patienter\n"
                                "105575\tLa sortie a échoué\n"
                                "103121\tQuitter pour le test d'installation * ?\n"
                                "103122\tLe programme sera fermé\n"
                                "113371\tLancement du test d'installation *\n"
                                "113372\tLe test d'installation * n'a pas pu être lancé\n"
                                "104511\tProgramme introuvable : \n"
                                "103126\tLe test d'installation * a échoué\n"
                                "104512\tMémoire insuffisante pour le test *\n"
                                "113373\tLe test d'installation * n'a pas répondu\n";

// Each test gets an installation holding the dictionary above and a created main window, which is
// the parent handed to every ExitConfirmationProcess of this fixture. Keys and other display steps
// are queued first and are consumed while execute() runs, so a step queued after execute() would
// come too late for it.
class ExitTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.WriteFile("DICO/THESAUFR.DBZ", kDictionary);
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // parent window that was not created.
        ASSERT_TRUE(main.Create());
    }
    // The mode object is a single shared instance; freeing it here keeps one test's mode out of
    // the next.
    void TearDown() override { CModeRZ2000::FreeInstance(); }

    // With the vehicle entry in the launcher's list the exit goes through without any key being
    // pressed; with an empty list the user has to confirm.
    static void SetPortal(bool on) { StoreLauncherList(on ? "ppsVehArchi=DEMO BERLINE" : ""); }

    // Presses the key once the error lines are up (the Valid key shown).
    void PressOnError(UINT vk) {
        // The key must not be sent earlier: until the Valid key shows, the window still belongs to
        // the running exit and the key would not close the error.
        Display().WaitFor("the error lines", [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->IsValidVisible();
        });
        Press(vk);
    }

    // Sets up an installation test that can be started but ends at once without writing a report,
    // so that whatever report is found comes from the test's own steps. The extra lines go after
    // the two settings and must each end with a newline if more follow.
    void WriteInstallationTest(const std::string& setupExtra = "") {
        inst.WriteFile("EXE/WQT2.SH", "#!/bin/sh\nexit 0\n");
        // The program is really started, so it needs its execute bits. A failed assertion leaves
        // only this helper; the setup is then not written, but the calling test goes on.
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/WQT2.SH").c_str(), 0755), 0);
        inst.WriteSetup("PATH_NAME=EXE\\\nTestInstallationProgramme=EXE\\WQT2.SH\n" + setupExtra);
    }

    // Declared with the fixture, so it outlives the processes that the test bodies create with its
    // address.
    TWindow main{nullptr, "main"};
};

TEST_F(ExitTest, StandardExitWritesTheLaunchersFlagOnlyWhenConfirmed) {
    // The result is 1 for an exit and 0 for staying. The cases with portal set queue no key at
    // all; the others go through the question, where F3 confirms, F4 refuses and other keys are
    // ignored.
    struct Case {
        bool portal;
        std::vector<UINT> keys;
        const char* setup;
        int result;
        const char* launcherFile; // empty: nothing written anywhere
    } cases[] = {
        {true, {}, "", 1, "C/TESK2000/APLAUNCH.INI"},
        {true, {}, "PathFichShell=D:\\SHELL\\LAUNCH.INI\n", 1, "D/SHELL/LAUNCH.INI"},
        {false, {VK_F3}, "", 1, "C/TESK2000/APLAUNCH.INI"},
        {false, {VK_F4}, "", 0, ""},
        {false, {VK_ESCAPE, VK_F1, VK_RETURN, VK_F4}, "", 0, ""}, // none of those is an answer but F4
        {false, {VK_ESCAPE, VK_F3}, "", 1, "C/TESK2000/APLAUNCH.INI"},
    };
    // The launcher's folders exist; its file is written there.
    inst.WriteFile("C/TESK2000/.keep", "");
    inst.WriteFile("D/SHELL/.keep", "");
    for (const Case& c : cases) {
        // Both possible files are removed before each case, as a file left by the case before
        // would break the check that nothing was written.
        rt::RemoveFile("C:\\TESK2000\\APLAUNCH.INI");
        rt::RemoveFile("D:\\SHELL\\LAUNCH.INI");
        inst.WriteSetup(c.setup);
        SetPortal(c.portal);
        // Queued before the process exists; execute() then takes them one after the other. The
        // check on StepsLeft() afterwards shows that the ignored keys were consumed too.
        for (UINT k : c.keys)
            Press(k);
        StandardExitInfo info("Titre", "Sous-titre");
        ExitConfirmationProcess process(&info, &main);
        EXPECT_EQ(process.execute(), c.result) << c.setup << c.keys.size();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        // Both places are looked at in each case. With PathFichShell set, D/SHELL must hold the
        // flag and C/TESK2000 must stay empty; an empty launcherFile equals neither name, so both
        // files must be absent.
        for (const char* file : {"C/TESK2000/APLAUNCH.INI", "D/SHELL/LAUNCH.INI"}) {
            if (std::string(file) == c.launcherFile)
                EXPECT_EQ(inst.ReadFile(file), "[APPLICATION]\r\nSORTIE=TRUE\r\n") << file;
            else
                EXPECT_FALSE(inst.Exists(file)) << file;
        }
    }
}

TEST_F(InstallationTest, AConfirmedExitEndsTheSessionTraceOfTheApplicationsDispatcher) {
    inst.WriteFile("DICO/THESAUFR.DBZ", kDictionary);
    mirvanApp app(true, "RZ2000");
    VOQ_Manager voq;
    // The application only gets the address of a local manager, which is why the pointer is taken
    // back at the end of the test.
    app.m_pVoqManager = &voq;
    // With this entry the exit needs no confirmation, so the test queues no keys.
    StoreLauncherList("ppsVehArchi=DEMO BERLINE");
    {
        // The inner scope destroys the window before the manager is detached and the mode is
        // freed.
        TWindow main(nullptr, "main");
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        ASSERT_TRUE(main.Create());
        struct Case {
            bool started;
            bool ended;
        };
        for (const Case& c : {Case{true, true}, Case{false, false}}) {
            // Without this the second case would find the trace written by the first and read it
            // as its own.
            rt::RemoveFile(rt::tracelib::RunningTracePath());
            if (c.started) voq.m_pTrace->TNewTrace();
            StandardExitInfo info("Titre", "");
            ExitConfirmationProcess process(&info, &main);
            EXPECT_EQ(process.execute(), 1);
            EXPECT_EQ(voq.m_pTrace->m_bRecording, 0);
            rt::tracelib::TraceFile trace;
            // In the first case the file must exist and carry its end mark. In the second, reading
            // must fail: leaving the program does not create a trace that was never started.
            EXPECT_EQ(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), trace), c.started);
            EXPECT_EQ(trace.ended, c.ended);
        }
    }
    // The manager was declared after the application and is therefore destroyed before it; the
    // pointer must not outlast it.
    app.m_pVoqManager = nullptr;
    CModeRZ2000::FreeInstance();
}

TEST_F(ExitTest, TheScreenAsksWithTheToolsTitleThenShowsTheExitText) {
    ZORVANE_GlobalExternalData::gObj()->getDataServer()->setToolTitle("RZ2000");
    std::string question, keys;
    Display().WaitFor("the question", [] { return screen::TopWindowAs<TStandardTextWindow>() != nullptr; });
    // The question is on screen only while execute() runs, so its texts are copied by a step
    // queued between the wait and the F3 that answers it. The step writes to locals by reference;
    // they live until the test ends.
    Display().Do("read", [&] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        question = w->GetMessage() + "|" + w->GetPrompt();
        keys = w->GetKeyText(2) + "|" + w->GetKeyText(3);
    });
    Press(VK_F3);
    StandardExitInfo info("Titre", "");
    ExitConfirmationProcess process(&info, &main);
    ASSERT_EQ(process.execute(), 1);
    EXPECT_EQ(question, "Voulez-vous quitter RZ2000 ?|Oui pour quitter.\nNon pour rester.");
    EXPECT_EQ(keys, "F3 Oui|F4 Non");
    // The process keeps its window after execute() returns, now with the closing text in place of
    // the question. The label of F3 must be gone, as there is nothing left to answer.
    ASSERT_NE(process.GetTextWindow(), nullptr);
    EXPECT_EQ(process.GetTextWindow()->GetMessage(), "Fermeture de RZ2000 en cours.\n");
    EXPECT_EQ(process.GetTextWindow()->GetPrompt(), "Veuillez patienter.");
    EXPECT_EQ(process.GetTextWindow()->GetKeyText(2), "");
}

TEST_F(ExitTest, InstallationTestExitAnswersByItsReport) {
    // Only CR=OK lets the program leave. A report without a CR line counts as failed, just like
    // CR=KO, while no report at all has a detail line of its own.
    struct Case {
        const char* report; // null: the program writes none
        int result;
        const char* detail;
        const char* general;
    } cases[] = {
        {"[TEST INSTALLATION]\r\nCR=OK\r\n", 1, "", ""},
        {"[TEST INSTALLATION]\r\nCR=KO\r\n", 0, "Le test d'installation 2 a échoué.", "La sortie a échoué."},
        {"[TEST INSTALLATION]\r\n", 0, "Le test d'installation 2 a échoué.", "La sortie a échoué."},
        {nullptr, 0, "Le test d'installation 2 n'a pas répondu.", "La sortie a échoué."},
    };
    WriteInstallationTest();
    SetPortal(true);
    for (const Case& c : cases) {
        // A report left by an earlier run does not count.
        inst.WriteFile("EXE/WQT2.cr", "[TEST INSTALLATION]\r\nCR=OK\r\n");
        // The report arrives only after twenty polling intervals, so the answer has to come from
        // repeated looks and not from the first one. Had the old report been accepted, the failing
        // cases would return 1.
        Display().Idle(20 * WQT2ExitInfo::kPollWaitMs);
        if (c.report) Display().Do("the report", [&] { inst.WriteFile("EXE/WQT2.cr", c.report); });
        // Only a failure shows error lines, which wait for a key. Queuing one for the successful
        // case would leave a step over.
        if (!c.result) PressOnError(VK_RETURN);
        const uint64_t start = rt::NowMs();
        WQT2ExitInfo info("Titre", "");
        ExitConfirmationProcess process(&info, &main);
        EXPECT_EQ(process.execute(), c.result) << (c.report ? c.report : "none");
        std::string l1, detail, general;
        int keySet = 0;
        info.getTexteErreur(l1, detail, general, keySet);
        EXPECT_EQ(detail, c.detail);
        EXPECT_EQ(general, c.general);
        // The report is gone after every outcome, so it cannot be taken for the answer of a later
        // run.
        EXPECT_FALSE(inst.Exists("EXE/WQT2.cr"));
        if (!c.report) {
            // Giving up is allowed only after all the polls: the time spent must be at least the
            // number of polls times the wait between them.
            EXPECT_GE(rt::NowMs() - start, WQT2ExitInfo::kPolls * WQT2ExitInfo::kPollWaitMs);
        }
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }
}

TEST_F(ExitTest, InstallationTestThatCannotStartGivesTheLineOfItsResult) {
    // A program that does not exist and an empty setting end alike. The general line differs from
    // that of a failed report: here it says that the test could not be launched.
    struct Case {
        const char* program;
        const char* detail;
    } cases[] = {
        {"EXE\\ABSENT.EXE", "Le test d'installation 2 a échoué."},
        {"", "Le test d'installation 2 a échoué."},
    };
    SetPortal(true);
    for (const Case& c : cases) {
        inst.WriteSetup(std::string("TestInstallationProgramme=") + c.program + "\n");
        PressOnError(VK_RETURN);
        WQT2ExitInfo info("Titre", "");
        ExitConfirmationProcess process(&info, &main);
        EXPECT_EQ(process.execute(), 0);
        std::string l1, detail, general;
        int keySet = 0;
        info.getTexteErreur(l1, detail, general, keySet);
        EXPECT_EQ(detail, c.detail) << c.program;
        EXPECT_EQ(general, "Le test d'installation 2 n'a pas pu être lancé");
        EXPECT_EQ(keySet, 2);
    }
}

// The folder comes from PATH_NAME, whatever folder the program itself is in. Both kinds of slash
// end a folder, and only the last extension of the bare name is replaced: a.b.exe gives a.b.cr,
// and the dot in the folder v1.2 does not cut wqt2.
TEST(WQT2ReportPath, IsTheProgramsNameWithCrInTheProgramFolder) {
    TestInstallation inst;
    inst.WriteSetup("PATH_NAME=C:\\APP\\\n");
    EXPECT_EQ(WQT2ExitInfo::ReportPath("D:\\OUTILS\\WQT2.EXE"), "C:\\APP\\WQT2.cr");
    EXPECT_EQ(WQT2ExitInfo::ReportPath("tests/v1.2/wqt2"), "C:\\APP\\wqt2.cr");
    EXPECT_EQ(WQT2ExitInfo::ReportPath("X:\\a.b.exe"), "C:\\APP\\a.b.cr");
    EXPECT_EQ(WQT2ExitInfo::ReportPath("WQT2"), "C:\\APP\\WQT2.cr");
}

} // namespace
