/*
 * Ties each TWindow to a window-system record and routes that record's messages to the C++ object.
 * Create registers StdWndProc with the object as user data; a message then runs through
 * StdWndProc, ReceiveMessage and WindowProc to the entry that Find picks, or to DefWindowProc.
 * While there is no handle, the size, show and enable calls edit Attr, from which Create later
 * builds the record. Handlers and virtual hooks may delete the object, so Create, CreateChildren
 * and ReceiveMessage hold a copy of m_pLife and test it before touching members again.
 */
#include "framework/window.h"

#include "framework/application.h"
#include "framework/frame.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

// The child joins its parent's list at once, before any handle exists, so the parent can create it
// later and delete it. Without a parent the style stays 0, and the owner sets Attr before calling
// Create.
TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : m_pParent(parent), m_pModule(module), m_bAutoCreate(parent != nullptr), m_sTitle(title ? title : "") {
    Attr.Style = parent ? (WS_CHILD | WS_VISIBLE) : 0;
    m_pApplication = parent ? parent->GetApplication() : TApplication::Current();
    if (!m_pModule && parent) m_pModule = parent->GetModule();
    if (parent) parent->m_Children.push_back(this);
}

// Each child's destructor calls RemoveChild on this window, which shortens m_Children; that is
// what ends the loop. Children go first, last added first, while this window's handle still
// exists.
TWindow::~TWindow() {
    while (!m_Children.empty()) delete m_Children.back();
    if (m_hWnd) {
        HWND h = m_hWnd;
        // The link is cut before DestroyWindow, so messages sent during the destruction find no
        // object in StdWndProc and get the default procedure instead of reaching a half-destroyed
        // TWindow. EvDestroy therefore does not run on this path.
        rt::win::SetWindowUserData(h, nullptr);
        m_hWnd = nullptr;
        ::DestroyWindow(h);
    }
    if (m_pParent) m_pParent->RemoveChild(this);
    TApplication::WindowGone(this);
    *m_pLife = false;
}

TWindow* TWindow::FromHandle(HWND hwnd) { return static_cast<TWindow*>(rt::win::GetWindowUserData(hwnd)); }

void TWindow::RemoveChild(TWindow* child) {
    m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), child), m_Children.end());
    // The hook runs after the list is updated, so an override no longer finds the child in
    // GetChildren.
    ChildRemoved(child);
}

void TWindow::SetParent(TWindow* parent) {
    if (parent == m_pParent || parent == this) return;
    if (m_pParent) m_pParent->RemoveChild(this);
    m_pParent = parent;
    if (parent) parent->m_Children.push_back(this);
    // The handle moves only when both windows exist on screen. With a null parent just the
    // framework link is dropped, and the handle stays where it was.
    if (m_hWnd && parent && parent->m_hWnd) rt::win::SetParent(m_hWnd, parent->m_hWnd);
}

TApplication* TWindow::GetApplication() const {
    // The stored application is checked before use because a window may outlive it; the current
    // application then stands in.
    return TApplication::IsAlive(m_pApplication) ? m_pApplication : TApplication::Current();
}

TWindow* TWindow::ChildWithId(int id) const {
    for (TWindow* c : m_Children)
        if (c->Attr.Id == id) return c;
    return nullptr;
}

