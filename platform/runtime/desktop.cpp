/*
 * Passes moves and position queries to the callbacks a display registered, keeping the last known
 * place so that a query gets an answer even without one.
 */
#include "runtime/desktop.h"

#include <utility>

namespace rt {

namespace {
DesktopWindow g_window;
// Where the program's window was last moved to, for a display that cannot tell.
int g_x = 0;
int g_y = 0;
} // namespace

void SetDesktopWindow(DesktopWindow window) { g_window = std::move(window); }

void MoveProgramWindow(int x, int y) {
    g_x = x;
    g_y = y;
    if (g_window.move) g_window.move(x, y);
}

void ProgramWindowPosition(int& x, int& y) {
    // A position the display reports replaces the remembered one, so it still answers once the
    // display is gone.
    if (g_window.position && g_window.position(x, y)) {
        g_x = x;
        g_y = y;
        return;
    }
    x = g_x;
    y = g_y;
}

bool DesktopArea(int& left, int& top, int& width, int& height) {
    if (g_window.width <= 0 || g_window.height <= 0) return false;
    left = g_window.left;
    top = g_window.top;
    width = g_window.width;
    height = g_window.height;
    return true;
}

bool DesktopScreen(int& left, int& top, int& width, int& height) {
    // A zero or negative size means the screen is unknown; the room stands in, and fails in its
    // turn when unknown too.
    if (g_window.screenWidth <= 0 || g_window.screenHeight <= 0) return DesktopArea(left, top, width, height);
    left = g_window.screenLeft;
    top = g_window.screenTop;
    width = g_window.screenWidth;
    height = g_window.screenHeight;
    return true;
}

FrameExtents ProgramWindowFrame() { return g_window.frame; }

} // namespace rt
