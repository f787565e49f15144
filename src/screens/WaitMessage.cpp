// The wait box that screens and measurement windows show while they work.
#include "forms/dialogs.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "screens/TEvMainWindow.h"
#include "win/winsys.h"

namespace {
constexpr UINT_PTR kWaitTimerId = 21;
} // namespace

// Expands the coded text before showing it; the overload below passes the dictionary phrase on as
// it is.
void TEvMainWindow::DisplayWaitMessage(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow) {
    rt::DebugScope scope("TEvMainWindow::DisplayWaitMessage");
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander << text;
    DisplayWaitMessageEx(expander.getText(), delayMs, closeAfter, focusWindow);
}

void TEvMainWindow::DisplayWaitMessage(long phraseNumber, int delayMs, int closeAfter, TWindow* focusWindow) {
    rt::DebugScope scope("TEvMainWindow::DisplayWaitMessage");
    DisplayWaitMessageEx(GetDicoPhrase(phraseNumber), delayMs, closeAfter, focusWindow);
}

// A negative delay returns without waiting. With closeAfter 0 the box stays open until
// DeleteWaitMessage is called.
void TEvMainWindow::DisplayWaitMessageEx(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow) {
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::DisplayWaitMessageEx => Begin\n";
    // The focus window may go away while the box waits: it is then not given the focus.
    std::shared_ptr<const bool> focusAlive = focusWindow ? focusWindow->LifeToken() : nullptr;
    MontreSablier();
    OuvreDialogue2("", text.c_str());
    if (delayMs >= 0) {
        // Without a window, SetTimer ignores the id passed and returns a new one, so the loop and
        // KillTimer must use the returned value.
        UINT_PTR timer = ::SetTimer(nullptr, kWaitTimerId, static_cast<UINT>(delayMs), nullptr);
        rt::win::LoopScope loop("wait message");
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) break;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::KillTimer(nullptr, timer);
    }
    if (closeAfter) DeleteWaitMessage(focusAlive && *focusAlive ? focusWindow : nullptr);
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::DisplayWaitMessage => End\n";
}

// Undoes the two opening calls of DisplayWaitMessageEx; a null focusWindow leaves the focus alone.
void TEvMainWindow::DeleteWaitMessage(TWindow* focusWindow) {
    rt::DebugScope scope("TEvMainWindow::DeleteWaitMessage");
    FermeDialogue2();
    CacheSablier();
    if (focusWindow) focusWindow->SetFocus();
}
