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

} // namespace

bool WindowManagerTellsFrameExtents() { return Supports("_NET_FRAME_EXTENTS"); }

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

bool WaitForFrameExtents(GtkWidget* window, uint64_t timeoutMs, rt::FrameExtents& extents) {
    if (!window || !WindowManagerTellsFrameExtents()) return false;
    return AwaitExtents(window, timeoutMs, extents);
}

} // namespace gtkdisplay
