// The developer test menu: its resource, its coding-window interface commands, the coding help,
// the network box and the value formatting of the parameter-window test.
#include "db/runkit.h"
#include "forms/coding_dialog.h"
#include "forms/dlgtele.h"
#include "forms/globaldata.h"
#include "forms/network.h"
#include "forms/selection.h"
#include "runtime/process.h"
#include "runtime/setup.h"
#include "screens/TEvDialBatt.h"
#include "screens/TEvMainWindow.h"
#include "shell/DevMenu.h"
#include "shell/mirvanAboutDlg.h"
#include "shell/mirvanWindow.h"
#include "support/screen.h"
#include "win/winsys.h"
#include "winlib/htmlwindow.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Fixture that builds the frame and its diagnostic client window, registers the client in the
// global object, then drives the menu by sending command messages to the frame. The tests read
// results back from the recorded message boxes, the debug trace and the dialogs left open.
class DevMenuTest : public ScreenTest {
protected:
    void SetUp() override {
        rt::win::SetScreenSize(1024, 768);
        // The last argument asks for a maximised frame, which saves no placement in SVGDATA.INI
        // when it goes.
        frame = new mirvanWindow(nullptr, "RZ2000", nullptr, true);
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new TEvMainWindow(frame, "Diagnostic");
        ASSERT_TRUE(main->Create());
        frame->SetClientWindow(main);
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(main);
        Rt16ContexteGlobal::Effacer();
    }
    void TearDown() override {
        // Unregister the main window before the frame is deleted, so the global object keeps no
        // pointer to a dead window. Only the frame is deleted here: main was built with it as
        // parent and set as its client.
        ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
        // Covers a test that stops between commands 144 and 145; it also runs when no instance was
        // ever created.
        CApiIhmTlcdPVN::DeleteInstance();
        Rt16ContexteGlobal::Effacer();
        delete frame;
    }
    // SendMessage returns only after the handler has finished, modal dialogs included. Keys and
    // display steps that a command needs must therefore be queued before this call.
    void Command(UINT id) { frame->SendMessageA(WM_COMMAND, id, 0); }
    // Gives the texts of the boxes recorded so far, oldest first. The list is not emptied between
    // commands, so later expectations repeat the earlier texts or look only at the last one.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : inst.Display().MessageBoxes())
            texts.push_back(b.text);
        return texts;
    }
    // Counts matches in the whole debug trace. The search resumes one character after each match,
    // so overlapping matches count too.
    int Count(const std::string& text) {
        std::string all = inst.Debug();
        int n = 0;
        for (size_t p = all.find(text); p != std::string::npos; p = all.find(text, p + 1))
            ++n;
        return n;
    }

    // Both pointers start null because TearDown still runs when an assertion in SetUp fails.
    mirvanWindow* frame = nullptr;
    TEvMainWindow* main = nullptr;
};

} // namespace

TEST(DevMenuResourceTest, EveryCommandAppearsOnceAndThePopupsAreBalanced) {
    std::set<int> ids;
    int depth = 0, items = 0;
    for (const DevMenuEntry& e : DevMenuResource()) {
        if (e.kind == DevMenuEntry::Popup) ++depth;
        if (e.kind == DevMenuEntry::EndPopup) {
            // An end marker without an open popup would take the depth below zero, which the final
            // check for zero alone could miss if a later popup made up for it.
            ASSERT_GT(depth, 0);
            --depth;
        }
        if (e.kind == DevMenuEntry::Item) {
            ++items;
            // insert() reports false in second when the id is already in the set, so a duplicate
            // fails here and prints its id.
            EXPECT_TRUE(ids.insert(e.id).second) << e.id;
        }
    }
    EXPECT_EQ(depth, 0);
    // Adding or removing a menu item means changing this number.
    EXPECT_EQ(items, 65);
    ASSERT_NE(FindDevMenuCommand(118), nullptr);
    EXPECT_STREQ(FindDevMenuCommand(118)->text, "Is CD Indépendant");
    EXPECT_STREQ(FindDevMenuCommand(114)->text, "&Execute...");
    // 100 is the id of the menu itself, as the window tests show, so it must not be found as a
    // command.
    EXPECT_EQ(FindDevMenuCommand(100), nullptr);
}

