// The message queue: sent and posted messages, input, WM_PAINT, timers, the wait, and the
// descriptions given when a loop cannot go on.
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "win/children.h"
#include "win/key_rule.h"
#include "win/modal_wait.h"
#include "win/state.h"
#include "win/stop_signals.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace rt::win::detail {

void RemoveTimersOf(HWND hwnd) {
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [hwnd](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

std::string MessageName(UINT msg) {
    switch (msg) {
    case WM_CREATE:
        return "WM_CREATE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_SIZE:
        return "WM_SIZE";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_SETFOCUS:
        return "WM_SETFOCUS";
    case WM_KILLFOCUS:
        return "WM_KILLFOCUS";
    case WM_PAINT:
        return "WM_PAINT";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_ERASEBKGND:
        return "WM_ERASEBKGND";
    case WM_SHOWWINDOW:
        return "WM_SHOWWINDOW";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_COMMAND:
        return "WM_COMMAND";
    case WM_TIMER:
        return "WM_TIMER";
    case WM_VSCROLL:
        return "WM_VSCROLL";
    default:
        break;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", msg);
    return buf;
}

} // namespace rt::win::detail

using namespace rt::win::detail;

namespace {

enum class Taken { Message, Quit, Nothing };

bool Matches(HWND hwnd, UINT msg, HWND filter, UINT low, UINT high) {
    if (filter && hwnd != filter) return false;
    if (low == 0 && high == 0) return true;
    return msg >= low && msg <= high;
}

LPARAM KeyLParam(const Input& in) {
    uint64_t v = 1 | (static_cast<uint64_t>(in.ch) << 16);
    if (!in.down) v |= (1ULL << 30) | (1ULL << 31);
    return static_cast<LPARAM>(v);
}

bool IsClick(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MOUSEMOVE + 0x0F; }

// The button pressed (once, or the second press of a double-click), and released.
bool IsButtonPress(UINT message) { return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK; }
bool IsButtonRelease(UINT message) { return message == WM_LBUTTONUP; }

// A click as the key rule judges it: a fresh press at the moment the message carries (its time,
// the low bits of the platform clock at the press).
Input ClickAsInput(const MSG& click, uint64_t now) {
    Input in;
    in.at = now - static_cast<uint32_t>(static_cast<uint32_t>(now) - click.time);
    in.heldSince = in.at;
    in.runSince = in.at;
    return in;
}

bool PressWasDropped(UINT vk) {
    const auto& dropped = S().droppedPresses;
    return std::find(dropped.begin(), dropped.end(), vk) != dropped.end();
}

void ForgetDroppedPress(UINT vk) {
    auto& dropped = S().droppedPresses;
    if (auto it = std::find(dropped.begin(), dropped.end(), vk); it != dropped.end()) dropped.erase(it);
}

// What the busy program waits for: the innermost loop's name.
std::string BusyWaitsFor() {
    const auto& frames = S().frames;
    return frames.empty() ? std::string("its work") : frames.back().label;
}

// Why a key goes nowhere, for the debug trace.
const char* WhyNowhere(KeyFate fate) {
    switch (fate) {
    case KeyFate::FirstMoments:
        return "first moments of ";
    case KeyFate::RunBeforeDrawn:
        return "typed in a run of typing begun before it was drawn: ";
    case KeyFate::HeldDown:
        return "a repeat of a key held down, which acts once: ";
    default:
        return "not drawn then: ";
    }
}

// A run of typing dropped whole is said to its field once, as its first key is dropped.
void SayRunDropped(const Input& in) {
    State& s = S();
    const HWND field = rt::win::KeyTarget();
    if (!field || (s.droppedRunSaid == in.runSince && s.droppedRunField == field)) return;
    s.droppedRunSaid = in.runSince;
    s.droppedRunField = field;
    PostMessageA(field, rt::win::WM_TYPINGDROPPED, 0, 0);
}

// A click that goes nowhere, in the debug trace with its reason.
void SayClickDropped(const MSG& click, const std::string& why) {
    if (!DebugStream::IsActive()) return;
    DebugStream::acqFlux("keys") << "click pressed at " << ClickAsInput(click, rt::NowMs()).at << ", taken at "
                                 << rt::NowMs() << ", goes nowhere: " << why << rt::win::DescribeWindow(click.hwnd)
                                 << "\n";
}

// A key pressed while the program is busy: offered to the screen on which it was typed, which acts
// on it or takes it as its way out; otherwise it goes nowhere, and its release neither, said in the
// debug trace with what the program waits for.
void OfferWhileBusy(const Input& in) {
    const HWND typedOn = rt::win::KeyTarget();
    HWND target = typedOn;
    // A key pressed before the screen was there is no answer to it, not even its way out.
    const KeyFate fate = FateOfKey(in, KeyUse::WhileBusy);
    if (fate != KeyFate::Reaches) target = nullptr;
    // F7 does not leave a work that takes F1 alone as its way out.
    if (in.vk == VK_F7 && rt::win::OnlyF1Leaves()) target = nullptr;
    const LRESULT answer =
        target ? SendMessageA(target, rt::win::WM_KEYWHILEBUSY, in.vk, KeyLParam(in)) : rt::win::KeyDroppedWhileBusy;
    if (answer == rt::win::KeyDroppedWhileBusy && DebugStream::IsActive())
        DebugStream::acqFlux("keys") << "key " << in.vk << " pressed at " << in.at << " (held since " << in.heldSince
                                     << "), taken at " << rt::NowMs() << ", goes nowhere: busy, waits for "
                                     << BusyWaitsFor() << " ("
                                     << (fate == KeyFate::Reaches ? "not taken by " : WhyNowhere(fate))
                                     << rt::win::DescribeWindow(typedOn) << ")\n";
    // A key held down acts once: its press was offered, its repeats are not (nor kept).
    if (fate == KeyFate::HeldDown) return;
    if (answer == rt::win::KeyLeavesWhileBusy) {
        S().leaveKey = in.vk;
        S().leaveAnswered = false;
    } else if (answer == rt::win::KeyWaitsForTheWork) {
        S().keptForTheWork.push_back(in);
        if (std::find(S().keptPresses.begin(), S().keptPresses.end(), in.vk) == S().keptPresses.end())
            S().keptPresses.push_back(in.vk);
    } else if (answer != rt::win::KeyActedOnWhileBusy) {
        if (!PressWasDropped(in.vk)) S().droppedPresses.push_back(in.vk);
    }
}

bool KeptPress(UINT vk) {
    const auto& kept = S().keptPresses;
    return std::find(kept.begin(), kept.end(), vk) != kept.end();
}

// The release of a key kept for the end of the work is kept after it.
bool KeepReleaseForTheWork(const Input& in) {
    auto& kept = S().keptPresses;
    auto it = std::find(kept.begin(), kept.end(), in.vk);
    if (in.down || it == kept.end()) return false;
    kept.erase(it);
    S().keptForTheWork.push_back(in);
    return true;
}

// Once the program is no longer busy, the keys kept for the end of its work come first.
void HandOnKeptKeys() {
    State& s = S();
    if (s.busy || s.keptForTheWork.empty()) return;
    s.input.insert(s.input.begin(), s.keptForTheWork.begin(), s.keptForTheWork.end());
    s.keptForTheWork.clear();
    s.keptPresses.clear();
}

bool AnyWindowToPaint() {
    for (HWND hwnd : rt::win::VisibleWindowsInOrder())
        if (auto r = FindRec(hwnd); r && r->invalid) return true;
    return false;
}

// How Take treats a due timer: the display is asked first for what it received (a timer is the
// lowest of messages), or it was asked already in this call.
enum class BeforeTimer { AskTheDisplay, DisplayAsked };

Taken Take(MSG* out, HWND filter, UINT low, UINT high, bool remove,
           BeforeTimer beforeTimer = BeforeTimer::AskTheDisplay) {
    State& s = S();
    DWORD now32 = GetTickCount();
    // A stop signal quits every loop, as PostQuitMessage(0) does.
    if (rt::win::TakeStopSignal()) PostQuitMessage(0);
    rt::win::detail::AnnounceStop();
    rt::win::ReapChildren();
    if (s.quit) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, now32, {0, 0}};
        return Taken::Quit;
    }
    // While the program is busy, the clicks go nowhere and each key falls under the rule of a busy
    // program as it is taken (modal_wait.h).
    const bool busy = s.busy;
    // A click waiting for a window to be painted holds the clicks after it (its release among them).
    bool clickWaits = false;
    for (auto it = s.posted.begin(); it != s.posted.end();) {
        if (!Matches(it->hwnd, it->message, filter, low, high) || (clickWaits && IsClick(it->message))) {
            ++it;
            continue;
        }
        if (busy && IsClick(it->message)) {
            if (remove && IsButtonPress(it->message)) SayClickDropped(*it, "busy, waits for " + BusyWaitsFor() + ": ");
            it = remove ? s.posted.erase(it) : std::next(it);
            continue;
        }
        // A click answers only what was drawn when it was pressed, as a key does (key_rule.h); the
        // release of a press that went nowhere goes nowhere either.
        if (IsButtonPress(it->message)) {
            const KeyFate fate = FateOfKeyFor(it->hwnd, ClickAsInput(*it, rt::NowMs()), KeyUse::Answer);
            if (fate == KeyFate::NotDrawn && AnyWindowToPaint()) {
                clickWaits = true;
                ++it;
                continue;
            }
            if (fate != KeyFate::Reaches) {
                if (!remove) {
                    ++it;
                    continue;
                }
                s.clickDropped = true;
                SayClickDropped(*it, WhyNowhere(fate));
                it = s.posted.erase(it);
                continue;
            }
            if (remove) s.clickDropped = false;
        } else if (IsButtonRelease(it->message) && s.clickDropped) {
            if (!remove) {
                ++it;
                continue;
            }
            s.clickDropped = false;
            it = s.posted.erase(it);
            continue;
        }
        *out = *it;
        if (remove) s.posted.erase(it);
        return Taken::Message;
    }
    if (remove) HandOnKeptKeys();
    while (!s.input.empty()) {
        if (s.quit) {
            *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, now32, {0, 0}};
            return Taken::Quit;
        }
        Input in = s.input.front();
        if (!in.down && PressWasDropped(in.vk)) {
            if (!remove) break;
            s.input.pop_front();
            ForgetDroppedPress(in.vk);
            continue;
        }
        // A key for a window still to be painted is judged once it is: what was on the screen
        // when it was pressed decides.
        if (in.down && FateOfKey(in, s.busy ? KeyUse::WhileBusy : KeyUse::Answer) == KeyFate::NotDrawn &&
            AnyWindowToPaint())
            break;
        if (s.busy && in.down) {
            if (!remove) break;
            s.input.pop_front();
            OfferWhileBusy(in);
            continue;
        }
        if (s.busy && KeptPress(in.vk)) {
            if (!remove) break;
            s.input.pop_front();
            KeepReleaseForTheWork(in);
            continue;
        }
        // A key reaches only a window that was wholly drawn when it was pressed, and a window whose
        // keys act not in its first moments either (key_rule.h).
        if (const KeyFate fate = in.down ? FateOfKey(in, KeyUse::Answer) : KeyFate::Reaches; fate != KeyFate::Reaches) {
            if (!remove) break;
            if (DebugStream::IsActive())
                DebugStream::acqFlux("keys")
                    << "key " << in.vk << " pressed at " << in.at << " (held since " << in.heldSince
                    << ", its run of typing since " << in.runSince << "), taken at " << rt::NowMs()
                    << ", goes nowhere: " << WhyNowhere(fate) << rt::win::DescribeWindow(rt::win::KeyTarget()) << "\n";
            s.input.pop_front();
            // The repeat of a key whose press answered: its release answers too.
            if (fate != KeyFate::HeldDown && !PressWasDropped(in.vk)) s.droppedPresses.push_back(in.vk);
            if (fate == KeyFate::RunBeforeDrawn) SayRunDropped(in);
            continue;
        }
        // A key that only moves, held down from within the first moments, repeats once they are
        // over: its release then follows its repeats.
        if (in.down && in.repeat && PressWasDropped(in.vk) && remove) ForgetDroppedPress(in.vk);
        // The keys of the menus (Escape closing the open lists among them): the window never
        // sees them.
        if (MenuKey(in.vk, in.down, false)) {
            if (!remove) break;
            s.input.pop_front();
            MenuKey(in.vk, in.down, true);
            // What the menus posted (a command, a list's opening) comes before the next key.
            return Take(out, filter, low, high, remove, beforeTimer);
        }
        HWND target = rt::win::KeyTarget();
        if (!target) {
            if (in.down && DebugStream::IsActive())
                DebugStream::acqFlux("keys") << "key " << in.vk << " pressed at " << in.at << ", taken at "
                                             << rt::NowMs() << ", goes nowhere: no window has the keys\n";
            s.input.pop_front();
            continue;
        }
        UINT msg = in.down ? WM_KEYDOWN : WM_KEYUP;
        if (!Matches(target, msg, filter, low, high)) break;
        if (remove) s.input.pop_front();
        *out = MSG{target, msg, in.vk, KeyLParam(in), now32, {0, 0}};
        return Taken::Message;
    }
    for (HWND hwnd : rt::win::VisibleWindowsInOrder()) {
        auto r = FindRec(hwnd);
        if (r && r->invalid && Matches(hwnd, WM_PAINT, filter, low, high)) {
            *out = MSG{hwnd, WM_PAINT, 0, 0, now32, {0, 0}};
            return Taken::Message;
        }
    }
    uint64_t now = rt::NowMs();
    Timer* due = nullptr;
    for (auto& t : s.timers) {
        if (t.due > now || !Matches(t.hwnd, WM_TIMER, filter, low, high)) continue;
        if (!due || t.due < due->due || (t.due == due->due && t.serial < due->serial)) due = &t;
    }
    if (due && beforeTimer == BeforeTimer::AskTheDisplay) {
        // A timer is the lowest of messages: what the display received (keys, drawing, its own
        // loss) is taken first, without waiting, so that a timer due again and again, whatever its
        // handling costs, never holds the screen.
        if (rt::DisplayBackend* backend = rt::GetDisplayBackend()) {
            if (!backend->TakePendingInput()) {
                s.quit = true;
                rt::win::detail::NoteStop();
                *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, now32, {0, 0}};
                return Taken::Quit;
            }
            return Take(out, filter, low, high, remove, BeforeTimer::DisplayAsked);
        }
    }
    if (due) {
        *out = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), now32, {0, 0}};
        if (remove) {
            due->due += due->interval;
            if (due->due <= now) due->due = now + due->interval;
        }
        return Taken::Message;
    }
    return Taken::Nothing;
}

