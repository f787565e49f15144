#include "base/WaitMessage.h"

#include "forms/dialogs.h"
#include "framework/window.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "win/winsys.h"

namespace {
constexpr UINT_PTR kWaitTimerId = 21;
} // namespace

void waitmessage::Display(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow) {
    rt::DebugScope scope("TEvMainWindow::DisplayWaitMessage");
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander << text;
    DisplayEx(expander.getText(), delayMs, closeAfter, focusWindow);
}

void waitmessage::Display(long phraseNumber, int delayMs, int closeAfter, TWindow* focusWindow) {
    rt::DebugScope scope("TEvMainWindow::DisplayWaitMessage");
    DisplayEx(GetDicoPhrase(phraseNumber), delayMs, closeAfter, focusWindow);
}

void waitmessage::DisplayEx(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow) {
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::DisplayWaitMessageEx => Begin\n";
    // The focus window may go away while the box waits: it is then not given the focus.
    std::shared_ptr<const bool> focusAlive = focusWindow ? focusWindow->LifeToken() : nullptr;
    MontreSablier();
    OuvreDialogue2("", text.c_str());
    if (delayMs >= 0) {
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
    if (closeAfter) Delete(focusAlive && *focusAlive ? focusWindow : nullptr);
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::DisplayWaitMessage => End\n";
}

void waitmessage::Delete(TWindow* focusWindow) {
    rt::DebugScope scope("TEvMainWindow::DeleteWaitMessage");
    FermeDialogue2();
    CacheSablier();
    if (focusWindow) focusWindow->SetFocus();
}