TEST(DevMenuFormatTest, TheParameterTestFormatsItsValues) {
    struct Case {
        double value;
        int width, decimals;
        const char* expected;
    };
    // The width is the least number of digits before the point, filled with zeros: 4096 with 6 and
    // 2 gives 004096.00. It never cuts a longer number, as 123456 with width 2 shows. The sign is
    // not counted, and -1.5 without decimals gives -01, so the fraction is dropped rather than
    // rounded to -02.
    const Case cases[] = {
        {4096, 6, 2, "004096.00"}, {125.54451, 3, 1, "125.5"}, {-1.5, 2, 0, "-01"},
        {7, 2, 2, "07.00"},        {0.0, 1, 0, "0"},           {123456, 2, 3, "123456.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDevTestValue(c.value, c.width, c.decimals), c.expected) << c.value;
}

// The same message toggles the menu: the first one installs it, the second takes it away.
TEST_F(DevMenuTest, TwoMenuMessagesLeaveTheFrameWithoutMenu) {
    EXPECT_EQ(frame->GetMenu(), nullptr);
    frame->SendMessageA(mirvanWindow::WM_MENU_DEVELOPPEUR, 0, 0);
    EXPECT_NE(frame->GetMenu(), nullptr);
    frame->SendMessageA(mirvanWindow::WM_MENU_DEVELOPPEUR, 0, 0);
    EXPECT_EQ(frame->GetMenu(), nullptr);
}

TEST_F(DevMenuTest, TheCodingInterfaceCommandsDriveTheDialogAndShowTheirFailures) {
    Command(156); // Set VIN without an instance
    Command(152); // Get Country: nothing stored yet
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Erreur lors de la mise à jour du contexte",
                                                 "Erreur lors de la récupération du contexte"}));
    EXPECT_EQ(inst.Display().MessageBoxes()[0].caption, "IHM Télécodage PVN");

    // The instance must exist before command 120 can open the dialog and before values can be
    // stored, unlike the two failed calls above.
    Command(144); // Create Instance
    Command(119); // Create
    CDlgTele* dialog = main->GetIhmTelePvn();
    ASSERT_NE(dialog, nullptr);
    Command(128); // AddItem 1
    Command(123); // Update 1
    ASSERT_EQ(dialog->GetItemCount(), 1);
    EXPECT_EQ(dialog->GetItemAt(0)->GetLabel(), "Item 1");
    EXPECT_EQ(dialog->GetItemAt(0)->GetValue(), "Value 1");
    EXPECT_EQ(Boxes().size(), 2u) << "no box for calls that succeed";

    Command(149); // Set Country
    Command(152); // Get Country
    Command(124); // Update 2: no such line, a failure ...
    Command(156); // ... after which the next command runs: Set VIN
    Command(161); // Get VIN
    // The first two texts are still those from before the instance existed. Set Country and Set
    // VIN add nothing, and the failed update stands between the two values read back.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Erreur lors de la mise à jour du contexte",
                                                 "Erreur lors de la récupération du contexte", "FRANCE",
                                                 "Erreur lors de la mise à jour d'un élément dans la fenêtre",
                                                 mirvanWindow::kTestVin}));
    EXPECT_EQ(std::string(mirvanWindow::kTestVin).size(), 17u);

    Command(167); // Set KM goes through the library call
    Command(168);
    EXPECT_EQ(Boxes().back(), "32");
    Command(166); // Reset KM
    // Once reset, the value can no longer be read: the command reports a failure instead of
    // showing 0 or the old 32.
    Command(168);
    EXPECT_EQ(Boxes().back(), "Erreur lors de la récupération du contexte");
    Command(155); // Reset All
    Command(152);
    EXPECT_EQ(Boxes().back(), "Erreur lors de la récupération du contexte");

    Command(120); // Destroy
    EXPECT_EQ(main->GetIhmTelePvn(), nullptr);
    // Destroying again fails because no dialog is left, yet the handler still traces its begin and
    // end, hence the two counts of 2 below.
    Command(120);
    EXPECT_EQ(Boxes().back(), "Erreur de destruction de la fenêtre");
    EXPECT_EQ(Count("mirvanWindow::OnIhmTelePvnDestroy => Begin"), 2);
    EXPECT_EQ(Count("mirvanWindow::OnIhmTelePvnDestroy => End"), 2);
    Command(145);
    EXPECT_EQ(CApiIhmTlcdPVN::GetInstance(), nullptr);
}

