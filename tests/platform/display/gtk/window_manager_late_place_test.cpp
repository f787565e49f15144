// The program's frame on a 1024x768 screen under a window manager that tells an earlier place of
// the window before the one asked for: the window shown where it lay, then moved. The frame's
// corner lands where it was kept (at the screen's edge too) or at the first place, not past it by
// the earlier place's distance. Under the test's slow window manager, and under openbox itself.
// Each case has an X server of its own and runs the program's side (WindowManagerFrameProgram, of
// window_manager_frame_test.cpp) in a process of its own.
#include "frame_window_manager.h"
#include "gtk_test.h"
#include "runtime/process.h"
#include "xvfb.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// Xlib's names (None, Success...) after gtest's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using gtk_test::kWaitMs;

struct Place {
    const char* saved; // "X,Y" kept before the run, "" for none
    const char* at;    // where the frame's corner must land
};

// The places of the issue: one kept at the screen's edge, where the window of 800x600 and a frame
// of 2 pixels across and 25 down (openbox's, and the test's window manager's) fill the screen to
// its bottom right corner, and the first place of a run without one.
constexpr Place kPlaces[] = {{"222,143", "222,143"}, {"", "50,50"}};

// Runs the program's side on the server for one place.
// The program's side leaves its picture, named for the window manager and the place (no other
// case writes it, whichever shard runs beside): a side that ran no test leaves none.
void RunProgram(const std::string& display, const Place& place, const std::string& manager, int starts = 1) {
    SCOPED_TRACE(std::string("kept ") + (*place.saved ? place.saved : "none"));
    const std::string pictureName = "gtk-late-place-" + manager + "-" + (*place.saved ? "kept" : "new") + ".png";
    const std::string picture = gtk_test::PicturePath(pictureName);
    std::filesystem::remove(picture);
    const int child = gtk_test::StartThisProgram("WindowManagerFrameProgram.TheWholeFrameShows",
                                                 {{gtk_test::kGivenDisplayVariable, display},
                                                  {"RZ_GTK_FRAME_KIND", "placed"},
                                                  {"RZ_GTK_FRAME_SAVED", place.saved},
                                                  {"RZ_GTK_FRAME_AT", place.at},
                                                  {"RZ_GTK_FRAME_PICTURE", pictureName},
                                                  {"RZ_GTK_FRAME_STARTS", std::to_string(starts)}});
    ASSERT_GT(child, 0);
    EXPECT_EQ(rt::WaitProcess(child), 0) << "the program's side failed (its output is above)";
    EXPECT_TRUE(std::filesystem::exists(picture)) << "the program's side left no picture: it ran no test";
}

// Each place on a 1024x768 server of its own, with the window manager `start` runs on it (and
// `stop` ends).
void RunPlaces(const std::string& manager, const std::function<bool(const std::string&, std::string&)>& start,
               const std::function<void()>& stop) {
    for (const Place& place : kPlaces) {
        XvfbServer server;
        std::string error;
        ASSERT_TRUE(server.Start(static_cast<int>(kWaitMs), error, "1024x768x24")) << error;
        if (start(server.Display(), error))
            RunProgram(server.Display(), place, manager);
        else
            ADD_FAILURE() << error;
        stop();
        server.Stop(5000);
    }
}

TEST(GtkWindowManagerLatePlace, AnEarlierPlaceToldFirstIsNotTakenForTheAnswer) {
    std::unique_ptr<gtk_test::FrameWindowManager> manager;
    RunPlaces(
        "shows-late",
        [&](const std::string& display, std::string& error) {
            manager = std::make_unique<gtk_test::FrameWindowManager>(gtk_test::FrameWindowManager::Extents{1, 1, 20, 5},
                                                                     gtk_test::FrameWindowManager::Kind::ShowsLate);
            return manager->Start(display, error);
        },
        [&] { manager.reset(); });
}

// Ten starts in a row: the first puts the frame's corner at the first place, and each next one
// where the last kept it, which it keeps again. Under a window manager slow to carry out the place
// asked for, and under one that reads a place as its frame's corner inside the border of its frame
// window (twm): there each start used to put the frame its border up and left of the place kept,
// and kept that.
TEST(GtkWindowManagerLatePlace, TheKeptPlaceHoldsOverTenStarts) {
    using Manager = gtk_test::FrameWindowManager;
    const struct {
        const char* name;
        Manager::Extents extents;
        Manager::Kind kind;
    } managers[] = {
        {"ten-shows-late", {1, 1, 20, 5, 0}, Manager::Kind::ShowsLate},
        {"ten-borders", {0, 0, 21, 0, 2}, Manager::Kind::Borders},
    };
    for (const auto& m : managers) {
        SCOPED_TRACE(m.name);
        XvfbServer server;
        std::string error;
        ASSERT_TRUE(server.Start(static_cast<int>(kWaitMs), error, "1024x768x24")) << error;
        Manager manager(m.extents, m.kind);
        if (manager.Start(server.Display(), error))
            RunProgram(server.Display(), Place{"", "50,50"}, m.name, 10);
        else
            ADD_FAILURE() << error;
        manager.Stop();
        server.Stop(5000);
    }
}

// Whether a window manager runs on the server (it says so on the root window).
bool WindowManagerRuns(Display* x) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool runs = XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), 0,
                                         1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                      count == 1;
    if (data) XFree(data);
    return runs;
}

// Openbox tells the place it first gives the window, then the one asked for, in its own time:
// each run may see either order, and every run must land on the place asked for.
TEST(GtkWindowManagerLatePlace, UnderOpenboxTheFrameLandsWhereAsked) {
    int openbox = -1;
    // A connection held meanwhile: the server ends with its last client.
    Display* watch = nullptr;
    RunPlaces(
        "openbox",
        [&](const std::string& display, std::string& error) {
            const std::string before = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
            ::setenv("DISPLAY", display.c_str(), 1);
            openbox = rt::StartProcess({"openbox", "--sm-disable"});
            if (before.empty())
                ::unsetenv("DISPLAY");
            else
                ::setenv("DISPLAY", before.c_str(), 1);
            if (openbox <= 0) {
                error = "openbox cannot be started (scripts/setup installs it)";
                return false;
            }
            // Openbox says it runs once it manages the screen.
            watch = XOpenDisplay(display.c_str());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
            while (watch && !WindowManagerRuns(watch) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (watch && WindowManagerRuns(watch)) return true;
            error = "openbox did not take the screen (is it installed? scripts/setup installs it)";
            return false;
        },
        [&] {
            if (openbox > 0) {
                ::kill(openbox, SIGTERM);
                rt::WaitProcess(openbox);
                openbox = -1;
            }
            if (watch) XCloseDisplay(watch);
            watch = nullptr;
        });
}

} // namespace
