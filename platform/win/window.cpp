// Window records: creation and destruction, placement, visibility, activation and focus.
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/state.h"
#include "win/window_refusal.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rt::win::detail {

// Keeps the window records in a map held by one shared State, built the first time it is asked
// for, and carries out the Win32-style window calls on them. A handle is only a key into that map,
// so a call starts by looking its record up, and an unknown handle ends it early. ShowWindow,
// SetWindowPos and DestroyWindow change a record and then pass activation on through Activate or
// ActivateNext, which lead to MakeActive and SetFocus. These send messages whose handlers run
// before the call goes on and may destroy windows, so handles are looked up again after a send.
// Changes to what shows gather in each record's update area through Invalidate, until painting
// takes or clears it.
State& S() {
    static State state;
    return state;
}

// The handle's number is the map key and is not followed as a pointer, so a handle of a destroyed
// window gives null. The returned shared pointer keeps the record alive even when a message
// handler removes it from the map; to learn whether the window still exists, look it up again.
std::shared_ptr<WindowRecord> FindRec(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& w = S().windows;
    auto it = w.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == w.end() ? nullptr : it->second;
}

bool IsChildStyle(const WindowRecord& r) { return (r.style & WS_CHILD) != 0; }

// A minimized window counts as not visible although it keeps WS_VISIBLE. A child needs its whole
// chain of parents visible, and one whose parent is gone is not visible. The walk stops at the
// first window without WS_CHILD, so a popup does not depend on its owner being shown.
bool IsVisibleRec(const WindowRecord& r) {
    if (!(r.style & WS_VISIBLE) || (r.style & WS_MINIMIZE)) return false;
    if (!IsChildStyle(r)) return true;
    auto parent = FindRec(r.parent);
    return parent && IsVisibleRec(*parent);
}

// Climbs only while the window is a child, so a popup is its own top-level window and its owner is
// not reached.
HWND TopLevelOf(HWND hwnd) {
    auto r = FindRec(hwnd);
    while (r && IsChildStyle(*r)) {
        auto p = FindRec(r->parent);
        if (!p) break;
        r = p;
    }
    return r ? r->hwnd : nullptr;
}

// Follows the parent field whatever the style, so both children and owned popups count as inside,
// and a window is inside itself. The walk ends only because the parent links form no loop, which
// SetParent keeps true. A null or unknown inner window is inside nothing.
bool IsWithin(HWND inner, HWND outer) {
    for (auto r = FindRec(inner); r; r = FindRec(r->parent))
        if (r->hwnd == outer) return true;
    return false;
}

// A null handle is let through even during a modal wait, because SetFocus(nullptr) must be able to
// clear the focus.
bool ModalAllows(HWND hwnd) {
    HWND modal = rt::win::ModalWindow();
    return !modal || !hwnd || IsWithin(hwnd, modal);
}

