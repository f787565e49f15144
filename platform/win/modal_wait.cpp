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
    auto gone = [&] {
        return (wait.alive && !*wait.alive) || (wait.window && !::IsWindow(wait.window));
    };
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
    std::optional<ScreenGuard> guard;
    if (wait.guarded && !wait.busy && !Guarded(wait.window)) guard.emplace(wait.window);
    std::optional<ModalScope> modal;
    if (wait.modal && wait.window) modal.emplace(wait.window);
    OwnTimer deadline(wait.deadlineMs);
    OwnTimer tick(wait.tick ? wait.tickMs : 0);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0)) {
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

namespace {

// The guards that hold the keys of `target`: those of a window it lies in, and those of no window.
bool Holds(const detail::KeyGuardRec& guard, HWND target) {
    return !guard.window || (target && detail::IsWithin(target, guard.window));
}

// True when the window of the guard, and every window inside it, is shown and drawn.
bool WhollyDrawn(const detail::KeyGuardRec& guard) {
    if (guard.window) {
        auto r = detail::FindRec(guard.window);
        if (!r || !detail::IsVisibleRec(*r)) return false;
    }
    for (HWND hwnd : VisibleWindowsInOrder()) {
        if (guard.window && !detail::IsWithin(hwnd, guard.window)) continue;
        if (auto r = detail::FindRec(hwnd); r && r->invalid) return false;
    }
    return true;
}

// The last guards ended that a key typed late can still meet.
constexpr size_t kGuardsKept = 16;

std::vector<detail::KeyGuardRec>::iterator EndGuard(std::vector<detail::KeyGuardRec>::iterator it) {
    auto& s = detail::S();
    it->endedAt = rt::NowMs();
    if (it->drawn) {
        s.guardsEnded.push_back(*it);
        if (s.guardsEnded.size() > kGuardsKept) s.guardsEnded.pop_front();
    }
    return s.keyGuards.erase(it);
}

} // namespace

ScreenGuard::ScreenGuard(HWND window) : m_id(detail::S().nextGuard++) {
    detail::KeyGuardRec guard;
    guard.id = m_id;
    guard.window = window;
    // A screen already drawn counts from now.
    if (WhollyDrawn(guard)) {
        guard.drawn = true;
        guard.drawnAt = rt::NowMs();
    }
    detail::S().keyGuards.push_back(guard);
}

ScreenGuard::~ScreenGuard() {
    auto& guards = detail::S().keyGuards;
    auto it = std::find_if(guards.begin(), guards.end(), [this](const auto& g) { return g.id == m_id; });
    if (it != guards.end()) EndGuard(it);
}

bool Guarded(HWND window) {
    const auto& guards = detail::S().keyGuards;
    return std::any_of(guards.begin(), guards.end(), [window](const auto& g) { return !g.window || g.window == window; });
}

uint64_t KeysDroppedUntil() {
    const HWND target = KeyTarget();
    const uint64_t now = rt::NowMs();
    uint64_t until = 0;
    for (const auto& g : detail::S().keyGuards)
        if (Holds(g, target)) until = std::max(until, (g.drawn ? g.drawnAt : now) + kKeyGuardMs);
    return until;
}

namespace detail {

void NoteWindowPainted() {
    for (auto& g : S().keyGuards) {
        if (g.drawn || !WhollyDrawn(g)) continue;
        g.drawn = true;
        g.drawnAt = rt::NowMs();
    }
}

void EndGuardsOf(HWND hwnd) {
    auto& guards = S().keyGuards;
    for (auto it = guards.begin(); it != guards.end();)
        it = it->window == hwnd ? EndGuard(it) : std::next(it);
}

bool KeyGuarded(const Input& in) {
    if (!in.down) return false;
    const HWND target = KeyTarget();
    for (const auto& g : S().keyGuards)
        if (Holds(g, target) && (in.repeat || !g.drawn || in.at < g.drawnAt + kKeyGuardMs)) return true;
    // Typed on a guarded screen, within its guard, and taken only once it went: the next screen
    // is not what it was typed at.
    for (const auto& g : S().guardsEnded)
        if (in.at >= g.drawnAt && in.at < std::min<uint64_t>(g.drawnAt + kKeyGuardMs, g.endedAt)) return true;
    return false;
}

} // namespace detail

bool Quitting() { return QuitPosted() || StopSignalPending(); }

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
