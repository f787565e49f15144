#pragma once
// A key answers only the screen that was drawn when it was pressed, whatever the load of the
// machine. The queue holds the rule for every window, and no caller chooses it:
// - each key carries the moment it was pressed (the display's stamp of the event);
// - each window the moment it was last wholly drawn and uncovered, on the screen itself: shown,
//   painted with every window inside it, no page of it still loading, no top-level window over
//   it, and (with a display that puts its frames on the screen itself) that picture presented;
// - a key pressed before that moment never reaches the window or a window inside it, nor does its
//   release, nor the repeats of a key held down since before it;
// - a window whose keys write, send, delete or change what is stored (SetKeysAct) takes no key in
//   its first kKeyGuardMs either, counted from that moment (so again each time a box over it goes),
//   and only a fresh press answers it: the repeats of a key pressed within that time answer
//   nothing until it is released;
// - a key held down acts once, on every window: its repeats reach nothing, save those of the keys
//   that only move (arrows, page keys; on a window whose keys act, once its first moments are
//   over: a held Down scrolls the list) and of the keys that type into a field;
// - typing is not an act: the keys that type (KeyTypes) reach a field (SetTakesTyping) from the
//   moment it is drawn, its first moments included; the keys that act (Enter, the function keys)
//   keep the first moments of their window. A run of typing (keys that type, no pause longer than
//   kTypingPauseMs between two presses, no other key between) that began before the field was
//   drawn goes nowhere, whole: its keys typed once the field is there go nowhere either, so that
//   a word typed as the form came is never taken as its tail, and the technician sees the field
//   as it stood (empty, for a new form) and types it again;
// - a click meets the same rule, with the moment it was pressed.
// Every loop that hands keys on (a wait, a pump) takes them from the queue, and so meets the rule.
#include "win/winuser.h"

#include <cstdint>
#include <functional>

namespace rt::win {

// The first moments of a window whose keys act, in which keys typed in one burst or a key
// bouncing answer nothing that nobody could read.
constexpr UINT kKeyGuardMs = 500;

// The longest pause between two keys of one run of typing: a pause longer than this, or a key
// that does not type, begins a new run. Longer than a typist's pauses within a word (a few hundred
// ms), so that a word typed blind is one run; shorter than the time it takes to see that a field
// stayed empty and start typing it again.
constexpr uint64_t kTypingPauseMs = 800;

// Marks the window as one whose keys write (into the vehicle), send, delete or change what is
// stored. Marked before it is first shown, the window is guarded from its creation: no key can
// reach a window not yet drawn. Marked (or unmarked) once shown, its screen counts as new
// (NewScreen). The mark lasts as long as the window.
void SetKeysAct(HWND window, bool act = true);
bool KeysAct(HWND window);

// Marks the window as a field, one that takes what is typed (an entry box, a window that is its
// own field): the keys that type reach it from the moment it is drawn, and a run of typing that
// began before goes nowhere, whole. A field made read-only is unmarked. The mark lasts as long as
// the window.
void SetTakesTyping(HWND window, bool takes = true);
bool TakesTyping(HWND window);

// A run of typing that goes nowhere, whole, because it began before its field was drawn, is said
// to the field at once, as it is dropped: the queue posts WM_TYPINGDROPPED to the field's window,
// once a run, so that the screen tells the technician the field did not take what he typed (a word
// dropped is then never taken for one never typed).
constexpr UINT WM_TYPINGDROPPED = 0x8000 + 0x2B2;

// A key that reached a window which does nothing with it: a debug line ("keys") naming the key,
// the window and why.
void SayKeyUnused(HWND window, UINT vk, const char* why);
// A click that reached a window which does nothing with it: a debug line ("keys") naming where it
// was pressed (the window's client point), the window and why. Said once a click, for its press
// (WM_LBUTTONDOWN, or the second press of a double-click, WM_LBUTTONDBLCLK), never for its
// release: by the default window procedure for a window that takes no click at all, and by a
// window that takes clicks and leaves this one.
void SayClickUnused(HWND window, POINT at, const char* why);

// The keys that type into a field: letters, digits, the space bar, the other characters, and the
// keys that edit (Backspace, Delete, Left, Right, Home, End). The rest (Enter, Escape, Tab, the
// function keys, Up, Down, the page keys) are the keys that act or move on the screen.
bool KeyTypes(UINT vk);
// The keys that only say how the next key types (Shift, Control, Alt): a run of typing goes on
// across them.
bool KeyModifies(UINT vk);

// The window shows a new screen in place of the one it showed (the main window's next cell): it
// counts as drawn again only once painted, and the keys pressed before answer nothing on it.
void NewScreen(HWND window);

// A page the window shows (an HTML view inside it) is loading, or has loaded or failed: while it
// loads, the window is not wholly drawn, and only its way out (F1, F7) reaches it, from the moment
// the rest of it is.
void SetPageLoading(HWND window, bool loading);

// A display that puts the windows' paintings on the screen itself, some time after they are made
// (GTK's frames), says so: while it does, a window counts as drawn only once the display has said
// that a frame composed after it was drawn is on the screen. Otherwise (headless) painted is drawn.
void SetScreenPresentedByDisplay(bool presented);
// What the windows show now, as a serial that grows with each window newly drawn: the display
// reads it as it composes a frame, and gives it back once that frame is on the screen (ScreenPresented):
// each window drawn by then counts as drawn from that moment.
uint64_t ScreenSerial();
void ScreenPresented(uint64_t serial);
// True while a window drawn waits for its frame to reach the screen (the display composes one).
bool ScreenAwaitsPresentation();

// True when the window is wholly drawn and uncovered now; `since` receives the moment it became so.
bool WhollyDrawn(HWND window, uint64_t* since = nullptr);

// Whether a key pressed at `pressedAt` (held down since `heldSince`, its first press: a repeat when
// earlier) would reach the window now, were the window to have the keys: what the queue answers for
// it. `vk` tells a key that only moves (an arrow, a page key) or types from the others (0: one of
// the others); a key that types is taken as the first of its run.
bool KeyWouldReach(HWND window, uint64_t pressedAt, uint64_t heldSince, UINT vk = 0);

// The keys that only move in a list or a page (arrows, page keys, Home, End): held down on a window
// whose keys act, they repeat once its first moments are over.
bool KeyOnlyMoves(UINT vk);

// Called with the window of each wait for the technician's keys once that window is wholly drawn
// (tests: what every waiting screen does with the keys). None by default.
void SetKeyWaitObserver(std::function<void(HWND window)> observer);
void ObserveKeyWait(HWND window);

// The moment before which a key pressed now for the window that has the keys would fall in the
// first moments of a window whose keys act (0: none holds it). A window marked and not yet drawn
// counts kKeyGuardMs from now.
uint64_t KeysDroppedUntil();

} // namespace rt::win
