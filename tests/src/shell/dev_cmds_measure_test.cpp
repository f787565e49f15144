// The developer menu's bar reached by clicks, its progress bar (the dynamic download window moved every 250 ms) and its
// live parameter window on test parameters.
#include "forms/dyna_download.h"
#include "forms/globaldata.h"
#include "measure/TFenetreParam.h"
#include "runtime/clock.h"
#include "screens/TEvMainWindow.h"
#include "shell/mirvanWindow.h"
#include "support/menus.h"
#include "support/screen.h"
#include "win/menu.h"
#include "win/winsys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Same frame and client window as a running application, but the main window is not registered in
// the global data. The coding help test relies on that: its command then leaves a trace that the
// test can find.
class DevCmdsMeasureTest : public ScreenTest {
protected:
    void SetUp() override {
        rt::win::SetScreenSize(1024, 768);
        inst.WriteFile("DICO/THESAUFR.DBZ", "53963\tTéléchargement en cours\n67196\tTéléchargement effectué\n");
        frame = new mirvanWindow(nullptr, "RZ2000", nullptr, true);
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new TEvMainWindow(frame, "Diagnostic");
        ASSERT_TRUE(main->Create());
        frame->SetClientWindow(main);
    }
    void TearDown() override { delete frame; }
    void Command(UINT id) { frame->SendMessageA(WM_COMMAND, id, 0); }

    // Null unless the window on top is of this type, so it serves both to wait for the window and
    // to check that it has gone.
    static TFenetreParam* ParamWindow() { return screen::TopWindowAs<TFenetreParam>(); }
    // Answers -1 without a window, so that a wait for 0 is met by an open window at its first step
    // and not by a missing one.
    static int Progression() {
        TFenetreTelechargementDyna* w = GetFenetreTelechargementDyna();
        return w ? w->GetProgression() : -1;
    }

    mirvanWindow* frame = nullptr;
    TEvMainWindow* main = nullptr;
};

} // namespace

TEST_F(DevCmdsMeasureTest, TheProgressBarRunsItsStepsEvery250MsThenShowsTheEndAndCloses) {
    std::string title;
    std::vector<int> seen;
    Display().WaitFor("the window open", [&] { return Progression() == 0; });
    Display().Do("title", [&] { title = GetFenetreTelechargementDyna()->GetTitle(); });
    // Each wait is met only by its exact value and the waits run in order. A bar that jumped over
    // 50 would leave that step waiting and fail the test.
    for (int step : {1, 50, 99})
        Display().WaitFor("step " + std::to_string(step), [&, step] {
            // The value is recorded only when it matches, and the step is then over, so each
            // number appears once in the list.
            if (Progression() != step) return false;
            seen.push_back(step);
            return true;
        });
    std::string end;
    // The end text must be set and the bar must stand at 100. The text is copied here because the
    // window is gone after the command.
    Display().WaitFor("the end text", [&] {
        TFenetreTelechargementDyna* w = GetFenetreTelechargementDyna();
        if (!w || w->GetFin().empty()) return false;
        end = w->GetFin();
        return Progression() == 100;
    });
    // Both counters are read just before the command, so that the differences below measure the
    // command alone.
    const uint64_t start = rt::NowMs();
    const uint64_t messages = rt::win::MessagesTaken();
    Command(110);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(title, "Téléchargement en cours");
    EXPECT_EQ(seen, (std::vector<int>{1, 50, 99}));
    EXPECT_EQ(end, "Téléchargement effectué");
    // 99 steps, the end and the close: 101 waits of 250 ms of virtual time.
    EXPECT_EQ(rt::NowMs() - start, 101u * 250u);
    // One timer message a wait, and a few paints: no loop that spins.
    EXPECT_LT(rt::win::MessagesTaken() - messages, 101u * 3u);
    EXPECT_EQ(GetFenetreTelechargementDyna(), nullptr);
    EXPECT_EQ(inst.Display().MessageBoxes().size(), 0u);
}

TEST_F(DevCmdsMeasureTest, TheProgressBarStopsWhenTheMessageLoopsEnd) {
    Display().WaitFor("step 10", [] { return Progression() == 10; });
    Display().Do("quit", [] { PostQuitMessage(0); });
    const uint64_t start = rt::NowMs();
    Command(110);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // Step 10 is reached after ten waits, 10 x 250 = 2500 ms. An equal time shows that the command
    // did not wait once more after the quit.
    EXPECT_EQ(rt::NowMs() - start, 10u * 250u);
    EXPECT_EQ(GetFenetreTelechargementDyna(), nullptr);
}

