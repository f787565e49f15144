/*
 * A full-screen help dialog with a title band, a help text and three buttons. Buttons and keyboard
 * both go through TakeKey, which turns the key into a result code, writes it into the caller's key
 * and ends the dialog.
 */
#include "screens/TEvDialHelpArb.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "screens/GreyDialog.h"

using greydialog::DrawBlock;
using greydialog::FillGrey;
using greydialog::kPlaceFlags;

namespace {

constexpr int kButtonLeft = 115;
constexpr int kButtonMiddle = 139;
constexpr int kButtonRight = 105;

} // namespace

TEvDialHelpArb::TEvDialHelpArb(TWindow* parent) : TEvBaseDial(parent, kResourceId) {
    // On the 640 by 480 dialog this gives a row at y 410, with the buttons at x 20, 267 and 515.
    int y = 480 - 50 - 20;
    new TEvButton(this, kButtonLeft, "F3", 20, y, 105, 50);
    new TEvButton(this, kButtonMiddle, "F4", (640 - 105) / 2, y, 105, 50);
    new TEvButton(this, kButtonRight, "Entrée", 640 - 105 - 20, y, 105, 50, true);
}

// The result key dies with the dialog, so the caller must read its code before destroying the
// dialog.
TEvDialHelpArb::~TEvDialHelpArb() { delete m_pResultKey; }

void TEvDialHelpArb::SetupWindow() {
    TEvBaseDial::SetupWindow();
    SetWindowPos(nullptr, 0, 0, 640, 480, kPlaceFlags);
    m_sTitle = GetDicoPhrase(2601);
    // Only the first star of the phrase is removed, and a phrase without one is kept whole.
    int star = StrBidi(m_sTitle).Find_bidi("*", 0);
    if (star >= 0) m_sTitle.erase(static_cast<size_t>(star), 1);
    std::string help = GetDicoPhrase(105483);
    if (!help.empty()) m_sHelpText = help;
    SourisNormale();
}

bool TEvDialHelpArb::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnKeyDown<&TEvDialHelpArb::EvKeyDown>(),
        OnClose<&TEvDialHelpArb::EvClose>(),
        OnEraseBkgnd<&TEvDialHelpArb::EvEraseBkgnd>(),
        OnCommand<kButtonLeft, &TEvDialHelpArb::CmButtonLeft>(),
        OnCommand<kButtonMiddle, &TEvDialHelpArb::CmButtonMiddle>(),
        OnCommand<kButtonRight, &TEvDialHelpArb::CmButtonRight>(),
    };
    return SearchTable(table, info) || TEvBaseDial::Find(info);
}

void TEvDialHelpArb::TakeKey(UINT key) {
    int code = 0;
    switch (key) {
    case VK_F3:
        code = Key::_HELP;
        break;
    case VK_F4:
        code = 30;
        break;
    case VK_F5:
    case VK_F7:
        code = Key::_PREV;
        break;
    default:
        break;
    }
    // Code 0 marks a key that is no answer: the dialog stays open and the caller's key is left
    // untouched.
    if (!code) return;
    // The code is written before CmOk ends the dialog; a caller that gave no key just gets the
    // dialog closed.
    if (m_pResultKey) m_pResultKey->code = code;
    TDialog::CmOk();
}

void TEvDialHelpArb::EvKeyDown(UINT key, UINT, UINT) {
    DefaultProcessing();
    TakeKey(key);
}

// The buttons stand for the keys they carry.
void TEvDialHelpArb::CmButtonLeft() { TakeKey(VK_F3); }
void TEvDialHelpArb::CmButtonMiddle() { TakeKey(VK_F4); }
void TEvDialHelpArb::CmButtonRight() { TakeKey(VK_RETURN); }

// The close request is swallowed, so that the dialog cannot end without a result code.
void TEvDialHelpArb::EvClose() {}

bool TEvDialHelpArb::EvEraseBkgnd(HDC hdc) {
    FillGrey(*this, hdc);
    return true;
}

void TEvDialHelpArb::Paint(TDC& dc, bool erase, TRect& rect) {
    TEvBaseDial::Paint(dc, erase, rect);
    TRect client = GetClientRect();
    int top = 20;
    if (!m_sTitle.empty()) {
        TRect band(0, 0, client.right, 48);
        dc.FillRect(band, TBrush(ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(12)));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(TColor::White);
        dc.SelectObject(FontManager::GetBig());
        dc.DrawText(m_sTitle, -1, band.InflatedBy(-10, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.RestoreFont();
        // The help text starts 20 pixels below the band, at 68, or at 20 when there is no title.
        top = band.bottom + 20;
    }
    // Leaving 90 pixels at the bottom keeps the text clear of the buttons: in a client 480 high it
    // ends at 390 and they start at 410.
    DrawBlock(dc, m_sHelpText, TRect(20, top, client.right - 20, client.bottom - 90), FontManager::GetBig());
}
