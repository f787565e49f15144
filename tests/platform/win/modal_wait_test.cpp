// The one wait: what ends it, and that it leaves no timer behind.
#include "runtime/clock.h"
#include "support/installation.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

int g_userSeen = 0;
std::function<void()> g_onUser;

// The key-downs the windows took, with the window that took each.
std::vector<std::pair<HWND, WPARAM>> g_keysSeen;

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) g_keysSeen.emplace_back(hwnd, wParam);
    if (msg == WM_USER) {
        ++g_userSeen;
        if (g_onUser) g_onUser();
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ModalWaitTest : public InstallationTest {
protected:
    void SetUp() override {
        g_userSeen = 0;
        g_keysSeen.clear();
    }
    void TearDown() override { g_onUser = nullptr; }

    static HWND MakeWindow() {
        rt::win::WindowShape shape;
        shape.className = "Test";
        shape.style = WS_POPUP;
        shape.width = 200;
        shape.height = 100;
        shape.proc = &CountingProc;
        HWND h = rt::win::CreateWindowRecord(shape);
        ShowWindow(h, SW_SHOW);
        return h;
    }
};

// Each way a wait can end, with what starts it: the wait always ends, says why, and takes
// its timers away.
TEST_F(ModalWaitTest, EndsForEachReasonAndSaysWhich) {
    struct Case {
        const char* name;
        rt::win::WaitEnd expected;
        uint64_t elapsedMs;
    };
    const Case cases[] = {
        {"done", rt::win::WaitEnd::Done, 0},   {"tick", rt::win::WaitEnd::Done, 300},
        {"quit", rt::win::WaitEnd::Quit, 0},   {"destroyed", rt::win::WaitEnd::Gone, 0},
        {"deleted", rt::win::WaitEnd::Gone, 0}, {"deadline", rt::win::WaitEnd::Deadline, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::win::ResetWindowSystem();
        g_userSeen = 0;
        HWND w = MakeWindow();
        auto alive = std::make_shared<bool>(true);
        rt::win::WaitFor how;
        how.label = c.name;
        how.window = w;
        how.alive = alive;
        const std::string name = c.name;
        // What the window does when it takes the message.
        g_onUser = [&] {
            if (name == "destroyed") DestroyWindow(w);
            if (name == "deleted") *alive = false;
            if (name == "quit") PostQuitMessage(0);
        };
        how.done = [&] { return name == "done" && g_userSeen == 1; };
        int ticks = 0;
        if (name == "tick") {
            how.tickMs = 100;
            how.tick = [&] { return ++ticks < 3; };
        }
        if (name == "deadline") how.deadlineMs = 500;
        PostMessageA(w, WM_USER, 0, 0);
        const uint64_t start = rt::NowMs();
        EXPECT_EQ(rt::win::ModalWait(how), c.expected);
        EXPECT_EQ(rt::NowMs() - start, c.elapsedMs);
        EXPECT_EQ(rt::win::NextTimerDue(), rt::kNoDeadline) << "no timer of the wait is left";
    }
}

TEST_F(ModalWaitTest, HoldsTheKeysInsideItsWindowAndLetsGoAfter) {
    HWND outside = MakeWindow();
    HWND box = MakeWindow();
    rt::win::WaitFor how;
    how.window = box;
    how.modal = true;
    HWND modalSeen = nullptr;
    HWND focusSeen = nullptr;
    how.done = [&] {
        modalSeen = rt::win::ModalWindow();
        SetFocus(outside);
        focusSeen = GetFocus();
        return true;
    };
    PostMessageA(box, WM_USER, 0, 0);
    EXPECT_EQ(rt::win::ModalWait(how), rt::win::WaitEnd::Done);
    EXPECT_EQ(modalSeen, box);
    EXPECT_NE(focusSeen, outside) << "a window outside the wait's window is refused the focus";
    EXPECT_EQ(rt::win::ModalWindow(), nullptr);
    SetFocus(outside);
    EXPECT_EQ(GetFocus(), outside) << "once the wait is over the focus goes anywhere again";
}

TEST_F(ModalWaitTest, MessagesTheCallerKeepsNeverReachTheWindows) {
    HWND w = MakeWindow();
    rt::win::WaitFor how;
    how.window = w;
    int kept = 0;
    how.before = [&](const MSG& m) { return m.message == WM_USER && ++kept; };
    how.done = [&] { return kept == 2; };
    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_USER, 0, 0);
    EXPECT_EQ(rt::win::ModalWait(how), rt::win::WaitEnd::Done);
    EXPECT_EQ(g_userSeen, 0);
}

} // namespace

