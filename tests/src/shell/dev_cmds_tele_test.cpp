// The developer menu's coding-dialog commands: each opens its box with its test contents and ends
// on its keys; the coding dialog's lines, keys and value sign; the confirmation, the keyed list
// and the language choice.
#include "forms/dialogs.h"
#include "forms/dlgtele.h"
#include "forms/dlgtele_extra.h"
#include "forms/globaldata.h"
#include "forms/selection.h"
#include "forms/teledialog.h"
#include "screens/TEvMainWindow.h"
#include "shell/mirvanWindow.h"
#include "support/screen.h"
#include "win/winsys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The phrases left out matter too: some tests expect a bare key or an empty text where a number
// has no entry here. Adding a phrase for such a number would change their results.
const char* const kDictionary = "11\tLigne de la phrase onze\n"
                                "473\tOui\n"
                                "512\tTitre du dialogue\n"
                                "1024\tLibellé un\n"
                                "1111\tPremier bouton\n"
                                "1122\tBouton 1\n"
                                "4568\tBoîte de message\n"
                                "9876\tMenu un\n"
                                "9877\tCommentaire un\n"
                                "11111\tAide du dialogue\n"
                                "45111\tChoix de la langue\n"
                                "53945\tDeuxième phrase\n"
                                "53954\tPremière phrase\n"
                                "53965\tFenêtre de test\n"
                                "65534\tJour\n"
                                "65535\tDate et signature\n"
                                "68030\tSixième\n"
                                "71235\tAnglais\n"
                                "72214\tQuitter\n"
                                "81236\tAllemand\n"
                                "91234\tFrançais\n"
                                "110043\tSecond bouton\n"
                                "110044\tBouton 2\n";

// Gives the coding dialogs a frame, a client window and a French dictionary. PATH_DICO names the
// folder where the language list looks for its dictionaries. Steps are queued first and the
// command sent after them, since it returns only when its dialog has ended.
class DevCmdsTeleTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.WriteFile("DICO/THESAUFR.DBZ", kDictionary);
        inst.WriteSetup("Langue=FR\nPATH_DICO=DICO\\\n");
        rt::win::SetScreenSize(1024, 768);
        frame = new mirvanWindow(nullptr, "RZ2000", nullptr, true);
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new TEvMainWindow(frame, "Diagnostic");
        ASSERT_TRUE(main->Create());
        frame->SetClientWindow(main);
        // Registered for the commands that look up the main window in the global data; TearDown
        // takes it out again before the frame is deleted.
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(main);
    }
    void TearDown() override {
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
        delete frame;
    }
    void Command(UINT id) { frame->SendMessageA(WM_COMMAND, id, 0); }
    // Acts on the coding dialog once it is on top.
    void OnDialog(std::function<void(CDlgTele&)> action) { WhenOnTop<CDlgTele>(std::move(action)); }
    static bool NoDialogLeft() { return screen::TopWindowAs<CDlgTele>() == nullptr; }

    mirvanWindow* frame = nullptr;
    TEvMainWindow* main = nullptr;
};

} // namespace

TEST(DlgTeleTest, KeysMapToTheirBarPositionsAndBack) {
    struct Case {
        unsigned key;
        int position;
        int code;
    };
    // Positions count from zero at F1, so F8 is 7 and F12 is 11. Validate has no place on the bar
    // and gives -1. The key numbers do not follow the order of the bar: KEY_128 is F2, while
    // KEY_32 is F6 and KEY_64 is F5.
    const Case cases[] = {
        {CDlgTele::KEY_VALIDATE, -1, T2K_KEY_ENTER},
        {CDlgTele::KEY_RETURN, 0, VK_F1},
        {CDlgTele::KEY_PRINT, 7, VK_F8},
        {CDlgTele::KEY_8, 2, VK_F3},
        {CDlgTele::KEY_16, 3, VK_F4},
        {CDlgTele::KEY_32, 5, VK_F6},
        {CDlgTele::KEY_64, 4, VK_F5},
        {CDlgTele::KEY_128, 1, VK_F2},
        {CDlgTele::KEY_2048, 11, VK_F12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDlgTele::KeyPosition(c.key), c.position) << c.key;
        EXPECT_EQ(CDlgTele::KeyOfCode(c.code), c.key) << c.key;
    }
    // A mask of two keys has no single position. It answers -1, the same as Validate, so -1 alone
    // does not tell the two apart.
    EXPECT_EQ(CDlgTele::KeyPosition(CDlgTele::KEY_8 | CDlgTele::KEY_16), -1);
    EXPECT_EQ(CDlgTele::KeyOfCode(VK_F7), 0u) << "the restart key is not the dialog's";
    EXPECT_EQ(CDlgTele::KeyOfCode(T2K_NO_KEY), 0u);
}

