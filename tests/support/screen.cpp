/*
 * Runs the message loop for a test under a deadline kept by a timer, and builds on that to send
 * one click and gather the debug lines about it. Each wait passes through RunUntil.
 */
#include "support/screen.h"

#include "runtime/clock.h"
#include "win/menu.h"

#include <sstream>

namespace screen {

TWindow* TopWindow() { return TWindow::FromHandle(rt::win::TopWindow()); }

bool RunUntil(const std::function<bool()>& condition, uint64_t virtualMs) {
    UINT_PTR deadline = SetTimer(nullptr, 0, static_cast<UINT>(virtualMs), nullptr);
    bool met = false;
    MSG msg;
    for (;;) {
        if ((met = condition())) break;
        if (!GetMessageA(&msg, nullptr, 0, 0)) break;
        // A thread timer has no window, so the id SetTimer returned tells the deadline from other
        // timers; it ends the wait without a last look at the condition.
        if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == deadline) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    KillTimer(nullptr, deadline);
    return met;
}

void RunFor(uint64_t virtualMs) {
    RunUntil([] { return false; }, virtualMs);
}

} // namespace screen

std::vector<std::string> ScreenTest::ClickSaid(HWND window, POINT at, bool twice) {
    const size_t from = inst.Debug().size();
    ::ClientToScreen(window, &at);
    rt::win::PostClickInput(at.x, at.y, rt::NowMs(), twice);
    RunFor(50);
    std::vector<std::string> said;
    std::istringstream lines(inst.Debug().substr(from));
    for (std::string line; std::getline(lines, line);)
        if (line.find("click ") != std::string::npos) said.push_back(line);
    return said;
}
