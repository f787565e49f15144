#include "base/WaitMessage.h"

#include "forms/dialogs.h"
#include "framework/window.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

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
    // Once the program ends, its box alone shows: no message takes its place.
    if (rt::win::ScreensHeld()) return;
    // The focus window may go away while the box waits: it is then not given the focus.
    std::shared_ptr<const bool> focusAlive = focusWindow ? focusWindow->LifeToken() : nullptr;
    MontreSablier();
    OuvreDialogue2("", text.c_str());
    if (delayMs >= 0) {
        rt::win::WaitFor how;
        how.label = "wait message";
        // No delay: the platform's shortest timer (a deadline of 0 would be none).
        how.deadlineMs = delayMs > 0 ? static_cast<UINT>(delayMs) : 1;
        rt::win::ModalWait(how);
    }
    if (closeAfter) Delete(focusAlive && *focusAlive ? focusWindow : nullptr);
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::DisplayWaitMessage => End\n";
}

void waitmessage::Delete(TWindow* focusWindow) {
    rt::DebugScope scope("TEvMainWindow::DeleteWaitMessage");
    if (!rt::win::ScreensHeld()) FermeDialogue2();
    CacheSablier();
    if (focusWindow) focusWindow->SetFocus();
}
