/*
 * Shows the stored texts of one slot as plain lines in the main zone. RecalculValeur reads the
 * slot m_iSlot into m_Lines and asks for a repaint; painting uses only that copy, so a change of
 * slot shows after another call. F1 raises the flag m_pFinished points to, if there is one.
 */
#include "forms/winparam.h"

#include "forms/globaldata.h"
#include "forms/visubuffer.h"

namespace {
constexpr int kLineHeight = 20;
} // namespace

TEvWinParam::TEvWinParam(TWindow* parent, const char* name, TModule* module)
    : TT2KWindow(parent, name ? name : "", "", module) {
    affichagePrev(1);
}

// Only adds the print key; 0 does not hide it again.
void TEvWinParam::SetVisualisation(int on) {
    if (on) affichagePrint(1);
}

void TEvWinParam::RecalculValeur() {
    m_Lines = TEvVisuBufferTEP().StoredLines(m_iSlot);
    if (GetHandle()) Invalidate();
}

void TEvWinParam::ToucheFonctionEvent(int key) {
    if (key == VK_F1 && m_pFinished) *m_pFinished = 1;
}

void TEvWinParam::PaintZonePrincipale(TDC& dc) {
    CGDIDataServer* server = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    const TRect area = getClientArea();
    dc.FillRect(area, TBrush(server->getTColor(15)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(server->getTColor(17));
    dc.SelectObject(FontManager::GetNormal(0));
    const int margin = server->getSize(11);
    int y = area.top + margin;
    for (const std::string& line : m_Lines) {
        // A line that would not fit whole is left out, with all those after it: 400 high with a
        // margin of 10 holds 19 lines.
        if (y + kLineHeight > area.bottom) break;
        dc.DrawText(line, -1, TRect(area.left + margin, y, area.right - margin, y + kLineHeight),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += kLineHeight;
    }
    dc.RestoreFont();
}
