#include "runtime/display.h"

#include "runtime/debug.h"
#include "runtime/text.h"

#include <cstdio>

namespace rt {

namespace {
DisplayBackend* g_backend = nullptr;
}

void SetDisplayBackend(DisplayBackend* backend) { g_backend = backend; }
DisplayBackend* GetDisplayBackend() { return g_backend; }

int FirstButtonAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

} // namespace rt

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string t = text ? text : "";
    std::string c = caption ? caption : "Erreur";
    DebugStream::acqFlux("MessageBox") << "MessageBox [" << c << "] " << t << "\n";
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