TEST(DlgTeleTest, TheSignOfANumberIsTurnedAndOtherValuesAreLeftAlone) {
    struct Case {
        const char* value;
        bool turned;
        const char* after;
    };
    // A decimal comma is accepted as well as a point. Zero counts as turned but keeps its text, so
    // "0.00" does not become "-0.00". An empty text, letters, a lone sign or two points are not
    // numbers: the call answers false and the value stays.
    const Case cases[] = {
        {"20", true, "-20"}, {"-20", true, "20"},       {"+3", true, "3"}, {"1,5", true, "-1,5"},
        {"0", true, "0"},    {"0.00", true, "0.00"},    {"", false, ""},   {"abc", false, "abc"},
        {"-", false, "-"},   {"1.2.3", false, "1.2.3"},
    };
    // The dialog is never created on screen: its lines can be filled and changed without a window.
    CDlgTele dialog(false);
    for (const Case& c : cases) {
        // The lines add up in the one dialog, so the index returned here is needed to reach the
        // line of this case.
        const int line = dialog.AddListLine("Libelle", c.value, "Aide");
        EXPECT_EQ(dialog.InvertSignValueAtLine(line), c.turned) << c.value;
        EXPECT_EQ(dialog.GetItemAt(line)->GetValue(), c.after) << c.value;
    }
    EXPECT_FALSE(dialog.InvertSignValueAtLine(-1));
    // The count is one past the last index, so this tests the first invalid line after the end.
    EXPECT_FALSE(dialog.InvertSignValueAtLine(dialog.GetItemCount()));
    const int button = dialog.AddLabelButton("Label", "Bouton");
    EXPECT_FALSE(dialog.SetButtonTextAt(0, "x")) << "a list line has no button";
    EXPECT_TRUE(dialog.SetButtonTextAt(button, "x"));
    EXPECT_EQ(dialog.GetItemAt(button)->GetValue(), "x");
}

TEST_F(DevCmdsTeleTest, TheTestWindowShowsItsTextsAndEndsOnlyOnValidate) {
    std::string title, text, help;
    bool stillOpen = false;
    OnDialog([&](CDlgTele& d) {
        title = d.GetTitleText();
        text = d.GetText();
        help = d.GetHelpText();
    });
    Press(VK_F1);
    // This step can run only if the dialog is still on top after F1, which proves that F1 did not
    // end it.
    OnDialog([&](CDlgTele&) { stillOpen = true; });
    Press(VK_RETURN);
    Command(115);
    EXPECT_EQ(title, "Fenêtre de test");
    EXPECT_EQ(text, "Première phrase.\nDeuxième phrase.\n");
    EXPECT_EQ(help, "") << "phrase 78759 is not in the dictionary";
    EXPECT_TRUE(stillOpen) << "F1 is not one of its keys";
    EXPECT_TRUE(NoDialogLeft());
    // The owner windows are disabled while the dialog is up. If they stayed so, the application
    // would no longer take any input.
    EXPECT_TRUE(frame->IsWindowEnabled() && main->IsWindowEnabled()) << "the owner is enabled again";
}

TEST_F(DevCmdsTeleTest, TheMessageBoxEndsOnReturnOrOnAConfirmedQuit) {
    std::vector<std::string> lines, keys, question;
    int reopened = 0;
    OnDialog([&](CDlgTele& d) {
        EXPECT_EQ(d.GetTitleText(), "Boîte de message");
        for (int i = 0; i < d.GetItemCount(); ++i)
            lines.push_back(d.GetItemAt(i)->GetLabel() + "|" + d.GetItemAt(i)->GetValue());
        EXPECT_EQ(d.GetItemAt(0)->GetKind(), CDlgTele::LINE_MENU);
        EXPECT_EQ(d.GetItemAt(1)->GetKind(), CDlgTele::LINE_STD_MENU);
        keys = {d.GetKeyText(0), d.GetKeyText(3)};
        EXPECT_TRUE(d.IsValidVisible());
    });
    // F4 has two meanings in this sequence. On the message box it asks to quit, and on the
    // question that follows it means no. So the first F4 opens the question, the second refuses
    // and returns to the box, the third asks again and F3 then accepts.
    Press(VK_F4);
    WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& box) { question = box.Lines(); });
    Press(VK_F4); // no: the box goes on
    OnDialog([&](CDlgTele&) { ++reopened; });
    Press(VK_F4);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3); // yes: it ends
    Command(116);
    EXPECT_EQ(lines, (std::vector<std::string>{"Menu un|Commentaire un", "|"}));
    EXPECT_NE(keys[0], "");
    EXPECT_EQ(keys[1], "F4 Quitter");
    EXPECT_EQ(question, (std::vector<std::string>{" T'es sur ?"}));
    EXPECT_EQ(reopened, 1);
    EXPECT_TRUE(NoDialogLeft());

    // Enter and F1 end the box at once. No step answers a question here, so a question would keep
    // the command from returning.
    for (UINT key : {static_cast<UINT>(VK_RETURN), static_cast<UINT>(VK_F1)}) {
        PressWhenOnTop<CDlgTele>(key);
        Command(116);
        EXPECT_TRUE(NoDialogLeft()) << key;
    }
}

