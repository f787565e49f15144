// The one wait: what ends it, and that it leaves no timer behind.
#include "runtime/clock.h"
#include "support/installation.h"
#include "support/stop_signal.h"
#include "win/menu.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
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

    static HWND MakeWindow(WNDPROC proc = &CountingProc) {
        rt::win::WindowShape shape;
        shape.className = "Test";
        shape.style = WS_POPUP;
        shape.width = 200;
        shape.height = 100;
        shape.proc = proc;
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
        {"done", rt::win::WaitEnd::Done, 0},    {"tick", rt::win::WaitEnd::Done, 300},
        {"quit", rt::win::WaitEnd::Quit, 0},    {"destroyed", rt::win::WaitEnd::Gone, 0},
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
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg); // the first paint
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

// The keys a window was offered while the program was busy, and what it answers: F2 it acts on,
// F1 is its way out, F5 (a key that stores) waits for the work to end, any other key it leaves.
std::vector<WPARAM> g_offered;
std::vector<UINT> g_releasesSeen;
// The button messages the windows took.
std::vector<UINT> g_clicksSeen;

LRESULT ScreenProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == rt::win::WM_KEYWHILEBUSY) {
        g_offered.push_back(wParam);
        if (wParam == VK_F2) return rt::win::KeyActedOnWhileBusy;
        if (wParam == VK_F1) return rt::win::KeyLeavesWhileBusy;
        if (wParam == VK_F5) return rt::win::KeyWaitsForTheWork;
        return rt::win::KeyDroppedWhileBusy;
    }
    if (msg == WM_KEYUP) g_releasesSeen.push_back(static_cast<UINT>(wParam));
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK) g_clicksSeen.push_back(msg);
    return CountingProc(hwnd, msg, wParam, lParam);
}

class BusyKeysTest : public ModalWaitTest {
protected:
    void SetUp() override {
        ModalWaitTest::SetUp();
        rt::win::ResetWindowSystem();
        g_offered.clear();
        g_releasesSeen.clear();
        g_clicksSeen.clear();
    }
    // A screen shown and drawn: what the technician types at.
    static HWND MakeScreen() {
        HWND h = MakeWindow(&ScreenProc);
        SetFocus(h);
        UpdateWindow(h);
        return h;
    }
    // The technician's wait on a screen until it took a key, or the deadline.
    static rt::win::WaitEnd WaitOn(HWND screen, UINT deadlineMs = 0) {
        rt::win::WaitFor user;
        user.label = "the technician";
        user.window = screen;
        user.deadlineMs = deadlineMs;
        user.done = [] { return !g_keysSeen.empty(); };
        return rt::win::ModalWait(user);
    }
};

// A key typed while the program is busy reaches no screen, neither the one it was typed on nor the
// one built after, nor does its release, whether it came during a busy wait, during a pump of the
// busy work, or while the work ran without a loop (it is met when the work ends); a key typed once
// the next screen waits is that screen's.
TEST_F(BusyKeysTest, AKeyTypedWhileBusyReachesNoLaterScreen) {
    enum class When { DuringABusyWait, DuringAPump, WithoutALoop };
    for (When when : {When::DuringABusyWait, When::DuringAPump, When::WithoutALoop}) {
        SCOPED_TRACE(static_cast<int>(when));
        rt::win::ResetWindowSystem();
        g_keysSeen.clear();
        g_offered.clear();
        g_releasesSeen.clear();
        HWND typedOn = MakeScreen();
        HWND built = nullptr;
        {
            const rt::win::Busy busy;
            EXPECT_TRUE(rt::win::IsBusy());
            if (when == When::WithoutALoop) {
                rt::win::PostKeyInput(VK_RETURN, '\r', true);
                rt::win::PostKeyInput(VK_RETURN, 0, false);
            } else {
                inst.Display().PressKey(VK_RETURN);
            }
            if (when == When::DuringABusyWait) {
                rt::win::WaitFor vehicle;
                vehicle.label = "the vehicle";
                vehicle.busy = true;
                vehicle.deadlineMs = 300;
                EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Deadline);
            } else if (when == When::DuringAPump) {
                for (int i = 0; i < 20; ++i)
                    rt::win::RunWaitingMessages();
            }
            if (when != When::WithoutALoop) {
                EXPECT_EQ(inst.Display().StepsLeft(), 0u) << "the key was typed";
            }
            DestroyWindow(typedOn);
            built = MakeScreen();
        }
        EXPECT_FALSE(rt::win::IsBusy());
        EXPECT_FALSE(rt::win::InputPending());
        EXPECT_EQ(WaitOn(built, 500), rt::win::WaitEnd::Deadline) << "the key typed before went nowhere";
        inst.Display().PressKey(VK_F3);
        EXPECT_EQ(WaitOn(built), rt::win::WaitEnd::Done);
        EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{built, VK_F3}}));
        EXPECT_EQ(g_offered, std::vector<WPARAM>{VK_RETURN}) << "offered to the screen it was typed on";
        rt::win::RunWaitingMessages();
        EXPECT_EQ(g_releasesSeen, std::vector<UINT>{VK_F3}) << "the dropped key's release went nowhere";
    }
}

