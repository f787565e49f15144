#pragma once
// The application framework's window. A TWindow is created on screen by Create, receives its
// messages through its response table (Find, searched class by class, each class falling back
// to its base's table), and owns the windows made with it as parent: it deletes those still
// alive when it is deleted, so child windows are made with new.
//
// A window may delete itself inside one of its own handlers: the framework touches nothing of
// it afterwards, and the window system frees its record once the message is over.
#include "framework/color.h"
#include "framework/dc.h"
#include "framework/geometry.h"
#include "win/winuser.h"

#include <memory>
#include <string>
#include <vector>

class TApplication;
class TWindow;

// The module a window comes from (resources are not used here: the name only).
class TModule {
public:
    explicit TModule(std::string name = "") : m_sName(std::move(name)) {}
    virtual ~TModule() = default;
    const std::string& GetName() const { return m_sName; }

private:
    std::string m_sName;
};

// Creation attributes.
struct TWindowAttr {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    int Id = 0;

    // A child window of that style and identifier at that place in its parent.
    void Child(DWORD style, int id, int x, int y, int w, int h) {
        Style = style;
        Id = id;
        X = x;
        Y = y;
        W = w;
        H = h;
    }
};

// One entry of a response table: a message (and, for WM_COMMAND, a command id) and the
// function that unpacks the message and calls the handler.
struct TResponseTableEntry {
    UINT Msg;
    UINT Id;
    LRESULT (*Dispatch)(TWindow& window, WPARAM wParam, LPARAM lParam);
};

// What Find looks for, and what it found: the entry and the object that handles it.
struct TEventInfo {
    explicit TEventInfo(UINT msg, UINT id = 0) : Msg(msg), Id(id) {}
    UINT Msg;
    UINT Id;
    TWindow* Object = nullptr;
    const TResponseTableEntry* Entry = nullptr;
};

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

class TWindow {
public:
    TWindow(TWindow* parent = nullptr, const char* title = nullptr, TModule* module = nullptr);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The framework object of a window handle (null when the window has none).
    static TWindow* FromHandle(HWND hwnd);

    TWindowAttr Attr;

    // --- Life on screen ---
    virtual bool Create();
    virtual void Destroy(int retVal = 0);
    virtual void SetupWindow();
    virtual void CleanupWindow() {}
    virtual bool CanClose() { return true; }
    virtual void CloseWindow(int retVal = 0);
    virtual bool ShowWindow(int cmdShow);
    virtual bool EnableWindow(bool enable);
    virtual void Paint(TDC& dc, bool erase, TRect& rect);
    // The class name the window system shows (the C++ class).
    virtual std::string GetClassName() const;