TEST_F(DevMenuTest, TheCodingHelpGoesOnceToTheMainWindowOnlyWhenNamed) {
    Command(148);
    EXPECT_EQ(Count("OnDisplayHelpTlcd\n"), 0) << "no file named: nothing";

    inst.WriteSetup("TlcdXmlHelpFile=AIDE.XML\n");
    // The main window is handed over again because the call in SetUp came before the help file was
    // named in the setup.
    ZORVANE_GlobalExternalData::gObj()->setMainWindow(main);
    Display().WaitFor("the coding help",
                      [&] { return main->GetHtmlWindow() && main->GetHtmlWindow()->IsWindowVisible(); });
    // Queued before the command, to be used once the help window is visible.
    Press(VK_F1);
    Command(148);
    EXPECT_EQ(Count("----------------TEvMainWindow::OnDisplayHelpTlcd\n"), 1);
    EXPECT_EQ(Count("Fichier transmis : AIDE.XML\n"), 1);

    ZORVANE_GlobalExternalData::gObj()->setMainWindow(nullptr);
    Command(148);
    // The count stays at 1: without a main window the command only traces the null pointer.
    EXPECT_EQ(Count("----------------TEvMainWindow::OnDisplayHelpTlcd\n"), 1);
    EXPECT_EQ(Count("g_ptwFenetrePrincipale == NULL"), 1);
}

TEST_F(DevMenuTest, TheNetworkBoxFollowsTheLibraryFlag) {
    auto* context = ZORVANE_GlobalExternalData::gObj()->getContext();
    context->SetIndependant(1);
    Command(118);
    context->SetIndependant(0);
    Command(118);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"CD pour le réseau Indépendant", "CD pour le réseau QLM"}));
    EXPECT_EQ(inst.Display().MessageBoxes()[0].caption, "Infos CD");
    // Leaves neither of the two tested values behind in the shared context.
    context->SetIndependant(-1);
}

TEST_F(DevMenuTest, TheBatteryCommandOpensAClosableLowBatteryDialog) {
    bool shown = false;
    Display().WaitFor("the low-battery dialog", [] { return screen::TopWindowAs<TEvDialBatt>() != nullptr; });
    // The key is pressed inside the step, so it is sent only once the dialog is on top. The flag
    // proves that the dialog really opened, which the null check at the end could not.
    Display().Do("Enter", [&] {
        shown = true;
        Press(VK_RETURN);
    });
    Command(106);
    EXPECT_TRUE(shown);
    EXPECT_EQ(screen::TopWindowAs<TEvDialBatt>(), nullptr) << "closed by Enter";
}

