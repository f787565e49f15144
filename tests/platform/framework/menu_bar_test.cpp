// The menu bar of a frame: drawn as a band above its client, a title's click opens its list, an
// item's click sends its command to the frame, a click elsewhere or Escape closes the lists, and
// without a menu the clicks reach the client.
#include "framework/frame.h"
#include "support/menus.h"
#include "support/screen.h"
#include "win/menu.h"
#include "win/winsys.h"

#include <gtest/gtest.h>

namespace {

// Keeps the clicks and keys that get past the menus. Its handlers return 0 and pass nothing on, so
// an empty list means that the menu took the input.
class ClickedClient : public TWindow {
public:
    ClickedClient() : TWindow(nullptr, "client") {}
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {
            OnMessage<WM_LBUTTONDOWN, &ClickedClient::Click>(),
            OnMessage<WM_KEYDOWN, &ClickedClient::Key>(),
        };
        return SearchTable(table, info) || TWindow::Find(info);
    }
    LRESULT Click(WPARAM, LPARAM lp) {
        // The position is packed with x in the low 16 bits and y in the next 16: 0x00C8012C is
        // (300, 200).
        clicks.push_back({static_cast<int>(lp & 0xFFFF), static_cast<int>((lp >> 16) & 0xFFFF)});
        return 0;
    }
    LRESULT Key(WPARAM vk, LPARAM) {
        keys.push_back(static_cast<UINT>(vk));
        return 0;
    }
    std::vector<std::pair<int, int>> clicks;
    std::vector<UINT> keys;
};

// Notes the id of each command that reaches the frame, in order of arrival. The ids in the table
// must match those in BuildTestMenu.
class CommandFrame : public TFrameWindow {
public:
    explicit CommandFrame(TWindow* client) : TFrameWindow(nullptr, "Atelier", client) {
        Attr.X = 10;
        Attr.Y = 10;
        Attr.W = 600;
        Attr.H = 400;
    }
    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {
            OnCommand<11, &CommandFrame::Open>(),
            OnCommand<21, &CommandFrame::Deep>(),
            OnCommand<31, &CommandFrame::About>(),
        };
        // Commands absent from the table go on to the frame window's own handling.
        return SearchTable(table, info) || TFrameWindow::Find(info);
    }
    void Open() { commands.push_back(11); }
    void Deep() { commands.push_back(21); }
    void About() { commands.push_back(31); }
    std::vector<UINT> commands;
};

// The separator takes a position of its own, so in the first list "Ouvrir" is 0 and "Suite" is 2.
// For a popup entry the third argument is the handle of the list rather than a command id. The
// popups hang from the returned bar and are destroyed with it.
HMENU BuildTestMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 11, "&Ouvrir");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    HMENU more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, 21, "Profond");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "Suite");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Fichier");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, 31, "A propos");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Aide");
    return bar;
}

constexpr int kResource = 4242;

class MenuBarTest : public ScreenTest {
protected:
    void SetUp() override {
        // Only the function is registered here; a test without a call to AssignMenu has a frame
        // without a menu. It must come before AssignMenu(kResource), which finds the menu by this
        // number.
        TFrameWindow::RegisterMenuResource(kResource, &BuildTestMenu);
        // The frame is the client's parent and deletes it, so the fixture keeps a plain pointer
        // that is good only while the frame lives.
        client = new ClickedClient();
        frame = std::make_unique<CommandFrame>(client);
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        // With the focus on the client, a key that the menus leave alone ends up in its list of
        // keys.
        client->SetFocus();
    }
    void Click(const std::string& text) { menus::ClickMenu(Display(), text); }
    // The steps asked of the display are carried out while this loop runs, so the quit is queued
    // behind them. Results written by a step can be checked only after this returns.
    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        MSG msg;
        // GetMessageA gives 0 on WM_QUIT, which ends the loop.
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }

    ClickedClient* client = nullptr;
    std::unique_ptr<CommandFrame> frame;
};

} // namespace

TEST_F(MenuBarTest, TheBarOpensItsListsAndAnItemSendsItsCommandToTheFrame) {
    ASSERT_TRUE(frame->AssignMenu(kResource));
    EXPECT_EQ(TFrameWindow::ResourceOfMenu(frame->GetMenu()), kResource);
    RECT band = rt::win::MenuBarRect(frame->GetHandle());
    TPoint origin(0, 0);
    frame->ClientToScreen(origin);
    EXPECT_EQ(band.bottom, origin.y) << "the band lies right above the client";
    EXPECT_EQ(band.bottom - band.top, 20);

    std::string screenWithList;
    std::vector<rt::win::MenuList> lists;
    Click("&Fichier");
    // The text is copied while the list is open; the later clicks close the lists before the
    // checks are made.
    Display().Do("the list", [&] { screenWithList = Display().ScreenText(); });
    Click("Suite");
    Display().Do("the lists", [&] { lists = rt::win::OpenMenuLists(); });
    Click("Profond");
    Click("Aide");
    Click("A propos");
    Quit();
    EXPECT_NE(screenWithList.find("  menu: Fichier | Aide\n"), std::string::npos) << screenWithList;
    EXPECT_NE(screenWithList.find("[menu]\n  Ouvrir\n  -\n  Suite >\n"), std::string::npos) << screenWithList;
    // The list of "Fichier" and the list of "Suite" are open together. The second starts level
    // with cell 2 of the first, because the separator is cell 1.
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].rect.left, lists[0].rect.right) << "a popup's list opens to the side";
    EXPECT_EQ(lists[1].rect.top, lists[0].cells[2].rect.top);
    EXPECT_TRUE(lists[0].cells[2].open);
    EXPECT_EQ(frame->commands, (std::vector<UINT>{21, 31}));
    EXPECT_TRUE(rt::win::OpenMenuLists().empty()) << "an item closes the lists";
    EXPECT_TRUE(client->clicks.empty());
}

