#pragma once
// The wait box that screens and measurement windows show while they work (the main window's
// DisplayWaitMessage and DeleteWaitMessage).
#include <string>

class TWindow;

namespace waitmessage {

// The text (expanded as a sentence) or the dictionary phrase in the wait box; the box stays
// `delayMs` milliseconds while messages are served (none when negative), and is closed after
// when `closeAfter`, giving the focus back to `focusWindow` if it is still there.
void Display(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow);
void Display(long phraseNumber, int delayMs, int closeAfter, TWindow* focusWindow);
void DisplayEx(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow);
// Closes the wait box; the focus goes to `focusWindow` when given.
void Delete(TWindow* focusWindow);

} // namespace waitmessage
