#include "display/gtk/gtk_display.h"

#include "display/gtk/cairo_canvas.h"
#include "display/gtk/frame_extents.h"
#include "display/gtk/html_view.h"
#include "display/gtk/keys.h"
#include "display/gtk/pdf_print.h"
#include "forms/dialogs.h"
#include "runtime/clock.h"
#include "runtime/desktop.h"
#include "runtime/text.h"
#include "win/key_rule.h"
#include "win/menu.h"
#include "win/stop_signals.h"
#include "win/winsys.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <sstream>
#include <unistd.h>
#include <utility>

using namespace gtkdisplay;

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr uint32_t kDesktopColor = 0x00403830;
constexpr uint32_t kFrameColor = 0x00A09890;
constexpr uint32_t kCaptionColor = 0x00844800;
constexpr const char* kProgramTitle = "RZ2000";
constexpr const char* kProgramName = "rz2000";
constexpr uint32_t kMenuColor = 0x00E8E4E0;
constexpr uint32_t kMenuOpenColor = 0x00C08040;
constexpr uint32_t kMenuTextColor = 0x00202020;
constexpr uint32_t kMenuBorderColor = 0x00808080;
// The most the GTK main loop runs at one peek of the queue.
constexpr int kPendingRunsAtPeek = 64;
// Real time the start gives a window manager that says it answers to tell the frame it will put
// around the window before it shows: one that answers does so at once, and one that never does
// (fluxbox) holds the start no longer than this.
constexpr uint64_t kFrameRequestWaitMs = 150;
// Real time the start gives the window manager to show the window (the frame is measured then),
// and then to give it the size that fits with its frame: both come at once from a window manager
// that does them, and one that does not holds the start no longer than this.
constexpr uint64_t kFrameShownWaitMs = 1000;
// Real time a move of the shown window gives the window manager to carry it out, before the frame's
// corner is looked at.
constexpr uint64_t kFrameMoveWaitMs = 300;

// What a window's painting left: its client area, kept between paints.
struct Backing {
    Backing(int w, int h) : width(w), height(h), surface(NewWhiteSurface(w, h)) {}
    ~Backing() { cairo_surface_destroy(surface); }
    Backing(const Backing&) = delete;
    Backing& operator=(const Backing&) = delete;
    int width;
    int height;
    cairo_surface_t* surface;
};

RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool IsChild(HWND hwnd) { return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_CHILD) != 0; }

// A window's client area on the screen.
RECT ClientOnScreen(HWND hwnd) {
    RECT c{};
    GetClientRect(hwnd, &c);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    return RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
}

// The part of the screen a window may show: its rectangle inside its parents' client areas.
RECT VisibleRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    for (HWND w = hwnd; IsChild(w);) {
        HWND parent = GetParent(w);
        if (!parent) break;
        r = Intersect(r, ClientOnScreen(parent));
        w = parent;
    }
    return r;
}

// The title the window manager and the taskbars show: the program's name, with the caption of
// the program's frame (its version) after it.
std::string WindowTitle(const std::string& caption) {
    const std::string name = kProgramTitle;
    if (caption.empty() || caption.compare(0, name.size(), name) == 0) return caption.empty() ? name : caption;
    return name + " - " + caption;
}

std::string CaptionOf(HWND hwnd) {
    char buffer[512];
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// The display open (one at a time), for the report of its end.
GtkDisplay::Impl* g_pOpen = nullptr;

} // namespace

struct GtkDisplay::Impl {
    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr;
    GtkWidget* area = nullptr;
    std::shared_ptr<ViewLayer> layer = std::make_shared<ViewLayer>();
    std::map<HWND, std::shared_ptr<Backing>> backings;
    // Set by the canvases when they draw: the window is shown again at the next wait.
    std::shared_ptr<bool> drawn = std::make_shared<bool>(false);
    std::string scene;
    std::string title;
    uint64_t drawsAsked = 1;
    uint64_t drawsDone = 0;
    // The screen's serial (key_rule.h) when the frame being made was composed; whether one was.
    uint64_t composedSerial = 0;
    uint64_t presentedSerial = 0;
    bool composed = false;
    GdkFrameClock* frameClock = nullptr;
    bool closeAsked = false;
    // The display server went away (the X server ended, the session closed): nothing of GTK is
    // called any more, and the program ends as on a hang-up.
    bool lost = false;
    HWND pressedOn = nullptr;

