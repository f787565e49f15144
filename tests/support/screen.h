#pragma once
// Helpers of the screen tests: the user's keys and actions as a script that the headless
// display plays whenever the program waits, loops that run on the virtual clock, and the
// screen as text.
#include "display/headless/headless_display.h"
#include "framework/window.h"
#include "support/installation.h"
#include "win/winsys.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace screen {

// The framework window on top (the active one), null when none.
TWindow* TopWindow();
template <class W> W* TopWindowAs() { return dynamic_cast<W*>(TopWindow()); }

// Runs the message loop until the condition holds (checked before each message, and once at
// most after each) or until `virtualMs` of virtual time have passed; answers whether it held.
bool RunUntil(const std::function<bool()>& condition, uint64_t virtualMs);
// Lets `virtualMs` of virtual time pass with the message loop running.
void RunFor(uint64_t virtualMs);

} // namespace screen

// A test with its own installation and the headless display as the user.
class ScreenTest : public InstallationTest {
protected:
    HeadlessDisplay& Display() { return inst.Display(); }
    // The helpers' steps take the place of the test's line that calls them (see HeadlessDisplay).
    using Place = HeadlessDisplay::Place;
    // A key pressed (and released) when the program next waits.
    void Press(UINT vk, Place where = Place::current()) { Display().PressKey(vk, where); }
    // A text typed when the program next waits.
    void Type(const std::string& text, Place where = Place::current()) { Display().TypeText(text, where); }
    // Waits (timers running) until a window of class W is on top, then acts on it.
    template <class W> void WhenOnTop(std::function<void(W&)> action, Place where = Place::current()) {
        std::string name = typeid(W).name();
        Display().WaitFor(
            "a " + name + " on top", [] { return screen::TopWindowAs<W>() != nullptr; }, where);
        Display().Do(
            "act on " + name,
            [action] {
                if (W* w = screen::TopWindowAs<W>()) action(*w);
            },
            where);
    }
    // Presses a key once a window of class W is on top.
    template <class W> void PressWhenOnTop(UINT vk, Place where = Place::current()) {
        Display().WaitFor(
            std::string("a ") + typeid(W).name() + " on top", [] { return screen::TopWindowAs<W>() != nullptr; },
            where);
        Press(vk, where);
    }
    bool RunUntil(const std::function<bool()>& condition, uint64_t virtualMs) {
        return screen::RunUntil(condition, virtualMs);
    }
    void RunFor(uint64_t virtualMs) { screen::RunFor(virtualMs); }
    // Clicks a window at a point of its client area as the mouse does (twice: a double-click), lets
    // the program take it, and gives the debug lines written meanwhile about clicks: those that
    // did nothing, and those that went nowhere.
    std::vector<std::string> ClickSaid(HWND window, POINT at, bool twice = false);
    // The texts of the windows on show, bottom to top.
    std::string ScreenText() { return Display().ScreenText(); }
};