void EndAllLoops() {
    S().quit = true;
    rt::win::detail::NoteStop();
}

} // namespace

namespace rt::win::detail {

void TakeInputTypedWhileBusy() {
    State& s = S();
    if (!s.busy || s.quit) return;
    // What the display received while no loop took it was typed while the program worked.
    if (rt::DisplayBackend* backend = rt::GetDisplayBackend(); backend && !backend->TakePendingInput()) {
        EndAllLoops();
        return;
    }
    // The releases of presses that reached a window stay, in their order, for the loops after.
    std::deque<Input> releases;
    while (!s.input.empty() && s.busy && !s.quit) {
        const Input in = s.input.front();
        s.input.pop_front();
        if (in.down)
            OfferWhileBusy(in);
        else if (KeepReleaseForTheWork(in))
            continue;
        else if (PressWasDropped(in.vk))
            ForgetDroppedPress(in.vk);
        else
            releases.push_back(in);
    }
    s.input.insert(s.input.begin(), releases.begin(), releases.end());
}

} // namespace rt::win::detail

namespace {

// Nothing to hand out: the display backend waits for input or for the next timer.
void Wait() {
    uint64_t deadline = rt::win::NextTimerDue();
    rt::DisplayBackend* backend = rt::GetDisplayBackend();
    bool goesOn = backend ? backend->WaitForInput(deadline) : rt::WaitUntilDeadline(deadline);
    if (goesOn) return;
    if (!backend)
        std::fprintf(stderr, "No input can come and no timer runs: every message loop ends.\n%s%s",
                     rt::win::DescribeLoops().c_str(), rt::win::DescribeWindows().c_str());
    EndAllLoops();
}

void CountMessage() {
    ++S().messagesTaken;
    rt::DisplayBackend* backend = rt::GetDisplayBackend();
    if (backend && !backend->MessageTaken()) EndAllLoops();
}

} // namespace

