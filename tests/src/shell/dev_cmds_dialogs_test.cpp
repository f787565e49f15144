// The developer menu's dialog commands: the screen library's boxes with their test texts, the
// wait dialogue, the digit entry, the parameter window refreshed on its timer and the generic
// dialog.
#include "forms/dialogs.h"
#include "forms/generic_dialog.h"
#include "forms/globaldata.h"
#include "forms/paramwindow.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/setup.h"
#include "screens/TEvMainWindow.h"
#include "shell/mirvanWindow.h"
#include "support/screen.h"
#include "win/winsys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One phrase a line: its number, a tab and its text. A star marks where a command inserts its own
// text, so "Le * est prêt" becomes "Le RZ2000 est prêt" and "Calculateur *" becomes "Calculateur
// C001". The expected texts in the tests below are built from these entries.
const char* const kDictionary = "150\tAttente deux\n"
                                "473\tOui\n"
                                "1068\tPatientez *\n"
                                "1500\tTitre un\n"
                                "1784\tMettez le contact\n"
                                "6316\tTexte trois\n"
                                "6431\tTexte quatre\n"
                                "6512\tTexte deux bis\n"
                                "7647\tCalculateur *\n"
                                "14053\tNon\n"
                                "44760\tSaisissez le code\n"
                                "45665\tTitre quatre\n"
                                "50000\tValeur lue\n"
                                "62882\tAttente\n"
                                "64316\tTexte un\n"
                                "64318\tTexte deux\n"
                                "66226\tLe * est prêt\n"
                                "88503\tDialogue générique\n"
                                "88504\tUn élément\n"
                                "100000\tMessage deux\n"
                                "111000\tMessage un\n"
                                "120000\tSuite quatre\n";

// Builds the frame with the diagnostic window as its client, then drives the menu commands through
// it. Several commands keep control until their dialog ends, so a test first queues on Display()
// the steps that read the dialog and press its keys, and then sends the command. A step queued
// after the command would come too late.
class DevCmdsDialogsTest : public ScreenTest {
protected:
    void SetUp() override {
        rt::win::SetScreenSize(1024, 768);
        inst.WriteFile("DICO/THESAUFR.DBZ", kDictionary);
        frame = new mirvanWindow(nullptr, "RZ2000", nullptr, true);
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new TEvMainWindow(frame, "Diagnostic");
        ASSERT_TRUE(main->Create());
        frame->SetClientWindow(main);
        // The global data keeps a plain pointer to the window. TearDown sets it back to null
        // before the frame is deleted, so the global object, which outlives the test, is not left
        // with a dangling pointer.
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(main);
    }
    void TearDown() override {
        // Command 104 returns with its wait box still open, so a test that stops at a failed
        // assertion could leave that box behind.
        FermeDialogue2();
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
        delete frame;
    }
    // SendMessageA returns when the window has handled the message, so the checks after this call
    // see the state the command left.
    void Command(UINT id) { frame->SendMessageA(WM_COMMAND, id, 0); }

    // What a box on top shows, kept when it shows, then the key that closes it.
    struct Seen {
        std::string title;
        std::vector<std::string> lines;
        std::string picture;
    };
    // Queues two steps and returns at once. The box is read later, while the command runs, so the
    // Seen object must live until Command() has returned.
    void CloseBoxWith(UINT vk, Seen& seen) {
        WhenOnTop<TT2KBoxWindow>([&seen](TT2KBoxWindow& box) { seen = {box.GetTitle(), box.Lines(), box.Picture()}; });
        Press(vk);
    }

