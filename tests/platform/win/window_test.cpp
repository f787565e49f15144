// Window records: activation and focus, visibility, placement, text, timers by identifier.
#include "support/installation.h"
#include "win/winsys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

LRESULT FocusProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    char title[64];
    GetWindowTextA(hwnd, title, sizeof title);
    if (msg == WM_SETFOCUS) g_log.push_back(std::string("+") + title);
    if (msg == WM_KILLFOCUS) g_log.push_back(std::string("-") + title);
    return 0;
}

class WindowTest : public InstallationTest {
protected:
    void SetUp() override { g_log.clear(); }
    static HWND Make(const char* title, DWORD style, HWND parent = nullptr, RECT r = {10, 20, 210, 120}) {
        rt::win::WindowShape shape;
        shape.className = "Test";
        shape.text = title;
        shape.style = style;
        shape.parent = parent;
        shape.x = r.left;
        shape.y = r.top;
        shape.width = r.right - r.left;
        shape.height = r.bottom - r.top;
        shape.proc = &FocusProc;
        return rt::win::CreateWindowRecord(shape);
    }
};

TEST_F(WindowTest, ShowingActivatesAndHidingOrDestroyingGivesTheKeyboardBack) {
    HWND main = Make("main", WS_POPUP);
    ShowWindow(main, SW_SHOW);
    HWND screen = Make("screen", WS_POPUP, main);
    ShowWindow(screen, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), screen);
    EXPECT_EQ(rt::win::TopWindow(), screen);
    HWND box = Make("box", WS_POPUP, screen);
    ShowWindow(box, SW_SHOWNA);
    EXPECT_EQ(GetFocus(), screen) << "shown without activation";
    ShowWindow(box, SW_HIDE);
    ShowWindow(screen, SW_HIDE);
    EXPECT_EQ(GetFocus(), main);
    ShowWindow(screen, SW_SHOW);
    DestroyWindow(screen);
    EXPECT_FALSE(IsWindow(box)) << "owned windows go with their owner";
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(g_log, (std::vector<std::string>{"+main", "-main", "+screen", "-screen", "+main", "-main", "+screen",
                                               "-screen", "+main"}));
}

// Under a modal wait, a window outside the modal window (a screen that wants the keys back) is
// refused the focus and stays below; the modal window keeps the keys until its wait ends.
TEST_F(WindowTest, AModalWaitKeepsTheKeysAndTheTop) {
    HWND main = Make("main", WS_POPUP);
    ShowWindow(main, SW_SHOW);
    HWND page = Make("page", WS_POPUP, main);
    ShowWindow(page, SW_SHOW);
    HWND box = Make("box", WS_POPUP, main, RECT{60, 40, 160, 90});
    {
        rt::win::ModalScope modal(box);
        ShowWindow(box, SW_SHOW);
        EXPECT_EQ(rt::win::ModalWindow(), box);
        EXPECT_EQ(SetFocus(page), nullptr);
        EXPECT_EQ(SetActiveWindow(page), nullptr);
        EXPECT_EQ(GetFocus(), box);
        EXPECT_EQ(rt::win::KeyTarget(), box);
        EXPECT_EQ(rt::win::TopWindow(), box);
        EXPECT_TRUE(rt::win::IsShownOnScreen(box));
    }
    EXPECT_EQ(rt::win::ModalWindow(), nullptr);
    SetFocus(page);
    EXPECT_EQ(GetFocus(), page);
    EXPECT_FALSE(rt::win::IsShownOnScreen(box)) << "the page, raised, covers the box whole";
    EXPECT_TRUE(rt::win::IsShownOnScreen(page));
}

TEST_F(WindowTest, AWindowIsShownWhenSomeOfItIsOnTheScreenAndUncovered) {
    rt::win::SetScreenSize(800, 600);
    HWND main = Make("main", WS_POPUP, nullptr, RECT{0, 0, 800, 600});
    ShowWindow(main, SW_SHOW);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main, RECT{10, 10, 50, 50});
    ShowWindow(child, SW_SHOW);
    HWND outside = Make("outside", WS_CHILD, main, RECT{900, 10, 950, 50});
    ShowWindow(outside, SW_SHOW);
    HWND hidden = Make("hidden", WS_POPUP, main, RECT{100, 100, 200, 200});
    HWND far = Make("far", WS_POPUP, nullptr, RECT{900, 700, 1000, 800});
    ShowWindow(far, SW_SHOWNA);
    EXPECT_TRUE(rt::win::IsShownOnScreen(main));
    EXPECT_TRUE(rt::win::IsShownOnScreen(child));
    EXPECT_FALSE(rt::win::IsShownOnScreen(outside)) << "outside its parent";
    EXPECT_FALSE(rt::win::IsShownOnScreen(hidden));
    EXPECT_FALSE(rt::win::IsShownOnScreen(far)) << "off the screen";
    HWND over = Make("over", WS_POPUP, nullptr, RECT{0, 0, 800, 600});
    ShowWindow(over, SW_SHOW);
    EXPECT_FALSE(rt::win::IsShownOnScreen(child)) << "covered whole";
}

TEST_F(WindowTest, ADisabledWindowCannotTakeTheKeyboardBack) {
    HWND main = Make("main", WS_POPUP);
    ShowWindow(main, SW_SHOW);
    HWND dialog = Make("dialog", WS_POPUP, main);
    EnableWindow(main, FALSE);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(rt::win::KeyTarget(), dialog);
    EXPECT_FALSE(IsWindowEnabled(main));
    EnableWindow(main, TRUE);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(WindowTest, ChildrenLieInTheirParentsClientArea) {
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW, nullptr, {100, 50, 508, 378});
    HWND child = Make("child", WS_CHILD, frame, {5, 6, 55, 36});
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    RECT adjusted{0, 0, 400, 300};
    AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, FALSE);
    EXPECT_EQ(adjusted.right - adjusted.left, 408);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 328);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 100 + 4 + 5);
    EXPECT_EQ(p.y, 50 + 4 + 20 + 6);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 109);
    SetWindowPos(child, nullptr, 0, 0, 70, 40, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(GetParent(child), frame);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(child, SW_SHOWNA);
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    ShowWindow(frame, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetDlgItem(frame, 0), child);
    ShowWindow(frame, SW_MAXIMIZE);
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(WindowTest, TextAndStyleOfAWindow) {
    HWND w = Make("avant", WS_POPUP | WS_CAPTION);
    SetWindowTextA(w, "après");
    char buf[4];
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "apr");
    EXPECT_EQ(GetWindowTextLengthA(w), 5);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & WS_CAPTION, WS_CAPTION);
    SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    EXPECT_FALSE(IsWindowVisible(w)) << "the style does not show a window";
}

TEST_F(WindowTest, TimersAreKnownByTheIdentifierSetTimerReturned) {
    HWND w = Make("w", WS_POPUP);
    EXPECT_EQ(SetTimer(w, 7, 100, nullptr), 7u) << "a window timer keeps the identifier asked";
    EXPECT_EQ(SetTimer(w, 7, 50, nullptr), 7u) << "asked again, it is set again";
    UINT_PTR a = SetTimer(nullptr, 21, 1000, nullptr);
    UINT_PTR b = SetTimer(nullptr, 21, 1000, nullptr);
    EXPECT_NE(a, b) << "thread timers get identifiers of their own";
    EXPECT_EQ(SetTimer(nullptr, a, 500, nullptr), a) << "its own identifier sets it again";
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x7FFFFFF), 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(nullptr, 21));
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>(rt::NowMs()));
}

} // namespace
