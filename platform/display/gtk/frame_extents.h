#pragma once
// The frame a window manager puts around a top-level window (title bar, borders), as it tells it
// on the window's _NET_FRAME_EXTENTS property. A window manager that says it can is asked for the
// extents before the window shows (_NET_REQUEST_FRAME_EXTENTS), so that the window is sized to fit
// with its frame from the start; the others set them once the window is mapped.
#include "runtime/desktop.h"

#include <cstdint>
#include <gtk/gtk.h>

namespace gtkdisplay {

// Whether the desktop's window manager tells frame extents at all (X11 only).
bool WindowManagerTellsFrameExtents();

// Asks the window manager for the extents of a window not shown yet (realized here), waiting at
// most `timeoutMs` of real time for its answer. False when it has none to give (no window manager,
// one that cannot tell them before mapping, or no answer in time).
bool RequestFrameExtents(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents);

// Waits at most `timeoutMs` of real time for the window manager to set the extents of a mapped
// window. False when none came.
bool WaitForFrameExtents(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents);

} // namespace gtkdisplay