// The screen on which a key was typed while the program is busy acts on it (F2 here) or takes it as
// its way out (F1), which the busy work sees until it ends; the other keys go nowhere. A wait for
// the technician inside the work takes the keys typed once it waits, not those typed before.
TEST_F(BusyKeysTest, TheScreenActsOnItsKeysAndItsWayOutEndsTheBusyWait) {
    HWND screen = MakeScreen();
    {
        const rt::win::Busy busy;
        EXPECT_EQ(rt::win::LeaveKey(), 0u);
        inst.Display().PressKey(VK_F2);
        inst.Display().PressKey('X');
        inst.Display().PressKey(VK_F1);
        rt::win::WaitFor vehicle;
        vehicle.label = "the vehicle";
        vehicle.busy = true;
        vehicle.done = [] { return rt::win::LeaveKey() != 0; };
        vehicle.deadlineMs = 60000;
        EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Done);
        EXPECT_EQ(rt::win::LeaveKey(), static_cast<UINT>(VK_F1));
        EXPECT_EQ(g_offered, (std::vector<WPARAM>{VK_F2, 'X', VK_F1}));
        EXPECT_TRUE(g_keysSeen.empty());
        // A question inside the work: the key typed before it shows goes nowhere, the next is its.
        rt::win::PostKeyInput(VK_F3, 0, true);
        inst.Display().PressKey(VK_F4);
        EXPECT_EQ(WaitOn(screen), rt::win::WaitEnd::Done);
        EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{screen, VK_F4}}));
        EXPECT_EQ(rt::win::LeaveKey(), 0u) << "the technician was asked again: the way out is over";
    }
    EXPECT_EQ(rt::win::LeaveKey(), 0u);
}

// A key that must not act in the middle of the work (F5 here, which stores) waits for it to end:
// typed during a busy wait, it reaches the screen it was typed on once the work is over, then its
// release; when that screen went meanwhile, it reaches no other.
TEST_F(BusyKeysTest, AKeyThatStoresWaitsForTheWorkToEnd) {
    for (const bool screenStays : {true, false}) {
        SCOPED_TRACE(screenStays ? "the screen stays" : "the screen replaced");
        rt::win::ResetWindowSystem();
        g_keysSeen.clear();
        g_offered.clear();
        g_releasesSeen.clear();
        HWND screen = MakeScreen();
        {
            const rt::win::Busy busy;
            inst.Display().PressKey(VK_F5);
            rt::win::WaitFor vehicle;
            vehicle.label = "the vehicle";
            vehicle.busy = true;
            vehicle.deadlineMs = 300;
            EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Deadline);
            EXPECT_EQ(g_offered, std::vector<WPARAM>{VK_F5});
            EXPECT_TRUE(g_keysSeen.empty()) << "nothing acts in the middle of the work";
            rt::win::RunWaitingMessages();
            EXPECT_TRUE(g_keysSeen.empty() && g_releasesSeen.empty()) << "a busy pump hands it on neither";
            if (!screenStays) {
                DestroyWindow(screen);
                screen = MakeScreen();
            }
        }
        EXPECT_EQ(WaitOn(screen, 500), screenStays ? rt::win::WaitEnd::Done : rt::win::WaitEnd::Deadline);
        rt::win::RunWaitingMessages();
        if (screenStays) {
            EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{screen, VK_F5}}));
            EXPECT_EQ(g_releasesSeen, std::vector<UINT>{VK_F5});
        } else {
            EXPECT_TRUE(g_keysSeen.empty());
            EXPECT_TRUE(g_releasesSeen.empty());
        }
        DestroyWindow(screen);
    }
}

