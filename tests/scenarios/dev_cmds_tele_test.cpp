// The coding-dialog boxes of the developer menu on the whole program: the technician attaches the
// menu with the hidden sequence, opens the negative-value box, turns its value's sign and back,
// leaves it with F1, answers the message box's quit question, and removes the menu.
#include "demo_program.h"

#include "forms/dialogs.h"
#include "forms/dlgtele.h"

#include <gtest/gtest.h>

namespace {

class DevCmdsTeleScenarioTest : public demo_program::DemoProgramTest {
protected:
    static TFrameWindow* Frame() { return Main() ? dynamic_cast<TFrameWindow*>(Main()->GetParentO()) : nullptr; }
    static CDlgTele* Dialog() { return dynamic_cast<CDlgTele*>(screen::TopWindow()); }
    static std::string Value() {
        CDlgTele* d = Dialog();
        return d && d->GetItemAt(0) ? d->GetItemAt(0)->GetValue() : "";
    }
};

TEST_F(DevCmdsTeleScenarioTest, TheCodingDialogBoxesRunFromTheDeveloperMenu) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Type("BRUNT");
    Display().WaitFor("the developer menu", [] { return Frame() && Frame()->GetMenu() != nullptr; });
    Display().Do("DlgTele avec valeurs negatives", [] { Frame()->PostMessageA(WM_COMMAND, 117, 0); });
    Display().WaitFor("the value 20", [] { return Value() == "20"; });
    Press(VK_F5);
    Display().WaitFor("the value -20", [] { return Value() == "-20"; });
    Press(VK_F5);
    Display().WaitFor("the value 20 again", [] { return Value() == "20"; });
    Press(VK_F1);
    Display().WaitFor("back on the root menu", [] { return Dialog() == nullptr && MenuShown(); });

    Display().Do("Boite Telecodage Message", [] { Frame()->PostMessageA(WM_COMMAND, 116, 0); });
    Display().WaitFor("the message box", [] { return Dialog() != nullptr; });
    Press(VK_F4);
    Display().WaitFor("the question", [] { return dynamic_cast<TT2KBoxWindow*>(screen::TopWindow()) != nullptr; });
    Press(VK_F3);
    Display().WaitFor("back on the root menu", [] { return Dialog() == nullptr && MenuShown(); });
    Type("BRUNT");
    bool removed = false;
    Display().Do("the menu removed, quit", [&] {
        removed = Frame() && Frame()->GetMenu() == nullptr;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(removed);
}

} // namespace