TEST_F(DevCmdsTeleTest, TheButtonsTakeTheirTextOnValidate) {
    std::vector<std::string> buttons;
    std::string printBefore, printAfter;
    std::vector<std::string> drawn;
    OnDialog([&](CDlgTele& d) {
        EXPECT_EQ(d.GetTitleText(), "");
        EXPECT_EQ(d.GetItemAt(0)->GetLabel(), "Premier bouton");
        EXPECT_EQ(d.GetItemAt(1)->GetLabel(), "Second bouton");
        buttons.push_back(d.GetItemAt(0)->GetValue() + "|" + d.GetItemAt(1)->GetValue());
        printBefore = d.GetKeyText(7);
    });
    // Validate acts on the selected button, which is the first one when the dialog opens. It
    // changes that button's text and leaves the dialog open.
    Press(VK_RETURN);
    OnDialog([&](CDlgTele& d) {
        buttons.push_back(d.GetItemAt(0)->GetValue() + "|" + d.GetItemAt(1)->GetValue());
        printAfter = d.GetKeyText(7);
        // Forces the pending paint, so that the texts read next are those of the changed button
        // and not the earlier drawing.
        d.UpdateWindow();
        drawn = Display().WindowTexts(d.GetHandle());
    });
    // Moves the selection to the second button, so the next Enter changes that one and "Coucou"
    // stays on the first.
    Press(VK_DOWN);
    Press(VK_RETURN);
    OnDialog([&](CDlgTele& d) { buttons.push_back(d.GetItemAt(0)->GetValue() + "|" + d.GetItemAt(1)->GetValue()); });
    Press(VK_F8); // print: not an end
    Press(VK_F4);
    Command(113);
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"Bouton 1|Bouton 2", "Coucou|Bouton 2", "Coucou|WAZAAAAAAA!!!!!!!!!!"}));
    EXPECT_NE(printBefore, "");
    EXPECT_EQ(printAfter, "") << "the keys shown change";
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Coucou"), drawn.end()) << "the button shows its new text";
    EXPECT_TRUE(NoDialogLeft());

    // F4 ended the first run; this second run shows that F1 ends the dialog too.
    PressWhenOnTop<CDlgTele>(VK_F1);
    Command(113);
    EXPECT_TRUE(NoDialogLeft());
}

