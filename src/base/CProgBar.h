#pragma once
// A horizontal progress bar: the filled part in the bar colour, optional graduations, and an
// optional value text (a percentage, or minutes and seconds) centred over the bar, drawn in the
// background colour where it lies over the filled part and in the bar colour elsewhere.
#include "framework/color.h"
#include "framework/window.h"

class CProgBar : public TWindow {
public:
    CProgBar(TWindow* parent, int id, int x, int y, int w, int h, TColor backColor, int borderWidth,
             TModule* module = nullptr);

    void SetTicks(int ticks) { m_iTicks = ticks; }
    void SetShowText(int show) { m_bShowText = show; }
    void SetTimeFormat(int timeFormat) { m_bTimeFormat = timeFormat; }
    // The colour of the filled part.
    void SetBarColor(TColor color) { m_oBarColor = color; }
    // The colour of the empty part (the window's background).
    void SetBkgndColor(TColor color);
    void SetRange(int range) { m_iRange = range; }
    // Ignored outside 0 .. range; does not repaint.
    void SetPosition(int position);
    // Moves forward by delta when the position grows and stays within the range; repaints the whole
    // bar when redraw is not 0, moved or not.
    void StepBy(int delta, int redraw);

    int GetPosition() const { return m_iPosition; }
    int GetRange() const { return m_iRange; }
    int GetBorderWidth() const { return m_iBorderWidth; }

    void Paint(TDC& dc, bool erase, TRect& rect) override;
    virtual void DrawBorder(TDC& dc);

private:
    int m_iTicks = 0;
    TColor m_oBarColor = TColor(0xFFFFFF);
    TColor m_oBackColor;
    TColor m_oTickColor = TColor(0x808080);
    int m_bShowText = 0;
    int m_bTimeFormat = 0;
    int m_iPosition = 0;
    int m_iRange = 100;
    int m_iBorderWidth;
    int m_iTickWidth = 1;
};
