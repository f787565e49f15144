#pragma once
// The frame a window manager puts around a top-level window (title bar, borders). A window
// manager that says it can is asked for it before the window shows (_NET_REQUEST_FRAME_EXTENTS),
// so that the window is sized to fit with its frame from the start. Otherwise the frame is
// measured once the window shows: as the window manager tells it on the window
// (_NET_FRAME_EXTENTS), else from the window that holds it (the frame a window manager such as
// twm reparents it into, telling nothing). No wait lasts longer than the bound it is given: a
// window manager that says it answers and never does holds no start.
#include "runtime/desktop.h"

#include <cstdint>
#include <gtk/gtk.h>

namespace gtkdisplay {

// Asks the window manager for the extents of a window not shown yet (realized here), waiting at
// most `timeoutMs` of real time for its answer. False when it has none to give (no window manager,
// one that cannot tell them before mapping, or no answer in time).
bool RequestFrameExtents(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents);

// Measures the frame of a window just shown, once the window manager has shown it (waiting at
// most `timeoutMs` of real time for that): its _NET_FRAME_EXTENTS, else the geometry of the window
// the window manager put it in. A window that no window manager holds has no frame. False when the
// window did not show in time (nothing measured).
bool MeasureShownFrame(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents);

// Where the outer corner of the shown window's frame lies on the screen (the window's own corner
// without a frame). False when it cannot be told, as before the window manager has shown it.
bool FrameCorner(GtkWidget* window, int& x, int& y);

// The border of the window a window manager put the shown window in (its frame window, as twm
// draws one around its title bar and sides), 0 when none holds it or it has none.
int FrameWindowBorder(GtkWidget* window);

// Asks the window manager to place the window where asked (USPosition): one that places a window
// by hand when its place is only the program's wish (twm) would otherwise wait for the user.
void AskPlaceAsGiven(GtkWidget* window);

} // namespace gtkdisplay