    // The size the window opens with: the design size, or the screen's room less the window
    // manager's frame when it is smaller, so that a frame maximised to it shows whole, key bar
    // included, with the window manager's title bar above it.
    int openWidth = kDefaultWidth;
    int openHeight = kDefaultHeight;
    // The desktop's room for windows; 0 when unknown.
    int roomWidth = 0;
    int roomHeight = 0;
    void FitOpenSize(const rt::FrameExtents& frame) {
        openWidth = kDefaultWidth;
        openHeight = kDefaultHeight;
        if (roomWidth > 0) openWidth = std::max(1, std::min(kDefaultWidth, roomWidth - frame.left - frame.right));
        if (roomHeight > 0) openHeight = std::max(1, std::min(kDefaultHeight, roomHeight - frame.top - frame.bottom));
    }
    // The least size of the drawing area: the frame of the program whole, with its key bar.
    int leastWidth = 0;
    int leastHeight = 0;
    // Where the window lies on the desktop, as last seen: kept for the end, when the display may
    // be gone.
    int desktopX = 0;
    int desktopY = 0;

    // The window manager's frame around the window, as last told or measured.
    rt::FrameExtents frame;
    // Moves the shown window so that its frame's outer corner lies at (x, y). A window manager
    // that takes the place asked for as the window's own (its frame's title bar and sides then
    // stand above and left of it), or as its frame's corner inside the border of its frame window
    // (twm), is asked once more, by what it missed.
    void MoveFrameTo(int x, int y);

    // --- Showing the platform's windows ---
    void Sync();
    void FitFrame(const std::vector<HWND>& order);
    void PlaceViews(const std::vector<HWND>& order);
    // No window left to show the program on: every loop ends.
    bool Gone() const;
    void AskDraw() {
        ++drawsAsked;
        if (area) gtk_widget_queue_draw(area);
    }
    void Compose(cairo_t* cr);
    void PaintFrame(cairo_t* cr, HWND hwnd);
    void PaintMenuCells(cairo_t* cr, const std::vector<rt::win::MenuCell>& cells);
    void PaintMenuLists(cairo_t* cr);

    // --- Input ---
    HWND WindowAt(int x, int y) const;
    void Click(UINT msg, int x, int y, uint64_t pressedAt);
    void CloseAsked();

    // --- The display's end ---
    void Lost();
    static int OnXConnectionLost(Display*);
    static void OnXConnectionLostGoOn(Display*, void*);

    // --- GTK signals ---
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static void OnAfterPaint(GdkFrameClock*, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEvent*, gpointer self);
    static void OnSize(GtkWidget*, GdkRectangle* allocation, gpointer self);
};

void GtkDisplay::Impl::MoveFrameTo(int x, int y) {
    int atX = 0, atY = 0;
    const bool known = FrameCorner(window, atX, atY);
    // Already there: asking again would move it under a window manager of another reading.
    if (known && atX == x && atY == y) return;
    gtk_window_move(GTK_WINDOW(window), x, y);
    if (!known) return;
    // Where the frame's corner lands under a window manager that reads the place as the window's
    // own (the whole frame then above and left of it), and under one that reads it as the frame's
    // corner inside the border of its frame window (twm: that border then above and left of it).
    const int border = FrameWindowBorder(window);
    const int insideX = x - frame.left;
    const int insideY = y - frame.top;
    // The window manager may first tell other places, such as the one it gives the window as it
    // shows it: only the place asked for, or one of the other readings, is its answer.
    const uint64_t deadline = RealMs() + kFrameMoveWaitMs;
    for (;;) {
        const bool read = window && !lost && FrameCorner(window, atX, atY);
        if (!read || (atX == x && atY == y)) return;
        if (atX == insideX && atY == insideY) break;
        if (border > 0 && atX == x - border && atY == y - border) {
            gtk_window_move(GTK_WINDOW(window), x + border, y + border);
            return;
        }
        if (RealMs() >= deadline) return;
        IterateUntil(std::min<uint64_t>(deadline, RealMs() + 10));
    }
    gtk_window_move(GTK_WINDOW(window), x + frame.left, y + frame.top);
}

void GtkDisplay::Impl::Sync() {
    if (!window) return;
    for (auto it = backings.begin(); it != backings.end();) {
        if (IsWindow(it->first))
            ++it;
        else
            it = backings.erase(it);
    }
    std::vector<HWND> order = rt::win::VisibleWindowsInOrder();
    std::ostringstream scene;
    std::string frameTitle;
    for (HWND hwnd : order) {
        RECT r = VisibleRect(hwnd);
        scene << reinterpret_cast<uintptr_t>(hwnd) << ':' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom
              << ';';
        if (GetMenu(hwnd)) scene << "menu;";
        if (!IsChild(hwnd)) {
            std::string caption = CaptionOf(hwnd);
            scene << caption << ';';
            if (frameTitle.empty()) frameTitle = caption;
        }
    }
    scene << "menus:" << rt::win::MenuSerial();
    // A window drawn counts as drawn once its frame is on the screen: a frame is made for it,
    // whatever changed.
    if (scene.str() != this->scene || *drawn || rt::win::ScreenAwaitsPresentation()) {
        this->scene = scene.str();
        *drawn = false;
        AskDraw();
    }
    FitFrame(order);
    frameTitle = WindowTitle(frameTitle);
    if (frameTitle != title) {
        title = frameTitle;
        gtk_window_set_title(GTK_WINDOW(window), rt::Cp1252ToUtf8(title).c_str());
    }
    PlaceViews(order);
}

