#pragma once
// The window system as the framework and the display backends see it: creating window
// records, feeding input, the wait, and the descriptions used when a loop cannot go on.
#include "win/winuser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt::win {

// What the framework gives to create a window. The procedure receives every message of the
// window; userData is the framework's object.
struct WindowShape {
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;
    int id = 0;
    WNDPROC proc = nullptr;
    void* userData = nullptr;
};

// Creates a window record (hidden, whatever the style says: the caller shows it) and returns
// its handle. A parent that is not a window gives no window (null).
HWND CreateWindowRecord(const WindowShape& shape);
void* GetWindowUserData(HWND hwnd);
// Detaches the framework's object: later messages take the default processing.
void SetWindowUserData(HWND hwnd, void* data);
std::string GetClassName(HWND hwnd);
// Changes the parent (the frame takes its client); the window keeps its size.
void SetParent(HWND hwnd, HWND parent);

// Windows in drawing order: top-level windows from bottom to top, each followed by its
// visible descendants (children from bottom to top). Only visible windows.
std::vector<HWND> VisibleWindowsInOrder();
// The window the user sees on top: the active window when there is one, else the topmost
// visible top-level window; null when nothing is shown.
HWND TopWindow();
// The window that receives the keys now (the focus, else the active window).
HWND KeyTarget();
// The part of a window that needs painting; false when it is valid. Taking it validates it.
bool TakeUpdate(HWND hwnd, RECT& rect, bool& erase);

// Input from the display backend. The key goes to the window that has the focus when it is
// taken from the queue; `ch` is the character TranslateMessage makes of the key-down (0: none).
// The key was pressed now, or at `pressedAt` on the platform clock (the display's stamp of the
// event: a key typed while the program did not look is judged by when it was typed). A press of
// a key already held down is its repeat.
void PostKeyInput(UINT vk, unsigned char ch, bool down);
void PostKeyInput(UINT vk, unsigned char ch, bool down, uint64_t pressedAt);
// A click of the display for a window (a button's press, double-click or release), pressed at
// `pressedAt` on the platform clock: the queue judges it by the key rule as a key. False when the
// window is gone.
bool PostClickMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, uint64_t pressedAt);
// Turns the times a display server stamps on its input events (milliseconds on a clock of its own,
// 32 bits that wrap) into the platform clock: a server on the platform's clock is taken as it is;
// otherwise the least delay seen between an event and its reception sets the offset.
class EventClock {
public:
    uint64_t PlatformTime(uint32_t serverMs, uint64_t now);

private:
    bool m_bKnown = false;
    uint64_t m_uOffset = 0; // platform minus server, modulo 2^64
};

// True while keys of the display wait in the queue for a loop to take them.
bool InputPending();
// The character a key gives when typed alone ('\r' for Enter, 'a' for A, 0 for F1 ...).
unsigned char DefaultCharOfKey(UINT vk);
// The key that types a character ('A' for 'a' and 'A', VK_RETURN for '\r' ...).
UINT KeyOfChar(unsigned char ch);

// The screen size of GetSystemMetrics (the backend sets it).
void SetScreenSize(int width, int height);

// When the next timer is due on the platform clock (kNoDeadline when none runs).
uint64_t NextTimerDue();
// True while the thread timer of that identifier runs (set and not killed).
bool ThreadTimerRuns(UINT_PTR id);

// Names a modal or local message loop while it runs; the descriptions list them.
class LoopScope {
public:
    explicit LoopScope(std::string label, HWND window = nullptr);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};

// A modal wait on a window while the scope lives: the keyboard focus and the activation stay
// inside that window (its children and the popups it owns); a window outside it is refused them.
// Scopes nest; the innermost holds.
class ModalScope {
public:
    explicit ModalScope(HWND window);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
// The window of the innermost modal wait still alive (null when none runs).
HWND ModalWindow();
// True when the display shows some of the window: it and its parents are visible, some of it lies
// inside its parents and on the screen, and no top-level window above its own covers that part
// whole.
bool IsShownOnScreen(HWND hwnd);

// Text descriptions for the failure of a loop that cannot go on.
std::string DescribeWindows();
std::string DescribeLoops();
std::string DescribeWindow(HWND hwnd);
// How many messages the queue has handed out since the last reset.
uint64_t MessagesTaken();
// True once the quit message has been posted (it stays set).
bool QuitPosted();

// Back to a fresh start: no windows, no messages, no timers, no quit (tests).
void ResetWindowSystem();

} // namespace rt::win