std::string TWindow::GetClassName() const {
    // typeid on a polymorphic object gives the most derived class, so a class Main in namespace
    // app is shown as "Main". If demangling fails, the mangled name is used.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc, hence free; freeing null after a failure does nothing.
    std::free(demangled);
    size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

bool TWindow::Create() {
    if (m_hWnd) return true;
    HWND parentHandle = nullptr;
    if (m_pParent) {
        parentHandle = m_pParent->m_hWnd;
        // A child needs its parent's handle, so the parent must be created first.
        if (!parentHandle) return false;
    }
    rt::win::WindowShape shape;
    shape.className = GetClassName();
    shape.text = m_sTitle;
    shape.style = Attr.Style;
    shape.exStyle = Attr.ExStyle;
    bool child = (Attr.Style & WS_CHILD) != 0;
    // One unset size or position sends a top-level window here, yet the values that were set are
    // kept: X=10, W=0, H=300 gives x 10, width 640, height 300. CW_USEDEFAULT is negative as an
    // int, so the tests for W > 0 and H > 0 cover it too.
    if (!child && (Attr.X == CW_USEDEFAULT || Attr.W == CW_USEDEFAULT || Attr.W <= 0 || Attr.H <= 0)) {
        shape.x = Attr.X == CW_USEDEFAULT ? 0 : Attr.X;
        shape.y = Attr.Y == CW_USEDEFAULT ? 0 : Attr.Y;
        shape.width = Attr.W > 0 ? Attr.W : 640;
        shape.height = Attr.H > 0 ? Attr.H : 480;
    } else {
        shape.x = Attr.X;
        shape.y = Attr.Y;
        shape.width = Attr.W;
        shape.height = Attr.H;
    }
    shape.parent = parentHandle;
    shape.id = Attr.Id;
    shape.proc = &TWindow::StdWndProc;
    shape.userData = this;
    m_hWnd = rt::win::CreateWindowRecord(shape);
    if (!m_hWnd) return false;
    // The token is copied because SetupWindow is virtual and may delete this object, or destroy
    // the handle, before it returns.
    auto life = m_pLife;
    SetupWindow();
    if (!*life || !m_hWnd) return false;
    // SW_SHOWNA shows a child without activating it. Showing can run handlers as well, hence the
    // second test below, which reads m_hWnd only if the object is still alive.
    if (Attr.Style & WS_VISIBLE) ::ShowWindow(m_hWnd, child ? SW_SHOWNA : SW_SHOW);
    return *life && m_hWnd;
}

void TWindow::SetupWindow() { CreateChildren(); }

void TWindow::CreateChildren() {
    // A copy is walked because creating one child may add or remove others, which would invalidate
    // iterators into m_Children.
    std::vector<TWindow*> children = m_Children;
    auto life = m_pLife;
    for (TWindow* c : children) {
        if (!*life) return;
        // A copied pointer may belong to a child deleted meanwhile; it is only compared here, and
        // dereferenced once found in the live list.
        if (std::find(m_Children.begin(), m_Children.end(), c) == m_Children.end()) continue;
        if (!c->m_hWnd && c->m_bAutoCreate) c->Create();
    }
}

void TWindow::Destroy(int) {
    if (!m_hWnd) return;
    // The cleanup hook runs while the handle is still valid. It may destroy the handle itself, so
    // m_hWnd is tested again.
    CleanupWindow();
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

void TWindow::CloseWindow(int retVal) {
    if (CanClose()) Destroy(retVal);
}

bool TWindow::ShowWindow(int cmdShow) {
    if (!m_hWnd) {
        // Without a handle the wish is kept in the style, and Create shows the window or not
        // accordingly.
        if (cmdShow == SW_HIDE)
            Attr.Style &= ~WS_VISIBLE;
        else
            Attr.Style |= WS_VISIBLE;
        return false;
    }
    return ::ShowWindow(m_hWnd, cmdShow) != FALSE;
}

bool TWindow::EnableWindow(bool enable) {
    if (!m_hWnd) {
        if (enable)
            Attr.Style &= ~WS_DISABLED;
        else
            Attr.Style |= WS_DISABLED;
        return false;
    }
    return ::EnableWindow(m_hWnd, enable ? TRUE : FALSE) != FALSE;
}

void TWindow::Paint(TDC&, bool, TRect&) {}

bool TWindow::SearchEntries(const TResponseTableEntry* entries, size_t count, TEventInfo& info) {
    for (size_t i = 0; i < count; ++i) {
        const TResponseTableEntry& e = entries[i];
        // Only WM_COMMAND compares ids; for other messages the first entry with that number wins.
        // On failure info is left unchanged, so the caller can go on to the base class's table.
        if (e.Msg == info.Msg && (e.Msg != WM_COMMAND || e.Id == info.Id)) {
            info.Object = this;
            info.Entry = &e;
            return true;
        }
    }
    return false;
}

bool TWindow::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnPaint<&TWindow::EvPaint>(),
        OnEraseBkgnd<&TWindow::EvEraseBkgnd>(),
        OnClose<&TWindow::EvClose>(),
        OnDestroy<&TWindow::EvDestroy>(),
    };
    return SearchTable(table, info);
}

LRESULT TWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The low word of wParam carries the command id.
    TEventInfo info(msg, msg == WM_COMMAND ? rt::response::LoWord(wParam) : 0);
    if (Find(info) && info.Entry && info.Object) return info.Entry->Dispatch(*info.Object, wParam, lParam);
    // A window that takes its clicks on their release or as double-clicks has its press: the
    // default procedure, which says a click that the window takes not at all, never sees it.
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && TakesClicks()) return 0;
    return DefWindowProc(msg, wParam, lParam);
}

bool TWindow::TakesClicks() {
    for (UINT button : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}) {
        // This only probes the table: nothing is dispatched, and since Find is virtual the entries
        // of derived classes count.
        TEventInfo info(button);
        if (Find(info) && info.Entry) return true;
    }
    return false;
}

LRESULT TWindow::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT TWindow::DefaultProcessing() { return DefWindowProc(m_Current.msg, m_Current.wParam, m_Current.lParam); }

