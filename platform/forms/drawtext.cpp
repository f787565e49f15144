/*
 * Draws or measures one text in two passes: DT_CALCRECT first gives the height, from which the
 * line count and the drawing rectangle follow.
 */
#include "forms/drawtext.h"

int DrawTextInRect(TDC& dc, const std::string& text, const TRect& rect, int measureOnly, uint16_t layout, int& height,
                   int& drawState, int rightToLeft) {
    std::string line = text;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool singleLine = (layout & DT_SINGLELINE) != 0;
    UINT align = layout & (DT_CENTER | DT_RIGHT);
    // DT_LEFT is 0, so a layout without alignment flags counts as left and becomes DT_RIGHT here.
    if (rightToLeft && align != DT_CENTER) align = align == DT_RIGHT ? DT_LEFT : DT_RIGHT;
    UINT format = DT_NOPREFIX | DT_EXPANDTABS | align | (rightToLeft ? DT_RTLREADING : 0);
    format |= singleLine ? DT_SINGLELINE | (layout & (DT_VCENTER | DT_BOTTOM)) : DT_WORDBREAK;
    TRect measured = rect;
    height = dc.DrawText(line, -1, measured, format | DT_CALCRECT);
    int lineHeight = dc.GetTextExtent("X").cy;
    // With a height of 48 and lines of 16 this gives 3; the test avoids a division by zero.
    drawState = lineHeight > 0 ? height / lineHeight : 0;
    if (measureOnly != 1) {
        // Wrapped text gets the measured height, so it may run past the bottom of the given
        // rectangle.
        TRect target = singleLine ? rect : TRect(rect.left, rect.top, rect.right, rect.top + height);
        dc.DrawText(line, -1, target, format);
    }
    return height;
}