// A key held down while the program is busy acts once: its press is offered to the screen, which
// acts on it (F2) or keeps it for the end of the work (F5), its repeats are offered nothing and
// drop nothing, and its release follows its press to the screen.
TEST_F(BusyKeysTest, AKeyHeldDownWhileBusyActsOnceAndItsReleaseFollows) {
    for (const UINT vk : {static_cast<UINT>(VK_F2), static_cast<UINT>(VK_F5)}) {
        SCOPED_TRACE(vk == VK_F2 ? "acted on while busy" : "kept for the end of the work");
        rt::win::ResetWindowSystem();
        g_keysSeen.clear();
        g_offered.clear();
        g_releasesSeen.clear();
        HWND screen = MakeScreen();
        {
            const rt::win::Busy busy;
            rt::AdvanceClock(100);
            const uint64_t pressed = rt::NowMs();
            rt::AdvanceClock(200);
            // The keyboard's repeats, 40 ms apart, then the release.
            for (uint64_t at : {pressed, pressed + 40, pressed + 80})
                rt::win::PostKeyInput(vk, 0, true, at);
            rt::win::PostKeyInput(vk, 0, false, pressed + 120);
            rt::win::WaitFor vehicle;
            vehicle.label = "the vehicle";
            vehicle.busy = true;
            vehicle.deadlineMs = 300;
            EXPECT_EQ(rt::win::ModalWait(vehicle), rt::win::WaitEnd::Deadline);
            EXPECT_EQ(g_offered, std::vector<WPARAM>{vk}) << "the press offered, its repeats not";
        }
        WaitOn(screen, 500);
        rt::win::RunWaitingMessages();
        if (vk == VK_F5) {
            EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{screen, VK_F5}}));
        } else {
            EXPECT_TRUE(g_keysSeen.empty());
        }
        EXPECT_EQ(g_releasesSeen, std::vector<UINT>{vk}) << "the release of the held key reached the screen";
        DestroyWindow(screen);
    }
}

// Outside busy work a pump takes the keys as ever; inside it the keys fall under the busy rule,
// unless the pump takes them for a screen that reads the vehicle between its keys (the live
// parameters).
TEST_F(BusyKeysTest, APumpTakesTheKeysOutsideBusyWorkOrWhenItSaysSo) {
    HWND w = MakeScreen();
    rt::win::PostKeyInput(VK_F5, 0, true);
    EXPECT_TRUE(rt::win::RunWaitingMessages());
    {
        const rt::win::Busy busy;
        rt::win::PostKeyInput(VK_F6, 0, true);
        rt::win::RunWaitingMessages();
        rt::win::PostKeyInput(VK_F8, 0, true);
        EXPECT_TRUE(rt::win::RunWaitingMessages(rt::win::PumpInput::Taken));
    }
    EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{w, VK_F5}, {w, VK_F8}}));
    EXPECT_EQ(g_offered, std::vector<WPARAM>{VK_F6});
}

// A wait on a screen whose keys act (a question that sends or deletes): the key typed before it
// began and those pressed within kKeyGuardMs after go nowhere, with their releases; the first
// pressed later is its. A screen whose keys only lead on takes the key typed before its wait, once
// it was drawn.
TEST_F(BusyKeysTest, AScreenWhoseKeysActTakesNoKeyOfItsFirstMoments) {
    for (const bool act : {true, false}) {
        SCOPED_TRACE(act);
        g_keysSeen.clear();
        g_releasesSeen.clear();
        HWND screen = MakeScreen();
        rt::win::SetKeysAct(screen, act);
        rt::win::PostKeyInput(VK_F3, 0, true); // typed before the question's wait
        rt::win::PostKeyInput(VK_F3, 0, false);
        std::vector<uint64_t> pressedAt;
        for (const uint64_t at : {20u, 250u, rt::win::kKeyGuardMs - 1u, rt::win::kKeyGuardMs + 10u})
            inst.Display().Do("a key", [at, &pressedAt] {
                rt::AdvanceClock(at - (pressedAt.empty() ? 0 : pressedAt.back()));
                pressedAt.push_back(at);
                rt::win::PostKeyInput(VK_RETURN, '\r', true);
                rt::win::PostKeyInput(VK_RETURN, 0, false);
            });
        rt::win::WaitFor question;
        question.label = "the question";
        question.window = screen;
        question.done = [] { return !g_keysSeen.empty(); };
        EXPECT_EQ(rt::win::ModalWait(question), rt::win::WaitEnd::Done);
        EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{screen, act ? VK_RETURN : VK_F3}}));
        inst.Display().ClearScript();
        DestroyWindow(screen);
        EXPECT_EQ(rt::win::KeysDroppedUntil(), 0u) << "the mark ends with its window";
    }
}

} // namespace

