/*
 * A 640 by 480 grey dialog that paints one large text above a centred OK button. The close box,
 * Enter, Escape and the button all end in EvClose, which alone decides whether the dialog may go.
 */
#include "screens/TEvDialBatt.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "screens/GreyDialog.h"

using greydialog::DrawBlock;
using greydialog::FillGrey;
using greydialog::kPlaceFlags;

TEvDialBatt::TEvDialBatt(TWindow* parent) : TEvBaseDial(parent, kResourceId) {
    m_pButton = new TEvButton(this, kButtonId, "OK", 0, 0, 105, 50, true);
}

void TEvDialBatt::SetupWindow() {
    TEvBaseDial::SetupWindow();
    SetWindowPos(nullptr, 0, 0, 640, 480, kPlaceFlags);
    TRect client = GetClientRect();
    TRect button = m_pButton->GetWindowRect();
    int bw = button.Width();
    int bh = button.Height();
    m_pButton->MoveWindow((client.Width() - bw) / 2, (client.Height() - bh) / 2, bw, bh, false);
    // The text block stops 10 pixels above the button. With a client of 640 by 480 and a button 50
    // high, the block runs from 10 to 205 and the button starts at 215.
    m_TextRect = TRect(10, 10, 10 + client.Width() - 20, 10 + (client.Height() - bh) / 2 - 20);
    m_sText = GetDicoPhrase(46476);
    SourisNormale();
}

bool TEvDialBatt::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnClose<&TEvDialBatt::EvClose>(),
        OnCommand<IDOK, &TEvDialBatt::CmOk>(),
        OnCommand<IDCANCEL, &TEvDialBatt::CmCancel>(),
        OnCommand<kButtonId, &TEvDialBatt::CmOk>(),
        OnKeyDown<&TEvDialBatt::EvKeyDown>(),
        OnEraseBkgnd<&TEvDialBatt::EvEraseBkgnd>(),
    };
    // The dialog's own entries are searched first, so they win over those of the base class.
    return SearchTable(table, info) || TEvBaseDial::Find(info);
}

void TEvDialBatt::EvClose() {
    // While m_bClosable is 0 the request is dropped without a word.
    if (m_bClosable) TDialog::EvClose();
}

void TEvDialBatt::CmOk() { EvClose(); }
void TEvDialBatt::CmCancel() { EvClose(); }

// Enter and Escape are the dialog's OK and Cancel.
void TEvDialBatt::EvKeyDown(UINT key, UINT, UINT) {
    if (key == VK_RETURN) CmOk();
    if (key == VK_ESCAPE) CmCancel();
}

bool TEvDialBatt::EvEraseBkgnd(HDC hdc) {
    FillGrey(*this, hdc);
    return true;
}

void TEvDialBatt::Paint(TDC& dc, bool erase, TRect& rect) {
    TEvBaseDial::Paint(dc, erase, rect);
    DrawBlock(dc, m_sText, m_TextRect, FontManager::GetBig());
}
