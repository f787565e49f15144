// The program's frame on the GTK display under a window manager that puts a title bar and borders
// around the window, on a 640x480 and an 800x600 screen, placed (with and without a place kept) and
// maximised: the whole frame of the window manager, title bar included, lies on the screen, the
// program's frame (and so its key bar at the bottom) lies whole in the window, and the place kept is
// the frame's corner, where the next run puts it again. So under a window manager that tells its
// frame before the window shows, one that tells it only once the window shows, one that says it
// answers and never does (the start waits no more than a short bound), and one that tells nothing
// and puts the window in a frame window of its own (the frame measured once the window shows).
// Each case has an X server of its own with the test's window manager, and runs the program's side
// in a process of its own.
#include "display/gtk/gtk_display.h"
#include "frame_window_manager.h"
#include "gtk_test.h"
#include "runtime/process.h"
#include "shell/mirvanWindow.h"
#include "support/installation.h"
#include "support/screen.h"
#include "xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using gtk_test::kWaitMs;

// What the test gives the process of the program's side.
const char* const kFrameKind = "RZ_GTK_FRAME_KIND";   // "placed" or "maximised"
const char* const kFrameSaved = "RZ_GTK_FRAME_SAVED"; // "X,Y" kept in SVGDATA.INI before the run; empty: none
const char* const kFrameAt = "RZ_GTK_FRAME_AT";       // "X,Y" where the frame's corner must land
const char* const kFramePicture = "RZ_GTK_FRAME_PICTURE";        // the picture's file name (gtk_test::PicturePath)
// How many starts in a row (1 when not given): each opens the display and the program's frame,
// and ends them, the next one starting from the place the last one kept.
const char* const kFrameStarts = "RZ_GTK_FRAME_STARTS";

// The program's window on the server, and the frame the window manager keeps around it.
struct OnServer {
    int x = 0, y = 0, width = 0, height = 0; // the window itself
    long left = -1, right = -1, top = -1, bottom = -1;
    int screenWidth = 0, screenHeight = 0;
    std::string Describe() const {
        std::ostringstream o;
        o << "window " << x << "," << y << " " << width << "x" << height << ", frame " << left << "/" << right << "/"
          << top << "/" << bottom << ", screen " << screenWidth << "x" << screenHeight;
        return o.str();
    }
    bool FrameOnScreen() const {
        return left >= 0 && x - left >= 0 && y - top >= 0 && x + width + right <= screenWidth &&
               y + height + bottom <= screenHeight;
    }
};

bool ReadOnServer(unsigned long window, OnServer& s) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    bool ok = false;
    Window child = 0;
    XWindowAttributes a{};
    if (XGetWindowAttributes(x, window, &a) &&
        XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &s.x, &s.y, &child)) {
        s.width = a.width;
        s.height = a.height;
        s.screenWidth = DisplayWidth(x, DefaultScreen(x));
        s.screenHeight = DisplayHeight(x, DefaultScreen(x));
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data && count == 4) {
            const auto* v = reinterpret_cast<const long*>(data);
            s.left = v[0];
            s.right = v[1];
            s.top = v[2];
            s.bottom = v[3];
            ok = true;
        }
        if (data) XFree(data);
        if (!ok) {
            // Nothing told: the window the window manager put it in is its frame.
            Window w = window;
            for (;;) {
                Window root = 0, parent = 0;
                Window* children = nullptr;
                unsigned n = 0;
                if (!XQueryTree(x, w, &root, &parent, &children, &n)) break;
                if (children) XFree(children);
                if (parent == root) break;
                w = parent;
            }
            Window root = 0;
            int fx = 0, fy = 0;
            unsigned fw = 0, fh = 0, border = 0, depth = 0;
            if (w != window && XGetGeometry(x, w, &root, &fx, &fy, &fw, &fh, &border, &depth)) {
                s.left = s.x - fx;
                s.top = s.y - fy;
                s.right = fx + static_cast<long>(fw + 2 * border) - (s.x + s.width);
                s.bottom = fy + static_cast<long>(fh + 2 * border) - (s.y + s.height);
                ok = true;
            }
        }
    }
    XCloseDisplay(x);
    return ok;
}

