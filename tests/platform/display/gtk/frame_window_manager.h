#pragma once
// A window manager of the test's own on an X server: it draws no frame, but keeps the room of one
// (a title bar, borders) around each top-level window, as a window manager that frames its windows
// does. It runs on a connection and a thread of its own until stopped. Of its kinds:
//  - TellsOnRequest: it tells the frame's extents on the window (_NET_FRAME_EXTENTS), before the
//    window shows when asked (_NET_REQUEST_FRAME_EXTENTS), and places a window asked to lie at
//    (x, y) with its frame's corner there (the window itself at x + left, y + top);
//  - TellsOnceMapped: the same, but it tells the extents only once a window maps, and does not
//    say it answers requests;
//  - NeverAnswers: as TellsOnceMapped, but it says that it answers requests and never does
//    (fluxbox);
//  - Reparents: as twm: it tells nothing (no EWMH at all), puts each window into a frame window of
//    its own, places the frame's corner where the window asked to show (as it lies at its
//    mapping), and takes a later move as the place of the window itself, its frame then above and
//    left of it;
//  - Borders: as twm with its border: as Reparents, but its frame window has a border of its own
//    (`Extents::border` pixels, around the title bar and the sides), and a place asked, at the
//    window's mapping and later, is the frame's corner inside that border (its outer corner then
//    above and left of it by the border);
//  - ShowsLate: as TellsOnRequest, but slow as openbox can be: it shows a window only when the
//    window asks for a place after asking to show (or a moment after, if it never does), first
//    where the window lay, and carries out the place asked for a moment later, so that the window
//    is seen at the earlier place between the two;
//  - MapsLate: as TellsOnRequest, but on a loaded machine: it takes a moment to come to a window's
//    request to show, and what the window asks meanwhile waits behind it.
// Each minimises a window asked to (WM_CHANGE_STATE: the window and its frame unmapped, its
// WM_STATE iconic) and shows it again at its next request to show. Told to before it starts, it
// minimises as a compositing window manager may, keeping the window mapped (its WM_STATE iconic and
// its _NET_WM_STATE hidden), and shows it again when asked to make it the active window
// (_NET_ACTIVE_WINDOW, as a task bar does).
#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace gtk_test {

class FrameWindowManager {
public:
    struct Extents {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        // The frame window's own border (Borders), outside the four above.
        int border = 0;
    };
    enum class Kind { TellsOnRequest, TellsOnceMapped, NeverAnswers, Reparents, Borders, ShowsLate, MapsLate };
    FrameWindowManager(Extents extents, Kind kind);
    // `answersRequests`: false for a window manager that tells the extents only once a window maps.
    FrameWindowManager(Extents extents, bool answersRequests)
        : FrameWindowManager(extents, answersRequests ? Kind::TellsOnRequest : Kind::TellsOnceMapped) {}
    ~FrameWindowManager();
    // Before Start: a window minimised stays mapped (above).
    void MinimiseKeepingWindowsMapped() { m_bKeepsMapped = true; }
    FrameWindowManager(const FrameWindowManager&) = delete;
    FrameWindowManager& operator=(const FrameWindowManager&) = delete;

    // Takes the management of the windows of the server named (":N"); once it returns true, every
    // client that connects finds the window manager and what it supports.
    bool Start(const std::string& display, std::string& error);
    void Stop();
    // The real time from the first request for a window's frame (_NET_REQUEST_FRAME_EXTENTS) to
    // the first request to show a window, in milliseconds; -1 while either has not come, or when
    // the request to show came first.
    long long RequestToShowMs() const;

private:
    void Run();

    Extents m_Extents;
    Kind m_Kind;
    bool m_bKeepsMapped = false;
    void* m_pServer = nullptr;
    unsigned long m_uCheckWindow = 0;
    std::atomic<bool> m_bStop{false};
    // When the first request for a frame and the first request to show came (steady clock, ns;
    // 0: not yet).
    std::atomic<long long> m_FrameAskedAt{0};
    std::atomic<long long> m_ShowAskedAt{0};
    std::thread m_Thread;
};

} // namespace gtk_test
