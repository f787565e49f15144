#include "forms/drawtext.h"

int DrawTextInRect(TDC& dc, const std::string& text, const TRect& rect, int measureOnly, uint16_t, int& height,
                   int& drawState, int rightToLeft) {
    std::string line = text;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    UINT format = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | (rightToLeft ? DT_RIGHT | DT_RTLREADING : DT_LEFT);
    TRect measured = rect;
    height = dc.DrawText(line, -1, measured, format | DT_CALCRECT);
    int lineHeight = dc.GetTextExtent("X").cy;
    drawState = lineHeight > 0 ? height / lineHeight : 0;
    if (measureOnly != 1) {
        TRect target(rect.left, rect.top, rect.right, rect.top + height);
        dc.DrawText(line, -1, target, format);
    }
    return height;
}
