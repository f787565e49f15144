/*
 * Routes drawing surfaces, HTML views, message boxes and beeps to the one registered backend, and
 * supplies what happens without one. The base class methods of DisplayBackend give the same
 * fallbacks for surfaces and views, so a backend overrides just what it can do. The backend is
 * held by bare pointer and not owned here: whoever registers it must set another or null before
 * destroying it.
 */
#include "runtime/display.h"

#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/page_bound.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace rt {

namespace {
DisplayBackend* g_backend = nullptr;
uint64_t g_pageBoundMs = 0;
}

void SetDisplayBackend(DisplayBackend* backend) { g_backend = backend; }
DisplayBackend* GetDisplayBackend() { return g_backend; }

// Zero in g_pageBoundMs stands for no override, so the constant applies.
uint64_t PageBoundMs() { return g_pageBoundMs ? g_pageBoundMs : kPageBoundMs; }
void SetPageBoundMs(uint64_t ms) { g_pageBoundMs = ms; }

int FirstButtonAnswer(UINT type) {
    // The mask drops icon and default-button bits: MB_YESNO with MB_ICONQUESTION is 0x24, masked
    // to 4, which answers IDYES.
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

bool WaitUntilDeadline(uint64_t deadlineMs) {
    if (deadlineMs == kNoDeadline) return false;
    uint64_t now = NowMs();
    // Returning here keeps the unsigned subtraction below from wrapping. With a deadline of 1500
    // and a clock at 1200, a virtual clock jumps 300 ms at once while a real one sleeps that long.
    if (deadlineMs <= now) return true;
    if (IsVirtualClock())
        AdvanceClock(deadlineMs - now);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(deadlineMs - now));
    return true;
}

namespace {
// The HTML view of no display: a page opens when its file exists.
class NullHtmlView : public HtmlView {
public:
    bool Open(const std::string& winPath) override { return FileExists(winPath); }
    void Reload() override {}
    void RunScript(const std::string&, const std::string&) override {}
    bool Print() override { return false; }
    void Scroll(HtmlScroll) override {}
    void Place(const CanvasRect&) override {}
};
} // namespace

bool DisplayBackend::WaitForInput(uint64_t deadlineMs) { return WaitUntilDeadline(deadlineMs); }
std::unique_ptr<Canvas> DisplayBackend::CreateWindowCanvas(HWND) { return MakeNullCanvas(); }
std::unique_ptr<Canvas> DisplayBackend::CreateBitmapCanvas(int, int) { return MakeNullCanvas(); }
std::unique_ptr<HtmlView> DisplayBackend::CreateHtmlView(HWND) { return std::make_unique<NullHtmlView>(); }

std::unique_ptr<Canvas> CreateWindowCanvas(HWND hwnd) {
    if (g_backend) return g_backend->CreateWindowCanvas(hwnd);
    return MakeNullCanvas();
}

std::unique_ptr<Canvas> CreateBitmapCanvas(int width, int height) {
    if (g_backend) return g_backend->CreateBitmapCanvas(width, height);
    return MakeNullCanvas();
}

std::unique_ptr<HtmlView> CreateHtmlView(HWND host) {
    if (g_backend) return g_backend->CreateHtmlView(host);
    return std::make_unique<NullHtmlView>();
}

} // namespace rt

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string t = text ? text : "";
    std::string c = caption ? caption : "Erreur";
    DebugStream::acqFlux("MessageBox") << "MessageBox [" << c << "] " << t << "\n";
    // The text is logged above in both cases; without a backend nobody can click, so the box goes
    // to stderr and the first button is assumed.
    if (rt::DisplayBackend* b = rt::GetDisplayBackend()) return b->SystemMessageBox(owner, t, c, type);
    std::fprintf(stderr, "%s: %s\n", rt::Cp1252ToUtf8(c).c_str(), rt::Cp1252ToUtf8(t).c_str());
    return rt::FirstButtonAnswer(type);
}

int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
    return MessageBoxA(owner, text, caption, type);
}

BOOL MessageBeep(UINT type) {
    if (rt::DisplayBackend* b = rt::GetDisplayBackend()) b->Beep(type);
    return TRUE;
}