namespace {

// A window, and keys pressed at given moments (on the platform clock, from the moment the window
// was made), taken once they are all pressed: the first key the window takes.
struct GuardCase {
    const char* name;
    uint64_t drawnAt;                            // when the window is drawn (shown) after it was made
    std::vector<std::pair<uint64_t, UINT>> keys; // pressed at, key (released 1 ms later unless held)
    bool held;                                   // the keys are one key held down: presses without releases
    UINT taken;                                  // the key the window takes (0: none)
    bool act = true;                             // its keys act (SetKeysAct)
};

class ScreenGuardTest : public BusyKeysTest {};

} // namespace

// A window whose keys act takes no key pressed before it was drawn nor within kKeyGuardMs after,
// counted from its drawing however late it comes after it was made, whenever the key is taken; a
// key held down from before the drawing repeats into nothing; one held down from within its first
// moments repeats once they are over when it only moves (an arrow, a page key), and answers nothing
// until released otherwise. Any window takes no key pressed before it was drawn.
TEST_F(ScreenGuardTest, TheGuardCountsFromTheDrawingAndTheKeysFromTheirPress) {
    const UINT guard = rt::win::kKeyGuardMs;
    const GuardCase cases[] = {
        {"at once", 0, {{0, VK_F3}, {guard, VK_F4}}, false, VK_F4},
        {"20 ms after", 0, {{20, VK_F3}, {guard + 20, VK_F4}}, false, VK_F4},
        {"250 ms after", 0, {{250, VK_F3}, {guard, VK_F4}}, false, VK_F4},
        {"just before its end", 0, {{guard - 1, VK_F3}, {guard, VK_F4}}, false, VK_F4},
        // Drawn 800 ms after it was made: a key half a second after that is still early.
        {"drawn late", 800, {{guard + 100, VK_F3}, {800 + 250, VK_F5}, {800 + guard, VK_F4}}, false, VK_F4},
        {"before the drawing", 800, {{100, VK_F3}, {800 + guard, VK_F4}}, false, VK_F4},
        // Held from before the drawing: its repeats after the first moments answer nothing either.
        {"held from before", 800, {{700, VK_F3}, {800 + guard + 30, VK_F3}, {800 + guard + 60, VK_F3}}, true, 0},
        // Held from within the first moments: a key that only moves repeats once they are over;
        // any other answers nothing until released.
        {"held within", 0, {{100, VK_DOWN}, {guard - 30, VK_DOWN}, {guard + 30, VK_DOWN}}, true, VK_DOWN},
        {"page down held within", 0, {{20, VK_NEXT}, {guard + 30, VK_NEXT}}, true, VK_NEXT},
        {"F3 held within",
         0,
         {{20, VK_F3}, {guard - 30, VK_F3}, {guard + 30, VK_F3}, {guard + 500, VK_F3}, {guard + 990, VK_F3}},
         true,
         0},
        // A window whose keys only lead on: from its drawing on.
        {"leads on, before the drawing", 800, {{100, VK_F3}, {800, VK_F4}}, false, VK_F4, false},
        {"leads on, 20 ms after", 0, {{20, VK_F3}, {guard, VK_F4}}, false, VK_F3, false},
        {"leads on, held from before", 800, {{700, VK_DOWN}, {1000, VK_DOWN}, {1030, VK_DOWN}}, true, 0, false},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::win::ResetWindowSystem();
        g_keysSeen.clear();
        HWND screen = MakeScreen();
        ShowWindow(screen, SW_HIDE);
        const uint64_t start = rt::NowMs();
        rt::win::SetKeysAct(screen, c.act);
        // The screen is drawn when the test says: until then it is hidden.
        inst.Display().Do("the drawing", [&] {
            rt::AdvanceClock(start + c.drawnAt - rt::NowMs());
            ShowWindow(screen, SW_SHOW);
            SetFocus(screen);
            UpdateWindow(screen);
        });
        // Every key is pressed before any is taken: the program looked elsewhere meanwhile.
        inst.Display().Do("the keys", [&] {
            uint64_t last = 0;
            for (const auto& key : c.keys)
                last = std::max(last, key.first);
            rt::AdvanceClock(start + last + 2 - std::min(rt::NowMs(), start + last + 2));
            for (const auto& [at, vk] : c.keys) {
                rt::win::PostKeyInput(vk, 0, true, start + at);
                if (!c.held) rt::win::PostKeyInput(vk, 0, false, start + at + 1);
            }
        });
        WaitOn(screen, 3000);
        const std::vector<std::pair<HWND, WPARAM>> expected =
            c.taken ? std::vector<std::pair<HWND, WPARAM>>{{screen, c.taken}} : std::vector<std::pair<HWND, WPARAM>>{};
        EXPECT_EQ(g_keysSeen, expected);
        inst.Display().ClearScript();
        DestroyWindow(screen);
    }
}