bool ParsePlace(const char* text, int& x, int& y) { return text && std::sscanf(text, "%d,%d", &x, &y) == 2; }

// The program's side, in the process the test starts.
class WindowManagerFrameProgram : public InstallationTest {};

TEST_F(WindowManagerFrameProgram, TheWholeFrameShows) {
    const char* kind = std::getenv(kFrameKind);
    if (!kind) GTEST_SKIP() << "runs in the process of GtkWindowManagerFrame";
    const bool maximised = std::string(kind) == "maximised";
    int atX = 0;
    int atY = 0;
    ASSERT_TRUE(ParsePlace(std::getenv(kFrameAt), atX, atY));
    const char* picture = std::getenv(kFramePicture);
    ASSERT_TRUE(picture);
    rt::UseVirtualClock(false);
    inst.WriteSetup("PathPreservedFiles=SAVE\\\n");
    std::filesystem::create_directories(inst.Root() + "/SAVE");
    int savedX = 0;
    int savedY = 0;
    if (ParsePlace(std::getenv(kFrameSaved), savedX, savedY))
        inst.WriteFile("SAVE/SVGDATA.INI",
                       "[Window]\r\nX=" + std::to_string(savedX) + "\r\nY=" + std::to_string(savedY) + "\r\n");

    const char* startsText = std::getenv(kFrameStarts);
    const int starts = startsText ? std::atoi(startsText) : 1;
    for (int start = 1; start <= starts && !HasFailure(); ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        std::string error;
        std::unique_ptr<GtkDisplay> display = GtkDisplay::Open(error);
        ASSERT_TRUE(display) << error;
        rt::SetDisplayBackend(display.get());
        OnServer s;
        {
            mirvanWindow frame(nullptr, "RZ2000", nullptr, maximised);
            ASSERT_TRUE(frame.Create());
            frame.ShowWindow(SW_SHOW);
            ASSERT_TRUE(display->Present(kWaitMs));
            // The window manager places the window in its own time: look until the frame's corner is
            // where it must be.
            const uint64_t deadline = rt::NowMs() + kWaitMs;
            while (!(ReadOnServer(display->XWindowId(), s) && s.x - s.left == atX && s.y - s.top == atY) &&
                   rt::NowMs() < deadline)
                screen::RunFor(20);
            EXPECT_EQ(s.x - s.left, atX) << s.Describe();
            EXPECT_EQ(s.y - s.top, atY) << s.Describe();
            EXPECT_TRUE(s.FrameOnScreen()) << "the whole frame, title bar included, on the screen: " << s.Describe();
            // The program's frame, its key bar at the bottom, lies whole in the window.
            const TRect r = frame.GetWindowRect();
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, s.width) << s.Describe();
            EXPECT_LE(r.bottom, s.height) << s.Describe();
            if (maximised) {
                EXPECT_EQ(r, TRect(0, 0, s.width, s.height)) << s.Describe();
            }
            // The picture of the window, to be looked at.
            rt::Picture shot;
            EXPECT_TRUE(display->Screenshot(shot, gtk_test::PicturePath(picture)));
        }
        // The place kept is the frame's corner.
        const std::string kept = inst.ReadFile("SAVE/SVGDATA.INI");
        if (maximised) {
            EXPECT_EQ(kept, "");
        } else {
            EXPECT_NE(kept.find("X=" + std::to_string(atX) + "\r\n"), std::string::npos) << kept;
            EXPECT_NE(kept.find("Y=" + std::to_string(atY) + "\r\n"), std::string::npos) << kept;
        }
        rt::SetDisplayBackend(nullptr);
        display.reset();
    }
}

using Manager = gtk_test::FrameWindowManager;

struct FrameCase {
    const char* screen; // the X server's screen
    const char* kind;
    const char* saved; // the place kept before the run, "" for none
    const char* at;    // where the frame's corner must land
    Manager::Kind manager;
    // The most the start may wait between asking the window manager for the frame and asking it
    // to show the window (ms); 0: not looked at.
    int showWithinMs = 0;
};