TEST_F(DevCmdsTeleTest, TheListBoxHoldsFiftyLinesAndScrolls) {
    int count = 0, firstVisible = -1;
    std::vector<std::string> line3, line7, keys;
    std::string screenText;
    OnDialog([&](CDlgTele& d) {
        count = d.GetItemCount();
        EXPECT_EQ(d.GetTitleText(), "<Titre>");
        EXPECT_TRUE(d.IsVerticalScrollbarShown());
        line3 = {d.GetItemAt(3)->GetLabel(), d.GetItemAt(3)->GetValue(), d.GetItemAt(3)->GetHelp()};
        line7 = {d.GetItemAt(7)->GetLabel(), d.GetItemAt(7)->GetValue()};
        keys = {d.GetKeyText(2), d.GetKeyText(5), d.GetKeyText(3)};
    });
    for (int i = 0; i < 40; ++i)
        Press(VK_DOWN);
    std::vector<std::string> drawn;
    OnDialog([&](CDlgTele& d) {
        firstVisible = d.GetFirstVisible();
        EXPECT_EQ(d.GetSelIndex(), 40);
        // Scrolling changes what has to be drawn, so the paint is forced before the drawn texts
        // are collected.
        d.UpdateWindow();
        drawn = Display().WindowTexts(d.GetHandle());
        screenText = Display().ScreenText();
    });
    Press(VK_F4); // not one of its keys
    Press(VK_F6);
    Command(142);
    EXPECT_EQ(count, 50);
    EXPECT_EQ(line3, (std::vector<std::string>{"<Intitule> 3", "<Etat> 3", "<Aide contextuelle> 3"}));
    EXPECT_EQ(line7, (std::vector<std::string>{"Ligne de la phrase onze", "<Etat> 7"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"F3 TELECODAGE", "F6 YES", ""}));
    EXPECT_GT(firstVisible, 0) << "the selected line stays in view";
    EXPECT_LE(firstVisible, 40);
    // Searches for a whole drawn text. A partial match would find "<Intitule> 0" nowhere useful
    // and could mistake one line number for another.
    auto has = [&](const std::string& text) { return std::find(drawn.begin(), drawn.end(), text) != drawn.end(); };
    EXPECT_TRUE(has("<Intitule> 40") && has("<Etat> 40")) << "the selected line is drawn";
    EXPECT_FALSE(has("<Intitule> 0")) << "the first lines are scrolled away";
    EXPECT_NE(screenText.find("<Aide contextuelle> 40"), std::string::npos) << "the selected line's help is shown";
    EXPECT_TRUE(NoDialogLeft());
}

TEST_F(DevCmdsTeleTest, TheNegativeValueBoxTurnsTheSignOnItsKey) {
    // One value is noted before the first F5 and one after each press: 20, then -20, then 20
    // again. F5 leaves the dialog open, and F1 ends it.
    std::vector<std::string> values;
    std::string label;
    OnDialog([&](CDlgTele& d) {
        values.push_back(d.GetItemAt(0)->GetValue());
        label = d.GetKeyText(4);
    });
    Press(VK_F5);
    OnDialog([&](CDlgTele& d) { values.push_back(d.GetItemAt(0)->GetValue()); });
    Press(VK_F5);
    OnDialog([&](CDlgTele& d) { values.push_back(d.GetItemAt(0)->GetValue()); });
    Press(VK_F1);
    Command(117);
    EXPECT_EQ(values, (std::vector<std::string>{"20", "-20", "20"}));
    EXPECT_EQ(label, "F5 +/-");
    EXPECT_TRUE(NoDialogLeft());
}

TEST_F(DevCmdsTeleTest, ShowTeleDialogAnswersTheKeyPressed) {
    std::vector<std::string> keys, lines;
    std::string title, help;
    OnDialog([&](CDlgTele& d) {
        title = d.GetTitleText();
        help = d.GetHelpText();
        // The positions are read in the order 2, 3, 5, 4, 1, 8, which gives F3, F4, F6, F5, F2 and
        // F9 in the expected list.
        for (int position : {2, 3, 5, 4, 1, 8})
            keys.push_back(d.GetKeyText(position));
        for (int i = 0; i < d.GetItemCount(); ++i)
            lines.push_back(d.GetItemAt(i)->GetLabel() + "|" + d.GetItemAt(i)->GetValue());
    });
    Press(VK_F9);
    Command(111);
    EXPECT_EQ(title, "Titre du dialogue");
    EXPECT_EQ(help, "Aide du dialogue");
    EXPECT_EQ(keys, (std::vector<std::string>{"F3 Oui", "F4", "F6 Quitter", "F5", "F2", "F9 Sixième"}))
        << "a label missing from the dictionary leaves the key bare";
    EXPECT_EQ(lines, (std::vector<std::string>{"Libellé un|Text1", "|Text2", "|Text3", "|Text4", "|Text5"}));
    EXPECT_TRUE(NoDialogLeft());

    PressWhenOnTop<CDlgTele>(VK_F12);
    // With these sixteen bits set in the mask, F12 is accepted and the answer is its key number,
    // not its key code.
    EXPECT_EQ(ShowTeleDialog("T", 0xFFFF, {}, {{"a", "b"}}, ""), CDlgTele::KEY_2048);
    PressWhenOnTop<CDlgTele>(VK_F3); // not in the mask
    PressWhenOnTop<CDlgTele>(VK_RETURN);
    // The mask holds Validate alone, so F3 is ignored and the dialog waits for Enter. An empty
    // list of lines is accepted.
    EXPECT_EQ(ShowTeleDialog("T", CDlgTele::KEY_VALIDATE, {}, {}, ""), CDlgTele::KEY_VALIDATE);
}