// The window at the bottom is the frame of the program: the GTK window never becomes smaller
// than what it needs to show it whole, so that its key bar at the bottom stays on the screen.
void GtkDisplay::Impl::FitFrame(const std::vector<HWND>& order) {
    for (HWND hwnd : order) {
        if (IsChild(hwnd)) continue;
        RECT r{};
        GetWindowRect(hwnd, &r);
        const int width = std::max(0, static_cast<int>(r.right));
        const int height = std::max(0, static_cast<int>(r.bottom));
        if (width != leastWidth || height != leastHeight) {
            leastWidth = width;
            leastHeight = height;
            gtk_widget_set_size_request(area, width, height);
        }
        return;
    }
}

void GtkDisplay::Impl::PlaceViews(const std::vector<HWND>& order) {
    for (WebHtmlView* view : layer->views) {
        HWND host = view->Host();
        if (!IsWindowVisible(host)) {
            view->Show(false, 0, 0, 0, 0);
            continue;
        }
        RECT client = ClientOnScreen(host);
        const rt::CanvasRect& a = view->Area();
        RECT place{client.left + a.left, client.top + a.top, client.left + a.right, client.top + a.bottom};
        place = Intersect(place, VisibleRect(host));
        // The view lies above every window drawn by the platform: it steps aside while a window
        // over its own covers any of it.
        HWND top = host;
        while (IsChild(top) && GetParent(top))
            top = GetParent(top);
        bool covered = false;
        auto at = std::find(order.begin(), order.end(), top);
        if (at != order.end())
            for (auto it = std::next(at); it != order.end(); ++it)
                if (!IsChild(*it) && !IsEmpty(Intersect(VisibleRect(*it), place))) covered = true;
        view->Show(!covered && !IsEmpty(place), place.left, place.top, place.right - place.left,
                   place.bottom - place.top);
    }
}

void GtkDisplay::Impl::PaintFrame(cairo_t* cr, HWND hwnd) {
    RECT w{};
    GetWindowRect(hwnd, &w);
    RECT c = ClientOnScreen(hwnd);
    if (w.left == c.left && w.top == c.top && w.right == c.right && w.bottom == c.bottom) return;
    SetSourceColor(cr, kFrameColor);
    cairo_rectangle(cr, w.left, w.top, w.right - w.left, w.bottom - w.top);
    cairo_fill(cr);
    auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if ((style & WS_CAPTION) != WS_CAPTION) return;
    int inset = c.left - w.left;
    int top = w.top + inset;
    RECT band = rt::win::MenuBarRect(hwnd);
    int height = (IsEmpty(band) ? c.top : band.top) - top;
    if (!IsEmpty(band)) {
        SetSourceColor(cr, kMenuColor);
        cairo_rectangle(cr, band.left, band.top, band.right - band.left, band.bottom - band.top);
        cairo_fill(cr);
        PaintMenuCells(cr, rt::win::MenuBarCells(hwnd));
    }
    SetSourceColor(cr, kCaptionColor);
    cairo_rectangle(cr, c.left, top, c.right - c.left, height);
    cairo_fill(cr);
    rt::CanvasFont font;
    font.height = std::max(8, height - 4);
    font.bold = true;
    DrawText(cr, c.left + 6, top + 2, CaptionOf(hwnd), font, 0x00FFFFFF);
}

void GtkDisplay::Impl::PaintMenuCells(cairo_t* cr, const std::vector<rt::win::MenuCell>& cells) {
    rt::CanvasFont font;
    font.height = 12;
    for (const auto& cell : cells) {
        const RECT& r = cell.rect;
        if (cell.separator) {
            SetSourceColor(cr, kMenuBorderColor);
            cairo_rectangle(cr, r.left + 4, (r.top + r.bottom) / 2, r.right - r.left - 8, 1);
            cairo_fill(cr);
            continue;
        }
        if (cell.open || cell.hot) {
            SetSourceColor(cr, kMenuOpenColor);
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(cr);
        }
        uint32_t color = cell.open || cell.hot ? 0x00FFFFFF : kMenuTextColor;
        DrawText(cr, r.left + 8, r.top + (r.bottom - r.top - font.height) / 2 - 1, rt::win::MenuTextShown(cell.text),
                 font, color);
    }
}

