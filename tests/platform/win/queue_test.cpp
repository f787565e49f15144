// The message queue: order, sent and posted messages, quit, timers, input.
#include "runtime/clock.h"
#include "runtime/display.h"
#include "support/installation.h"
#include "support/screen.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
};

std::vector<Seen> g_seen;
std::function<void(HWND, UINT, WPARAM, LPARAM)> g_onMessage;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(Seen{hwnd, msg, wParam});
    if (g_onMessage) g_onMessage(hwnd, msg, wParam, lParam);
    if (msg == WM_PAINT) return 0; // paints nothing and leaves the window invalid
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class QueueTest : public InstallationTest {
protected:
    void SetUp() override {
        g_seen.clear();
        g_onMessage = nullptr;
    }
    void TearDown() override { g_onMessage = nullptr; }

    static HWND MakeWindow(const char* title, bool show = true) {
        rt::win::WindowShape shape;
        shape.className = "Test";
        shape.text = title;
        shape.style = WS_POPUP;
        shape.width = 200;
        shape.height = 100;
        shape.proc = &RecordingProc;
        HWND h = rt::win::CreateWindowRecord(shape);
        if (show) ShowWindow(h, SW_SHOW);
        return h;
    }
    static int Count(HWND hwnd, UINT msg) {
        int n = 0;
        for (auto& s : g_seen)
            n += s.hwnd == hwnd && s.msg == msg;
        return n;
    }
};

TEST_F(QueueTest, HandsOutPostedThenInputThenPaintThenTimers) {
    HWND w = MakeWindow("order");
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg); // the first paint
    SetTimer(w, 7, 50, nullptr);
    rt::AdvanceClock(50);
    InvalidateRect(w, nullptr, TRUE);
    rt::win::PostKeyInput(VK_F1, 0, true);
    PostMessageA(w, WM_USER + 5, 0, 0);

    std::vector<UINT> order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
        order.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 5, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(QueueTest, NestedLoopsAllEndAfterOneQuit) {
    HWND w = MakeWindow("loops");
    int innerEnded = 0;
    g_onMessage = [&](HWND, UINT m, WPARAM depth, LPARAM) {
        if (m != WM_USER) return;
        if (depth < 2) {
            PostMessageA(w, WM_USER, depth + 1, 0);
            MSG inner;
            while (GetMessageA(&inner, nullptr, 0, 0))
                DispatchMessageA(&inner);
            ++innerEnded;
        } else {
            PostQuitMessage(3);
        }
    };
    PostMessageA(w, WM_USER, 0, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(innerEnded, 2);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    // The quit stays: every later loop ends at once, and peeking never takes it.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_NE(msg.message, WM_QUIT);
        DispatchMessageA(&msg);
    }
}

TEST_F(QueueTest, SendFromATimerHandlerReachesItsWindowAtOnce) {
    HWND clock = MakeWindow("clock");
    HWND target = MakeWindow("target");
    LRESULT answer = 0;
    int seenByTargetBeforeReturn = -1;
    g_onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (h == clock && m == WM_TIMER) {
            answer = SendMessageA(target, WM_USER + 1000, 0, 0);
            seenByTargetBeforeReturn = Count(target, WM_USER + 1000);
            PostQuitMessage(0);
        }
    };
    SetTimer(clock, 1, 100, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(seenByTargetBeforeReturn, 1);
    EXPECT_EQ(answer, 0);
}

TEST_F(QueueTest, ThreadTimerEndsAWaitWithoutBeingDispatched) {
    HWND w = MakeWindow("clock");
    SetTimer(w, 1, 100, nullptr);
    uint64_t start = rt::NowMs();
    UINT_PTR id = SetTimer(nullptr, 21, 1000, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, 21u) << "a thread timer gets an identifier of its own";
    MSG msg;
    bool ended = false;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && msg.wParam == id) {
            ended = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    KillTimer(nullptr, id);
    EXPECT_TRUE(ended);
    EXPECT_EQ(rt::NowMs() - start, 1000u);
    EXPECT_EQ(Count(w, WM_TIMER), 10) << "the window timer due at the same moment was set first";
    for (auto& s : g_seen) {
        EXPECT_FALSE(s.msg == WM_TIMER && s.wParam == id);
    }
}

