#include "display/gtk/frame_extents.h"

#include "display/gtk/html_view.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>

namespace gtkdisplay {

namespace {

// How often the property is looked at again while its answer is awaited.
constexpr guint kLookAgainMs = 10;

GdkDisplay* X11Display() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

bool Supports(const char* hint) {
    GdkDisplay* display = X11Display();
    if (!display) return false;
    return gdk_x11_screen_supports_net_wm_hint(gdk_display_get_default_screen(display),
                                               gdk_atom_intern_static_string(hint)) != FALSE;
}

// The window's _NET_FRAME_EXTENTS: four cardinals, left, right, top, bottom.
bool ReadExtents(GtkWidget* window, rt::FrameExtents& extents) {
    GdkDisplay* display = X11Display();
    GdkWindow* w = window ? gtk_widget_get_window(window) : nullptr;
    if (!display || !w || !GDK_IS_X11_WINDOW(w)) return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    gdk_x11_display_error_trap_push(display);
    const int status = XGetWindowProperty(x, gdk_x11_window_get_xid(w),
                                          gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS"), 0, 4,
                                          False, XA_CARDINAL, &type, &format, &count, &after, &data);
    const bool trapped = gdk_x11_display_error_trap_pop(display) != 0;
    const bool ok = !trapped && status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data;
    if (ok) {
        // Format 32 comes as longs. A window manager's odd value counts for nothing rather than for
        // a frame larger than any screen.
        const auto* v = reinterpret_cast<const long*>(data);
        auto side = [](long n) { return static_cast<int>(std::clamp<long>(n, 0, 4096)); };
        extents = rt::FrameExtents{side(v[0]), side(v[1]), side(v[2]), side(v[3])};
    }
    if (data) XFree(data);
    return ok;
}

// Runs the main loop until the extents are read or the deadline passes.
bool AwaitExtents(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents) {
    const uint64_t deadline = RealMs() + timeoutMs;
    for (;;) {
        gdk_display_sync(X11Display());
        if (ReadExtents(window, extents)) return true;
        if (RealMs() >= deadline) return false;
        IterateUntil(std::min<uint64_t>(deadline, RealMs() + kLookAgainMs));
    }
}

Window XidOf(GtkWidget* window) {
    GdkWindow* w = window ? gtk_widget_get_window(window) : nullptr;
    return w && GDK_IS_X11_WINDOW(w) ? gdk_x11_window_get_xid(w) : None;
}

// The child of the root that holds the window: the frame a reparenting window manager put it in,
// else the window itself.
Window TopWindow(Display* x, Window w) {
    for (;;) {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, w, &root, &parent, &children, &count)) return None;
        if (children) XFree(children);
        if (parent == root || parent == None) return w;
        w = parent;
    }
}

// The outer rectangle of a child of the root (its border included), on the screen.
bool OuterRect(Display* x, Window w, int& left, int& top, int& right, int& bottom) {
    Window root = None;
    int gx = 0, gy = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(x, w, &root, &gx, &gy, &width, &height, &border, &depth)) return false;
    left = gx;
    top = gy;
    right = gx + static_cast<int>(width + 2 * border);
    bottom = gy + static_cast<int>(height + 2 * border);
    return true;
}

} // namespace

bool RequestFrameExtents(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents) {
    GdkDisplay* display = X11Display();
    if (!display || !window || !Supports("_NET_REQUEST_FRAME_EXTENTS")) return false;
    gtk_widget_realize(window);
    GdkWindow* w = gtk_widget_get_window(window);
    if (!w || !GDK_IS_X11_WINDOW(w)) return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.display = x;
    request.xclient.window = gdk_x11_window_get_xid(w);
    request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(x, gdk_x11_get_default_root_xwindow(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(x);
    return AwaitExtents(window, timeoutMs, extents);
}

bool MeasureShownFrame(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents) {
    GdkDisplay* display = X11Display();
    const Window xid = XidOf(window);
    if (!display || xid == None) return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    // The window manager shows the window once it has framed it.
    const uint64_t deadline = RealMs() + timeoutMs;
    for (;;) {
        gdk_display_sync(display);
        XWindowAttributes a{};
        gdk_x11_display_error_trap_push(display);
        const bool viewable = XGetWindowAttributes(x, xid, &a) && a.map_state == IsViewable;
        gdk_x11_display_error_trap_pop_ignored(display);
        if (viewable) break;
        if (RealMs() >= deadline) return false;
        IterateUntil(std::min<uint64_t>(deadline, RealMs() + kLookAgainMs));
    }
    if (ReadExtents(window, extents)) return true;
    // Nothing told: the window that holds it is the frame.
    gdk_x11_display_error_trap_push(display);
    XWindowAttributes a{};
    int cx = 0, cy = 0;
    Window child = None;
    int left = 0, top = 0, right = 0, bottom = 0;
    const Window frame = TopWindow(x, xid);
    const bool measured = frame != None && XGetWindowAttributes(x, xid, &a) &&
                          XTranslateCoordinates(x, xid, DefaultRootWindow(x), 0, 0, &cx, &cy, &child) &&
                          OuterRect(x, frame, left, top, right, bottom);
    const bool trapped = gdk_x11_display_error_trap_pop(display) != 0;
    if (!measured || trapped) return false;
    auto side = [](int n) { return std::clamp(n, 0, 4096); };
    extents = frame == xid ? rt::FrameExtents{}
                           : rt::FrameExtents{side(cx - left), side(right - (cx + a.width)), side(cy - top),
                                              side(bottom - (cy + a.height))};
    return true;
}

bool FrameCorner(GtkWidget* window, int& x, int& y) {
    GdkDisplay* display = X11Display();
    const Window xid = XidOf(window);
    if (!display || xid == None) return false;
    Display* server = GDK_DISPLAY_XDISPLAY(display);
    gdk_display_sync(display);
    gdk_x11_display_error_trap_push(display);
    int left = 0, top = 0, right = 0, bottom = 0;
    // Until the window manager shows the window, the window lies where it was made, outside any
    // frame: its place then says nothing of where the window manager puts the frame.
    XWindowAttributes shown{};
    const Window frame = TopWindow(server, xid);
    bool ok = XGetWindowAttributes(server, xid, &shown) && shown.map_state == IsViewable && frame != None &&
              OuterRect(server, frame, left, top, right, bottom);
    if (ok && frame == xid) {
        // A window manager that frames without reparenting tells its frame on the window.
        rt::FrameExtents extents;
        if (ReadExtents(window, extents)) {
            left -= extents.left;
            top -= extents.top;
        }
    }
    ok = gdk_x11_display_error_trap_pop(display) == 0 && ok;
    if (ok) {
        x = left;
        y = top;
    }
    return ok;
}

int FrameWindowBorder(GtkWidget* window) {
    GdkDisplay* display = X11Display();
    const Window xid = XidOf(window);
    if (!display || xid == None) return 0;
    Display* server = GDK_DISPLAY_XDISPLAY(display);
    gdk_x11_display_error_trap_push(display);
    Window root = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    const Window frame = TopWindow(server, xid);
    const bool read =
        frame != None && frame != xid && XGetGeometry(server, frame, &root, &x, &y, &width, &height, &border, &depth);
    const bool trapped = gdk_x11_display_error_trap_pop(display) != 0;
    return read && !trapped ? static_cast<int>(std::min(border, 4096u)) : 0;
}

void AskPlaceAsGiven(GtkWidget* window) {
    GdkGeometry geometry{};
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_USER_POS);
}

} // namespace gtkdisplay
