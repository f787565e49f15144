#pragma once
// The hidden key sequences typed on a screen shown over the main window (the global test's...):
// such a screen hands its letters and digits to the main window, which follows the simulated
// mode's quit sequence ("KWZ") with them as when they are typed on its own screens: the program
// ends in order, the session trace ended first.
#include "win/winuser.h"

// The message the main window receives for such a key (wParam: its virtual-key code).
constexpr UINT WM_HIDDEN_SEQUENCE_KEY = 0x8000 + 0x2B1;

// A letter or digit: a key of the hidden sequences.
bool IsHiddenSequenceKey(UINT key);

// Posts a letter or digit typed on a screen over the main window to the program's main window,
// which takes it once the screen's own handling is over; nothing for another key, or without a
// main window.
void HandHiddenSequenceKey(UINT key);