TEST_F(DevMenuTest, ExecuteStartsTheChosenFileInTheApplicationFolderAndReportsAFailure) {
    // The folders are loaded from the setup before one of them is changed for the test: the
    // first dictionary lookup would load them again.
    Path_File::LoadFolders();
    // The folder is static and outlives the test, so it is put back on the last line.
    const std::string savedName = Path_File::PATH_NAME;
    Path_File::PATH_NAME = "APP\\";
    inst.WriteFile("APP/a.txt", "x");
    inst.WriteFile("APP/run.sh", "#!/bin/sh\npwd > started.txt\n");
    // A subfolder that must not appear in the list.
    std::filesystem::create_directories(inst.Root() + "/APP/SUB");
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(inst.Root() + "/APP/run.sh", std::filesystem::perms::owner_all);
    std::vector<std::string> listed;
    Display().WaitFor("the file list", [] { return screen::TopWindowAs<TT2KSelectionWindow>() != nullptr; });
    Display().Do("read the list", [&] {
        auto* list = screen::TopWindowAs<TT2KSelectionWindow>();
        for (int i = 0; i < list->GetCount(); ++i)
            listed.push_back(list->GetString(i));
    });
    // Down moves from a.txt to run.sh, and Enter chooses it.
    Press(VK_DOWN);
    Press(VK_RETURN);
    Command(114);
    EXPECT_EQ(listed, (std::vector<std::string>{"a.txt", "run.sh"})) << "files only, sorted";
    ASSERT_GT(rt::LastStartedProcess(), 0);
    // Wait for the script to end before reading its output, or the file might not be written yet.
    EXPECT_EQ(rt::WaitProcess(rt::LastStartedProcess()), 0);
    // The script writes its working folder to a relative path, so both the place and the content
    // of started.txt show that it ran in APP.
    EXPECT_EQ(inst.ReadFile("APP/started.txt"), std::filesystem::canonical(inst.Root() + "/APP").string() + "\n");
    EXPECT_TRUE(Boxes().empty());

    // The chosen file is gone before it starts: the result is reported.
    Display().WaitFor("the file list", [] { return screen::TopWindowAs<TT2KSelectionWindow>() != nullptr; });
    // The file is removed while the list already shows it. Enter then chooses a.txt, the first
    // line, and the start fails with 2, the Windows code for a file not found.
    Display().Do("remove the file", [&] { std::filesystem::remove(inst.Root() + "/APP/a.txt"); });
    Press(VK_RETURN);
    Command(114);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"ShellExecute erreur: 2"}));
    EXPECT_EQ(inst.Display().MessageBoxes().back().caption, "Erreur");

    // Left with F1: nothing started.
    const int last = rt::LastStartedProcess();
    Display().WaitFor("the file list", [] { return screen::TopWindowAs<TT2KSelectionWindow>() != nullptr; });
    Press(VK_F1);
    Command(114);
    EXPECT_EQ(rt::LastStartedProcess(), last);
    // The one box is still that of the failed start, so leaving the list reports nothing.
    EXPECT_EQ(Boxes().size(), 1u);
    Path_File::PATH_NAME = savedName;
}

// About shows the version dialog over the frame, with the version file's texts, until its OK
// (Enter) or Escape.
TEST_F(DevMenuTest, AboutShowsTheVersionDialogUntilItIsClosed) {
    inst.WriteFile("VERSION.TXT", "ProductName=RZ2000\r\nProductVersion=0.1\r\n");
    // Each key gets its own pass, with the dialog opened afresh.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        std::string product, version;
        Display().WaitFor("the about box", [] { return screen::TopWindowAs<mirvanAboutDlg>() != nullptr; });
        Display().Do("read it", [&] {
            const auto* about = screen::TopWindowAs<mirvanAboutDlg>();
            product = about->Text(mirvanAboutDlg::IDC_PRODUCT);
            version = about->Text(mirvanAboutDlg::IDC_VERSION);
        });
        Press(key);
        Command(2009);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        // No step left over means the dialog appeared and was read.
        EXPECT_EQ(Display().StepsLeft(), 0u);
        // rfind from position 0 tests for a prefix. This text does not start with the ProductName
        // of the file, which shows up in the version line instead.
        EXPECT_EQ(product.rfind("MIRVAN", 0), 0u) << product;
        EXPECT_EQ(version, "RZ2000 Version 0.1");
        EXPECT_EQ(screen::TopWindowAs<mirvanAboutDlg>(), nullptr);
    }
}