void GtkDisplay::Impl::PaintMenuLists(cairo_t* cr) {
    rt::CanvasFont font;
    font.height = 12;
    for (const auto& list : rt::win::OpenMenuLists()) {
        const RECT& r = list.rect;
        SetSourceColor(cr, kMenuBorderColor);
        cairo_rectangle(cr, r.left - 1, r.top - 1, r.right - r.left + 2, r.bottom - r.top + 2);
        cairo_fill(cr);
        SetSourceColor(cr, kMenuColor);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
        PaintMenuCells(cr, list.cells);
        for (const auto& cell : list.cells)
            if (cell.popup)
                DrawText(cr, cell.rect.right - 14, cell.rect.top + 3, ">", font,
                         cell.open ? 0x00FFFFFF : kMenuTextColor);
    }
}

void GtkDisplay::Impl::Compose(cairo_t* cr) {
    SetSourceColor(cr, kDesktopColor);
    cairo_paint(cr);
    for (HWND hwnd : rt::win::VisibleWindowsInOrder()) {
        RECT visible = VisibleRect(hwnd);
        if (IsEmpty(visible)) continue;
        cairo_save(cr);
        cairo_rectangle(cr, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top);
        cairo_clip(cr);
        if (!IsChild(hwnd)) PaintFrame(cr, hwnd);
        RECT client = ClientOnScreen(hwnd);
        cairo_rectangle(cr, client.left, client.top, client.right - client.left, client.bottom - client.top);
        auto b = backings.find(hwnd);
        if (b != backings.end()) {
            cairo_set_source_surface(cr, b->second->surface, client.left, client.top);
        } else {
            cairo_set_source_rgb(cr, 1, 1, 1);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    PaintMenuLists(cr);
}

HWND GtkDisplay::Impl::WindowAt(int x, int y) const {
    std::vector<HWND> order = rt::win::VisibleWindowsInOrder();
    POINT p{x, y};
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        RECT r = VisibleRect(*it);
        if (PtInRect(&r, p)) return *it;
    }
    return nullptr;
}

void GtkDisplay::Impl::Click(UINT msg, int x, int y, uint64_t pressedAt) {
    // The menus take their presses first; the release of such a press goes nowhere.
    if (msg != WM_LBUTTONUP && rt::win::MenuClick(x, y)) {
        pressedOn = nullptr;
        Sync();
        return;
    }
    HWND target = msg == WM_LBUTTONUP ? pressedOn : WindowAt(x, y);
    if (msg != WM_LBUTTONUP) pressedOn = target;
    if (!IsWindow(target)) return;
    // A disabled window, or one whose top-level window is disabled (under a modal box), takes
    // no click.
    for (HWND w = target; w; w = IsChild(w) ? GetParent(w) : nullptr)
        if (!IsWindowEnabled(w)) return;
    POINT p{x, y};
    ScreenToClient(target, &p);
    RECT c{};
    GetClientRect(target, &c);
    if (msg != WM_LBUTTONUP && !PtInRect(&c, p)) return;
    auto lParam = static_cast<LPARAM>((static_cast<uint32_t>(p.y & 0xFFFF) << 16) | (p.x & 0xFFFF));
    rt::win::PostClickMessage(target, msg, msg == WM_LBUTTONUP ? 0 : 1, lParam, pressedAt);
}

void GtkDisplay::Impl::CloseAsked() {
    closeAsked = true;
    // The window at the bottom is the frame of the program: it decides whether to close.
    for (HWND hwnd : rt::win::VisibleWindowsInOrder()) {
        if (IsChild(hwnd)) continue;
        if (IsWindowEnabled(hwnd))
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        else
            gdk_display_beep(gdk_display_get_default());
        return;
    }
}

gboolean GtkDisplay::Impl::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    // What the windows show now goes into this frame.
    impl->composedSerial = rt::win::ScreenSerial();
    impl->composed = true;
    impl->Compose(cr);
    impl->drawsDone = impl->drawsAsked;
    return TRUE;
}

// The frame is made and handed to the display server: once the server has taken it (a round
// trip), what it holds is on the screen.
void GtkDisplay::Impl::OnAfterPaint(GdkFrameClock*, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->lost || !impl->window) return;
    gdk_display_sync(gtk_widget_get_display(impl->window));
    if (impl->lost) return;
    if (impl->composed) {
        impl->composed = false;
        rt::win::ScreenPresented(impl->composedSerial);
        // A loop that waits for a window to be drawn looks again: a message wakes it.
        if (impl->composedSerial > impl->presentedSerial)
            if (HWND top = rt::win::TopWindow()) PostMessageA(top, WM_NULL, 0, 0);
        impl->presentedSerial = std::max(impl->presentedSerial, impl->composedSerial);
    }
    const std::vector<WebHtmlView*> views = impl->layer->views;
    for (WebHtmlView* view : views)
        view->FramePresented();
}