// A screen replaced (the same window shows a new one, or another window takes the keys): a key
// typed at the screen before and taken late answers nothing on the next one; the next takes the
// keys pressed once it was drawn, even within what would have been the first moments of the one
// before.
TEST_F(ScreenGuardTest, AKeyTypedAtAScreenAnswersNoNextOne) {
    for (const bool sameWindow : {true, false}) {
        SCOPED_TRACE(sameWindow ? "a new screen of the window (a cell replaced)" : "the window destroyed (a box)");
        rt::win::ResetWindowSystem();
        g_keysSeen.clear();
        HWND question = MakeScreen();
        rt::win::SetKeysAct(question);
        UpdateWindow(question);
        const uint64_t start = rt::NowMs();
        HWND next = nullptr;
        inst.Display().Do("the question replaced", [&] {
            rt::AdvanceClock(100);
            rt::win::PostKeyInput(VK_F3, 0, true, start + 20); // typed at the question, taken late
            rt::win::PostKeyInput(VK_F3, 0, false, start + 21);
            if (sameWindow) {
                rt::win::SetKeysAct(question, false);
                next = question;
            } else {
                DestroyWindow(question);
                next = MakeScreen();
            }
            UpdateWindow(next);
            rt::AdvanceClock(50);
            rt::win::PostKeyInput(VK_RETURN, '\r', true); // typed at the next screen
            rt::win::PostKeyInput(VK_RETURN, 0, false);
        });
        rt::win::WaitFor user;
        user.label = "the technician";
        user.deadlineMs = 3000;
        user.done = [] { return !g_keysSeen.empty(); };
        rt::win::ModalWait(user);
        EXPECT_EQ(g_keysSeen, (std::vector<std::pair<HWND, WPARAM>>{{next, VK_RETURN}}));
        EXPECT_EQ(rt::win::KeysDroppedUntil(), 0u);
        inst.Display().ClearScript();
        if (::IsWindow(question)) DestroyWindow(question);
        if (::IsWindow(next)) DestroyWindow(next);
    }
}

// The display server's stamps: a server on the platform's clock is taken as it is; another clock
// is set by the least delay seen, across the wrap of its 32 bits.
TEST(EventClockTest, TurnsTheServersStampsIntoThePlatformClock) {
    {
        rt::win::EventClock same;
        EXPECT_EQ(same.PlatformTime(static_cast<uint32_t>(100000 - 300), 100000), 100000u - 300u);
        EXPECT_EQ(same.PlatformTime(static_cast<uint32_t>(100500 - 20), 100500), 100500u - 20u);
    }
    {
        rt::win::EventClock other;
        const uint64_t offset = 7000000000ULL; // its clock started long after ours, wrapped
        auto server = [&](uint64_t platform) { return static_cast<uint32_t>(platform - offset); };
        // The first event came 400 ms late: it counts as on time until a quicker one comes.
        EXPECT_EQ(other.PlatformTime(server(10000000000ULL - 400), 10000000000ULL), 10000000000ULL);
        EXPECT_EQ(other.PlatformTime(server(10000001000ULL), 10000001005ULL), 10000001005ULL);
        EXPECT_EQ(other.PlatformTime(server(10000002000ULL - 300), 10000002000ULL), 10000002000ULL - 300 + 5);
    }
}