    mirvanWindow* frame = nullptr;
    TEvMainWindow* main = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(DevCmdsDialogsTest, TheBoxCommandsShowTheirTestTextsAndReturnOnTheirKey) {
    struct Case {
        UINT command;
        UINT key;
        const char* title;
        Lines lines;
        const char* picture;
    };
    // The closing key is part of the case: the box of command 138 ends on F4, the others here on
    // Enter.
    const Case cases[] = {
        {103, VK_RETURN, "Titre un", {"Message un"}, ""},
        {107, VK_RETURN, "Titre quatre", {"Valeur lue", "000000.000", "Suite quatre"}, ""},
        {129, VK_RETURN, "", {"Texte un", "Texte deux"}, "lion.bmp"},
        {138, VK_F4, "", {"Texte un"}, ""},
        {140, VK_RETURN, "Texte un", {"Texte deux bis", "Texte trois", "Texte quatre"}, ""},
    };
    for (const Case& c : cases) {
        Seen seen;
        CloseBoxWith(c.key, seen);
        // Called before the command so that the wait cursor check below has something to prove:
        // the command must leave the normal cursor behind.
        SourisAttente();
        Command(c.command);
        // No step left over means that the box did come up and that the key was taken. Otherwise
        // the comparisons below would run on an empty Seen.
        EXPECT_EQ(Display().StepsLeft(), 0u) << c.command;
        EXPECT_EQ(seen.title, c.title) << c.command;
        EXPECT_EQ(seen.lines, c.lines) << c.command;
        EXPECT_EQ(seen.picture, c.picture) << c.command;
        EXPECT_FALSE(IsWaitCursorShown()) << c.command;
        EXPECT_EQ(screen::TopWindowAs<TT2KBoxWindow>(), nullptr) << c.command << " closed";
    }
}

// No step is queued here. Command 104 opens the box and returns, so the test can read it directly,
// and 105 closes it.
TEST_F(DevCmdsDialogsTest, TheWaitBoxOpensAndClosesWithoutWaiting) {
    Command(104);
    auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue2());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTitle(), "Attente deux");
    EXPECT_EQ(box->Lines(), Lines{"Message deux"});
    Command(105);
    EXPECT_EQ(GetDialogue2(), nullptr);
    Command(105); // closing it again does nothing
    EXPECT_EQ(GetDialogue2(), nullptr);
}

TEST_F(DevCmdsDialogsTest, TheWaitDialogueCommandsEndOnTheDialogueKey) {
    struct Case {
        UINT command;
        int independant;
        const char* text;
    };
    // The same command names the product according to the context: with independant at 1, "RZ2000"
    // becomes "RZ2000 Ri". The star of "Patientez *" is filled with the colon. The whole message
    // is one entry of Lines(), with its line breaks inside it.
    const Case cases[] = {
        {108, 0, "Mettez le contact.\nPatientez :\nLe RZ2000 est prêt."},
        {108, 1, "Mettez le contact.\nPatientez :\nLe RZ2000 Ri est prêt."},
        {109, 0, "Mettez le contact.\nPatientez :\n-Calculateur C001.\n-Texte un.\n(Texte deux).\n"},
    };
    for (const Case& c : cases) {
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetIndependant(c.independant);
        Seen seen;
        Display().WaitFor("wait dialogue 5", [] { return GetDialogue5() != nullptr; });
        // The box is copied while it is open, because GetDialogue5 is null again once the command
        // has returned.
        Display().Do("read it", [&seen] {
            auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue5());
            if (box) seen = {box->GetTitle(), box->Lines(), box->Picture()};
        });
        Press(VK_RETURN);
        Command(c.command);
        EXPECT_EQ(Display().StepsLeft(), 0u) << c.command;
        EXPECT_EQ(seen.title, "Attente") << c.command;
        EXPECT_EQ(seen.lines, Lines{c.text}) << c.command;
        EXPECT_EQ(GetDialogue5(), nullptr) << c.command;
    }
    // The context belongs to the global object, so the value set by the cases would otherwise
    // carry over into later tests.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetIndependant(-1);
}

TEST_F(DevCmdsDialogsTest, TheContactMessagePutsItsMarksFirstInARightToLeftLanguage) {
    inst.WriteSetup("Langue=AR\n");
    // The Arabic dictionary holds the same French phrases, so the place of the punctuation is the
    // difference to look for in the expected text.
    inst.WriteFile("DICO/THESAUAR.DBZ", kDictionary);
    // The fixture has already created its windows under the first language. The reset makes the
    // phrases be read again, now for the language just set.
    rt::ResetPhrases();
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetIndependant(1);
    Lines lines;
    Display().WaitFor("wait dialogue 5", [] { return GetDialogue5() != nullptr; });
    Display().Do("read it", [&lines] {
        if (auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue5())) lines = box->Lines();
    });
    Press(VK_RETURN);
    Command(108);
    // Each mark moves to the front of its line. In "Patientez *" the colon goes first and the
    // space before the star stays at the end, which gives ":Patientez " with a trailing space.
    EXPECT_EQ(lines, Lines{".Mettez le contact\n:Patientez \n.Le RZ2000 Ri est prêt"});
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetIndependant(-1);
}