LRESULT TWindow::StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWindow* w = FromHandle(hwnd);
    if (!w) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    // WM_NCDESTROY is the last message of a window. Both links are cut, but the object lives on
    // and Create may be called again.
    if (msg == WM_NCDESTROY) {
        w->m_hWnd = nullptr;
        rt::win::SetWindowUserData(hwnd, nullptr);
        return 0;
    }
    return w->ReceiveMessage(msg, wParam, lParam);
}

LRESULT TWindow::ReceiveMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    auto life = m_pLife;
    // A handler may send this window another message. Restoring the outer one afterwards keeps
    // DefaultProcessing working on the right message when the first handler resumes.
    CurrentMessage saved = m_Current;
    m_Current = CurrentMessage{msg, wParam, lParam};
    LRESULT result = WindowProc(msg, wParam, lParam);
    // The handler may have deleted the window: nothing of it is touched then.
    if (*life) m_Current = saved;
    return result;
}

LRESULT TWindow::SendMessageA(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? ::SendMessageA(m_hWnd, msg, wParam, lParam) : 0;
}

bool TWindow::PostMessageA(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_hWnd && ::PostMessageA(m_hWnd, msg, wParam, lParam);
}

void TWindow::SetCaption(const std::string& title) {
    m_sTitle = title;
    if (m_hWnd) ::SetWindowTextA(m_hWnd, title.c_str());
}

void TWindow::SetBkgndColor(const TColor& color) { m_BkgndColor = color; }

bool TWindow::IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
bool TWindow::IsWindowVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }
bool TWindow::IsWindowEnabled() const { return m_hWnd && ::IsWindowEnabled(m_hWnd); }
HWND TWindow::SetFocus() { return m_hWnd ? ::SetFocus(m_hWnd) : nullptr; }

void TWindow::Invalidate(bool erase) {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE);
}

void TWindow::InvalidateRect(const TRect& rect, bool erase) {
    if (m_hWnd) ::InvalidateRect(m_hWnd, &rect, erase ? TRUE : FALSE);
}

void TWindow::UpdateWindow() {
    if (m_hWnd) ::UpdateWindow(m_hWnd);
}

TRect TWindow::GetClientRect() const {
    RECT r{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &r);
    else
        r = RECT{0, 0, Attr.W, Attr.H};
    return TRect(r);
}

TRect TWindow::GetWindowRect() const {
    RECT r{};
    if (m_hWnd)
        ::GetWindowRect(m_hWnd, &r);
    else
        r = RECT{Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H};
    return TRect(r);
}

void TWindow::ClientToScreen(TPoint& point) const {
    if (m_hWnd) ::ClientToScreen(m_hWnd, &point);
}

void TWindow::ScreenToClient(TPoint& point) const {
    if (m_hWnd) ::ScreenToClient(m_hWnd, &point);
}

bool TWindow::SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags) {
    if (!m_hWnd) {
        // The values are stored for Create although the answer is false; insertAfter is not kept.
        if (!(flags & SWP_NOMOVE)) Attr.X = x, Attr.Y = y;
        if (!(flags & SWP_NOSIZE)) Attr.W = w, Attr.H = h;
        return false;
    }
    return ::SetWindowPos(m_hWnd, insertAfter, x, y, w, h, flags) != FALSE;
}

bool TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
    if (!m_hWnd) {
        Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
        return false;
    }
    return ::MoveWindow(m_hWnd, x, y, w, h, repaint ? TRUE : FALSE) != FALSE;
}

UINT_PTR TWindow::SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc) {
    return m_hWnd ? ::SetTimer(m_hWnd, id, ms, proc) : 0;
}

bool TWindow::KillTimer(UINT_PTR id) { return m_hWnd && ::KillTimer(m_hWnd, id); }

void TWindow::EvPaint() {
    TPaintDC dc(m_hWnd);
    Paint(dc, dc.Erase(), dc.PaintRect());
}

bool TWindow::EvEraseBkgnd(HDC hdc) {
    TDC* dc = TDC::FromHDC(hdc);
    if (!dc) return false;
    dc->FillRect(GetClientRect(), TBrush(m_BkgndColor));
    return true;
}

void TWindow::EvClose() { CloseWindow(); }

void TWindow::EvDestroy() {
    TApplication* app = GetApplication();
    // Destroying the main window ends the message loop; other windows leave it running.
    if (app && static_cast<TWindow*>(app->GetMainWindow()) == this) ::PostQuitMessage(0);
    DefaultProcessing();
}

void TWindow::EvSetFocus(HWND) { DefaultProcessing(); }
void TWindow::EvKillFocus(HWND) { DefaultProcessing(); }