namespace rt::win {

void PostKeyInput(UINT vk, unsigned char ch, bool down) { PostKeyInput(vk, ch, down, rt::NowMs()); }

void PostKeyInput(UINT vk, unsigned char ch, bool down, uint64_t pressedAt) {
    State& s = S();
    Input in{vk, ch, down, std::min(pressedAt, rt::NowMs())};
    in.heldSince = in.at;
    in.runSince = in.at;
    // A run of typing: the keys that type, pressed with no longer pause than kTypingPauseMs between
    // them and no other key between (the keys that modify are no part of it, and break nothing).
    if (down && KeyTypes(vk)) {
        if (!s.typingRun || in.at > s.typingLastPress + kTypingPauseMs) s.typingRunSince = in.at;
        s.typingRunSince = std::min(s.typingRunSince, in.at);
        s.typingRun = true;
        s.typingLastPress = in.at;
        in.runSince = s.typingRunSince;
    } else if (down && !KeyModifies(vk)) {
        s.typingRun = false;
    }
    // A key held down presses again and again without a release between (the keyboard's
    // auto-repeat); a press kept from a release that never came does not count past kRepeatMs.
    auto held = std::find_if(s.keysHeld.begin(), s.keysHeld.end(), [vk](const HeldKey& k) { return k.vk == vk; });
    if (down) {
        if (held != s.keysHeld.end()) {
            in.repeat = in.at - held->lastPress <= kRepeatMs;
            if (in.repeat)
                in.heldSince = held->firstPress;
            else
                held->firstPress = in.at;
            held->lastPress = in.at;
        } else {
            s.keysHeld.push_back(HeldKey{vk, in.at, in.at});
        }
    } else if (held != s.keysHeld.end()) {
        s.keysHeld.erase(held);
    }
    s.input.push_back(in);
}

uint64_t EventClock::PlatformTime(uint32_t serverMs, uint64_t now) {
    auto lagBy = [&](uint64_t offset) { return static_cast<int32_t>(static_cast<uint32_t>(now - offset) - serverMs); };
    if (!m_bKnown) {
        m_bKnown = true;
        // The same clock as ours, when the event would have come less than a minute ago by it.
        const int32_t sameClockLag = lagBy(0);
        m_uOffset = sameClockLag >= 0 && sameClockLag < 60000 ? 0 : now - serverMs;
    }
    int32_t lag = lagBy(m_uOffset);
    if (lag < 0) {
        // An event from after now by the offset known: the offset was too large.
        m_uOffset = now - serverMs;
        lag = 0;
    }
    return now - std::min<uint64_t>(static_cast<uint64_t>(lag), now);
}

bool InputPending() { return !S().input.empty(); }

unsigned char DefaultCharOfKey(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned char>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return static_cast<unsigned char>(vk);
    switch (vk) {
    case VK_RETURN:
        return '\r';
    case VK_SPACE:
        return ' ';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

UINT KeyOfChar(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
    switch (ch) {
    case '\r':
    case '\n':
        return VK_RETURN;
    case ' ':
        return VK_SPACE;
    case '\b':
        return VK_BACK;
    case '\t':
        return VK_TAB;
    case 27:
        return VK_ESCAPE;
    default:
        return VK_OEM_8;
    }
}

uint64_t NextTimerDue() {
    uint64_t next = kNoDeadline;
    for (auto& t : S().timers)
        next = std::min(next, t.due);
    return next;
}

LoopScope::LoopScope(std::string label, HWND window) { S().frames.push_back(Frame{std::move(label), window, 0}); }
LoopScope::~LoopScope() { S().frames.pop_back(); }

std::string DescribeWindow(HWND hwnd) {
    auto r = FindRec(hwnd);
    if (!r) return "(no window)";
    std::ostringstream o;
    o << r->className << " \"" << r->text << "\" #" << reinterpret_cast<uintptr_t>(hwnd);
    o << " (" << r->rect.left << "," << r->rect.top << " " << (r->rect.right - r->rect.left) << "x"
      << (r->rect.bottom - r->rect.top) << ")";
    if (!IsVisibleRec(*r)) o << " hidden";
    if (r->style & WS_DISABLED) o << " disabled";
    if (r->invalid) o << " invalid";
    if (S().active == hwnd) o << " active";
    if (S().focus == hwnd) o << " focus";
    return o.str();
}

std::string DescribeWindows() {
    std::ostringstream o;
    o << "windows (bottom to top):\n";
    std::vector<std::shared_ptr<WindowRecord>> all;
    for (auto& [id, r] : S().windows)
        all.push_back(r);
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a->z < b->z; });
    auto tree = [&](auto& self, HWND hwnd, int depth) -> void {
        o << std::string(2 + 2 * depth, ' ') << DescribeWindow(hwnd) << "\n";
        for (auto& c : all)
            if (c->parent == hwnd && IsChildStyle(*c)) self(self, c->hwnd, depth + 1);
    };
    for (auto& r : all)
        if (!IsChildStyle(*r) || !FindRec(r->parent)) tree(tree, r->hwnd, 0);
    if (all.empty()) o << "  (none)\n";
    o << "timers:";
    if (S().timers.empty()) o << " none";
    for (auto& t : S().timers)
        o << " [" << (t.hwnd ? DescribeWindow(t.hwnd) : std::string("thread")) << " id " << t.id << " every "
          << t.interval << " ms]";
    o << "\n";
    return o.str();
}

std::string DescribeLoops() {
    std::ostringstream o;
    o << "message loops and messages in progress (outermost first):\n";
    if (S().frames.empty()) o << "  (none: the outermost loop)\n";
    for (auto& f : S().frames) {
        if (!f.label.empty() && f.msg == 0)
            o << "  loop " << f.label << (f.hwnd ? " on " + DescribeWindow(f.hwnd) : std::string()) << "\n";
        else
            o << "  " << f.label << " " << MessageName(f.msg) << " to " << DescribeWindow(f.hwnd) << "\n";
    }
    return o.str();
}

uint64_t MessagesTaken() { return S().messagesTaken; }
bool QuitPosted() { return S().quit; }

bool ThreadTimerRuns(UINT_PTR id) {
    const auto& t = S().timers;
    return id && std::any_of(t.begin(), t.end(), [id](const Timer& x) { return !x.hwnd && x.id == id; });
}

void ResetWindowSystem() {
    State& s = S();
    uintptr_t next = s.nextHandle;
    UINT_PTR nextTimer = s.nextTimerId;
    uintptr_t nextMenu = s.nextMenu;
    s = State();
    s.nextHandle = next;
    s.nextTimerId = nextTimer;
    // A menu handle kept from before the reset never names a new menu.
    s.nextMenu = nextMenu;
}

} // namespace rt::win

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto r = FindRec(hwnd);
    if (!r) return 0;
    FrameGuard frame("send", hwnd, msg);
    if (!r->proc) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return r->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !FindRec(hwnd)) return FALSE;
    S().posted.push_back(MSG{hwnd, msg, wParam, lParam, GetTickCount(), {0, 0}});
    return TRUE;
}