TEST_F(DevCmdsTeleTest, TheLanguageChoiceAnswersTheChosenEntry) {
    const char* const entries[] = {"Français", "Anglais", "Allemand"};
    int offered = -1;
    std::string title;
    WhenOnTop<TT2KSelectionWindow>([&](TT2KSelectionWindow& list) {
        offered = list.GetSelIndex();
        title = list.GetTitle();
    });
    Press(VK_DOWN);
    Press(VK_RETURN);
    // Entry 1 is selected at the start, Down moves to 2 and Enter answers that index.
    EXPECT_EQ(DoDlgChooseLanguage("Langue", entries, 3, 1), 2);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(title, "Langue");

    PressWhenOnTop<TT2KSelectionWindow>(VK_F1);
    EXPECT_EQ(DoDlgChooseLanguage("Langue", entries, 3, 0), -1) << "given up";
    PressWhenOnTop<TT2KSelectionWindow>(VK_RETURN);
    EXPECT_EQ(DoDlgChooseLanguage("Langue", entries, 3, 9), 2) << "an offer past the end is the last entry";
    // With no entries or a null array the answer is -1, the same as for a list given up. No key is
    // queued for these two calls, so they must return without waiting for one.
    EXPECT_EQ(DoDlgChooseLanguage("Langue", entries, 0, 0), -1);
    EXPECT_EQ(DoDlgChooseLanguage("Langue", nullptr, 3, 0), -1);

    std::vector<std::string> shown;
    WhenOnTop<TT2KSelectionWindow>([&](TT2KSelectionWindow& list) {
        title = list.GetTitle();
        for (int i = 0; i < list.GetCount(); ++i)
            shown.push_back(list.GetString(i));
        offered = list.GetSelIndex();
    });
    Press(VK_RETURN);
    // The menu's list offers the installation's languages, one a dictionary of its folder, the one
    // in use chosen.
    inst.WriteFile("DICO/THESAUGB.DBZ", "1\tOne\n");
    // Lies in the same folder but is not a dictionary, so it must not add an entry to the list.
    inst.WriteFile("DICO/NOTES.TXT", "");
    Command(158);
    EXPECT_EQ(title, "Choix de la langue");
    // The order of the list is not fixed by this test, so a sorted copy is compared. The original
    // order is kept because the offered index refers to it.
    std::vector<std::string> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"English", "Français"}));
    // The two assertions keep the index inside the list before it is used below.
    ASSERT_GE(offered, 0);
    ASSERT_LT(offered, static_cast<int>(shown.size()));
    EXPECT_EQ(shown[static_cast<size_t>(offered)], "Français");
    EXPECT_EQ(screen::TopWindowAs<TT2KSelectionWindow>(), nullptr);
}

TEST_F(DevCmdsTeleTest, TheConfirmationAnswersYesOrNo) {
    // F3 means yes and answers 1; F4 means no and answers 0.
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(DoDlgConfirm("Sûr ?"), 1);
    PressWhenOnTop<TT2KBoxWindow>(VK_F4);
    EXPECT_EQ(DoDlgConfirm("Sûr ?"), 0);
    // Enter leaves the box open, so a second key is needed to end it. The null question is
    // accepted and still gets an answer.
    PressWhenOnTop<TT2KBoxWindow>(VK_RETURN);
    PressWhenOnTop<TT2KBoxWindow>(VK_F3);
    EXPECT_EQ(DoDlgConfirm(nullptr), 1) << "Enter is not an answer";
}

TEST_F(DevCmdsTeleTest, TheDateAndSignatureDialogShowsItsPhrases) {
    std::string title;
    // The title is copied while the dialog is on top, since the dialog has gone when the command
    // returns.
    WhenOnTop<TDialogueTele>([&](TDialogueTele& d) { title = d.GetTitle(); });
    Press(VK_RETURN);
    Command(157);
    EXPECT_EQ(title, "Date et signature");
    EXPECT_EQ(screen::TopWindowAs<TDialogueTele>(), nullptr);
    EXPECT_FALSE(IsWaitCursorShown());
}

TEST_F(DevCmdsTeleTest, TheKeyLoopsEndWithTheMessageLoops) {
    // The quit is posted from inside the first dialog, with no key queued to end it.
    OnDialog([](CDlgTele&) { ::PostQuitMessage(0); });
    Command(116);
    EXPECT_TRUE(NoDialogLeft());
    // The quit is still in force, so these two dialogs must return by themselves. A key loop that
    // ignored it would wait here for a key that never comes.
    Command(117);
    Command(113);
    EXPECT_TRUE(NoDialogLeft());
}