namespace {

// What happens to a screen meanwhile, and keys pressed at moments (from the moment the screen was
// drawn) and taken late, in one batch: the keys the screen takes.
struct CoverCase {
    const char* name;
    std::function<void(HWND screen)> before; // at +100 ms
    std::function<void(HWND screen)> after;  // at +300 ms
    std::vector<std::pair<uint64_t, UINT>> keys;
    std::vector<WPARAM> taken;
};

class KeyRuleTest : public BusyKeysTest {};

HWND g_box = nullptr;
HWND g_child = nullptr;

// A window of the tests' screen procedure over or inside the screen, shown.
HWND ShownWindow(const char* className, DWORD style, int x, int width, int height, HWND screen) {
    rt::win::WindowShape shape;
    shape.className = className;
    shape.style = style;
    shape.x = x;
    shape.width = width;
    shape.height = height;
    shape.parent = screen;
    shape.proc = &ScreenProc;
    const HWND window = rt::win::CreateWindowRecord(shape);
    ShowWindow(window, SW_SHOW);
    return window;
}

} // namespace

// A key reaches a window only when pressed once it was last wholly drawn and uncovered: a box over
// it, a page of it loading, a window inside it not yet painted, a new screen of it keep the keys
// pressed before from it, and the moment counts again from when the box goes, the page loads, the
// window inside or the new screen is painted; a page loading keeps no way out (F1, F7) from it; a
// pump hands keys under the same rule as a wait.
TEST_F(KeyRuleTest, AKeyReachesAWindowOnlyWhollyDrawnAndUncoveredWhenPressed) {
    const auto box = [](HWND screen) {
        g_box = ShownWindow("Box", WS_POPUP, 20, 100, 50, screen); // it takes the keys
        UpdateWindow(g_box);
    };
    const auto boxGone = [](HWND screen) {
        DestroyWindow(g_box);
        SetFocus(screen);
        UpdateWindow(screen);
    };
    const auto child = [](HWND screen) { g_child = ShownWindow("Inside", WS_CHILD, 0, 50, 20, screen); };
    const std::vector<std::pair<uint64_t, UINT>> keys = {{50, 'A'}, {200, 'B'}, {350, 'C'}};
    const CoverCase cases[] = {
        {"nothing", nullptr, nullptr, keys, {'A', 'B', 'C'}},
        {"a box over it, gone", box, boxGone, keys, {'C'}},
        {"its page loading, loaded",
         [](HWND s) { rt::win::SetPageLoading(s, true); },
         [](HWND s) { rt::win::SetPageLoading(s, false); },
         keys,
         {'C'}},
        {"its page loading, loaded: its way out meanwhile",
         [](HWND s) { rt::win::SetPageLoading(s, true); },
         [](HWND s) { rt::win::SetPageLoading(s, false); },
         {{150, 'A'}, {200, VK_F7}, {250, VK_F1}, {350, 'C'}},
         {VK_F7, VK_F1, 'C'}},
        {"a window inside it shown, painted", child, [](HWND) { UpdateWindow(g_child); }, keys, {'C'}},
        {"a new screen, drawn", [](HWND s) { rt::win::NewScreen(s); }, [](HWND s) { UpdateWindow(s); }, keys, {'C'}},
    };
    for (const bool pump : {false, true}) {
        for (const CoverCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pump ? ", by a pump" : ", by a wait"));
            rt::win::ResetWindowSystem();
            g_keysSeen.clear();
            HWND screen = MakeScreen();
            const uint64_t start = rt::NowMs();
            // What the screen meets, and the keys, each at its moment; all are taken at +500 ms.
            rt::AdvanceClock(100);
            if (c.before) c.before(screen);
            rt::AdvanceClock(200);
            if (c.after) c.after(screen);
            rt::AdvanceClock(200);
            for (const auto& [at, vk] : c.keys) {
                rt::win::PostKeyInput(vk, 0, true, start + at);
                rt::win::PostKeyInput(vk, 0, false, start + at + 1);
            }
            if (pump) {
                while (rt::win::RunWaitingMessages()) {
                }
            } else {
                rt::win::WaitFor user;
                user.label = "the technician";
                user.deadlineMs = 100;
                rt::win::ModalWait(user);
            }
            std::vector<WPARAM> taken;
            for (const auto& [hwnd, vk] : g_keysSeen)
                taken.push_back(vk);
            EXPECT_EQ(taken, c.taken);
            DestroyWindow(screen);
        }
    }
}