namespace {

TEST_F(ModalWaitTest, RunningTheWaitingMessagesLeavesTheQuitToTheWaits) {
    HWND w = MakeWindow();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg); // the first paint
    EXPECT_FALSE(rt::win::RunWaitingMessages());
    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_USER, 0, 0);
    PostQuitMessage(0);
    EXPECT_TRUE(rt::win::RunWaitingMessages());
    EXPECT_EQ(g_userSeen, 2);
    rt::win::WaitFor how;
    how.window = w;
    EXPECT_EQ(rt::win::ModalWait(how), rt::win::WaitEnd::Quit);
}

} // namespace

namespace {

// A key typed while the vehicle is worked on, whether it comes during the exchange's wait for the
// vehicle or while a pump inside the exchange peeks the queue: no window takes it while the
// exchange runs (the screen it was typed on is torn down meanwhile, and the next is built), and
// once the exchange is over the next wait gives it, once, to the window that has the focus then.
TEST_F(ModalWaitTest, AKeyTypedDuringAnExchangeWaitsForTheWindowThatHasTheFocusAfterIt) {
    for (const bool duringAWait : {true, false}) {
        SCOPED_TRACE(duringAWait ? "typed during the wait for the vehicle" : "typed while a pump peeks");
        rt::win::ResetWindowSystem();
        g_keysSeen.clear();
        HWND typedOn = MakeWindow();
        SetFocus(typedOn);
        HWND built = nullptr;
        {
            const rt::win::ExchangeScope exchange;
            inst.Display().PressKey(VK_F1);
            if (duringAWait) {
                rt::win::WaitFor vehicle;
                vehicle.label = "the vehicle";
                vehicle.keepInput = true;
                vehicle.deadlineMs = 300;
                EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Deadline);
            }
            // The pumps of the exchange: the display hands a peeking loop its keys too.
            for (int i = 0; i < 20; ++i)
                rt::win::RunWaitingMessages();
            EXPECT_EQ(inst.Display().StepsLeft(), 0u) << "the key was typed";
            EXPECT_TRUE(rt::win::InputPending());
            DestroyWindow(typedOn);
            built = MakeWindow();
            SetFocus(built);
            rt::win::RunWaitingMessages();
            EXPECT_TRUE(g_keysSeen.empty());
        }
        rt::win::WaitFor user;
        user.label = "the technician";
        user.window = built;
        user.done = [] { return !g_keysSeen.empty(); };
        EXPECT_EQ(rt::win::ModalWait(user), rt::win::WaitEnd::Done);
        EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{built, VK_F1}}));
    }
}

// Outside an exchange a pump takes the keys as ever, and a screen that reads the vehicle between
// its keys (the live parameters) takes them inside one.
TEST_F(ModalWaitTest, APumpTakesTheKeysOutsideAnExchangeOrWhenItSaysSo) {
    HWND w = MakeWindow();
    SetFocus(w);
    rt::win::PostKeyInput(VK_F2, 0, true);
    EXPECT_TRUE(rt::win::RunWaitingMessages());
    {
        const rt::win::ExchangeScope exchange;
        rt::win::PostKeyInput(VK_F1, 0, true);
        rt::win::RunWaitingMessages();
        EXPECT_EQ(g_keysSeen.size(), 1u);
        EXPECT_TRUE(rt::win::RunWaitingMessages(rt::win::PumpInput::Taken));
    }
    EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{w, VK_F2}, {w, VK_F1}}));
}

} // namespace
