#pragma once
// The display backend as the runtime sees it: who shows the system message boxes.
// platform/display/headless (tests) and platform/display/gtk (people) provide one each.
#include "runtime/wintypes.h"

#include <string>

namespace rt {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    // Shows a system message box and answers one of the IDOK.. IDNO values.
    virtual int SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    virtual void Beep(UINT type) { (void)type; }
};

// The backend in use (none at start: message boxes then go to stderr and take their first button).
void SetDisplayBackend(DisplayBackend* backend);
DisplayBackend* GetDisplayBackend();

// The answer of the first button of a message-box style (IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY).
int FirstButtonAnswer(UINT type);

} // namespace rt

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD languageId);
BOOL MessageBeep(UINT type);