TEST_F(MenuBarTest, EscapeOrAClickElsewhereClosesTheListsAndNothingElseHappens) {
    ASSERT_TRUE(frame->AssignMenu(kResource));
    // Each flag starts at the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool openBefore = false, openAfterEscape = true, openAfterClick = true;
    Click("&Fichier");
    Display().Do("open", [&] { openBefore = !rt::win::OpenMenuLists().empty(); });
    Display().PressKey(VK_ESCAPE);
    Display().Do("after Escape", [&] { openAfterEscape = !rt::win::OpenMenuLists().empty(); });
    Click("&Fichier");
    Display().Do("click on the client", [&] {
        // The point is given in the client's coordinates and converted, since the click is posted
        // in screen coordinates.
        TPoint p(300, 200);
        frame->ClientToScreen(p);
        rt::win::PostClickInput(p.x, p.y);
    });
    Display().Do("after the click", [&] { openAfterClick = !rt::win::OpenMenuLists().empty(); });
    // No list is open by now, so this Escape is the one key the client should receive.
    Display().PressKey(VK_ESCAPE);
    Quit();
    EXPECT_TRUE(openBefore);
    EXPECT_FALSE(openAfterEscape);
    EXPECT_FALSE(openAfterClick);
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_TRUE(client->clicks.empty()) << "the click that closes the lists goes no further";
    EXPECT_EQ(client->keys, (std::vector<UINT>{VK_ESCAPE})) << "only the Escape pressed with no list open";
}

// The keyboard reaches the menus as a mouse does: F10, or Alt alone, opens the first list, Alt
// with a title's letter that title's; Up and Down choose an item (past the separators), Right and
// Left open and close lists or go to the next and previous titles, Enter or an item's letter
// carries it out. The keys the menus take go no further.
TEST_F(MenuBarTest, TheKeyboardOpensTheListsAndCarriesOutAnItem) {
    struct Case {
        const char* what;
        std::vector<UINT> keys; // pressed and released in turn; VK_MENU held over the key after it
        // For the case that goes up round the list: F10 points at "Ouvrir", Up wraps to "Suite",
        // Right opens its list, Left closes it, Up passes the separator back to "Ouvrir", and
        // Enter sends 11.
        std::vector<UINT> commands;
        // An X pressed while a list is open is swallowed, so of the two in the Escape case only
        // the second is expected here.
        std::vector<UINT> clientKeys;
    } cases[] = {
        {"F10, Enter", {VK_F10, VK_RETURN}, {11}, {}},
        {"F10, Down past the separator, Right, Enter", {VK_F10, VK_DOWN, VK_RIGHT, VK_RETURN}, {21}, {}},
        {"F10, Up round the list, Right, Left, Up past the separator, Enter",
         {VK_F10, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN},
         {11},
         {}},
        {"F10, Right to the next title, Enter", {VK_F10, VK_RIGHT, VK_RETURN}, {31}, {}},
        {"F10, Left round the bar, Enter", {VK_F10, VK_LEFT, VK_RETURN}, {31}, {}},
        {"F10, an item's letter", {VK_F10, 'O'}, {11}, {}},
        {"Alt alone, Enter", {VK_MENU, VK_RETURN}, {11}, {}},
        {"Alt with a title's letter, Enter", {VK_MENU, 'A', VK_RETURN}, {31}, {}},
        {"F10, Escape, a key for the window", {VK_F10, 'X', VK_ESCAPE, 'X'}, {}, {'X'}},
        {"F10 twice, a key for the window", {VK_F10, VK_F10, 'X'}, {}, {'X'}},
    };
    ASSERT_TRUE(frame->AssignMenu(kResource));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // The key codes of letters are their capital ASCII codes. For VK_MENU, 'A', VK_RETURN,
            // Alt goes down, A is pressed, Alt comes up, and the increment keeps A from being
            // pressed again. Before VK_RETURN, Alt is pressed alone.
            if (c.keys[i] == VK_MENU && i + 1 < c.keys.size() && c.keys[i + 1] >= 'A' && c.keys[i + 1] <= 'Z') {
                Display().KeyDown(VK_MENU);
                Display().PressKey(c.keys[++i]);
                Display().KeyUp(VK_MENU);
            } else {
                Display().PressKey(c.keys[i]);
            }
        }
        // The command and the keys that go on are messages of their own: once they came.
        Display().WaitFor(std::string("the end of ") + c.what, [&] {
            // The comparison is "at least", so that a surplus command or key ends the wait and is
            // then reported by the exact checks.
            return frame->commands.size() >= c.commands.size() && client->keys.size() >= c.clientKeys.size();
        });
        Display().Do("the case's end", [&, what = c.what] {
            EXPECT_EQ(frame->commands, c.commands) << what;
            EXPECT_EQ(client->keys, c.clientKeys) << what;
            EXPECT_TRUE(rt::win::OpenMenuLists().empty()) << what;
            // Cleared within the queued step, after its checks, so that the next case starts with
            // empty records.
            frame->commands.clear();
            client->keys.clear();
        });
    }
    Quit();
}