    // --- Messages ---
    // The response-table search: derived classes search their own entries first (SearchTable)
    // and then call their base's Find.
    virtual bool Find(TEventInfo& info);
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled.
    LRESULT DefaultProcessing();
    // Whether the window's table takes the left button: its press, its release or a double-click.
    bool TakesClicks();
    LRESULT SendMessageA(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessageA(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // --- Relations ---
    HWND GetHandle() const { return m_hWnd; }
    TWindow* GetParentO() const { return m_pParent; }
    HWND GetParentH() const { return m_pParent ? m_pParent->m_hWnd : nullptr; }
    // Moves the window under another parent (and its handle too when both exist).
    void SetParent(TWindow* parent);
    TApplication* GetApplication() const;
    TModule* GetModule() const { return m_pModule; }
    const std::vector<TWindow*>& GetChildren() const { return m_Children; }
    TWindow* ChildWithId(int id) const;
    // Children made before their parent was created are created with it, unless this is off.
    void EnableAutoCreate(bool on) { m_bAutoCreate = on; }

    // --- Text, colours ---
    const std::string& GetCaption() const { return m_sTitle; }
    void SetCaption(const std::string& title);
    void SetBkgndColor(const TColor& color);
    const TColor& GetBkgndColor() const { return m_BkgndColor; }

    // --- Wrappers of the window system for this window ---
    bool IsWindow() const;
    bool IsWindowVisible() const;
    bool IsWindowEnabled() const;
    HWND SetFocus();
    void Invalidate(bool erase = true);
    void InvalidateRect(const TRect& rect, bool erase = true);
    void UpdateWindow();
    TRect GetClientRect() const;
    TRect GetWindowRect() const;
    void ClientToScreen(TPoint& point) const;
    void ScreenToClient(TPoint& point) const;
    bool SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags);
    bool SetWindowPos(HWND insertAfter, const TRect& rect, UINT flags) {
        return SetWindowPos(insertAfter, rect.left, rect.top, rect.Width(), rect.Height(), flags);
    }
    bool MoveWindow(int x, int y, int w, int h, bool repaint = false);
    bool MoveWindow(const TRect& rect, bool repaint = false) {
        return MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc = nullptr);
    bool KillTimer(UINT_PTR id);

    // --- Handlers of the framework's own table ---
    void EvPaint();
    bool EvEraseBkgnd(HDC hdc);
    void EvClose();
    void EvDestroy();
    void EvSetFocus(HWND lostFocus);
    void EvKillFocus(HWND getFocus);

    // False once the window is deleted: code that calls a handler which may delete the window
    // keeps a token and looks at it before touching the window again.
    std::shared_ptr<const bool> LifeToken() const { return m_pLife; }

protected:
    // A child window left this window (deleted, or moved under another parent).
    virtual void ChildRemoved(TWindow* child) { (void)child; }
    // Searches one class's entries; sets the object and the entry when found.
    bool SearchEntries(const TResponseTableEntry* entries, size_t count, TEventInfo& info);
    template <size_t N> bool SearchTable(const TResponseTableEntry (&table)[N], TEventInfo& info) {
        return SearchEntries(table, N, info);
    }

private:
    static LRESULT StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT ReceiveMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void CreateChildren();
    void RemoveChild(TWindow* child);

    struct CurrentMessage {
        UINT msg = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    HWND m_hWnd = nullptr;
    TWindow* m_pParent;
    TModule* m_pModule;
    TApplication* m_pApplication;
    std::vector<TWindow*> m_Children;
    bool m_bAutoCreate;
    std::string m_sTitle;
    TColor m_BkgndColor = TColor::White;
    CurrentMessage m_Current;
    std::shared_ptr<bool> m_pLife = std::make_shared<bool>(true);
};

// --- Response-table entries: ResponseEntry<kind>(&Class::Handler) ---
namespace rt::response {
template <class T> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> {
    using Class = C;
};
template <auto F> using ClassOf = typename MemberOf<decltype(F)>::Class;
inline UINT LoWord(uintptr_t v) { return static_cast<UINT>(v & 0xFFFF); }
inline UINT HiWord(uintptr_t v) { return static_cast<UINT>((v >> 16) & 0xFFFF); }
} // namespace rt::response

// Any message: R Handler(WPARAM, LPARAM), its result (32 bits) goes back to the sender.
template <UINT M, auto F> constexpr TResponseTableEntry OnMessage() {
    return {M, 0, [](TWindow& w, WPARAM wp, LPARAM lp) -> LRESULT {
                auto result = (static_cast<rt::response::ClassOf<F>&>(w).*F)(wp, lp);
                return static_cast<LRESULT>(static_cast<int32_t>(result));
            }};
}
// WM_COMMAND of one command id: void Handler().
template <UINT Id, auto F> constexpr TResponseTableEntry OnCommand() {
    return {WM_COMMAND, Id, [](TWindow& w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<rt::response::ClassOf<F>&>(w).*F)();
                return 0;
            }};
}
// void Handler(UINT timerId).
template <auto F> constexpr TResponseTableEntry OnTimer() {
    return {WM_TIMER, 0, [](TWindow& w, WPARAM wp, LPARAM) -> LRESULT {
                (static_cast<rt::response::ClassOf<F>&>(w).*F)(static_cast<UINT>(wp));
                return 0;
            }};
}
// void Handler(UINT key, UINT repeatCount, UINT flags).
template <UINT M, auto F> constexpr TResponseTableEntry OnKeyMessage() {
    return {M, 0, [](TWindow& w, WPARAM wp, LPARAM lp) -> LRESULT {
                auto v = static_cast<uintptr_t>(lp);
                (static_cast<rt::response::ClassOf<F>&>(w).*F)(static_cast<UINT>(wp), rt::response::LoWord(v),
                                                               rt::response::HiWord(v));
                return 0;
            }};
}
template <auto F> constexpr TResponseTableEntry OnKeyDown() { return OnKeyMessage<WM_KEYDOWN, F>(); }
template <auto F> constexpr TResponseTableEntry OnKeyUp() { return OnKeyMessage<WM_KEYUP, F>(); }
template <auto F> constexpr TResponseTableEntry OnChar() { return OnKeyMessage<WM_CHAR, F>(); }
// void Handler(HWND other).
template <UINT M, auto F> constexpr TResponseTableEntry OnFocusMessage() {
    return {M, 0, [](TWindow& w, WPARAM wp, LPARAM) -> LRESULT {
                (static_cast<rt::response::ClassOf<F>&>(w).*F)(reinterpret_cast<HWND>(wp));
                return 0;
            }};
}
template <auto F> constexpr TResponseTableEntry OnSetFocus() { return OnFocusMessage<WM_SETFOCUS, F>(); }
template <auto F> constexpr TResponseTableEntry OnKillFocus() { return OnFocusMessage<WM_KILLFOCUS, F>(); }
// void Handler().
template <UINT M, auto F> constexpr TResponseTableEntry OnPlainMessage() {
    return {M, 0, [](TWindow& w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<rt::response::ClassOf<F>&>(w).*F)();
                return 0;
            }};
}
template <auto F> constexpr TResponseTableEntry OnPaint() { return OnPlainMessage<WM_PAINT, F>(); }
template <auto F> constexpr TResponseTableEntry OnClose() { return OnPlainMessage<WM_CLOSE, F>(); }
template <auto F> constexpr TResponseTableEntry OnDestroy() { return OnPlainMessage<WM_DESTROY, F>(); }
// bool Handler(HDC).
template <auto F> constexpr TResponseTableEntry OnEraseBkgnd() {
    return {WM_ERASEBKGND, 0, [](TWindow& w, WPARAM wp, LPARAM) -> LRESULT {
                return (static_cast<rt::response::ClassOf<F>&>(w).*F)(reinterpret_cast<HDC>(wp)) ? 1 : 0;
            }};
}
// void Handler(UINT scrollCode, UINT thumbPos, HWND scrollBar).
template <auto F> constexpr TResponseTableEntry OnVScroll() {
    return {WM_VSCROLL, 0, [](TWindow& w, WPARAM wp, LPARAM lp) -> LRESULT {
                (static_cast<rt::response::ClassOf<F>&>(w).*F)(rt::response::LoWord(wp), rt::response::HiWord(wp),
                                                               reinterpret_cast<HWND>(lp));
                return 0;
            }};
}
// void Handler(UINT modKeys, const TPoint& point).
template <UINT M, auto F> constexpr TResponseTableEntry OnMouseMessage() {
    return {M, 0, [](TWindow& w, WPARAM wp, LPARAM lp) -> LRESULT {
                auto v = static_cast<uintptr_t>(lp);
                TPoint p(static_cast<int16_t>(rt::response::LoWord(v)), static_cast<int16_t>(rt::response::HiWord(v)));
                (static_cast<rt::response::ClassOf<F>&>(w).*F)(static_cast<UINT>(wp), p);
                return 0;
            }};
}
template <auto F> constexpr TResponseTableEntry OnLButtonDown() { return OnMouseMessage<WM_LBUTTONDOWN, F>(); }
template <auto F> constexpr TResponseTableEntry OnLButtonUp() { return OnMouseMessage<WM_LBUTTONUP, F>(); }
template <auto F> constexpr TResponseTableEntry OnLButtonDblClk() { return OnMouseMessage<WM_LBUTTONDBLCLK, F>(); }
// void Handler(UINT sizeType, const TSize& clientSize).
template <auto F> constexpr TResponseTableEntry OnSize() {
    return {WM_SIZE, 0, [](TWindow& w, WPARAM wp, LPARAM lp) -> LRESULT {
                auto v = static_cast<uintptr_t>(lp);
                (static_cast<rt::response::ClassOf<F>&>(w).*F)(static_cast<UINT>(wp),
                                                               TSize(rt::response::LoWord(v), rt::response::HiWord(v)));
                return 0;
            }};
}
