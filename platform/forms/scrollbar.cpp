/*
 * Keeps a position clamped within a range and paints it as a thumb on a track.
 */
#include "forms/scrollbar.h"

#include "forms/globaldata.h"

#include <algorithm>

namespace {
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }
} // namespace

TT2KScrollBar::TT2KScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool, TModule* module)
    : TWindow(parent, "", module) {
    Attr.Child(WS_CHILD, id, x, y, w, h);
    SetBkgndColor(Color(4));
}

void TT2KScrollBar::SetRange(int minPos, int maxPos) {
    m_iMin = minPos;
    // A maximum below the minimum collapses the range to one position, which keeps the clamp in
    // SetPosition valid.
    m_iMax = std::max(minPos, maxPos);
    SetPosition(m_iPos);
}

void TT2KScrollBar::GetRange(int& minPos, int& maxPos) const {
    minPos = m_iMin;
    maxPos = m_iMax;
}

void TT2KScrollBar::SetPosition(int pos) {
    int clamped = std::clamp(pos, m_iMin, m_iMax);
    if (clamped == m_iPos) return;
    m_iPos = clamped;
    // Before the window exists the position is only stored.
    if (GetHandle()) Invalidate(true);
}

void TT2KScrollBar::Paint(TDC& dc, bool, TRect&) {
    TRect c = GetClientRect();
    dc.FillRect(c, TBrush(Color(4)));
    int steps = m_iMax - m_iMin + 1;
    // With range 0 to 9, height 200 and position 3, the thumb is 200 / 10 = 20 high, 180 is left
    // to travel, and top is 180 * 3 / 9 = 60.
    int thumb = std::max(8, static_cast<int>(c.Height()) / std::max(1, steps));
    int room = std::max(0, static_cast<int>(c.Height()) - thumb);
    int top = steps > 1 ? room * (m_iPos - m_iMin) / (steps - 1) : 0;
    dc.FillRect(TRect(c.left + 2, c.top + top, c.right - 2, c.top + top + thumb), TBrush(Color(17)));
}