namespace {

int FrameWidth(DWORD style) {
    if (style & WS_THICKFRAME) return 4;
    if (style & (WS_BORDER | WS_DLGFRAME)) return 1;
    return 0;
}

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
// window with only WS_BORDER would pass a plain non-zero test and get a caption.
int CaptionHeight(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION ? 20 : 0; }

// The menu bar's height (the height AdjustWindowRect counts).
int MenuHeight(const WindowRecord& r) { return r.menu && !IsChildStyle(r) ? 20 : 0; }

// The client size is what the frame, caption, menu bar and vertical scroll bar leave of the
// window, in coordinates that start at 0,0. A 200 by 100 window with a thick frame, caption and
// menu has 200 - 8 = 192 by 100 - 8 - 20 - 20 = 52. A scroll range with min below max takes 16
// more from the width, leaving 176. Sizes stop at 0.
RECT ClientArea(const WindowRecord& r) {
    int f = FrameWidth(r.style);
    int w = r.rect.right - r.rect.left - 2 * f - (r.scrollMin < r.scrollMax ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int h = r.rect.bottom - r.rect.top - 2 * f - CaptionHeight(r.style) - MenuHeight(r);
    return RECT{0, 0, std::max(0, w), std::max(0, h)};
}

// The screen position of a window's client area.
POINT ClientOrigin(const WindowRecord& r) {
    POINT p{r.rect.left, r.rect.top};
    // A child's rectangle is relative to its parent's client area, so the parents' origins add up.
    // A top-level window at 100,50 with a thick frame and caption has its client at 104,74; a
    // frameless child at 10,10 in it starts at 114,84.
    if (IsChildStyle(r)) {
        if (auto parent = FindRec(r.parent)) {
            POINT o = ClientOrigin(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    int f = FrameWidth(r.style);
    p.x += f;
    p.y += f + CaptionHeight(r.style) + MenuHeight(r);
    return p;
}

// Rectangles that do not meet give a result with right below left or bottom below top, so callers
// test it with Empty before using it.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Children and owned popups share the parent field; WS_CHILD tells them apart, and popups chooses
// which group is returned, bottom to top. The result is a copy that holds the records, so a caller
// can destroy windows while going through it.
std::vector<std::shared_ptr<WindowRecord>> ChildrenOf(HWND hwnd, bool popups) {
    std::vector<std::shared_ptr<WindowRecord>> out;
    for (auto& [id, r] : S().windows)
        if (r->parent == hwnd && IsChildStyle(*r) != popups) out.push_back(r);
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->z < b->z; });
    return out;
}

void InvalidateTree(WindowRecord& r) {
    Invalidate(r, nullptr, true);
    for (auto& c : ChildrenOf(r.hwnd, false))
        InvalidateTree(*c);
}

// Brings a window and the popups it owns to the top.
void Raise(WindowRecord& r) {
    // The owner takes its new z first and its visible popups follow from bottom to top, so they
    // end above it and keep their order among themselves.
    r.z = ++S().zCounter;
    for (auto& p : ChildrenOf(r.hwnd, true))
        if (p->style & WS_VISIBLE) Raise(*p);
}

// Makes a top-level window the active one, without touching the focus.
void MakeActive(HWND top) {
    auto r = FindRec(top);
    if (!r) return;
    Raise(*r);
    // The window is raised even when it is already active, but the activation messages go out only
    // on a real change.
    if (S().active == top) return;
    HWND previous = S().active;
    // The new active window is recorded before the messages, so a handler that asks for it gets
    // the new one. Each side is looked up just before its message, as the first handler may
    // destroy the second window.
    S().active = top;
    if (FindRec(previous)) SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    if (FindRec(top)) SendMessageA(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

void Activate(HWND top) {
    if (!ModalAllows(top)) return;
    MakeActive(top);
    // A focus already inside the window stays where it is. The active window is tested again
    // because a WM_ACTIVATE handler may have activated another one.
    if (S().active == top && !IsWithin(S().focus, top)) SetFocus(top);
}

// Excludes the window going away and everything inside it, popups it owns included, as well as
// windows being destroyed, hidden, minimized, disabled or outside the modal window.
bool CanActivate(const WindowRecord& r, HWND excluded) {
    return !r.destroying && r.hwnd != excluded && !IsChildStyle(r) && IsVisibleRec(r) && !(r.style & WS_DISABLED) &&
           !IsWithin(r.hwnd, excluded) && ModalAllows(r.hwnd);
}

// After a window went away or was hidden: its owner when it can take it, else the topmost
// window that can.
void ActivateNext(HWND excluded) {
    auto gone = FindRec(excluded);
    HWND next = nullptr;
    if (gone && !IsChildStyle(*gone)) {
        auto owner = FindRec(gone->parent);
        if (owner && CanActivate(*owner, excluded)) next = owner->hwnd;
    }
    if (!next) {
        uint64_t best = 0;
        // Starting from 0 and comparing with >= lets a window sent to the bottom, whose z is 0,
        // still be chosen when nothing else can be.
        for (auto& [id, r] : S().windows)
            if (CanActivate(*r, excluded) && r->z >= best) {
                best = r->z;
                next = r->hwnd;
            }
    }
    if (next) {
        Activate(next);
    } else {
        // With no window to take over, the active handle is cleared directly, and the focus is
        // dropped only if it was inside the excluded window.
        S().active = nullptr;
        if (IsWithin(S().focus, excluded)) SetFocus(nullptr);
    }
}

} // namespace

// Adds the part of the area inside the client to what is pending; a null area means the whole
// client, and a part that is empty after clipping changes nothing.
void Invalidate(WindowRecord& r, const RECT* area, bool erase) {
    RECT client = ClientArea(r);
    RECT part = area ? Intersect(*area, client) : client;
    if (Empty(part)) return;
    if (r.invalid) {
        // The pending area is one bounding rectangle, not a list: 0,0,10,10 joined with
        // 50,50,60,60 becomes 0,0,60,60, including the space between.
        r.update = RECT{std::min(r.update.left, part.left), std::min(r.update.top, part.top),
                        std::max(r.update.right, part.right), std::max(r.update.bottom, part.bottom)};
    } else {
        r.update = part;
        r.invalid = true;
    }
    // A request to erase stays until the window is validated, even if later invalidations do not
    // ask for it.
    r.erase = r.erase || erase;
    if (DisplayBackend* b = GetDisplayBackend()) b->WindowInvalidated(r.hwnd);
}

void ValidateAll(WindowRecord& r) {
    r.invalid = false;
    r.erase = false;
    r.update = RECT{};
}

} // namespace rt::win::detail

using namespace rt::win::detail;

namespace rt::win {

namespace {
// RefuseWindowsOfClass
std::string g_refusedClass;
int g_refusedCount = 0;
} // namespace

// Only makes the record: no message is sent to the procedure from here. The parent is checked
// before the refusal, so a call with a bad parent does not use up one of the refusals.
HWND CreateWindowRecord(const WindowShape& shape) {
    if (shape.parent && !FindRec(shape.parent)) return nullptr;
    // The class name is compared exactly, case included, and only a match lowers the count, so
    // windows of other classes are made meanwhile.
    if (g_refusedCount > 0 && shape.className == g_refusedClass) {
        --g_refusedCount;
        return nullptr;
    }
    auto r = std::make_shared<WindowRecord>();
    uintptr_t handle = S().nextHandle++;
    r->hwnd = reinterpret_cast<HWND>(handle);
    r->className = shape.className;
    r->text = shape.text;
    // The state bits are dropped so that the first ShowWindow sees a hidden window and sends
    // WM_SHOWWINDOW.
    r->style = shape.style & ~(WS_VISIBLE | WS_MINIMIZE);
    r->exStyle = shape.exStyle;
    r->parent = shape.parent;
    r->ctrlId = shape.id;
    // The rectangle is stored as edges; a negative width or height becomes 0 so that right and
    // bottom never start before left and top.
    r->rect = RECT{shape.x, shape.y, shape.x + std::max(0, shape.width), shape.y + std::max(0, shape.height)};
    r->proc = shape.proc;
    r->userData = shape.userData;
    r->z = ++S().zCounter;
    S().windows[handle] = r;
    return r->hwnd;
}

// A new call replaces both the name and the count, so one class at a time can be refused.
void RefuseWindowsOfClass(const std::string& className, int count) {
    g_refusedClass = className;
    g_refusedCount = count;
}

void* GetWindowUserData(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r ? r->userData : nullptr;
}

void SetWindowUserData(HWND hwnd, void* data) {
    if (auto r = FindRec(hwnd)) r->userData = data;
}

std::string GetClassName(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r ? r->className : std::string();
}

void SetParent(HWND hwnd, HWND parent) {
    ScreenChange change;
    auto r = FindRec(hwnd);
    // A parent that is the window itself or lies inside it is refused: the link would form a loop
    // and the walks in IsWithin and TopLevelOf would not end.
    if (!r || (parent && !FindRec(parent)) || IsWithin(parent, hwnd)) return;
    r->parent = parent;
    if (IsVisibleRec(*r)) InvalidateTree(*r);
}

std::vector<HWND> VisibleWindowsInOrder() {
    std::vector<HWND> out;
    // The lambda receives itself as its first argument because it cannot call itself by name.
    // Owned popups are not visited here; they are top-level windows and come in by their own z.
    auto addTree = [&](auto& self, WindowRecord& r) -> void {
        out.push_back(r.hwnd);
        for (auto& c : ChildrenOf(r.hwnd, false))
            if (c->style & WS_VISIBLE) self(self, *c);
    };
    std::vector<std::shared_ptr<WindowRecord>> tops;
    for (auto& [id, r] : S().windows)
        if (!IsChildStyle(*r) && IsVisibleRec(*r)) tops.push_back(r);
    std::sort(tops.begin(), tops.end(), [](auto& a, auto& b) { return a->z < b->z; });
    for (auto& t : tops)
        addTree(addTree, *t);
    return out;
}

ModalScope::ModalScope(HWND window) { S().modal.push_back(window); }
// Removes the last entry, whichever window it names, so scopes must end in the reverse order of
// their start. The test matters because pop_back on an empty vector is undefined.
ModalScope::~ModalScope() {
    if (!S().modal.empty()) S().modal.pop_back();
}

HWND ModalWindow() {
    auto& modal = S().modal;
    // A modal window that goes away no longer holds the keys: its owner takes them back.
    for (auto it = modal.rbegin(); it != modal.rend(); ++it)
        if (auto r = FindRec(*it); r && !r->destroying) return *it;
    return nullptr;
}

// Starts from the window's screen rectangle, cuts it by each parent's client area and then by the
// screen, and finally looks for one window above that hides what is left.
bool IsShownOnScreen(HWND hwnd) {
    auto r = FindRec(hwnd);
    if (!r || !IsVisibleRec(*r)) return false;
    POINT o = ClientOrigin(*r);
    RECT client = ClientArea(*r);
    // The whole window of a top-level one (its frame shows), the client area of a child.
    RECT shown = IsChildStyle(*r) ? RECT{o.x, o.y, o.x + client.right, o.y + client.bottom} : r->rect;
    for (auto c = r; IsChildStyle(*c);) {
        auto parent = FindRec(c->parent);
        if (!parent) break;
        POINT po = ClientOrigin(*parent);
        RECT pc = ClientArea(*parent);
        shown = Intersect(shown, RECT{po.x, po.y, po.x + pc.right, po.y + pc.bottom});
        c = parent;
    }
    shown = Intersect(shown, RECT{0, 0, S().screenWidth, S().screenHeight});
    if (Empty(shown)) return false;
    // Stacking is compared between top-level windows: a child's own z only orders it among its
    // siblings.
    auto top = FindRec(TopLevelOf(hwnd));
    if (!top) return false;
    for (auto& [id, other] : S().windows) {
        if (IsChildStyle(*other) || !IsVisibleRec(*other) || other->z <= top->z) continue;
        const RECT& a = other->rect;
        // One window must cover the whole remainder by itself. If 10,10,50,50 is left, windows at
        // 0,0,30,100 and 30,0,100,100 hide it together, but neither does alone, so the answer is
        // still true.
        if (a.left <= shown.left && a.top <= shown.top && a.right >= shown.right && a.bottom >= shown.bottom)
            return false;
    }
    return true;
}

// A visible active window wins even when another has a higher z; a minimized one does not count as
// visible, so the search by z takes over.
HWND TopWindow() {
    if (auto a = FindRec(S().active); a && IsVisibleRec(*a)) return a->hwnd;
    HWND top = nullptr;
    uint64_t best = 0;
    for (auto& [id, r] : S().windows)
        if (!IsChildStyle(*r) && IsVisibleRec(*r) && r->z >= best) {
            best = r->z;
            top = r->hwnd;
        }
    return top;
}

// The stored handles are checked against the map, so a focus whose window is gone falls back to
// the active window.
HWND KeyTarget() {
    if (FindRec(S().focus)) return S().focus;
    if (FindRec(S().active)) return S().active;
    return nullptr;
}

bool TakeUpdate(HWND hwnd, RECT& rect, bool& erase) {
    auto r = FindRec(hwnd);
    if (!r || !r->invalid) return false;
    rect = r->update;
    erase = r->erase;
    // Must come after the copies above, since it clears the area and the erase flag.
    ValidateAll(*r);
    return true;
}

void SetScreenSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}

} // namespace rt::win

BOOL IsWindow(HWND hwnd) { return FindRec(hwnd) ? TRUE : FALSE; }

// Runs in a fixed order: owned popups go first, then the window is hidden and gives up focus and
// activation, then WM_DESTROY reaches it before its children are destroyed and WM_NCDESTROY after
// them. The record leaves the map last, so handlers can still use the handle until then.
BOOL DestroyWindow(HWND hwnd) {
    auto r = FindRec(hwnd);
    if (!r || r->destroying) return FALSE;
    // Set before any message, so a handler that calls DestroyWindow on the same window gets FALSE
    // instead of starting again. CanActivate, ModalWindow and FindWindowA also pass over a window
    // with this mark.
    r->destroying = true;
    if (S().menuOwner == hwnd) rt::win::CloseMenus();
    for (auto& p : ChildrenOf(hwnd, true))
        DestroyWindow(p->hwnd);
    // Read before WS_VISIBLE is cleared, as it decides whether the parent has to repaint. Children
    // destroyed further down find their parent already hidden, so they ask for no repaint.
    bool wasVisible = IsVisibleRec(*r);
    r->style &= ~WS_VISIBLE;
    if (wasVisible && IsChildStyle(*r))
        if (auto parent = FindRec(r->parent)) Invalidate(*parent, nullptr, true);
    if (IsWithin(S().focus, hwnd)) SetFocus(nullptr);
    // Done while the record is still in the map: ActivateNext reads the owner from it, and the
    // window can still receive its WM_ACTIVATE.
    if (S().active == hwnd || IsWithin(S().active, hwnd)) ActivateNext(hwnd);
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (auto& c : ChildrenOf(hwnd, false))
        DestroyWindow(c->hwnd);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    // Timers and posted messages go after the last message is sent, so those that the handlers
    // added for this window are removed too.
    RemoveTimersOf(hwnd);
    auto& q = S().posted;
    q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }), q.end());
    S().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    // A handler may have given the focus or activation back to this window during the messages
    // above, so no dead handle is left here.
    if (S().focus == hwnd) S().focus = nullptr;
    if (S().active == hwnd) S().active = nullptr;
    NoteScreenChanged();
    return TRUE;
}

