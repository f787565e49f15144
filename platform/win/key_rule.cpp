// The key rule (key_rule.h): each window's moment of being wholly drawn and uncovered, and the
// fate of a key taken from the queue.
#include "win/key_rule.h"

#include "runtime/clock.h"
#include "runtime/debug.h"
#include "win/modal_wait.h"
#include "win/state.h"
#include "win/winsys.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace rt::win {

namespace {

using detail::FindRec;
using detail::IsChildStyle;
using detail::IsVisibleRec;
using detail::S;
using detail::TopLevelOf;
using detail::WindowRecord;

bool Overlap(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// A box over the top-level window: a top-level window above it, over part of it, that has the
// keys (the active window, or the one holding the focus). A box that only tells something while
// the screen under it keeps the keys (a wait's box shown without activation) covers nothing.
bool Covered(const WindowRecord& top) {
    for (const auto& [id, other] : S().windows) {
        if (other.get() == &top || detail::IsChildStyle(*other) || !detail::IsVisibleRec(*other) ||
            (other->style & WS_MINIMIZE) || other->z <= top.z)
            continue;
        const bool hasTheKeys = S().active == other->hwnd || (S().focus && detail::IsWithin(S().focus, other->hwnd));
        if (hasTheKeys && Overlap(other->rect, top.rect)) return true;
    }
    return false;
}

// The windows a key for `target` reaches: the target and the windows it lies inside, up to its
// top-level window (the owner of a box is not reached by the box's keys).
template <typename F> void ForEachReached(HWND target, F&& f) {
    for (auto r = FindRec(target); r; r = detail::IsChildStyle(*r) ? FindRec(r->parent) : nullptr)
        if (!f(*r)) return;
}

// The keys the rule lets by, each with its reason. A new exception takes its row here, and only
// here.
struct RuleException {
    const char* name;
    const char* reason;
    detail::KeyUse use;       // the keys it concerns
    detail::KeyFate forgiven; // what of the rule it lifts
};
constexpr RuleException kKeysPastTheRule[] = {
    {"way out of the program's work",
     "a key typed while the program works (a read of the vehicle) is offered to the screen, which acts at "
     "once only on its way out (F1, F7: a stop of that work, whose leaving asks first where it would keep "
     "anything); a key that stores, sends, writes or deletes waits for the work to end (KeyWaitsForTheWork) "
     "and then meets the whole rule. A stop is never refused: the first moments of a screen whose keys act "
     "do not hold it back (a key pressed before the screen was drawn still goes nowhere)",
     detail::KeyUse::WhileBusy, detail::KeyFate::FirstMoments},
};

// The display presents its frames itself; the serial of the screen as the program drew it, and
// the last one the display said is on the screen.
bool g_bPresentedByDisplay = false;
uint64_t g_uScreenSerial = 0;
uint64_t g_uPresentedSerial = 0;

} // namespace

void SetScreenPresentedByDisplay(bool presented) {
    g_bPresentedByDisplay = presented;
    g_uPresentedSerial = g_uScreenSerial;
    detail::NoteScreenChanged();
}

uint64_t ScreenSerial() {
    detail::NoteScreenChanged();
    return g_uScreenSerial;
}

void ScreenPresented(uint64_t serial) {
    g_uPresentedSerial = std::max(g_uPresentedSerial, std::min(serial, g_uScreenSerial));
    detail::NoteScreenChanged();
}

bool ScreenAwaitsPresentation() {
    detail::NoteScreenChanged();
    return g_bPresentedByDisplay && g_uPresentedSerial < g_uScreenSerial;
}

void SetKeysAct(HWND window, bool act) {
    auto r = FindRec(window);
    if (!r || r->keysAct == act) return;
    r->keysAct = act;
    if (detail::IsVisibleRec(*r)) NewScreen(window);
}

bool KeysAct(HWND window) {
    auto r = FindRec(window);
    return r && r->keysAct;
}

void SetTakesTyping(HWND window, bool takes) {
    if (auto r = FindRec(window)) r->takesTyping = takes;
}

bool TakesTyping(HWND window) {
    auto r = FindRec(window);
    return r && r->takesTyping;
}

void SayKeyUnused(HWND window, UINT vk, const char* why) {
    if (!DebugStream::IsActive()) return;
    DebugStream::acqFlux("keys") << "key " << vk << " taken at " << rt::NowMs() << " by " << DescribeWindow(window)
                                 << ", does nothing: " << why << "\n";
}

void SayClickUnused(HWND window, POINT at, const char* why) {
    if (!DebugStream::IsActive()) return;
    DebugStream::acqFlux("keys") << "click at " << at.x << "," << at.y << " taken at " << rt::NowMs() << " by "
                                 << DescribeWindow(window) << ", does nothing: " << why << "\n";
}

bool KeyTypes(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return true;
    if (vk >= 0x60 && vk <= 0x6F) return true; // the numeric keypad's digits and signs
    if (vk >= 0xBA && vk <= 0xE2) return true; // the other characters (VK_OEM_...)
    switch (vk) {
    case VK_SPACE:
    case VK_BACK:
    case VK_DELETE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

bool KeyModifies(UINT vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

void NewScreen(HWND window) {
    auto r = FindRec(window);
    if (!r) return;
    r->drawn = false;
    ::InvalidateRect(window, nullptr, TRUE);
    detail::NoteScreenChanged();
}

void SetPageLoading(HWND window, bool loading) {
    auto r = FindRec(window);
    if (!r || r->pageLoading == loading) return;
    r->pageLoading = loading;
    detail::NoteScreenChanged();
}

bool WhollyDrawn(HWND window, uint64_t* since) {
    detail::NoteScreenChanged();
    auto r = FindRec(window);
    if (!r || !r->ready) return false;
    if (since) *since = r->readyAt;
    return true;
}

bool KeyWouldReach(HWND window, uint64_t pressedAt, uint64_t heldSince, UINT vk) {
    detail::Input in;
    in.vk = vk;
    in.at = pressedAt;
    in.heldSince = heldSince;
    in.repeat = heldSince < pressedAt;
    in.runSince = std::min(pressedAt, heldSince);
    return detail::FateOfKeyFor(window, in, detail::KeyUse::Answer) == detail::KeyFate::Reaches;
}

bool KeyOnlyMoves(UINT vk) {
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

namespace {
std::function<void(HWND)>& KeyWaitObserver() {
    static std::function<void(HWND)> observer;
    return observer;
}
} // namespace

void SetKeyWaitObserver(std::function<void(HWND window)> observer) { KeyWaitObserver() = std::move(observer); }

void ObserveKeyWait(HWND window) {
    if (KeyWaitObserver() && WhollyDrawn(window)) KeyWaitObserver()(window);
}

uint64_t KeysDroppedUntil() {
    detail::NoteScreenChanged();
    const uint64_t now = rt::NowMs();
    uint64_t until = 0;
    ForEachReached(KeyTarget(), [&](const WindowRecord& r) {
        if (r.keysAct) until = std::max(until, (r.ready ? r.readyAt : now) + kKeyGuardMs);
        return true;
    });
    return until;
}

namespace detail {

void NoteScreenChanged() {
    const uint64_t now = rt::NowMs();
    auto& windows = S().windows;
    // A window hidden is drawn again only once painted after it shows; a window shown and valid
    // has been painted (or has nothing to paint).
    for (auto& [id, r] : windows) {
        if (!IsVisibleRec(*r))
            r->drawn = false;
        else if (!r->invalid)
            r->drawn = true;
    }
    // Wholly drawn: shown, painted, no page loading, and so every window inside it. Children
    // before their parents: a window's answer waits for those of the windows inside it. A page on
    // its way counts or not (`pages`): the way out does not wait for it.
    std::map<uintptr_t, bool> whole[2];
    const auto wholly = [&](auto& self, const WindowRecord& r, bool pages) -> bool {
        auto& known = whole[pages ? 1 : 0];
        const auto key = reinterpret_cast<uintptr_t>(r.hwnd);
        if (auto it = known.find(key); it != known.end()) return it->second;
        bool ok = IsVisibleRec(r) && r.drawn && !(pages && r.pageLoading);
        known[key] = ok; // a parent loop, were there one, ends here
        if (ok)
            for (const auto& [cid, c] : windows)
                if (c->parent == r.hwnd && IsChildStyle(*c) && (c->style & WS_VISIBLE) && !self(self, *c, pages)) {
                    ok = false;
                    break;
                }
        known[key] = ok;
        return ok;
    };
    std::map<uintptr_t, bool> covered;
    // Drawn as the program sees it; on the screen once the frame holding it is.
    const auto onScreen = [now](bool drawn, uint64_t& serial, bool& ready, uint64_t& readyAt) {
        if (!drawn)
            serial = 0;
        else if (!serial)
            serial = ++g_uScreenSerial;
        if (drawn && g_bPresentedByDisplay && serial > g_uPresentedSerial) drawn = false;
        if (drawn && !ready) readyAt = now;
        ready = drawn;
    };
    for (auto& [id, r] : windows) {
        bool wayOut = wholly(wholly, *r, false);
        if (wayOut) {
            const HWND top = TopLevelOf(r->hwnd);
            const auto key = reinterpret_cast<uintptr_t>(top);
            auto it = covered.find(key);
            if (it == covered.end()) {
                auto topRec = FindRec(top);
                it = covered.emplace(key, !topRec || Covered(*topRec)).first;
            }
            wayOut = !it->second;
        }
        const bool ready = wayOut && wholly(wholly, *r, true);
        onScreen(wayOut, r->wayOutSerial, r->wayOutReady, r->wayOutReadyAt);
        onScreen(ready, r->drawnSerial, r->ready, r->readyAt);
    }
}

KeyFate FateOfKeyFor(HWND target, const Input& in, KeyUse use) {
    NoteScreenChanged();
    KeyFate fate = KeyFate::Reaches;
    // Typing into a field is not an act: it counts from the first press of its run, and the first
    // moments of the screen do not hold it.
    const auto field = FindRec(target);
    const bool typing = KeyTypes(in.vk) && field && field->takesTyping;
    const uint64_t since = typing ? std::min(in.runSince, in.heldSince) : in.heldSince;
    // On a window whose keys act, a key held down counts from its first press: only a fresh press
    // answers, save for the keys that only move, whose repeats count each from its own moment.
    const uint64_t pressed = KeyOnlyMoves(in.vk) ? in.at : in.heldSince;
    // The way out of a screen (F1, F7) does not wait for a page on its way: the window offers it
    // while the page comes.
    const bool wayOut = in.vk == VK_F1 || in.vk == VK_F7;
    ForEachReached(target, [&](const WindowRecord& r) {
        const bool ready = wayOut ? r.wayOutReady : r.ready;
        const uint64_t readyAt = wayOut ? r.wayOutReadyAt : r.readyAt;
        if (!ready || since < readyAt) {
            fate = !ready                    ? KeyFate::NotDrawn
                   : in.heldSince >= readyAt ? KeyFate::RunBeforeDrawn
                                             : KeyFate::BeforeDrawn;
            return false;
        }
        if (!typing && r.keysAct && pressed < readyAt + kKeyGuardMs) fate = KeyFate::FirstMoments;
        return true;
    });
    // A key held down acts once: its repeats reach nothing, save those of a key that moves or types.
    if (fate == KeyFate::Reaches && in.repeat && !typing && !KeyOnlyMoves(in.vk)) fate = KeyFate::HeldDown;
    for (const RuleException& e : kKeysPastTheRule)
        if (e.use == use && e.forgiven == fate) return KeyFate::Reaches;
    return fate;
}

KeyFate FateOfKey(const Input& in, KeyUse use) { return FateOfKeyFor(KeyTarget(), in, use); }

} // namespace detail

} // namespace rt::win