// How a case names its window manager: in its messages, and at the end of its picture's name.
struct ManagerNames {
    const char* described;
    const char* picture;
};

ManagerNames Named(Manager::Kind kind) {
    switch (kind) {
    case Manager::Kind::TellsOnRequest:
        return {"", ""};
    case Manager::Kind::TellsOnceMapped:
        return {", extents told once the window maps", "-told-once-mapped"};
    case Manager::Kind::NeverAnswers:
        return {", requests for the extents never answered", "-never-answers"};
    case Manager::Kind::Reparents:
        return {", a frame window of its own and nothing told", "-reparents"};
    case Manager::Kind::Borders:
        return {", a frame window with a border of its own and nothing told", "-borders"};
    case Manager::Kind::MapsLate:
        return {", slow to show the window", "-maps-late"};
    case Manager::Kind::ShowsLate:
        return {", shown late, where it lay first", "-shows-late"};
    }
    return {"", ""};
}

// One case: an X server and the window manager of its own, the program's side in a process.
void RunFrameCase(const FrameCase& c) {
    SCOPED_TRACE(std::string(c.screen) + ", " + c.kind + ", kept " + (*c.saved ? c.saved : "none") +
                 Named(c.manager).described);
    XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(static_cast<int>(kWaitMs), error, c.screen)) << error;
    // Borders of a pixel, a title bar of 24 and a handle of 5 below (and around them, for the
    // window manager whose frame window has one, a border of 2).
    Manager manager({1, 1, 24, 5, 2}, c.manager);
    ASSERT_TRUE(manager.Start(server.Display(), error)) << error;
    // The program's side leaves its picture, named for the case's screen, kind and window manager
    // (no other test's case writes it, whichever shard runs beside): a side that ran no test
    // leaves none.
    const std::string screen(c.screen);
    const std::string pictureName = std::string("gtk-frame-") + c.kind + "-" + screen.substr(0, screen.rfind('x')) +
                                    Named(c.manager).picture + ".png";
    const std::string picture = gtk_test::PicturePath(pictureName);
    std::filesystem::remove(picture);
    std::vector<std::pair<std::string, std::string>> given = {
        {gtk_test::kGivenDisplayVariable, server.Display()},
        {kFrameKind, c.kind},
        {kFrameSaved, c.saved},
        {kFrameAt, c.at},
        {kFramePicture, pictureName},
    };
    const int child = gtk_test::StartThisProgram("WindowManagerFrameProgram.TheWholeFrameShows", given);
    ASSERT_GT(child, 0);
    EXPECT_EQ(rt::WaitProcess(child), 0) << "the program's side failed (its output is above)";
    EXPECT_TRUE(std::filesystem::exists(picture)) << "the program's side left no picture: it ran no test";
    if (c.showWithinMs > 0) {
        // The one step the bound is about, timed by the window manager (not the whole start, which
        // a busy machine stretches): the request for the frame, then the request to show.
        const long long ms = manager.RequestToShowMs();
        EXPECT_GE(ms, 0) << "the start asks for the frame, then shows the window";
        EXPECT_LE(ms, c.showWithinMs) << "the start waited for an answer that does not come";
    }
    manager.Stop();
    server.Stop(5000);
}

TEST(GtkWindowManagerFrame, On640x480TheWholeFrameShows) {
    RunFrameCase({"640x480x24", "placed", "", "0,0", Manager::Kind::TellsOnRequest});
    RunFrameCase({"640x480x24", "placed", "300,200", "0,0", Manager::Kind::TellsOnRequest});
    RunFrameCase({"640x480x24", "maximised", "", "0,0", Manager::Kind::TellsOnRequest});
}

TEST(GtkWindowManagerFrame, On800x600TheWholeFrameShows) {
    RunFrameCase({"800x600x24", "placed", "", "0,0", Manager::Kind::TellsOnRequest});
    RunFrameCase({"800x600x24", "placed", "120,80", "0,0", Manager::Kind::TellsOnRequest});
    RunFrameCase({"800x600x24", "maximised", "", "0,0", Manager::Kind::TellsOnRequest});
}