// A null class or title matches anything, and both compare without regard to case. Hidden windows
// count too; among several matches the topmost is returned.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    HWND found = nullptr;
    uint64_t best = 0;
    for (auto& [id, r] : S().windows) {
        if (IsChildStyle(*r) || r->destroying) continue;
        if (className && !rt::EqualNoCase(r->className, className)) continue;
        if (windowName && !rt::EqualNoCase(r->text, windowName)) continue;
        if (r->z >= best) {
            best = r->z;
            found = r->hwnd;
        }
    }
    return found;
}

// For a popup this gives the owner, since both links are kept in the same field.
HWND GetParent(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r && FindRec(r->parent) ? r->parent : nullptr;
}

// Looks at direct children only; when several have the same identifier, the lowest in the stacking
// order is returned.
HWND GetDlgItem(HWND parent, int id) {
    for (auto& c : ChildrenOf(parent, false))
        if (c->ctrlId == id) return c->hwnd;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r ? r->ctrlId : 0;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    ScreenChange change;
    auto r = FindRec(hwnd);
    if (!r) return FALSE;
    // Takes the window's own bit, not IsVisibleRec: a shown child of a hidden parent counts as
    // visible already.
    bool wasVisible = (r->style & WS_VISIBLE) != 0;
    if (cmdShow == SW_HIDE) {
        if (!wasVisible) return FALSE;
        // Cleared before WM_SHOWWINDOW and the search for a new active window, so both see the
        // window as hidden.
        r->style &= ~WS_VISIBLE;
        SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (IsChildStyle(*r)) {
            if (auto parent = FindRec(r->parent)) Invalidate(*parent, nullptr, true);
        }
        if (IsWithin(S().focus, hwnd)) SetFocus(nullptr);
        if (S().active == hwnd || IsWithin(S().active, hwnd)) ActivateNext(hwnd);
        return TRUE;
    }
    if (cmdShow == SW_MINIMIZE || cmdShow == SW_SHOWMINIMIZED) {
        // The window keeps WS_VISIBLE, but with WS_MINIMIZE set IsVisibleRec gives false, so
        // ActivateNext cannot choose it again.
        r->style |= WS_VISIBLE | WS_MINIMIZE;
        if (S().active == hwnd) ActivateNext(hwnd);
        return wasVisible ? TRUE : FALSE;
    }
    // Once the program ends, no screen is built: only the end's box shows over what was there.
    if (!wasVisible && !IsChildStyle(*r) && !rt::win::detail::MayShowAtTheEnd(hwnd)) {
        if (DebugStream::IsActive())
            DebugStream::acqFlux("windows")
                << "Fenetre non montree : fin du programme : " << rt::win::DescribeWindow(hwnd) << "\n";
        return FALSE;
    }
    bool wasMinimized = (r->style & WS_MINIMIZE) != 0;
    r->style |= WS_VISIBLE;
    if (cmdShow == SW_RESTORE || cmdShow == SW_SHOWNORMAL) r->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (cmdShow == SW_MAXIMIZE) {
        r->style &= ~WS_MINIMIZE;
        r->style |= WS_MAXIMIZE;
        if (IsChildStyle(*r)) {
            // The parent's client area starts at 0,0, which is just the coordinate space a child's
            // rectangle uses, so it can be stored as it is.
            if (auto parent = FindRec(r->parent)) r->rect = ClientArea(*parent);
        } else {
            r->rect = RECT{0, 0, S().screenWidth, S().screenHeight};
        }
        RECT c = ClientArea(*r);
        // WM_SIZE carries the client width in the low 16 bits and the height in the high ones: 640
        // by 480 gives 480 * 65536 + 640 = 31457920.
        SendMessageA(hwnd, WM_SIZE, 0, static_cast<LPARAM>((c.bottom << 16) | (c.right & 0xFFFF)));
    }
    if (!wasVisible) SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The messages above may have destroyed the window; r would still point to its record, so only
    // a new lookup tells.
    if (auto again = FindRec(hwnd); again && (!wasVisible || wasMinimized || cmdShow == SW_MAXIMIZE))
        InvalidateTree(*again);
    bool activate = cmdShow != SW_SHOWNA && cmdShow != SW_SHOWNOACTIVATE;
    if (auto again = FindRec(hwnd); again && activate && !IsChildStyle(*again) && !(again->style & WS_DISABLED))
        Activate(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r && IsVisibleRec(*r) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r && (r->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL OpenIcon(HWND hwnd) { return IsWindow(hwnd) ? (ShowWindow(hwnd, SW_RESTORE), TRUE) : FALSE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    auto r = FindRec(hwnd);
    if (!r) return FALSE;
    bool wasDisabled = (r->style & WS_DISABLED) != 0;
    if (enable)
        r->style &= ~WS_DISABLED;
    else
        r->style |= WS_DISABLED;
    // The state already was what is asked, so no WM_ENABLE is sent. Disabling a disabled window
    // compares true with !0, which is true, and returns here.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    // The focus is taken away also when it is on a child of the disabled window.
    if (!enable && IsWithin(S().focus, hwnd)) SetFocus(nullptr);
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r && !(r->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    auto r = FindRec(hwnd);
    if (!r) return FALSE;
    // A hidden or minimized window is not painted and keeps its pending area for when it shows.
    if (r->invalid && IsVisibleRec(*r)) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        // Validates on behalf of a handler that did not take the update itself; otherwise the
        // window would stay invalid after being painted.
        if (auto again = FindRec(hwnd)) ValidateAll(*again);
        NoteScreenChanged();
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null handle invalidates the whole client area of every window, and the given rectangle is
    // not used.
    if (!hwnd) {
        for (auto& [id, r] : S().windows)
            Invalidate(*r, nullptr, erase != FALSE);
        return TRUE;
    }
    auto r = FindRec(hwnd);
    if (!r) return FALSE;
    Invalidate(*r, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    auto r = FindRec(hwnd);
    if (!r) return FALSE;
    ValidateAll(*r);
    return TRUE;
}

// Only reads: unlike TakeUpdate it leaves the area pending. A valid or unknown window gives an
// empty rectangle and FALSE.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    auto r = FindRec(hwnd);
    if (!r || !r->invalid) {
        if (rect) *rect = RECT{};
        return FALSE;
    }
    if (rect) *rect = r->update;
    return TRUE;
}

// Order matters: the old window gets WM_KILLFOCUS, then the focus changes, then the top-level
// window is made active, and WM_SETFOCUS comes last. The result is the previous focus window, or
// null if there was none, it is gone, or the request was refused.
HWND SetFocus(HWND hwnd) {
    ScreenChange change;
    HWND previous = S().focus;
    if (hwnd && !FindRec(hwnd)) return nullptr;
    // Under a modal wait, a window outside the modal window does not take the keys.
    if (!ModalAllows(hwnd)) return nullptr;
    if (hwnd == previous) return previous;
    if (FindRec(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed the window that was to take the focus; the
    // stored focus is then left unchanged.
    if (hwnd && !FindRec(hwnd)) return FindRec(previous) ? previous : nullptr;
    S().focus = hwnd;
    if (hwnd) {
        HWND top = TopLevelOf(hwnd);
        // Because the focus is already stored, this changes the activation without moving the
        // focus from a child to its top-level window.
        if (top && S().active != top) MakeActive(top);
        // Looked up again, as the activation messages may have destroyed the window.
        if (FindRec(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return FindRec(previous) ? previous : nullptr;
}

HWND GetFocus() { return FindRec(S().focus) ? S().focus : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
    ScreenChange change;
    HWND previous = GetActiveWindow();
    auto r = FindRec(hwnd);
    if (!r || !ModalAllows(hwnd)) return nullptr;
    HWND top = TopLevelOf(hwnd);
    // A child cannot be active, so its top-level window is activated instead.
    Activate(top);
    return previous;
}

HWND GetActiveWindow() { return FindRec(S().active) ? S().active : nullptr; }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    ScreenChange change;
    auto r = FindRec(hwnd);
    if (!r) return FALSE;
    // Kept to find out afterwards whether the position or size really changed; that decides on
    // repainting and on WM_SIZE.
    RECT before = r->rect;
    if (!(flags & SWP_NOMOVE)) {
        int w = r->rect.right - r->rect.left;
        int h = r->rect.bottom - r->rect.top;
        r->rect = RECT{x, y, x + w, y + h};
    }
    if (!(flags & SWP_NOSIZE)) {
        // A top-level window may bound its size: the answer to WM_GETMINMAXINFO decides.
        if (!IsChildStyle(*r)) {
            // The limits are filled in before asking, so a window that does not answer the message
            // has no practical bound on its size.
            MINMAXINFO limits{};
            limits.ptMaxSize = POINT{S().screenWidth, S().screenHeight};
            limits.ptMaxTrackSize = POINT{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};
            SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
            r = FindRec(hwnd);
            if (!r) return FALSE;
            // The upper bound is raised to the minimum when it is below it, so the minimum wins:
            // with a minimum of 300 and a maximum of 200, a width of 250 becomes 300.
            cx = static_cast<int>(std::clamp<LONG>(cx, std::max<LONG>(0, limits.ptMinTrackSize.x),
                                                   std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x)));
            cy = static_cast<int>(std::clamp<LONG>(cy, std::max<LONG>(0, limits.ptMinTrackSize.y),
                                                   std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y)));
        }
        r->rect.right = r->rect.left + std::max(0, cx);
        r->rect.bottom = r->rect.top + std::max(0, cy);
    }
    // True for a change of size as well as of position, since any differing edge counts; RECT is
    // four integers of one type, so comparing bytes is enough.
    bool moved = std::memcmp(&before, &r->rect, sizeof(RECT)) != 0;
    bool resized = (before.right - before.left) != (r->rect.right - r->rect.left) ||
                   (before.bottom - before.top) != (r->rect.bottom - r->rect.top);
    if (!(flags & SWP_NOZORDER)) {
        // Raise increments the counter before using it, so 0 puts the window below those that were
        // given a z from it.
        if (insertAfter == HWND_BOTTOM)
            r->z = 0;
        else
            Raise(*r);
    }
    if (moved && !(flags & SWP_NOREDRAW) && IsVisibleRec(*r)) {
        InvalidateTree(*r);
        // A child that moves or shrinks uncovers part of its parent, so the parent repaints too.
        if (IsChildStyle(*r))
            if (auto parent = FindRec(r->parent)) Invalidate(*parent, nullptr, true);
    }
    if (resized) {
        RECT c = ClientArea(*r);
        SendMessageA(hwnd, WM_SIZE, 0, static_cast<LPARAM>((c.bottom << 16) | (c.right & 0xFFFF)));
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    // SWP_SHOWWINDOW is among the flags tested because ShowWindow has then already dealt with
    // activation.
    if (!(flags & (SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW)) && insertAfter == HWND_TOP)
        if (auto again = FindRec(hwnd); again && !IsChildStyle(*again) && IsVisibleRec(*again)) Activate(hwnd);
    return TRUE;
}

// The null insertAfter has the same value as HWND_TOP; SWP_NOZORDER and SWP_NOACTIVATE keep the
// call from raising or activating the window.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    auto r = FindRec(hwnd);
    if (!r || !rect) return FALSE;
    *rect = r->rect;
    // The parent's client origin is added, not the window's own, which would also count the
    // child's frame.
    if (IsChildStyle(*r))
        if (auto parent = FindRec(r->parent)) {
            POINT o = ClientOrigin(*parent);
            rect->left += o.x;
            rect->right += o.x;
            rect->top += o.y;
            rect->bottom += o.y;
        }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    auto r = FindRec(hwnd);
    if (!r || !rect) return FALSE;
    *rect = ClientArea(*r);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    auto r = FindRec(hwnd);
    if (!r || !point) return FALSE;
    POINT o = ClientOrigin(*r);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    auto r = FindRec(hwnd);
    if (!r || !point) return FALSE;
    POINT o = ClientOrigin(*r);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Does the reverse of ClientArea: for a thick frame, caption and menu, a client of 0,0,192,52
// becomes -4,-44,196,56, which is 200 by 100. A scroll bar is not counted.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    if (!rect) return FALSE;
    int f = FrameWidth(style);
    rect->left -= f;
    rect->right += f;
    rect->top -= f + CaptionHeight(style) + (menu ? 20 : 0);
    rect->bottom += f;
    return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    auto r = FindRec(hwnd);
    if (!r || IsChildStyle(*r)) return FALSE;
    // Open menus of this window are closed before its menu is replaced.
    if (S().menuOwner == hwnd) rt::win::CloseMenus();
    r->menu = menu;
    RECT c = ClientArea(*r);
    // The outer rectangle stays as it is, so a menu bar that appears or goes changes the client
    // height by 20, and the window is told its client size.
    SendMessageA(hwnd, WM_SIZE, 0, static_cast<LPARAM>((c.bottom << 16) | (c.right & 0xFFFF)));
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r ? r->menu : nullptr;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    auto r = FindRec(hwnd);
    if (!r) return FALSE;
    r->text = text ? text : "";
    return TRUE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
    auto r = FindRec(hwnd);
    if (!buffer || maxCount <= 0) return 0;
    if (!r) {
        buffer[0] = '\0';
        return 0;
    }
    // maxCount includes the final zero: the text Hello with a maxCount of 4 copies Hel and returns
    // 3.
    int n = std::min(static_cast<int>(r->text.size()), maxCount - 1);
    std::memcpy(buffer, r->text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

int GetWindowTextLengthA(HWND hwnd) {
    auto r = FindRec(hwnd);
    return r ? static_cast<int>(r->text.size()) : 0;
}

LONG GetWindowLongA(HWND hwnd, int index) {
    auto r = FindRec(hwnd);
    if (!r) return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(r->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(r->exStyle);
    case GWL_ID:
        return r->ctrlId;
    default:
        return 0;
    }
}

// Returns the former value; 0 can also mean an unknown window or index, or a value that was 0.
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    auto r = FindRec(hwnd);
    if (!r) return 0;
    LONG old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        // The state bits stay the window system's.
        DWORD state = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE;
        // A visible, disabled or minimized bit in the new value has no effect. ShowWindow and
        // EnableWindow compare these bits with the request to decide which messages to send, so
        // they must change through those calls.
        r->style = (static_cast<DWORD>(value) & ~state) | (r->style & state);
        break;
    }
    case GWL_EXSTYLE:
        r->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        r->ctrlId = value;
        break;
    default:
        break;
    }
    return old;
}

// The caption, border and frame sizes repeat the numbers in CaptionHeight and FrameWidth, so they
// must be changed together; ClientArea takes the scroll bar width from here.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return S().screenWidth;
    case SM_CYSCREEN:
        return S().screenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    default:
        return 0;
    }
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect) ? TRUE : FALSE; }

// The left and top edges belong to the rectangle, the right and bottom ones do not: in 0,0,10,10
// the point 0,0 is inside and 10,10 is outside.
BOOL PtInRect(const RECT* rect, POINT p) {
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom ? TRUE : FALSE;
}

int SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    auto r = FindRec(hwnd);
    if (!r || bar != SB_VERT) return FALSE;
    r->scrollMin = minPos;
    r->scrollMax = maxPos;
    // The position is brought into the new range, so 50 becomes 20 when the range shrinks to 0 to
    // 20. The bounds are put in order first, because std::clamp needs the low one not to exceed
    // the high one.
    r->scrollPos = std::clamp(r->scrollPos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    auto r = FindRec(hwnd);
    if (!r || bar != SB_VERT || !minPos || !maxPos) return FALSE;
    *minPos = r->scrollMin;
    *maxPos = r->scrollMax;
    return TRUE;
}

// Returns the position before the change; a value outside the range is stored as its nearest end.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    auto r = FindRec(hwnd);
    if (!r || bar != SB_VERT) return 0;
    int old = r->scrollPos;
    r->scrollPos = std::clamp(pos, std::min(r->scrollMin, r->scrollMax), std::max(r->scrollMin, r->scrollMax));
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    auto r = FindRec(hwnd);
    return r && bar == SB_VERT ? r->scrollPos : 0;
}