TEST_F(DevCmdsMeasureTest, TheParameterWindowShowsItsTestParametersAndClosesOnItsKey) {
    int count = 0;
    std::vector<std::string> texts;
    HWND window = nullptr;
    Display().WaitFor("the parameter window", [] { return ParamWindow() != nullptr; });
    // The count and the texts are read while the window is open. The handle is kept as well,
    // because it can still be given to IsWindow after the window object has gone.
    Display().Do("read it", [&] {
        TFenetreParam* w = ParamWindow();
        window = w->GetHandle();
        count = w->getEcranParam().getNbParam();
        texts = Display().WindowTexts(window);
    });
    // F8 on a live window that plays is not a print: the loop gives the window the focus again.
    Press(VK_F8);
    bool focused = false;
    Display().Do("focus", [&] { focused = GetFocus() == window; });
    Press(VK_F1);
    Command(112);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(count, 18);
    // Compares whole texts, so a value that is only part of a longer drawn text does not count as
    // shown.
    auto shown = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(shown("Mesure de paramètres de test"));
    EXPECT_TRUE(shown("Boitier de servitude intelligente (BSI)"));
    EXPECT_TRUE(shown("Régime moteur1"));
    EXPECT_TRUE(shown("125.54451"));
    EXPECT_TRUE(shown("000000.00")) << "the value shown through the test's format";
    EXPECT_TRUE(shown("tr/min"));
    EXPECT_TRUE(focused);
    EXPECT_EQ(ParamWindow(), nullptr);
    EXPECT_FALSE(IsWindow(window)) << "destroyed when its key ended it";
}

TEST_F(DevCmdsMeasureTest, TheParameterWindowEndsWithTheMessageLoops) {
    HWND window = nullptr;
    Display().WaitFor("the parameter window", [] { return ParamWindow() != nullptr; });
    Display().Do("quit", [&] {
        // The handle is taken before the quit is posted, since the command ends the window soon
        // after.
        window = ParamWindow()->GetHandle();
        PostQuitMessage(0);
    });
    Command(112);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // IsWindow is false for a null handle too, so without this check the next line would pass even
    // if the window had never opened.
    EXPECT_NE(window, nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(DevCmdsMeasureTest, AClickOnZorvaneThenOnAideTlcdReachesTheCodingHelpCommand) {
    inst.WriteSetup("TlcdXmlHelpFile=AIDE_TEST.xml");
    // This message switches the developer menu on or off: the first one adds the bar and a second
    // one removes it, as the last test shows.
    frame->SendMessageA(mirvanWindow::WM_MENU_DEVELOPPEUR, 0, 0);
    std::string screen;
    // The clicks are queued steps. No waiting command is sent here, so they are played while
    // RunUntil below keeps the messages moving.
    menus::ClickMenu(Display(), "&Zorvane");
    // Placed between the two clicks, because the list is open at that moment and the second click
    // closes it.
    Display().Do("the list", [&] { screen = Display().ScreenText(); });
    menus::ClickMenu(Display(), "AideTlcd");
    // Without the library's main window the command only traces: that trace shows it ran.
    EXPECT_TRUE(RunUntil([&] { return inst.Debug().find("PAS DE SEND MESSAGE POSSIBLE") != std::string::npos; }, 1000));
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // The file name set at the start must come back in the trace, which shows that the command
    // read it from the setup.
    EXPECT_NE(inst.Debug().find("AIDE_TEST.xml"), std::string::npos);
    // The ampersand in the names given to ClickMenu marks the access key and is not part of the
    // drawn text: "&Zorvane" appears as "Zorvane".
    EXPECT_NE(screen.find("  menu: File | Zorvane | Mirvan | Help\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[menu]\n  IHM Télécodage PVN >\n  Test Window\n  AideTlcd\n  -\n"), std::string::npos)
        << screen;
    EXPECT_TRUE(rt::win::OpenMenuLists().empty()) << "the item closed the lists";
}

TEST_F(DevCmdsMeasureTest, TheMenuBarReachesTheCommandsOfItsSubPopups) {
    frame->SendMessageA(mirvanWindow::WM_MENU_DEVELOPPEUR, 0, 0);
    // Each click opens the list that holds the next entry, down to "Country", which runs a
    // command. The order is therefore the path through the menu.
    for (const char* entry : {"&Zorvane", "&IHM Télécodage PVN", "API Context", "GetValue", "Country"})
        menus::ClickMenu(Display(), entry);
    menus::ClickMenu(Display(), "&Mirvan");
    menus::ClickMenu(Display(), "Is CD Indépendant");
    EXPECT_TRUE(RunUntil([&] { return inst.Display().MessageBoxes().size() == 2; }, 1000));
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    // Two commands were reached, one for each path, and each left one message box. The assertion
    // protects the indexing below.
    ASSERT_EQ(inst.Display().MessageBoxes().size(), 2u);
    EXPECT_EQ(inst.Display().MessageBoxes()[0].text, "Erreur lors de la récupération du contexte");
    EXPECT_EQ(inst.Display().MessageBoxes()[1].caption, "Infos CD");
}

TEST_F(DevCmdsMeasureTest, TheMenuRemovedLeavesNoBandToClick) {
    frame->SendMessageA(mirvanWindow::WM_MENU_DEVELOPPEUR, 0, 0);
    int x = 0, y = 0;
    EXPECT_TRUE(menus::FindEntry("&Zorvane", x, y));
    // The second message removes the menu. The entry must no longer be found and the band must be
    // empty, or a click there could still reach a command.
    frame->SendMessageA(mirvanWindow::WM_MENU_DEVELOPPEUR, 0, 0);
    EXPECT_FALSE(menus::FindEntry("&Zorvane", x, y));
    RECT band = rt::win::MenuBarRect(frame->GetHandle());
    EXPECT_TRUE(IsRectEmpty(&band));
}
