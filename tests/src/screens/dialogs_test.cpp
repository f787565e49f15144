// The tree help dialog, the low-battery dialog and the wait box.
#include "forms/dialogs.h"
#include "screens/TEvDialBatt.h"
#include "screens/TEvDialHelpArb.h"
#include "screens/TEvMainWindow.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// Runs three small dialogs against a visible parent window and a three-phrase dictionary.
// Execute() and DisplayWaitMessage() block, so the keys, messages and checks meant for an open
// dialog are queued on the scripted display first and played while the call waits. The results are
// read from the dialog object or from the global wait box once the call has returned.
class SmallDialogsTest : public ScreenTest {
protected:
    void SetUp() override {
        // Each line is a phrase number, a tab and the text. The dialogs take their title, help
        // line and text from these phrases, and the star closing the first one does not appear in
        // the title.
        inst.WriteFile("DICO/THESAUFR.DBZ", "2601\tAide à l'arbre*\n105483\tF3 confirme l'aide\n46476\tBatterie faible\n");
        parent.Attr.Style = WS_POPUP | WS_VISIBLE;
        parent.Attr.W = 800;
        parent.Attr.H = 600;
        ASSERT_TRUE(parent.Create());
    }
    // A message for the dialog on top, once it is shown.
    template <class D> void PostToDialog(UINT msg, WPARAM wParam = 0) {
        // The wait comes first because this step is queued before Execute() has created the
        // dialog.
        Display().WaitFor("the dialog", [] { return screen::TopWindowAs<D>() != nullptr; });
        // The dialog is looked up again when the step runs, and the message is posted so that the
        // dialog's own message loop handles it.
        Display().Do("post", [msg, wParam] {
            if (D* d = screen::TopWindowAs<D>()) d->PostMessageA(msg, wParam, 0);
        });
    }

    TWindow parent{nullptr, "main"};
};

TEST_F(SmallDialogsTest, TheHelpDialogEndsOnlyThroughItsKeys) {
    struct Case {
        UINT key;
        int code;
    } cases[] = {{VK_F3, Key::_HELP}, {VK_F4, 30}, {VK_F5, Key::_PREV}, {VK_F7, Key::_PREV}};
    for (const Case& c : cases) {
        TEvDialHelpArb dialog(&parent);
        dialog.m_pResultKey = new Key(0);
        PostToDialog<TEvDialHelpArb>(WM_CLOSE);
        // The close message, F6, Enter and Escape come before the key under test. If one of them
        // ended the dialog, the result would not be the code expected for that key.
        for (UINT k : {VK_F6, VK_RETURN, VK_ESCAPE, c.key}) Press(k);
        EXPECT_EQ(dialog.Execute(), IDOK) << c.key;
        EXPECT_EQ(dialog.m_pResultKey->code, c.code) << c.key;
        EXPECT_EQ(dialog.GetTitle(), "Aide à l'arbre");
        EXPECT_EQ(dialog.GetHelpText(), "F3 confirme l'aide");
    }
}

TEST_F(SmallDialogsTest, TheHelpDialogsButtonsStandForTheirKeys) {
    TEvDialHelpArb dialog(&parent);
    dialog.m_pResultKey = new Key(0);
    PostToDialog<TEvDialHelpArb>(WM_COMMAND, 105);
    PostToDialog<TEvDialHelpArb>(WM_COMMAND, 139);
    EXPECT_EQ(dialog.Execute(), IDOK);
    // 30 is also the code that F4 gives in the test above.
    EXPECT_EQ(dialog.m_pResultKey->code, 30);
}

TEST_F(SmallDialogsTest, TheBatteryDialogClosesOnlyWhenClosable) {
    struct Case {
        const char* label;
        std::function<void(TEvDialBatt&)> act;
    } cases[] = {
        {"Escape", [](TEvDialBatt& d) { d.PostMessageA(WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Enter", [](TEvDialBatt& d) { d.PostMessageA(WM_KEYDOWN, VK_RETURN, 0); }},
        {"close box", [](TEvDialBatt& d) { d.PostMessageA(WM_CLOSE); }},
        {"button", [](TEvDialBatt& d) { d.PostMessageA(WM_COMMAND, TEvDialBatt::kButtonId); }},
    };
    // Each way of closing is tried twice on the same dialog: first while it is not closable, then
    // 100 ms later with m_bClosable set.
    for (const Case& c : cases) {
        TEvDialBatt dialog(&parent);
        bool stayed = false;
        Display().WaitFor("the dialog", [] { return screen::TopWindowAs<TEvDialBatt>() != nullptr; });
        Display().Do(c.label, [&] { c.act(dialog); });
        Display().Idle(100);
        Display().Do("then closable", [&] {
            // Visibility has to be noted inside the step, because the window no longer exists once
            // Execute() returns.
            stayed = dialog.IsWindowVisible();
            dialog.m_bClosable = 1;
            c.act(dialog);
        });
        dialog.Execute();
        EXPECT_TRUE(stayed) << c.label;
        EXPECT_FALSE(dialog.IsWindow()) << c.label;
        EXPECT_EQ(dialog.GetText(), "Batterie faible");
    }
}

TEST_F(SmallDialogsTest, AWaitMessageWaitsItsDelayAndClosesWhenAsked) {
    std::string shown;
    // Queued before the call, this step reads the screen during the delay, while the box is still
    // open.
    Display().Do("read", [&] { shown = ScreenText(); });
    uint64_t start = GetTickCount();
    TEvMainWindow::DisplayWaitMessage("@TVeuillez patienter", 1500, 1, &parent);
    // The delay is compared exactly: the call must return after 1500 ms, neither sooner nor later.
    EXPECT_EQ(GetTickCount() - start, 1500u);
    EXPECT_NE(shown.find("Veuillez patienter"), std::string::npos) << shown;
    EXPECT_EQ(GetDialogue2(), nullptr);
    EXPECT_FALSE(IsWaitCursorShown());
    // Closing the box gives the focus back to the parent passed in the call.
    EXPECT_EQ(GetFocus(), parent.GetHandle());
    std::string debug = inst.Debug();
    EXPECT_NE(debug.find("TEvMainWindow::DisplayWaitMessageEx => Begin"), std::string::npos);
    EXPECT_NE(debug.find("TEvMainWindow::DeleteWaitMessage => End"), std::string::npos);

    start = GetTickCount();
    // This overload takes a phrase number instead of a text. With 0 as the third argument the box
    // outlives the delay, and DeleteWaitMessage() has to close it.
    TEvMainWindow::DisplayWaitMessage(46476L, 200, 0, nullptr);
    EXPECT_EQ(GetTickCount() - start, 200u);
    ASSERT_NE(GetDialogue2(), nullptr) << "not closed when not asked";
    TEvMainWindow::DeleteWaitMessage(nullptr);
    EXPECT_EQ(GetDialogue2(), nullptr);
}

TEST_F(SmallDialogsTest, AWaitMessageWithANegativeDelayReturnsAtOnceWithTheBoxOpen) {
    uint64_t start = GetTickCount();
    TEvMainWindow::DisplayWaitMessage("Calcul", -1, 0, nullptr);
    // A delay of -1 means no wait at all; the box and the wait cursor stay until
    // DeleteWaitMessage() removes both.
    EXPECT_EQ(GetTickCount() - start, 0u);
    ASSERT_NE(GetDialogue2(), nullptr);
    EXPECT_TRUE(IsWaitCursorShown());
    TEvMainWindow::DeleteWaitMessage(nullptr);
    EXPECT_EQ(GetDialogue2(), nullptr);
    EXPECT_FALSE(IsWaitCursorShown());
}

} // namespace
