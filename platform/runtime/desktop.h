#pragma once
// The program's own window on the user's desktop. The window system's screen is that window: the
// frame and every box are placed inside it. A frame that keeps its placement from one run to the
// next (the launcher's "cfgScreen") places the program's window on the desktop instead, through
// these. Without a display that can place its window, the placement is only remembered.
#include <functional>

namespace rt {

struct DesktopWindow {
    // Moves the program's window so that its top left corner lies at (x, y) of the desktop.
    std::function<void(int x, int y)> move;
    // Where the program's window lies now (after the user moved it); false when it cannot tell.
    std::function<bool(int& x, int& y)> position;
    // The desktop's room for windows (its panels left out), on the desktop; width 0 when unknown.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Set by a display that shows the program's window on a desktop; an empty one takes it back.
void SetDesktopWindow(DesktopWindow window);

void MoveProgramWindow(int x, int y);
// Where the program's window lies: the display's answer, else the last place it was moved to.
void ProgramWindowPosition(int& x, int& y);
// The desktop's room for windows, when the display tells it.
bool DesktopArea(int& left, int& top, int& width, int& height);

} // namespace rt
