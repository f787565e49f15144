// The web-address screen: its texts and keys in each mode, F9 opening the browser while the
// screen stays, and the key that ends it.
#include "pvn/EvDisUrl.h"

#include "pvn_screens.h"
#include "runtime/process.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class DisplayUrlTest : public PVNScreenTest {
protected:
    void SetUp() override {
        PVNScreenTest::SetUp();
        // The browser adds each argument it got, one a line.
        inst.WriteFile("EXE/browser.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> opened.txt\n");
        ASSERT_EQ(::chmod((inst.Root() + "/EXE/browser.sh").c_str(), 0755), 0);
        Setup("NAVIGATEUR=EXE\\browser.sh\n"
              "UrlPvnTRIVO=https://campagne.example.com/?a=1&b=@P2\n"
              "UrlPvnMARLOBE=https://preparation.example.com/\n");
    }
    // Waits for every browser started so far, then answers what they got.
    std::string Opened() {
        for (int pid : started)
            rt::WaitProcess(pid);
        started.clear();
        return inst.Exists("opened.txt") ? inst.ReadFile("opened.txt") : "";
    }
    // Presses F9 on the screen and notes the browser it starts.
    void PressF9() {
        Press(VK_F9);
        Display().Do("note the browser", [this] {
            const int pid = rt::LastStartedProcess();
            if (pid > 0 && (started.empty() || started.back() != pid)) started.push_back(pid);
        });
    }
    static std::string Shown(const std::string& markup) { return CSentenceExpander::Expand(markup); }
    std::vector<int> started;
};

TEST_F(DisplayUrlTest, F9OpensTheBrowserAndTheScreenStays) {
    CEvDisplayUrl screen(&main, "Titre", "Sous-titre", 1);
    PressF9();
    WhenOnTop<TEvUrlTextWindow>([](TEvUrlTextWindow& w) { EXPECT_TRUE(w.IsWindowVisible()); });
    PressF9();
    Press(VK_RETURN);
    EXPECT_EQ(screen.Execute(), T2K_KEY_ENTER);
    EXPECT_EQ(Opened(), "https://preparation.example.com/\nhttps://preparation.example.com/\n");
    EXPECT_EQ(screen.GetWindow(), nullptr);
}

TEST_F(DisplayUrlTest, ModeZeroOffersItsAnswersAndShowsItsTexts) {
    CEvDisplayUrl screen(&main, "Titre", "Sous-titre", 0);
    WhenOnTop<TEvUrlTextWindow>([this](TEvUrlTextWindow& w) {
        EXPECT_TRUE(w.IsKeyVisible(0));
        EXPECT_TRUE(w.IsKeyVisible(2));
        EXPECT_TRUE(w.IsKeyVisible(3));
        EXPECT_TRUE(w.IsKeyVisible(6));
        EXPECT_TRUE(w.IsKeyVisible(8));
        EXPECT_FALSE(w.IsValidVisible());
        EXPECT_EQ(w.GetKeyText(2), "F3 " + Phrase(473));
        EXPECT_EQ(w.GetKeyText(3), "F4 " + Phrase(14053));
        EXPECT_EQ(Shown(w.GetHeading()), Phrase(140754));
        EXPECT_EQ(Shown(w.GetMessage()), Phrase(135904));
        EXPECT_EQ(Shown(w.GetPrompt()), "");
        EXPECT_EQ(Shown(w.GetUrl()), "https://campagne.example.com/?a=1&b=@P2") << "the address as it is";
    });
    Press(VK_RETURN); // no valid key here: nothing
    PressF9();
    Press(VK_F4);
    EXPECT_EQ(screen.Execute(), static_cast<int>(VK_F4));
    EXPECT_EQ(Opened(), "https://campagne.example.com/?a=1&b=@P2\n");
}

TEST_F(DisplayUrlTest, ModeOneShowsItsFourthTextAndAnEmptySecond) {
    CEvDisplayUrl screen(&main, "Titre", "Sous-titre", 1);
    WhenOnTop<TEvUrlTextWindow>([this](TEvUrlTextWindow& w) {
        EXPECT_TRUE(w.IsValidVisible());
        EXPECT_FALSE(w.IsKeyVisible(0));
        EXPECT_FALSE(w.IsKeyVisible(2));
        EXPECT_EQ(Shown(w.GetHeading()), Phrase(139276));
        EXPECT_EQ(w.GetMessage(), "");
        EXPECT_EQ(Shown(w.GetPrompt()), Phrase(139270));
        EXPECT_EQ(w.GetTitle(), "Titre");
    });
    Press(VK_F7); // the restart key ends the screen as any other
    EXPECT_EQ(screen.Execute(), static_cast<int>(VK_F7));
    EXPECT_EQ(Opened(), "");
}

TEST_F(DisplayUrlTest, EveryOfferedKeyEndsTheScreenAndIsReturned) {
    for (UINT key : {VK_F1, VK_F3, VK_F7}) {
        CEvDisplayUrl screen(&main, "", "", 0);
        Press(key);
        EXPECT_EQ(screen.Execute(), static_cast<int>(key));
    }
    // No address in the setup: an empty address on the screen, F9 still hands over to the browser.
    Setup("NAVIGATEUR=EXE\\browser.sh\n");
    CEvDisplayUrl screen(&main, "", "", 1);
    WhenOnTop<TEvUrlTextWindow>([](TEvUrlTextWindow& w) { EXPECT_EQ(Shown(w.GetUrl()), ""); });
    PressF9();
    Press(VK_RETURN);
    EXPECT_EQ(screen.Execute(), T2K_KEY_ENTER);
    Opened();
    EXPECT_TRUE(Display().MessageBoxes().empty());
}

} // namespace
