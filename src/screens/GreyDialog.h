#pragma once
// What the grey dialogs of the screens (the tree help, the low-battery warning) draw alike: a grey
// background, blocks of black text, and their place over the whole screen.
#include "framework/dc.h"
#include "framework/gdi.h"
#include "framework/window.h"
#include "win/winuser.h"

#include <string>

namespace greydialog {

// How the dialogs are placed (640 x 480 at the top left) without redrawing.
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

inline void FillGrey(TWindow& w, HDC hdc) {
    if (TDC* dc = TDC::FromHDC(hdc)) dc->FillRect(w.GetClientRect(), TBrush(TColor(0xC0C0C0)));
}

// A block of text, broken into lines within `area`; nothing for an empty text.
inline void DrawBlock(TDC& dc, const std::string& text, const TRect& area, const TFont& font) {
    if (text.empty()) return;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::Black);
    dc.SelectObject(font);
    dc.DrawText(text, -1, area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    dc.RestoreFont();
}

} // namespace greydialog
