// What the desktop shows of the program's window: its title in the window manager's title bar and
// the taskbars (the program's name, with the frame's caption, its version, after it) and the name
// the desktop groups it by (WM_CLASS).
#include "display/gtk/gtk_display.h"
#include "framework/frame.h"
#include "gtk_test.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <string>

// Xlib's names (None, Success...) after gtest's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The window's _NET_WM_NAME (UTF-8) and the two halves of its WM_CLASS, read on a connection of
// the test's own.
struct Names {
    std::string title, instance, klass;
};

Names ReadNames(unsigned long window) {
    Names names;
    Display* x = XOpenDisplay(nullptr);
    if (!x) return names;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data)
        names.title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    XClassHint hint{};
    if (XGetClassHint(x, window, &hint)) {
        names.instance = hint.res_name ? hint.res_name : "";
        names.klass = hint.res_class ? hint.res_class : "";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    XCloseDisplay(x);
    return names;
}

class GtkWindowTitle : public InstallationTest {};

TEST_F(GtkWindowTitle, TheDesktopShowsTheProgramsName) {
    rt::UseVirtualClock(false);
    std::string error;
    std::unique_ptr<GtkDisplay> display = GtkDisplay::Open(error);
    ASSERT_TRUE(display) << error;
    rt::SetDisplayBackend(display.get());
    struct Case {
        const char* caption; // the program's frame's, Windows-1252
        const char* title;   // the window's, UTF-8
    } cases[] = {{"0.1", "RZ2000 - 0.1"},
                 {"V2.4 donn\xE9"
                  "es",
                  "RZ2000 - V2.4 donn\xC3\xA9"
                  "es"},
                 {"RZ2000 Ri", "RZ2000 Ri"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TFrameWindow frame(nullptr, c.caption);
        ASSERT_TRUE(frame.Create());
        frame.ShowWindow(SW_SHOW);
        ASSERT_TRUE(display->Present(gtk_test::kWaitMs));
        const Names names = ReadNames(display->XWindowId());
        EXPECT_EQ(names.title, c.title);
        EXPECT_EQ(names.instance, "rz2000");
        EXPECT_EQ(names.klass, "RZ2000");
    }
    rt::SetDisplayBackend(nullptr);
    display.reset();
}

} // namespace