namespace rt::win {

bool PostClickMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, uint64_t pressedAt) {
    if (!hwnd || !FindRec(hwnd)) return false;
    const DWORD at = static_cast<DWORD>(std::min(pressedAt, rt::NowMs()));
    // A click ends a run of typing.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) S().typingRun = false;
    S().posted.push_back(MSG{hwnd, msg, wParam, lParam, at, {0, 0}});
    return true;
}

} // namespace rt::win

BOOL PostThreadMessageA(DWORD, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(nullptr, msg, wParam, lParam);
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MSG local{};
    if (!msg) msg = &local;
    for (;;) {
        switch (Take(msg, hwnd, filterMin, filterMax, true)) {
        case Taken::Message:
            CountMessage();
            return TRUE;
        case Taken::Quit:
            return FALSE;
        case Taken::Nothing:
            Wait();
            break;
        }
    }
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    // The quit message is never peeked: it ends GetMessageA loops, and a loop that empties the
    // queue with PeekMessageA still finds the messages left and ends.
    MSG local{};
    if (!msg) msg = &local;
    bool remove = (removeMsg & PM_REMOVE) != 0;
    State& s = S();
    bool quit = s.quit;
    s.quit = false;
    Taken t = Take(msg, hwnd, filterMin, filterMax, remove);
    if (t == Taken::Nothing) {
        // A loop that never waits still takes the input that came meanwhile, and the display
        // shows what was drawn: the display is asked for it without waiting.
        rt::DisplayBackend* backend = rt::GetDisplayBackend();
        if (backend && !backend->TakePendingInput())
            EndAllLoops();
        else if (backend)
            t = Take(msg, hwnd, filterMin, filterMax, remove);
    }
    s.quit = s.quit || quit;
    if (t != Taken::Message) return FALSE;
    if (remove) CountMessage();
    return TRUE;
}