namespace {
// The X server's stamp of an input event on the platform clock; keys and clicks share the one
// server clock.
uint64_t ServerTime(guint32 stamp) {
    static rt::win::EventClock clock;
    return clock.PlatformTime(stamp, rt::NowMs());
}

// Whether GDK has queued a double-click right behind this press. GDK makes the double-click as it
// takes the second press of one from the server, a copy of that press put in its queue at once,
// before it hands the press on: the press being handled has it next in the queue.
bool DoubleClickFollows(const GdkEventButton& press) {
    GdkDisplay* display = press.window ? gdk_window_get_display(press.window) : gdk_display_get_default();
    GdkEvent* next = display ? gdk_display_peek_event(display) : nullptr;
    if (!next) return false;
    const bool follows = next->type == GDK_2BUTTON_PRESS && next->button.window == press.window &&
                         next->button.button == press.button && next->button.time == press.time;
    gdk_event_free(next);
    return follows;
}
} // namespace

gboolean GtkDisplay::Impl::OnKey(GtkWidget*, GdkEventKey* event, gpointer) {
    UINT vk = VirtualKeyOf(*event);
    if (!vk) return TRUE;
    bool down = event->type == GDK_KEY_PRESS;
    // The key counts from when it was typed, which the X server stamped, not from when the
    // program took it: a screen drawn meanwhile is not what it was typed at.
    rt::win::PostKeyInput(vk, down ? TypedCharOf(*event) : 0, down, ServerTime(event->time));
    return TRUE;
}

gboolean GtkDisplay::Impl::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
    if (event->button != GDK_BUTTON_PRIMARY) return TRUE;
    UINT msg = 0;
    switch (event->type) {
    case GDK_BUTTON_PRESS:
        // The second press of a double-click reaches the windows as the double-click alone, as the
        // window system gives it: press, release, double-click, release.
        if (DoubleClickFollows(*event)) return TRUE;
        msg = WM_LBUTTONDOWN;
        break;
    case GDK_2BUTTON_PRESS:
        msg = WM_LBUTTONDBLCLK;
        break;
    case GDK_BUTTON_RELEASE:
        msg = WM_LBUTTONUP;
        break;
    default:
        return TRUE;
    }
    // A click counts from when it was pressed, as a key does.
    static_cast<Impl*>(self)->Click(msg, static_cast<int>(event->x), static_cast<int>(event->y),
                                    ServerTime(event->time));
    return TRUE;
}

gboolean GtkDisplay::Impl::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<Impl*>(self)->CloseAsked();
    return TRUE;
}

gboolean GtkDisplay::Impl::OnConfigure(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto& d = *static_cast<Impl*>(self);
    gtk_window_get_position(GTK_WINDOW(widget), &d.desktopX, &d.desktopY);
    return FALSE;
}

void GtkDisplay::Impl::OnDestroy(GtkWidget*, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    impl->window = impl->overlay = impl->area = nullptr;
    impl->layer->overlay = nullptr;
}

void GtkDisplay::Impl::OnSize(GtkWidget*, GdkRectangle* allocation, gpointer) {
    rt::win::SetScreenSize(allocation->width, allocation->height);
}

void GtkDisplay::Impl::Lost() {
    if (lost) return;
    lost = true;
    static const char kText[] = "rz2000: the display is gone; the program ends\n";
    ssize_t ignored = ::write(STDERR_FILENO, kText, sizeof kText - 1);
    (void)ignored;
    // The widgets are left as they are: destroying them would speak to the display again.
    window = overlay = area = nullptr;
    layer->overlay = nullptr;
    // Nothing reaches the screen any more: what the program paints counts as drawn.
    rt::win::SetScreenPresentedByDisplay(false);
    rt::win::StopAsBySignal(SIGHUP);
}

// Xlib reports the connection lost here, in the middle of whatever call met it; GDK's own report
// would end the process at once (status 1), before the program's end. Xlib goes on from here
// without the connection (each call then fails at once), and the program ends in order.
int GtkDisplay::Impl::OnXConnectionLost(Display*) {
    if (g_pOpen) g_pOpen->Lost();
    return 0;
}

void GtkDisplay::Impl::OnXConnectionLostGoOn(Display*, void*) {}

GtkDisplay::GtkDisplay() : m_pImpl(std::make_unique<Impl>()) {}