// The item the keyboard points at is told to the display, which shows it as an open title.
TEST_F(MenuBarTest, TheItemTheKeyboardPointsAtIsMarked) {
    ASSERT_TRUE(frame->AssignMenu(kResource));
    std::vector<std::vector<bool>> hot;
    auto look = [&] {
        const auto lists = rt::win::OpenMenuLists();
        // Marks the cells of the last open list, the innermost one; with no list open the entry
        // stays empty.
        std::vector<bool> marks;
        if (!lists.empty())
            for (const auto& cell : lists.back().cells)
                marks.push_back(cell.hot);
        hot.push_back(marks);
    };
    Display().PressKey(VK_F10);
    Display().Do("first", look);
    Display().PressKey(VK_DOWN);
    Display().Do("second", look);
    Display().PressKey(VK_ESCAPE);
    Quit();
    // The cells are "Ouvrir", the separator and "Suite": Down moves the mark from cell 0 to cell
    // 2.
    EXPECT_EQ(hot, (std::vector<std::vector<bool>>{{true, false, false}, {false, false, true}}));
}

TEST_F(MenuBarTest, WithoutAMenuThereIsNoBandAndTheClicksReachTheClient) {
    ASSERT_TRUE(frame->AssignMenu(kResource));
    // Taken while the menu is there, because the click below aims at the place the band had.
    RECT band = rt::win::MenuBarRect(frame->GetHandle());
    ASSERT_TRUE(frame->SetMenu(nullptr));
    EXPECT_TRUE(IsRectEmpty(&band) == FALSE);
    RECT none = rt::win::MenuBarRect(frame->GetHandle());
    EXPECT_TRUE(IsRectEmpty(&none));
    int x = 0, y = 0;
    EXPECT_FALSE(menus::FindEntry("&Fichier", x, y));
    Display().Do("click where the band was", [&] { rt::win::PostClickInput(band.left + 30, band.top + 10); });
    Quit();
    // Read after the menu is gone, when the client begins higher up; the expected click is
    // relative to this new origin.
    TPoint origin(0, 0);
    frame->ClientToScreen(origin);
    EXPECT_EQ(client->clicks,
              (std::vector<std::pair<int, int>>{{band.left + 30 - origin.x, band.top + 10 - origin.y}}));
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_EQ(Display().ScreenText().find("menu:"), std::string::npos);
}

TEST(MenuTest, MenusHoldTheirItemsAndGoWithTheirPopups) {
    TestInstallation inst;
    HMENU bar = BuildTestMenu();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(IsMenu(file));
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 11u);
    // An entry that opens a list has no command id, and the answer is -1.
    EXPECT_EQ(GetMenuItemID(file, 2), static_cast<UINT>(-1));
    char text[32];
    // Flags of 0 look the entry up by command id. The length counts the ampersand but not the
    // final zero, hence 7 for "&Ouvrir".
    EXPECT_EQ(GetMenuStringA(file, 11, text, sizeof text, 0), 7);
    EXPECT_STREQ(text, "&Ouvrir");
    EXPECT_EQ(GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "&Aide");
    EXPECT_EQ(rt::win::MenuTextShown("&Fichier && co"), "Fichier & co");
    // Fetched before the bar is destroyed, as the nested list could not be reached through it
    // afterwards.
    HMENU more = GetSubMenu(file, 2);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(more));
}

TEST(MenuTest, AResourceMenuIsBuiltOnceAndAgainAfterAReset) {
    TestInstallation inst;
    TFrameWindow::RegisterMenuResource(4244, &BuildTestMenu);
    HMENU first = TFrameWindow::MenuOfResource(4244);
    EXPECT_EQ(TFrameWindow::MenuOfResource(4244), first);
    rt::win::ResetWindowSystem();
    // Made first after the reset, so that it may receive the number the old bar had. A menu
    // remembered from before would then be mistaken for this one.
    HMENU other = CreateMenu();
    HMENU again = TFrameWindow::MenuOfResource(4244);
    EXPECT_NE(again, other) << "a handle from before the reset names no new menu";
    EXPECT_EQ(GetMenuItemCount(again), 2);
    EXPECT_EQ(TFrameWindow::ResourceOfMenu(again), 4244);
}
