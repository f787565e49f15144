#include "win/modal_wait.h"

#include "runtime/clock.h"
#include "win/state.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace rt::win {

namespace {

// Notes the window waited on for the technician's keys while it lives.
class KeyWaitOn {
public:
    explicit KeyWaitOn(HWND window) { detail::S().keyWaits.push_back(window); }
    ~KeyWaitOn() {
        auto& waits = detail::S().keyWaits;
        if (!waits.empty()) waits.pop_back();
    }
    KeyWaitOn(const KeyWaitOn&) = delete;
    KeyWaitOn& operator=(const KeyWaitOn&) = delete;
};

// A thread timer that lives as long as the wait.
class OwnTimer {
public:
    explicit OwnTimer(UINT ms) : m_id(ms ? ::SetTimer(nullptr, 0, ms, nullptr) : 0) {}
    ~OwnTimer() {
        if (m_id) ::KillTimer(nullptr, m_id);
    }
    OwnTimer(const OwnTimer&) = delete;
    OwnTimer& operator=(const OwnTimer&) = delete;
    bool Is(const MSG& msg) const { return m_id && msg.message == WM_TIMER && !msg.hwnd && msg.wParam == m_id; }

private:
    UINT_PTR m_id;
};

} // namespace

WaitEnd ModalWait(const WaitFor& wait) {
    auto gone = [&] { return (wait.alive && !*wait.alive) || (wait.window && !::IsWindow(wait.window)); };
    if (gone()) return WaitEnd::Gone;
    LoopScope loop(wait.label.empty() ? std::string("wait") : wait.label, wait.window);
    std::optional<Busy> busy;
    std::optional<detail::BusyState> technician;
    std::optional<KeyWaitOn> keysOf;
    if (wait.busy) {
        busy.emplace();
    } else {
        // The technician is asked: what was typed before the screen was there goes nowhere, and a
        // way out taken before is over.
        detail::TakeInputTypedWhileBusy();
        detail::S().leaveKey = 0;
        technician.emplace(false);
        if (wait.window) keysOf.emplace(wait.window);
    }
    std::optional<ModalScope> modal;
    if (wait.modal && wait.window) modal.emplace(wait.window);
    OwnTimer deadline(wait.deadlineMs);
    OwnTimer tick(wait.tick ? wait.tickMs : 0);
    MSG msg;
    bool observed = wait.busy || !wait.window;
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
        if (!observed && WhollyDrawn(wait.window)) {
            observed = true;
            ObserveKeyWait(wait.window);
            if (gone()) return WaitEnd::Gone;
        }
        if (deadline.Is(msg)) return WaitEnd::Deadline;
        if (tick.Is(msg)) {
            if (!wait.tick()) return WaitEnd::Done;
        } else if (!wait.before || !wait.before(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (gone()) return WaitEnd::Gone;
        if (wait.done && wait.done()) return WaitEnd::Done;
    }
    return WaitEnd::Quit;
}

bool Quitting() { return QuitPosted() || StopSignalPending() || detail::S().stopAt != 0; }

namespace {
StopAnnouncement g_announce = nullptr;
} // namespace

uint64_t StopMoment() {
    if (detail::S().stopAt != 0) return detail::S().stopAt;
    // A stop signal that no loop has taken yet: the stop is its arrival.
    return StopSignalPending() ? StopSignalMoment() : 0;
}

void SetStopAnnouncement(StopAnnouncement announce) { g_announce = announce; }

bool ScreensHeld() { return detail::S().stopAt != 0 && g_announce != nullptr; }

EndBoxScope::EndBoxScope() { ++detail::S().endBoxes; }
EndBoxScope::~EndBoxScope() { --detail::S().endBoxes; }

namespace detail {

void NoteStop() {
    if (S().stopAt != 0) return;
    // A stop by a signal counts from the signal's arrival, noted by its handler, not from the
    // loop that took it (a poll that runs no loop may have held it). The moment 0 of a virtual
    // clock is a moment too.
    uint64_t at = rt::NowMs();
    if (const uint64_t signal = StopSignalMoment(); signal != 0 && signal < at) at = signal;
    S().stopAt = std::max<uint64_t>(at, 1);
}

void AnnounceStop() {
    State& s = S();
    if (s.stopAt == 0 || s.stopAnnounced) return;
    s.stopAnnounced = true;
    if (g_announce) g_announce();
}

bool MayShowAtTheEnd(HWND) { return !ScreensHeld() || S().endBoxes > 0; }

} // namespace detail

Busy::Busy() : m_previous(detail::S().busy) {
    if (detail::S().busyScopes++ == 0) detail::S().leaveKey = 0;
    detail::S().busy = true;
}

Busy::~Busy() {
    // The keys that reached the display while the work ran without a loop were typed meanwhile.
    detail::TakeInputTypedWhileBusy();
    detail::S().busy = m_previous;
    if (detail::S().busyScopes > 0 && --detail::S().busyScopes == 0) detail::S().leaveKey = 0;
}

bool IsBusy() { return detail::S().busy; }

UINT LeaveKey() { return detail::S().leaveKey; }

void AnswerLeaveKey() { detail::S().leaveAnswered = true; }

bool LeaveKeyAnswered() { return detail::S().leaveAnswered; }

OnlyF1LeavesScope::OnlyF1LeavesScope() { ++detail::S().onlyF1Leaves; }
OnlyF1LeavesScope::~OnlyF1LeavesScope() { --detail::S().onlyF1Leaves; }
bool OnlyF1Leaves() { return detail::S().onlyF1Leaves > 0; }

bool WaitsForItsKeys(HWND window) {
    const auto& waits = detail::S().keyWaits;
    return window && std::find(waits.begin(), waits.end(), window) != waits.end();
}

bool RunWaitingMessages(PumpInput input) {
    detail::BusyState state(input == PumpInput::AsTheProgram && detail::S().busy);
    MSG msg;
    bool any = false;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        any = true;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return any;
}

} // namespace rt::win
