#pragma once
// The program's own window on the user's desktop. The window system's screen is that window: the
// frame and every box are placed inside it. A frame that keeps its placement from one run to the
// next (the launcher's "cfgScreen") places the program's window on the desktop instead, through
// these. Without a display that can place its window, the placement is only remembered.
// Under a window manager the program's window has a frame around it (a title bar, borders): the
// place of the window is its frame's top left corner, title bar included, and the window is sized
// so that the whole frame fits the desktop's room.
#include <functional>

namespace rt {

// What the window manager's frame adds on each side of the program's window; 0 without one.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

struct DesktopWindow {
    // Moves the program's window so that its frame's top left corner lies at (x, y) of the desktop.
    std::function<void(int x, int y)> move;
    // Where the program's window's frame lies now (after the user moved it); false when it cannot
    // tell.
    std::function<bool(int& x, int& y)> position;
    // The desktop's room for windows (its panels left out), on the desktop; width 0 when unknown.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The whole screen that room lies on, its panels included; width 0 when unknown (the room).
    int screenLeft = 0;
    int screenTop = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    // The frame around the program's window, as the window manager tells it.
    FrameExtents frame;
};

// Set by a display that shows the program's window on a desktop; an empty one takes it back.
void SetDesktopWindow(DesktopWindow window);

void MoveProgramWindow(int x, int y);
// Where the program's window lies: the display's answer, else the last place it was moved to.
void ProgramWindowPosition(int& x, int& y);
// The desktop's room for windows, when the display tells it.
bool DesktopArea(int& left, int& top, int& width, int& height);
// The whole screen of that room, its panels included, when the display tells it (else the room).
bool DesktopScreen(int& left, int& top, int& width, int& height);
// The frame the window manager puts around the program's window (0 on each side without one).
FrameExtents ProgramWindowFrame();

} // namespace rt