// On a larger screen the frame lands where it was kept, and is kept there again.
TEST(GtkWindowManagerFrame, TheFrameLandsWhereItWasKept) {
    RunFrameCase({"1024x768x24", "placed", "100,80", "100,80", Manager::Kind::TellsOnRequest});
    RunFrameCase({"1024x768x24", "placed", "", "50,50", Manager::Kind::TellsOnRequest});
}

// A window manager slow to show the window (a loaded machine): the place the program asks for
// meanwhile is not taken for its answer, and the frame lands at the corner all the same.
TEST(GtkWindowManagerFrame, AWindowManagerSlowToShowTheWindowPutsTheFrameWhereAsked) {
    RunFrameCase({"640x480x24", "placed", "", "0,0", Manager::Kind::MapsLate});
    RunFrameCase({"1024x768x24", "placed", "100,80", "100,80", Manager::Kind::MapsLate});
}

// A window manager that tells the frame only once the window maps: the window shrinks then.
TEST(GtkWindowManagerFrame, ExtentsToldOnceTheWindowMapsShrinkTheWindow) {
    RunFrameCase({"800x600x24", "placed", "", "0,0", Manager::Kind::TellsOnceMapped});
    RunFrameCase({"640x480x24", "maximised", "", "0,0", Manager::Kind::TellsOnceMapped});
}

// A window manager that says it tells the frame before the window shows and never does (fluxbox):
// the start waits for its answer no longer than a short bound, and the frame told once the window
// shows fits it.
TEST(GtkWindowManagerFrame, AWindowManagerThatNeverAnswersHoldsNoStart) {
    RunFrameCase({"800x600x24", "placed", "", "0,0", Manager::Kind::NeverAnswers, 1900});
    RunFrameCase({"640x480x24", "maximised", "", "0,0", Manager::Kind::NeverAnswers, 1900});
}

// A window manager that tells nothing of its frame and puts the window in a frame window of its
// own (twm): the frame is measured once the window shows, and the whole of it lies on the screen,
// with a place kept or at the edge, where the window is moved to its frame's corner however the
// window manager reads a move. (Each test a few cases: each case starts a server, the window
// manager and the program's side, and the tests spread over the program's shards.)
TEST(GtkWindowManagerFrame, AFrameToldByNothingIsMeasuredOnceTheWindowShows) {
    RunFrameCase({"640x480x24", "placed", "", "0,0", Manager::Kind::Reparents});
    RunFrameCase({"640x480x24", "placed", "300,200", "0,0", Manager::Kind::Reparents});
}

TEST(GtkWindowManagerFrame, AFrameToldByNothingFitsAMaximisedWindowAndKeepsAPlace) {
    RunFrameCase({"640x480x24", "maximised", "", "0,0", Manager::Kind::Reparents});
    RunFrameCase({"1024x768x24", "placed", "100,80", "100,80", Manager::Kind::Reparents});
}

// A place at the screen's edge moves in by the frame: 1024 - 800 - 2, 768 - 600 - 29.
TEST(GtkWindowManagerFrame, AFrameToldByNothingMovesAPlaceAtTheEdgeIn) {
    RunFrameCase({"1024x768x24", "placed", "900,700", "222,139", Manager::Kind::Reparents});
    // The same with a border around the frame window, which a place asked for leaves out (twm).
    RunFrameCase({"1024x768x24", "placed", "900,700", "218,135", Manager::Kind::Borders});
}

// With a border around the frame window, which a place asked for leaves out (twm).
TEST(GtkWindowManagerFrame, AFrameWindowWithABorderOfItsOwnIsMeasuredOnceTheWindowShows) {
    RunFrameCase({"640x480x24", "placed", "", "0,0", Manager::Kind::Borders});
    RunFrameCase({"1024x768x24", "placed", "100,80", "100,80", Manager::Kind::Borders});
}

} // namespace
