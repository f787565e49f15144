#pragma once
// What the parameter windows draw alike: their printout, their background panel, their
// flicker-free redraw and the mouse click that moves the active row.
#include "framework/dc.h"
#include "framework/window.h"
#include "measure/TEcranParam.h"

#include <functional>

namespace param_window {

// Prints the screen's title, the vehicle block and the rows on show.
void PrintScreen(TWindow& window, const TEcranParam& screen);

// The window's background and the rounded panel that holds the rows.
void PaintBackground(TDC& dc, const TRect& client);

// Paints into a memory bitmap of the client's size, then copies the zone onto the window.
void PaintWithoutFlicker(TDC& dc, const TRect& client, const TRect& zone, const std::function<void(TDC&)>& paint);

// A click on a row makes it the active one, by as many arrow presses as rows lie between. A click
// outside the rows, or on the active one, does nothing: it is said in the debug trace.
void ClickOnRow(TWindow& window, const TEcranParam& screen, const TPoint& point);

} // namespace param_window
