#include "support/screen.h"

namespace screen {

TWindow* TopWindow() { return TWindow::FromHandle(rt::win::TopWindow()); }

bool RunUntil(const std::function<bool()>& condition, uint64_t virtualMs) {
    UINT_PTR deadline = SetTimer(nullptr, 0, static_cast<UINT>(virtualMs), nullptr);
    bool met = false;
    MSG msg;
    for (;;) {
        if ((met = condition())) break;
        if (!GetMessageA(&msg, nullptr, 0, 0)) break;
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
