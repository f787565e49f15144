#include "win/modal_wait.h"

#include "win/state.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <optional>

namespace rt::win {

namespace {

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
    // A wait for the technician takes the input, also inside a pump that keeps it.
    detail::InputKeeping keeping(wait.keepInput);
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

bool Quitting() { return QuitPosted() || StopSignalPending(); }

ExchangeScope::ExchangeScope() { ++detail::S().exchanges; }
ExchangeScope::~ExchangeScope() {
    if (detail::S().exchanges > 0) --detail::S().exchanges;
}

InputKept::InputKept() : m_previous(detail::S().inputKept) { detail::S().inputKept = true; }
InputKept::~InputKept() { detail::S().inputKept = m_previous; }

bool ExchangeUnderWay() { return detail::S().exchanges > 0; }

bool RunWaitingMessages(PumpInput input) {
    detail::InputKeeping keeping(detail::S().inputKept || (input == PumpInput::KeptInExchange && ExchangeUnderWay()));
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