std::unique_ptr<GtkDisplay> GtkDisplay::Open(std::string& error) {
    // X11 first, Wayland's own protocol when there is no X server: the end of an X server (of
    // Xwayland with its compositor) is reported to the program, which then ends in order, while
    // GDK ends the process at once when a Wayland compositor goes away.
    // (Once: GDK keeps the text it is given, and never frees the one before.)
    // The name the desktop knows the program by (WM_CLASS, the application's name), whatever the
    // name of the executable (GLib takes the application's name once).
    static const bool kBackendsChosen =
        (gdk_set_allowed_backends("x11,*"), g_set_prgname(kProgramName), g_set_application_name(kProgramTitle), true);
    (void)kBackendsChosen;
    if (!gtk_init_check(nullptr, nullptr)) {
        error = "no display can be opened (DISPLAY or WAYLAND_DISPLAY names none that answers)";
        return nullptr;
    }
    // (After GTK's start, which sets its own from the executable's name.)
    gdk_set_program_class(kProgramTitle);
    std::unique_ptr<GtkDisplay> display(new GtkDisplay());
    Impl& d = *display->m_pImpl;
    g_pOpen = &d;
    gtkdisplay::EndOnWebLibraryFatalError();
    GdkDisplay* server = gdk_display_get_default();
    if (server && GDK_IS_X11_DISPLAY(server)) {
        XSetIOErrorHandler(&Impl::OnXConnectionLost);
        XSetIOErrorExitHandler(GDK_DISPLAY_XDISPLAY(server), &Impl::OnXConnectionLostGoOn, nullptr);
    }
    rt::DesktopWindow desktop;
    if (GdkDisplay* screen = gdk_display_get_default()) {
        GdkMonitor* monitor = gdk_display_get_primary_monitor(screen);
        if (!monitor && gdk_display_get_n_monitors(screen) > 0) monitor = gdk_display_get_monitor(screen, 0);
        if (monitor) {
            GdkRectangle room{};
            gdk_monitor_get_workarea(monitor, &room);
            d.roomWidth = std::max(0, room.width);
            d.roomHeight = std::max(0, room.height);
            desktop.left = room.x;
            desktop.top = room.y;
            desktop.width = room.width;
            desktop.height = room.height;
            GdkRectangle whole{};
            gdk_monitor_get_geometry(monitor, &whole);
            desktop.screenLeft = whole.x;
            desktop.screenTop = whole.y;
            desktop.screenWidth = whole.width;
            desktop.screenHeight = whole.height;
        }
    }
    d.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(d.window), kProgramTitle);
    // The window manager's frame, asked before the window shows: the window and its frame, title
    // bar included, fit the room from the start.
    const bool frameKnown = RequestFrameExtents(d.window, kFrameRequestWaitMs, desktop.frame);
    d.frame = desktop.frame;
    d.FitOpenSize(desktop.frame);
    gtk_window_set_default_size(GTK_WINDOW(d.window), d.openWidth, d.openHeight);
    gtk_window_move(GTK_WINDOW(d.window), desktop.left, desktop.top);
    AskPlaceAsGiven(d.window);
    d.overlay = gtk_overlay_new();
    d.area = gtk_drawing_area_new();
    gtk_widget_add_events(d.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    gtk_container_add(GTK_CONTAINER(d.overlay), d.area);
    gtk_container_add(GTK_CONTAINER(d.window), d.overlay);
    d.layer->overlay = GTK_OVERLAY(d.overlay);
    g_signal_connect(d.area, "draw", G_CALLBACK(&Impl::OnDraw), &d);
    g_signal_connect(d.area, "button-press-event", G_CALLBACK(&Impl::OnButton), &d);
    g_signal_connect(d.area, "button-release-event", G_CALLBACK(&Impl::OnButton), &d);
    g_signal_connect(d.area, "size-allocate", G_CALLBACK(&Impl::OnSize), &d);
    g_signal_connect(d.window, "key-press-event", G_CALLBACK(&Impl::OnKey), &d);
    g_signal_connect(d.window, "key-release-event", G_CALLBACK(&Impl::OnKey), &d);
    g_signal_connect(d.window, "delete-event", G_CALLBACK(&Impl::OnDelete), &d);
    g_signal_connect(d.window, "destroy", G_CALLBACK(&Impl::OnDestroy), &d);
    g_signal_connect(d.window, "configure-event", G_CALLBACK(&Impl::OnConfigure), &d);
    // A frame that keeps its placement places this window on the desktop.
    desktop.move = [&d](int x, int y) {
        d.desktopX = x;
        d.desktopY = y;
        if (d.window && !d.lost) d.MoveFrameTo(x, y);
    };
    desktop.position = [&d](int& x, int& y) {
        if (d.window && !d.lost) gtk_window_get_position(GTK_WINDOW(d.window), &d.desktopX, &d.desktopY);
        x = d.desktopX;
        y = d.desktopY;
        return true;
    };
    gtk_widget_show_all(d.window);
    // A window manager that tells its frame only once the window shows, or never tells it (twm):
    // the frame is measured then, and the window shrinks to fit.
    if (!frameKnown && MeasureShownFrame(d.window, kFrameShownWaitMs, desktop.frame) &&
        desktop.frame != rt::FrameExtents{}) {
        d.frame = desktop.frame;
        d.FitOpenSize(desktop.frame);
        gtk_window_resize(GTK_WINDOW(d.window), d.openWidth, d.openHeight);
        d.MoveFrameTo(desktop.left, desktop.top);
        // The program's frame takes the screen's size when it is made: the new size first.
        const uint64_t deadline = RealMs() + kFrameShownWaitMs;
        while (d.area && RealMs() < deadline &&
               (gtk_widget_get_allocated_width(d.area) != d.openWidth ||
                gtk_widget_get_allocated_height(d.area) != d.openHeight))
            IterateUntil(std::min<uint64_t>(deadline, RealMs() + 10));
    }
    rt::SetDesktopWindow(std::move(desktop));
    rt::win::SetScreenSize(d.openWidth, d.openHeight);
    // A window counts as drawn once the frame holding its painting is on the screen.
    d.frameClock = gtk_widget_get_frame_clock(d.window);
    if (d.frameClock) {
        g_object_ref(d.frameClock);
        g_signal_connect(d.frameClock, "after-paint", G_CALLBACK(&Impl::OnAfterPaint), &d);
        rt::win::SetScreenPresentedByDisplay(true);
    }
    return display;
}

