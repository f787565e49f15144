/*
 * Paints a progress bar in layers: the fill, then the graduations, the centred text and last the
 * border, so that each layer lies over the ones before it. SetPosition only stores a value; StepBy
 * can also ask for a repaint. Paint works out the filled width once and uses it again as the line
 * where the text changes colour.
 */
#include "base/CProgBar.h"

#include "framework/dc.h"

#include <cstdio>
#include <string>

// The border width is rounded down to an even number (5 gives 4, 1 gives 0), so that DrawBorder
// can halve it exactly.
CProgBar::CProgBar(TWindow* parent, int id, int x, int y, int w, int h, TColor backColor, int borderWidth,
                   TModule* module)
    : TWindow(parent, nullptr, module), m_oBackColor(backColor), m_iBorderWidth(borderWidth / 2 * 2) {
    Attr.Child(WS_CHILD | WS_VISIBLE, id, x, y, w, h);
    TWindow::SetBkgndColor(backColor);
}

void CProgBar::SetBkgndColor(TColor color) {
    m_oBackColor = color;
    TWindow::SetBkgndColor(color);
}

void CProgBar::SetPosition(int position) {
    if (position >= 0 && position <= m_iRange) m_iPosition = position;
}

void CProgBar::StepBy(int delta, int redraw) {
    int next = m_iPosition + delta;
    // A step that would pass the range is dropped, not shortened: at 95 of 100, a step of 10
    // leaves 95.
    if (delta > 0 && next <= m_iRange) m_iPosition = next;
    if (redraw) Invalidate(true);
}

void CProgBar::Paint(TDC& dc, bool, TRect&) {
    TRect r = GetClientRect();
    int width = r.Width();
    int filled = 0;
    if (m_iPosition != 0 && m_iRange > 0) {
        // The product is made in double so that it cannot overflow an int. The cap matters when
        // SetRange has put the range below the current position.
        double f = static_cast<double>(m_iPosition) * width / m_iRange;
        if (f > width) f = width;
        filled = static_cast<int>(f + 0.5);
    }
    if (filled > 0) dc.FillRect(TRect(r.left, r.top, r.left + filled, r.bottom), TBrush(m_oBarColor));

    if (m_iTicks > 0) {
        dc.SelectObject(TPen(m_oTickColor, m_iTickWidth));
        // The value counts intervals, and only the inner limits are drawn: 4 over a width of 200
        // gives lines at 50, 100 and 150.
        for (int i = 1; i < m_iTicks; ++i) {
            int x = r.left + static_cast<int>(static_cast<double>(i) * width / m_iTicks + 0.5);
            dc.MoveTo(x, r.top + 2);
            dc.LineTo(x, r.bottom - 2);
        }
        dc.RestorePen();
    }

    if (m_bShowText == 1) {
        char text[32];
        if (m_bTimeFormat == 1)
            std::snprintf(text, sizeof text, "%02d:%02d", m_iPosition / 60, m_iPosition % 60);
        else
            std::snprintf(text, sizeof text, "%d%%", m_iRange > 0 ? m_iPosition * 100 / m_iRange : 0);
        dc.SetBkMode(TRANSPARENT);
        TRect measured = r;
        // DT_CALCRECT only measures the text into the rectangle; nothing is drawn yet.
        dc.DrawText(text, -1, measured, DT_SINGLELINE | DT_CALCRECT);
        int dx = (r.Width() - measured.Width()) / 2;
        int dy = (r.Height() - measured.Height()) / 2;
        TRect place(r.left + dx, r.top + dy, r.left + dx + measured.Width(), r.top + dy + measured.Height());
        int fillEnd = r.left + filled;
        if (fillEnd < place.right) {
            dc.SetTextColor(m_oBarColor);
            dc.DrawText(text, -1, place, DT_SINGLELINE);
        }
        if (place.left < fillEnd) {
            int saved = dc.SaveDC();
            // The second pass redraws the same text, clipped to the fill, so a character cut by
            // the fill's edge shows both colours. RestoreDC must lift the clip before DrawBorder
            // runs.
            dc.IntersectClipRect(TRect(r.left, r.top, fillEnd, r.bottom));
            dc.SetTextColor(m_oBackColor);
            dc.DrawText(text, -1, place, DT_SINGLELINE);
            dc.RestoreDC(saved);
        }
    }
    DrawBorder(dc);
}

void CProgBar::DrawBorder(TDC& dc) {
    TRect r = GetClientRect();
    int half = m_iBorderWidth / 2;
    // A wide pen is centred on its line, so the line is moved inwards by half the width to keep
    // the stroke inside the window.
    int left = r.left + half;
    int top = r.top + half;
    int right = r.right - 1 - half;
    int bottom = r.bottom - 1 - half;
    dc.SelectObject(TPen(TColor::Black, m_iBorderWidth));
    dc.MoveTo(left, top);
    dc.LineTo(right, top);
    dc.LineTo(right, bottom);
    dc.LineTo(left, bottom);
    dc.LineTo(left, top);
    dc.RestorePen();
}