TEST_F(DevCmdsDialogsTest, TheDigitEntryShowsWhatItReturns) {
    struct Case {
        std::vector<UINT> keys;
        const char* result;
    };
    // The entry starts at "1234". In the first case Backspace leaves "123", 9 makes "1239" and 7
    // is refused because four digits are there. In the second, two Backspaces leave "12" and the
    // letter is ignored. F1 drops the edit and answers the starting digits.
    const Case cases[] = {
        {{VK_BACK, '9', '7', VK_RETURN}, "1239"}, // at most four digits
        {{VK_BACK, VK_BACK, 'A', VK_RETURN}, "12"},
        {{VK_BACK, VK_F1}, "1234"}, // given up: the starting digits
    };
    for (const Case& c : cases) {
        // Starts each case with an empty record, so that the count of one message box below
        // concerns this case alone.
        Display().Clear();
        Seen seen;
        WhenOnTop<TT2KBoxWindow>([&seen](TT2KBoxWindow& box) { seen = {box.GetTitle(), box.Lines(), ""}; });
        for (UINT key : c.keys)
            Press(key);
        Command(141);
        EXPECT_EQ(seen.title, "Saisissez le code");
        EXPECT_EQ(seen.lines, Lines{"1234"}) << "the digits of the test text, four at most";
        // An assertion rather than an expectation, because the next lines index the first message
        // box.
        ASSERT_EQ(Display().MessageBoxes().size(), 1u);
        EXPECT_EQ(Display().MessageBoxes()[0].text, c.result);
        EXPECT_EQ(Display().MessageBoxes()[0].caption, "Resultat");
        EXPECT_EQ(Display().MessageBoxes()[0].owner, frame->GetHandle());
    }
}

TEST_F(DevCmdsDialogsTest, TheParameterWindowIsRefreshedOncePerQuarterSecondUntilItCloses) {
    // Command 130 opens its window only if this file exists; the missing file test below shows the
    // other path.
    inst.WriteFile("DATA/rtep/caa/Numcal/caa0_m5_.mep", "test\n");
    struct Look {
        uint64_t at = 0;
        Lines lines;
        bool array = false;
    } first, second;
    // Notes the time, the lines and whether the array exists while the command is still running.
    // Both the window and the array are gone when it returns, so nothing could be read afterwards.
    auto look = [](Look& l) {
        l.at = rt::NowMs();
        if (TFenetreParamLib* w = GetFenetreParam()) l.lines = w->Lines();
        l.array = mirvanWindow::RtepItems() != nullptr;
    };
    Display().WaitFor("the parameter window", [] { return GetFenetreParam() != nullptr; });
    Display().Do("first look", [&] { look(first); });
    // At one pass every 250 ms, 1000 ms make four passes, which takes the values from 1 at the
    // first look to 5 at the second.
    Display().Idle(1000);
    Display().Do("second look", [&] { look(second); });
    Press(VK_F1);
    Command(130);
    EXPECT_EQ(Display().StepsLeft(), 0u);

    ASSERT_EQ(first.lines.size(), 24u);
    EXPECT_EQ(first.lines[0], "champ0G  champ0D=1");
    EXPECT_EQ(first.lines[23], "champ23G  champ23D=1");
    EXPECT_TRUE(first.array);
    ASSERT_EQ(second.lines.size(), 24u);
    EXPECT_EQ(second.at - first.at, 1000u);
    EXPECT_EQ(second.lines[5], "champ5G  champ5D=5") << "one pass per 250 ms";
    EXPECT_EQ(GetFenetreParam(), nullptr);
    EXPECT_EQ(mirvanWindow::RtepItems(), nullptr) << "the array goes with the window";
}

TEST_F(DevCmdsDialogsTest, TheParameterCommandEndsWhenItsWindowIsDeletedElsewhere) {
    inst.WriteFile("DATA/rtep/caa/Numcal/caa0_m5_.mep", "test\n");
    Display().WaitFor("the parameter window", [] { return GetFenetreParam() != nullptr; });
    // The window goes away without a key, while the command is waiting on it. The command must
    // notice this by itself and still release the array.
    Display().Do("its owner deletes it", [] { delete GetFenetreParam(); });
    Command(130);
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(GetFenetreParam(), nullptr);
    EXPECT_EQ(mirvanWindow::RtepItems(), nullptr);
}

TEST_F(DevCmdsDialogsTest, AMissingParameterFileOpensNothingAndReturns) {
    // The fixture writes no parameter file and no key is queued, so the command has to return
    // without entering its wait.
    Command(130);
    EXPECT_EQ(GetFenetreParam(), nullptr);
    EXPECT_EQ(mirvanWindow::RtepItems(), nullptr);
    EXPECT_NE(inst.Debug().find("OuvrirFenetreParam : fichier introuvable DATA\\rtep\\caa\\Numcal\\caa0_m5_.mep"),
              std::string::npos);
}