GtkDisplay::~GtkDisplay() {
    Impl& d = *m_pImpl;
    if (g_pOpen == &d) g_pOpen = nullptr;
    // The window's last place stays known to the frame that saves it after the display.
    int x = 0;
    int y = 0;
    rt::ProgramWindowPosition(x, y);
    rt::SetDesktopWindow({});
    rt::win::SetScreenPresentedByDisplay(false);
    if (d.frameClock) {
        g_signal_handlers_disconnect_by_data(d.frameClock, &d);
        g_object_unref(d.frameClock);
        d.frameClock = nullptr;
    }
    if (d.lost) return;
    if (d.window) {
        g_signal_handlers_disconnect_by_data(d.area, &d);
        g_signal_handlers_disconnect_by_data(d.window, &d);
        gtk_widget_destroy(d.window);
        d.window = d.overlay = d.area = nullptr;
    }
    d.layer->overlay = nullptr;
    // What the destruction left for the main loop, without waiting.
    for (int i = 0; i < 100 && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
}

int GtkDisplay::SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    Impl& d = *m_pImpl;
    bool alone = d.window != nullptr;
    for (HWND hwnd : rt::win::VisibleWindowsInOrder())
        alone = alone && IsChild(hwnd);
    if (!alone) return ShowSystemBox(owner, text, caption, type);
    // A box before any window of the program (a second instance refused): a window of its own, the
    // box's size, in the middle of the screen, over whatever else the screen shows.
    constexpr int kBoxWidth = 560;
    constexpr int kBoxHeight = 300;
    gtk_window_resize(GTK_WINDOW(d.window), kBoxWidth, kBoxHeight);
    gtk_window_set_position(GTK_WINDOW(d.window), GTK_WIN_POS_CENTER_ALWAYS);
    rt::win::SetScreenSize(kBoxWidth, kBoxHeight);
    const int answer = ShowSystemBox(owner, text, caption, type);
    if (d.window) {
        gtk_window_set_position(GTK_WINDOW(d.window), GTK_WIN_POS_NONE);
        gtk_window_resize(GTK_WINDOW(d.window), d.openWidth, d.openHeight);
    }
    return answer;
}

