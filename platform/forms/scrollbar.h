#pragma once
// The screen library's vertical scroll bar: a child window that shows where a list stands
// (a track with a thumb at the position within the range). The list moves it; the bar itself
// takes no input.
#include "framework/window.h"

class TT2KScrollBar : public TWindow {
public:
    TT2KScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool horizontal = false,
                  TModule* module = nullptr);

    void SetRange(int minPos, int maxPos);
    void GetRange(int& minPos, int& maxPos) const;
    // The position is kept within the range.
    void SetPosition(int pos);
    int GetPosition() const { return m_iPos; }
    // Moves the position by `delta` lines (negative: up).
    void DeltaPos(int delta) { SetPosition(m_iPos + delta); }

    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    int m_iMin = 0;
    int m_iMax = 0;
    int m_iPos = 0;
};