TEST(DevCmdsRtepFileTest, TheFileLiesInTheFolderAboveTheApplicationFolder) {
    struct Case {
        const char* pathName;
        const char* file;
    };
    // The last folder of PATH_NAME is dropped and the fixed path is added to the rest:
    // "DATA\NAME\" gives "DATA\" and then "rtep\caa\Numcal\caa0_m5_.mep". With "NAME\" nothing
    // remains in front, so the path starts at "rtep".
    const Case cases[] = {
        {"DATA\\NAME\\", "DATA\\rtep\\caa\\Numcal\\caa0_m5_.mep"},
        {"C:\\TESK2000\\DATA\\NAME\\", "C:\\TESK2000\\DATA\\rtep\\caa\\Numcal\\caa0_m5_.mep"},
        {"NAME\\", "rtep\\caa\\Numcal\\caa0_m5_.mep"},
    };
    for (const Case& c : cases) {
        // A new installation for each case, so that the PATH_NAME of one case is not seen by the
        // next.
        TestInstallation inst;
        inst.WriteSetup(std::string("PATH_NAME=") + c.pathName + "\n");
        EXPECT_EQ(mirvanWindow::RtepFile(), c.file) << c.pathName;
    }
}

TEST_F(DevCmdsDialogsTest, TheGenericDialogEndsOnItsKeys) {
    for (UINT key : {VK_F3, VK_F4}) {
        Seen seen;
        std::string f3, f4, f2;
        // Key positions count from zero at F1, so 1, 2 and 3 are F2, F3 and F4. An empty text
        // means that the key is not offered.
        WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& box) {
            seen = {box.GetTitle(), box.Lines(), ""};
            f2 = box.GetKeyText(1);
            f3 = box.GetKeyText(2);
            f4 = box.GetKeyText(3);
        });
        Press(VK_F2); // not offered: the dialog stays
        Display().Check("still open", [] { return GetDialogueGeneric() != nullptr; });
        Press(key);
        Command(133);
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_EQ(seen.title, "Dialogue générique");
        EXPECT_EQ(seen.lines, Lines{"Un élément"});
        EXPECT_EQ(f2, "");
        EXPECT_EQ(f3, "F3 Oui");
        EXPECT_EQ(f4, "F4 Non");
        EXPECT_EQ(GetDialogueGeneric(), nullptr);
    }
}

TEST_F(DevCmdsDialogsTest, TheWaitingCommandsEndWhenTheMessageLoopsEnd) {
    // Written so that command 130, sent at the end, gets past its file check and really opens its
    // window.
    inst.WriteFile("DATA/rtep/caa/Numcal/caa0_m5_.mep", "test\n");
    Display().WaitFor("the generic dialog", [] { return GetDialogueGeneric() != nullptr; });
    // No key is queued for the dialog, so the quit message is what ends its loop.
    Display().Do("quit", [] { PostQuitMessage(0); });
    Command(133);
    EXPECT_EQ(GetDialogueGeneric(), nullptr);
    // The loops have ended: the other waiting commands open their window and return at once.
    for (UINT command : {108u, 109u, 130u})
        Command(command);
    EXPECT_EQ(GetDialogue5(), nullptr);
    EXPECT_EQ(GetFenetreParam(), nullptr);
    EXPECT_EQ(mirvanWindow::RtepItems(), nullptr);
}

TEST(GenericDialogTest, TheDescriptorKeepsItsItemsUntilDestroyed) {
    CDescParamGeneric* desc = AlloueCDescParamGeneric();
    desc->m_Items.emplace_back(AlloueCGenericItem("x", 3, 1, 0, 0, 0));
    desc->m_Touches[1] = {3, "k"};
    // Initialising a descriptor that is already filled must empty it: the item added above goes
    // and the key type falls from 3 back to 0.
    InitCDescParamGeneric(desc);
    EXPECT_TRUE(desc->m_Items.empty());
    EXPECT_EQ(desc->m_Touches[1].m_iType, 0);
    // A null text is accepted and stored as an empty string. The title pointer owns its item, so
    // the test does not delete it.
    desc->m_pTitre.reset(AlloueCGenericItem(nullptr, 3, 1, 0, 0, 1));
    EXPECT_EQ(desc->m_pTitre->m_sTexte, "");
    // A null descriptor is answered with 0.
    EXPECT_EQ(OuvrirDialogueGeneric(nullptr, nullptr, 0, 0, 0, 0, 0, 0), 0);
    DetruitCDescParamGeneric(desc);
    DetruitCDescParamGeneric(nullptr);
}
