#pragma once
// The screen library's text drawing: one text line of a screen wrapped into a rectangle.
#include "framework/dc.h"

#include <cstdint>
#include <string>

// Wraps `text` at blanks into the width of `rect` and draws it from the rectangle's top, in the
// font and colour selected in `dc`, unless `measureOnly` is 1. One line end at the end of the
// text only closes it; a text without anything else still takes one line. `height` receives the
// height used, which is also returned; `drawState` receives the number of wrapped lines.
// The layout word is a DrawText format of the phrase library's language formats: its alignment
// (left, centre, right) and its single-line and vertical-centre flags are followed; a single-line
// text is not wrapped and, vertically centred, takes the rectangle's middle. With `rightToLeft`
// the text reads from right to left and left and right alignment change sides.
int DrawTextInRect(TDC& dc, const std::string& text, const TRect& rect, int measureOnly, uint16_t layout, int& height,
                   int& drawState, int rightToLeft);