TEST_F(QueueTest, WindowTimerOf100MsFiresTenTimesInOneSecond) {
    HWND w = MakeWindow("clock");
    UINT_PTR id = SetTimer(w, 0, 100, nullptr);
    EXPECT_NE(id, 0u) << "the returned identifier is the one that counts";
    screen::RunFor(1000);
    EXPECT_EQ(Count(w, WM_TIMER), 10);
    for (auto& s : g_seen) {
        if (s.msg == WM_TIMER) {
            EXPECT_EQ(s.wParam, id);
        }
    }
    EXPECT_TRUE(KillTimer(w, id));
    EXPECT_FALSE(KillTimer(w, id));
}

TEST_F(QueueTest, TimersOfADestroyedWindowStop) {
    HWND w = MakeWindow("clock");
    SetTimer(w, 5, 100, nullptr);
    DestroyWindow(w);
    EXPECT_EQ(rt::win::NextTimerDue(), rt::kNoDeadline);
}

TEST_F(QueueTest, TranslateMessageMakesTheCharacterOfAKey) {
    HWND w = MakeWindow("keys");
    UpdateWindow(w);
    rt::win::PostKeyInput('A', 'a', true);
    rt::win::PostKeyInput(VK_F1, 0, true);
    MSG msg;
    std::vector<std::pair<UINT, WPARAM>> got;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
        got.emplace_back(msg.message, msg.wParam);
        EXPECT_EQ(msg.hwnd, w);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYDOWN, VK_F1}}));
}

TEST_F(QueueTest, InvalidWindowsGetOnePaintAndHiddenOnesNone) {
    HWND shown = MakeWindow("shown");
    HWND hidden = MakeWindow("hidden", false);
    InvalidateRect(hidden, nullptr, TRUE);
    screen::RunFor(10);
    EXPECT_EQ(Count(shown, WM_PAINT), 1) << "a window left invalid by its handler is not asked again";
    EXPECT_EQ(Count(hidden, WM_PAINT), 0);
    ShowWindow(hidden, SW_SHOW);
    screen::RunFor(10);
    EXPECT_EQ(Count(hidden, WM_PAINT), 1);
}

TEST_F(QueueTest, PeekingWithoutRemovingLeavesTheMessage) {
    HWND w = MakeWindow("peek");
    PostMessageA(w, WM_USER, 1, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x7FFFFFF), WM_USER, 0, 0)) << "no such window";
}

// A peek that finds the queue empty asks the display for the input that came meanwhile, as the
// platform the program was written for takes it in at each peek; a display that has nothing left
// to show the program on ends every loop.
TEST_F(QueueTest, APeekOfAnEmptyQueueTakesInTheDisplaysPendingInput) {
    class Pending : public rt::DisplayBackend {
    public:
        int SystemMessageBox(HWND, const std::string&, const std::string&, UINT type) override {
            return rt::FirstButtonAnswer(type);
        }
        bool TakePendingInput() override {
            ++asked;
            if (key) rt::win::PostKeyInput(key, 0, true);
            key = 0;
            return open;
        }
        int asked = 0;
        UINT key = 0;
        bool open = true;
    } display;
    HWND w = MakeWindow("pending");
    SetFocus(w);
    rt::SetDisplayBackend(&display);
    struct Restore {
        HeadlessDisplay& display;
        ~Restore() { rt::SetDisplayBackend(&display); }
    } restore{inst.Display()};
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg); // the first paint
    display.asked = 0;
    PostMessageA(w, WM_USER, 0, 0);
    display.key = VK_F1;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(display.asked, 0) << "a queue with a message to hand out asks nothing";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_F1));
    EXPECT_EQ(display.asked, 1);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(rt::win::QuitPosted());
    display.open = false;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(rt::win::QuitPosted()) << "the display is gone: every loop ends";
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
}