BOOL WaitMessage() {
    MSG m;
    if (S().quit || Take(&m, nullptr, 0, 0, false) != Taken::Nothing) return TRUE;
    Wait();
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    auto ch = static_cast<unsigned char>((static_cast<uint64_t>(msg->lParam) >> 16) & 0xFF);
    if (!ch) return FALSE;
    S().posted.push_front(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    auto r = FindRec(msg->hwnd);
    if (!r) return 0;
    LRESULT result;
    {
        FrameGuard frame("dispatch", msg->hwnd, msg->message);
        result = r->proc ? r->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam)
                         : DefWindowProcA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    // A window that does not paint what it was asked would be asked again and again.
    if (msg->message == WM_PAINT && FindRec(msg->hwnd)) {
        ValidateAll(*r);
        NoteScreenChanged();
    }
    return result;
}

void PostQuitMessage(int exitCode) {
    if (!S().quit) S().quitCode = exitCode;
    S().quit = true;
    rt::win::detail::NoteStop();
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A press that no procedure before took: the window takes no click.
        const auto v = static_cast<uintptr_t>(lParam);
        rt::win::SayClickUnused(hwnd, POINT{static_cast<int16_t>(v & 0xFFFF), static_cast<int16_t>((v >> 16) & 0xFFFF)},
                                "the window takes no click");
        return 0;
    }
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    default:
        return 0;
    }
}

DWORD GetCurrentThreadId() { return 1; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !FindRec(hwnd)) return 0;
    State& s = S();
    UINT interval = std::max<UINT>(elapseMs, 10);
    uint64_t due = rt::NowMs() + interval;
    auto existing = [&](UINT_PTR id) -> Timer* {
        for (auto& t : s.timers)
            if (t.hwnd == hwnd && t.id == id) return &t;
        return nullptr;
    };
    if (idEvent) {
        if (Timer* t = existing(idEvent)) {
            t->interval = interval;
            t->due = due;
            t->proc = proc;
            return idEvent;
        }
    }
    UINT_PTR id = idEvent;
    if (!hwnd || !id) {
        // A thread timer, or a window timer asked without an identifier: one of our own.
        do
            id = s.nextTimerId++;
        while (id == 0 || existing(id));
    }
    s.timers.push_back(Timer{hwnd, id, interval, due, proc, ++s.timerSerial});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR idEvent) {
    auto& t = S().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == idEvent; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    return TRUE;
}
