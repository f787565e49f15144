#pragma once
// The one wait of the program: it runs the messages of every window until what the caller waits
// for has come, the program quits (the quit message or a stop signal), the window waited on goes
// away, or a deadline passes. Every screen, box and automaton that waits for the user waits here,
// so that each of these ends every wait in the same way.
#include "win/winuser.h"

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
    // The input that comes meanwhile (keys, clicks) is kept, in its order, for the loops after
    // this wait, which give each key to the window that has the focus then: a wait that stands
    // for the vehicle's work answers no key.
    bool keepInput = false;
};

WaitEnd ModalWait(const WaitFor& wait);

// True once the program is ending: the quit message was posted, or a stop signal came that no
// wait has taken yet. A wait that ended on the quit answered nothing: its caller must not take
// that for the user's answer, and starts nothing that acts on the vehicle.
bool Quitting();

// While one lives, an exchange with the vehicle is under way: the screens it builds are not yet
// whole, so the pumps inside it (RunWaitingMessages) keep the input for the next loop that takes
// it. The waits for the technician inside the exchange (a box, a dialog, a screen waiting for its
// keys) take the input as ever.
class ExchangeScope {
public:
    ExchangeScope();
    ~ExchangeScope();
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;
};
// True while an ExchangeScope lives.
bool ExchangeUnderWay();

// While one lives, the loops leave the input (keys, clicks) in the queue, in its order, for a loop
// after them: for a wait of the vehicle's work written as its own loop.
class InputKept {
public:
    InputKept();
    ~InputKept();
    InputKept(const InputKept&) = delete;
    InputKept& operator=(const InputKept&) = delete;

private:
    bool m_previous;
};

// What a pump does with the input inside an exchange: keeps it, or takes it (the loop of a whole
// screen that reads the vehicle between its keys, as the live parameters do).
enum class PumpInput { KeptInExchange, Taken };

// Runs the messages already waiting, without waiting for more (a quit message stays for the
// waits); true when there was one. For work that goes on between messages.
bool RunWaitingMessages(PumpInput input = PumpInput::KeptInExchange);

} // namespace rt::win