// A display on the real clock whose news comes once it is due (`due`), as a person types, a window
// laid over the program goes away or the display's server ends: the window system hears of it when
// it asks the display, with or without a wait.
class TimedDisplay : public rt::DisplayBackend {
public:
    TimedDisplay(std::function<bool()> due, std::function<bool()> news)
        : m_Due(std::move(due)), m_News(std::move(news)) {}
    int SystemMessageBox(HWND, const std::string&, const std::string&, UINT type) override {
        return rt::FirstButtonAnswer(type);
    }
    bool TakePendingInput() override { return Deliver(); }
    bool WaitForInput(uint64_t deadlineMs) override {
        // Until the deadline, looking again now and then while the news is not due.
        const uint64_t now = rt::NowMs();
        const uint64_t until = m_bGiven || m_Due() ? now : std::min(deadlineMs, now + 5);
        if (until != rt::kNoDeadline && until > now)
            std::this_thread::sleep_for(std::chrono::milliseconds(until - now));
        return Deliver();
    }
    bool Given() const { return m_bGiven; }

private:
    bool Deliver() {
        if (m_bGiven || !m_Due()) return m_bOpen;
        m_bGiven = true;
        m_bOpen = m_News();
        return m_bOpen;
    }
    std::function<bool()> m_Due;
    std::function<bool()> m_News;
    bool m_bGiven = false;
    bool m_bOpen = true;
};

// A timer is the lowest of messages, on the real clock too: a wait whose tick is due again and
// again, each tick costing more than its period (15 ms every 10 ms), still takes at once what the
// display received: a key (as the technician's, or as the busy program's), the drawing of a window
// uncovered, the display's loss. The news is due after the fifth tick; it is taken before the
// tick after the next, whatever the machine's speed: were the timer above it, the ticks would go
// on to the wait's deadline.
TEST_F(QueueTest, OnTheRealClockADueTimerNeverHoldsTheDisplaysNews) {
    enum class News { Key, Drawing, Lost };
    struct Case {
        const char* what;
        News news;
        bool busy;
    } cases[] = {
        {"a key typed", News::Key, false},
        {"a key typed while the program is busy", News::Key, true},
        {"a window uncovered", News::Drawing, false},
        {"the display lost", News::Lost, true},
    };
    rt::UseVirtualClock(false);
    struct VirtualAgain {
        HeadlessDisplay& display;
        ~VirtualAgain() {
            rt::SetDisplayBackend(&display);
            rt::UseVirtualClock(true);
        }
    } again{inst.Display()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::win::ResetWindowSystem();
        g_seen.clear();
        HWND w = MakeWindow("ticking");
        SetFocus(w);
        constexpr int kDueAfterTicks = 5;
        int ticks = 0;
        int ticksAtNews = -1, ticksAtSeen = -1;
        TimedDisplay display([&ticks] { return ticks >= kDueAfterTicks; },
                             [&]() {
                                 ticksAtNews = ticks;
                                 switch (c.news) {
                                 case News::Key:
                                     rt::win::PostKeyInput(VK_F1, 0, true);
                                     return true;
                                 case News::Drawing:
                                     InvalidateRect(w, nullptr, TRUE);
                                     return true;
                                 case News::Lost:
                                     return false;
                                 }
                                 return true;
                             });
        rt::SetDisplayBackend(&display);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg); // the first paint
        g_seen.clear();
        const UINT awaited = c.news == News::Drawing ? static_cast<UINT>(WM_PAINT)
                             : c.busy                ? rt::win::WM_KEYWHILEBUSY
                                                     : static_cast<UINT>(WM_KEYDOWN);
        rt::win::WaitFor wait;
        wait.label = "ticking";
        wait.busy = c.busy;
        wait.tickMs = 10;
        wait.tick = [&] {
            ++ticks;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            return true;
        };
        // Far more ticks than the news needs, however slow the machine.
        wait.deadlineMs = 10000;
        wait.done = [&] {
            if (ticksAtSeen < 0 && Count(w, awaited) > 0) ticksAtSeen = ticks;
            return ticksAtSeen >= 0;
        };
        const rt::win::WaitEnd end = rt::win::ModalWait(wait);
        if (c.news == News::Lost) {
            EXPECT_EQ(end, rt::win::WaitEnd::Quit);
            ticksAtSeen = ticks;
        } else {
            EXPECT_EQ(end, rt::win::WaitEnd::Done);
        }
        EXPECT_TRUE(display.Given());
        EXPECT_GE(ticksAtNews, kDueAfterTicks) << "the timer was due again and again";
        EXPECT_LE(ticksAtSeen - ticksAtNews, 1) << "the news waited behind the timer";
        DestroyWindow(w);
        rt::SetDisplayBackend(&inst.Display());
    }
}

} // namespace