void GtkDisplay::Beep(UINT) {
    if (m_pImpl->lost) return;
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

bool GtkDisplay::Impl::Gone() const {
    if (!window) return true;
    // The window was asked to close and nothing of the program is left on it.
    if (!closeAsked) return false;
    for (HWND hwnd : rt::win::VisibleWindowsInOrder())
        if (!IsChild(hwnd)) return false;
    return true;
}

bool GtkDisplay::TakePendingInput() {
    Impl& d = *m_pImpl;
    d.Sync();
    if (d.Gone()) return false;
    // What is ready now: keys, clicks, the drawing of what changed. Never a wait: a bound keeps a
    // source that is always ready from holding the program.
    for (int i = 0; i < kPendingRunsAtPeek && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
    return !d.Gone();
}

bool GtkDisplay::WaitForInput(uint64_t deadlineMs) {
    Impl& d = *m_pImpl;
    d.Sync();
    // No window to take input (the display gone with it), or nothing left on it: every loop ends.
    if (d.Gone()) return false;
    uint64_t now = rt::NowMs();
    if (deadlineMs != rt::kNoDeadline && deadlineMs <= now) return true;
    bool fired = false;
    guint timer = 0;
    if (deadlineMs != rt::kNoDeadline) {
        auto ms = static_cast<guint>(std::min<uint64_t>(deadlineMs - now, 24ULL * 3600 * 1000));
        timer = g_timeout_add(
            ms,
            [](gpointer f) -> gboolean {
                *static_cast<bool*>(f) = true;
                return G_SOURCE_REMOVE;
            },
            &fired);
    }
    g_main_context_iteration(nullptr, TRUE);
    if (timer && !fired) g_source_remove(timer);
    // A virtual clock moves with the waits of the display.
    if (fired && rt::IsVirtualClock() && rt::NowMs() < deadlineMs) rt::AdvanceClock(deadlineMs - rt::NowMs());
    return true;
}

std::unique_ptr<rt::Canvas> GtkDisplay::CreateWindowCanvas(HWND hwnd) {
    RECT c{};
    if (!GetClientRect(hwnd, &c)) return rt::MakeNullCanvas();
    auto& b = m_pImpl->backings[hwnd];
    if (!b || b->width != c.right || b->height != c.bottom) b = std::make_shared<Backing>(c.right, c.bottom);
    auto drawn = m_pImpl->drawn;
    return std::make_unique<CairoCanvas>(b->surface, [drawn] { *drawn = true; });
}

std::unique_ptr<rt::Canvas> GtkDisplay::CreateBitmapCanvas(int width, int height) {
    cairo_surface_t* surface = NewWhiteSurface(width, height);
    auto canvas = std::make_unique<CairoCanvas>(surface, nullptr);
    cairo_surface_destroy(surface);
    return canvas;
}

std::unique_ptr<rt::HtmlView> GtkDisplay::CreateHtmlView(HWND host) {
    if (m_pImpl->lost) return rt::DisplayBackend::CreateHtmlView(host);
    return std::make_unique<WebHtmlView>(host, m_pImpl->layer);
}

int GtkDisplay::PrintDocument(const rt::PrintJob& job) {
    std::string file;
    const int printed = gtkdisplay::PrintJobToPdf(job, file);
    // No printer received the document: the technician is told where its PDF is.
    if (printed) gtkdisplay::TellWherePrinted(file);
    return printed;
}

bool GtkDisplay::Present(uint64_t timeoutMs) {
    Impl& d = *m_pImpl;
    uint64_t deadline = RealMs() + timeoutMs;
    d.Sync();
    while (d.window && (d.drawsDone < d.drawsAsked || !gtk_widget_get_mapped(d.window)) && RealMs() < deadline) {
        bool fired = false;
        guint timer = g_timeout_add(
            static_cast<guint>(std::min<uint64_t>(deadline - RealMs(), 1000)),
            [](gpointer f) -> gboolean {
                *static_cast<bool*>(f) = true;
                return G_SOURCE_REMOVE;
            },
            &fired);
        g_main_context_iteration(nullptr, TRUE);
        if (!fired) g_source_remove(timer);
    }
    if (!d.window || d.drawsDone < d.drawsAsked) return false;
    gdk_display_sync(gdk_display_get_default());
    while (g_main_context_pending(nullptr) && RealMs() < deadline)
        g_main_context_iteration(nullptr, FALSE);
    return true;
}

bool GtkDisplay::Screenshot(rt::Picture& picture, const std::string& pngPath) {
    Impl& d = *m_pImpl;
    if (!d.window) return false;
    GdkWindow* w = gtk_widget_get_window(d.window);
    if (!w) return false;
    int width = gdk_window_get_width(w);
    int height = gdk_window_get_height(w);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(w, 0, 0, width, height);
    if (!pixbuf) return false;
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    picture.width = gdk_pixbuf_get_width(pixbuf);
    picture.height = gdk_pixbuf_get_height(pixbuf);
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const guchar* p = pixels + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * channels;
            picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] =
                (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
        }
    picture.name = pngPath;
    bool ok = true;
    if (!pngPath.empty()) {
        GError* error = nullptr;
        ok = gdk_pixbuf_save(pixbuf, pngPath.c_str(), "png", &error, nullptr) != FALSE;
        g_clear_error(&error);
    }
    g_object_unref(pixbuf);
    return ok;
}

bool GtkDisplay::EvaluateScript(HWND host, const std::string& script, std::string& value, uint64_t timeoutMs) {
    for (WebHtmlView* view : m_pImpl->layer->views)
        if (view->Host() == host) return view->Evaluate(rt::Cp1252ToUtf8(script), value, RealMs() + timeoutMs);
    return false;
}

unsigned long GtkDisplay::XWindowId() const {
    const Impl& d = *m_pImpl;
    GdkWindow* w = d.window ? gtk_widget_get_window(d.window) : nullptr;
    if (!w || !GDK_IS_X11_WINDOW(w)) return 0;
    return gdk_x11_window_get_xid(w);
}
