#pragma once
// The screen library's text drawing: one text line of a screen wrapped into a rectangle.
#include "framework/dc.h"

#include <cstdint>
#include <string>

// Wraps `text` at blanks into the width of `rect` and draws it from the rectangle's top, in the
// font and colour selected in `dc` (left-aligned, or right-aligned with right-to-left reading
// when `rightToLeft` is set), unless `measureOnly` is 1. One line end at the end of the text
// only closes it; a text without anything else still takes one line. `height` receives the
// height used, which is also returned; `drawState` receives the number of wrapped lines. The
// layout word of the phrase library is accepted for its callers; no layout of it is used here.
int DrawTextInRect(TDC& dc, const std::string& text, const TRect& rect, int measureOnly, uint16_t layout, int& height,
                   int& drawState, int rightToLeft);