namespace {

// A click and what the screen met around it: the screen drawn at 0, the click pressed at `at`
// and taken at +700 ms.
struct ClickCase {
    const char* name;
    bool act;                                // the screen's keys act (SetKeysAct)
    std::function<void(HWND screen)> before; // at +100 ms
    std::function<void(HWND screen)> after;  // at +300 ms
    uint64_t at;
    bool doubleClick;
    std::vector<UINT> seen;
};

} // namespace

// A click answers only what was drawn when it was pressed, as a key does: pressed before a new
// screen was drawn or while a box stood over it, it goes nowhere with its release, a double-click
// too; pressed in the first moments of a screen whose keys act, likewise; pressed once the screen
// could be read, it reaches it however late it is taken.
TEST_F(KeyRuleTest, AClickMeetsTheKeyRuleWithItsPressMoment) {
    const UINT guard = rt::win::kKeyGuardMs;
    const auto newScreen = [](HWND s) { rt::win::NewScreen(s); };
    const auto drawn = [](HWND s) { UpdateWindow(s); };
    const auto box = [](HWND screen) {
        g_box = ShownWindow("Box", WS_POPUP, 150, 50, 50, screen);
        UpdateWindow(g_box);
    };
    const auto boxGone = [](HWND screen) {
        DestroyWindow(g_box);
        SetFocus(screen);
        UpdateWindow(screen);
    };
    const std::vector<UINT> click = {WM_LBUTTONDOWN, WM_LBUTTONUP};
    const ClickCase cases[] = {
        {"once drawn", false, nullptr, nullptr, 50, false, click},
        {"before a new screen was drawn", false, newScreen, drawn, 200, false, {}},
        {"a double-click before a new screen was drawn", false, newScreen, drawn, 200, true, {}},
        {"a double-click once the new screen was drawn",
         false,
         newScreen,
         drawn,
         350,
         true,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"while a box stood over it", false, box, boxGone, 200, false, {}},
        {"in the first moments of a screen whose keys act", true, nullptr, nullptr, 20, false, {}},
        {"once those first moments are over", true, nullptr, nullptr, guard + 50, false, click},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::win::ResetWindowSystem();
        g_clicksSeen.clear();
        HWND screen = MakeScreen();
        rt::win::SetKeysAct(screen, c.act);
        UpdateWindow(screen);
        const uint64_t start = rt::NowMs();
        rt::AdvanceClock(100);
        if (c.before) c.before(screen);
        rt::AdvanceClock(200);
        if (c.after) c.after(screen);
        rt::AdvanceClock(400);
        rt::win::PostClickInput(50, 50, start + c.at, c.doubleClick);
        rt::win::WaitFor user;
        user.label = "the technician";
        user.deadlineMs = 100;
        rt::win::ModalWait(user);
        EXPECT_EQ(g_clicksSeen, c.seen);
        DestroyWindow(screen);
    }
}

// The stop by a signal counts from the signal's arrival, noted by its handler, however long the
// program then runs without a loop (a poll of the vehicle that draws but pumps nothing): the loop
// that takes it later keeps that moment; a quit posted later does not move it either.
TEST(StopMoment, ASignalsStopIsItsArrivalNotTheLoopThatTakesIt) {
    TestInstallation inst;
    for (const bool quitPostedMeanwhile : {false, true}) {
        SCOPED_TRACE(quitPostedMeanwhile ? "a quit posted meanwhile" : "no quit meanwhile");
        StopSignalHandlers handlers;
        rt::win::ResetWindowSystem();
        EXPECT_EQ(rt::win::StopMoment(), 0u);
        rt::AdvanceClock(250);
        const uint64_t arrival = rt::NowMs();
        StopSignalHandlers::Send();
        // No loop for a while.
        rt::AdvanceClock(700);
        EXPECT_TRUE(rt::win::Quitting());
        EXPECT_EQ(rt::win::StopMoment(), arrival);
        if (quitPostedMeanwhile) PostQuitMessage(0);
        MSG msg;
        EXPECT_FALSE(rt::win::RunWaitingMessages());
        EXPECT_EQ(::GetMessageA(&msg, nullptr, 0, 0), 0);
        EXPECT_TRUE(rt::win::QuitBySignal());
        EXPECT_EQ(rt::win::StopMoment(), arrival);
    }
    rt::win::ResetWindowSystem();
}
