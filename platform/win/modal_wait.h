#pragma once
// The one wait of the program: it runs the messages of every window until what the caller waits
// for has come, the program quits (the quit message or a stop signal), the window waited on goes
// away, or a deadline passes. Every screen, box and automaton that waits for the user waits here,
// so that each of these ends every wait in the same way.
#include "win/key_rule.h"
#include "win/winuser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt::win {

// Why a wait ended.
enum class WaitEnd {
    Done,     // what the caller waited for came (done or tick answered so)
    Quit,     // the quit message: the program is ending
    Gone,     // the window, or the object behind it, went away
    Deadline, // the deadline passed first
};

struct WaitFor {
    // Names the wait in the descriptions of the running loops.
    std::string label;
    // The wait ends when this window is destroyed (none: no window ends it).
    HWND window = nullptr;
    // ... or when the object behind it is deleted (its life token turns false).
    std::shared_ptr<const bool> alive;
    // The keyboard focus and the activation stay inside `window` while the wait runs.
    bool modal = false;
    // The wait ends after this long on the platform clock (0: no deadline).
    UINT deadlineMs = 0;
    // `tick` runs this often on the platform clock (0: never); it answers false to end the wait.
    UINT tickMs = 0;
    std::function<bool()> tick;
    // Sees each message before it is dispatched; answers true to keep it from the windows.
    std::function<bool(const MSG&)> before;
    // Tested after each dispatched message and each tick; true ends the wait.
    std::function<bool()> done;
    // The wait stands for the program's work (the vehicle, a transfer), not for the technician: the
    // keys typed meanwhile fall under the rule of a busy program (below).
    bool busy = false;
};

WaitEnd ModalWait(const WaitFor& wait);

// True once the program is ending: the quit message was posted, or a stop signal came that no
// wait has taken yet. A wait that ended on the quit answered nothing: its caller must not take
// that for the user's answer, and starts nothing that acts on the vehicle.
bool Quitting();

// The stop: the moment the program began to end (the quit posted, a stop signal taken, the display
// lost), on the platform clock; 0 while it goes on.
uint64_t StopMoment();
// What shows the end's box at the moment of the stop, whatever was under way: the program sets it
// for its run (null: nothing is shown). It runs once, at the first turn of any loop after the stop.
// While it is set, no window that was hidden is shown after the stop, except the end's own boxes:
// no screen is built once the program ends.
using StopAnnouncement = void (*)();
void SetStopAnnouncement(StopAnnouncement announce);
// True once the program ends with the end's box set: no screen is built any more (a box that says
// to wait, among others, neither opens nor closes over the end's).
bool ScreensHeld();
// While one lives, the windows shown are the end's box.
class EndBoxScope {
public:
    EndBoxScope();
    ~EndBoxScope();
    EndBoxScope(const EndBoxScope&) = delete;
    EndBoxScope& operator=(const EndBoxScope&) = delete;
};
namespace detail {
// Notes the stop (the first time), for the queue; runs the end's box once after it.
void NoteStop();
void AnnounceStop();
// False when that window may not be shown now: the program is ending and it is no box of the end.
bool MayShowAtTheEnd(HWND window);
} // namespace detail

// A busy program. While the program works (a Busy lives, or a busy wait runs) and no wait for the
// technician runs inside that work, no key typed reaches a later screen: each key pressed is offered
// at once to the window that has the keyboard, the screen on which it was typed, as the message
// WM_KEYWHILEBUSY (wParam the key, lParam as for WM_KEYDOWN). A screen that acts on it answers
// KeyActedOnWhileBusy, or KeyLeavesWhileBusy when the key is its way out (a leave, a stop): the work
// it waits on may then be abandoned (LeaveKey). A key of the screen that must not act in the middle
// of the work (one that stores, sends, writes or deletes) answers KeyWaitsForTheWork: it is kept
// with its release and handed on once the program is no longer busy, as a key typed then, under the
// key rule (so it goes nowhere when the screen it was typed on is gone by then). Every other key is
// dropped with its release, and so
// are the clicks. The keys that reached the display while no loop took them (the work ran without
// one) fall under the same rule when a wait for the technician begins inside the work or when the
// work ends: no key typed before a question or a box is on screen answers it.
constexpr UINT WM_KEYWHILEBUSY = 0x8000 + 0x2B0;
constexpr LRESULT KeyDroppedWhileBusy = 0;
constexpr LRESULT KeyActedOnWhileBusy = 1;
constexpr LRESULT KeyLeavesWhileBusy = 2;
constexpr LRESULT KeyWaitsForTheWork = 3;

// While one lives, the program is busy (an exchange with the vehicle, a transfer): see above. The
// waits for the technician inside it (a box, a dialog, a screen waiting for its keys) take the
// keys as ever.
class Busy {
public:
    Busy();
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool m_previous;
};

// True while the keys typed fall under the rule of a busy program.
bool IsBusy();

// The key a screen took as its way out while the program was busy (0: none). It holds until the
// technician is waited for again or the outermost busy work ends: the reads of that work are left
// as the program's end leaves them.
UINT LeaveKey();
// A wait that a press of the way out left has answered that press: it leaves no other wait. The
// next press of a way out is unanswered again.
void AnswerLeaveKey();
bool LeaveKeyAnswered();

// While one lives, the work under way takes F1 alone as its way out: F7, which leaves the road as
// well as the work, is not taken (it goes nowhere, said in the debug trace). An opening of a
// session with the vehicle is left by F1, and the road that asked it goes on.
class OnlyF1LeavesScope {
public:
    OnlyF1LeavesScope();
    ~OnlyF1LeavesScope();
    OnlyF1LeavesScope(const OnlyF1LeavesScope&) = delete;
    OnlyF1LeavesScope& operator=(const OnlyF1LeavesScope&) = delete;
};
bool OnlyF1Leaves();

// True while a wait for the technician's keys runs on that window (it answers its keys itself).
bool WaitsForItsKeys(HWND window);

// What a pump does with the keys: what the moment says (busy or not), or takes them for the screen
// that reads the vehicle between its keys (the live parameters, whose window is whole).
enum class PumpInput { AsTheProgram, Taken };

// Runs the messages already waiting, without waiting for more (a quit message stays for the
// waits); true when there was one. For work that goes on between messages.
bool RunWaitingMessages(PumpInput input = PumpInput::AsTheProgram);

} // namespace rt::win
