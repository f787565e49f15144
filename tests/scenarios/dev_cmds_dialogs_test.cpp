// The developer menu's dialog commands on the whole program: from the root menu, the wait
// dialogue of the contact message and the generic dialog open, end on their key and leave the
// technician on the root menu with the keyboard.
#include "demo_program.h"

#include "forms/dialogs.h"
#include "forms/generic_dialog.h"

#include <gtest/gtest.h>

namespace {

class DevCmdsDialogsScenarioTest : public demo_program::DemoProgramTest {
protected:
    static TFrameWindow* Frame() { return Main() ? dynamic_cast<TFrameWindow*>(Main()->GetParentO()) : nullptr; }
};

TEST_F(DevCmdsDialogsScenarioTest, TheWaitDialogueAndTheGenericDialogEndOnTheirKeys) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    Type("BRUNT");
    Display().WaitFor("the developer menu", [] { return Frame() && Frame()->GetMenu() != nullptr; });
    Display().Do("Ouvrir Dial IHM5", [] { Frame()->PostMessageA(WM_COMMAND, 108, 0); });
    std::string text;
    Display().WaitFor("the wait dialogue", [&] {
        auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue5());
        if (box && !box->Lines().empty()) text = box->Lines()[0];
        return box != nullptr;
    });
    Press(VK_RETURN);
    Display().WaitFor("back on the root menu", [] { return !GetDialogue5() && MenuShown(); });
    Display().Do("OuvreDialGeneric", [] { Frame()->PostMessageA(WM_COMMAND, 133, 0); });
    std::string yes;
    Display().WaitFor("the generic dialog", [&] {
        if (TT2KBoxWindow* dialog = GetDialogueGeneric()) yes = dialog->GetKeyText(2);
        return GetDialogueGeneric() != nullptr;
    });
    Press(VK_F4);
    Display().WaitFor("back on the root menu", [] { return !GetDialogueGeneric() && MenuShown(); });
    Type("BRUNT");
    bool removed = false;
    Display().Do("the menu removed, quit", [&] {
        removed = Frame() && Frame()->GetMenu() == nullptr;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(text.substr(0, 18), "Mettez le contact.");
    EXPECT_EQ(yes, "F3 Oui");
    EXPECT_TRUE(removed) << "the keyboard is back on the main window";
}

} // namespace
