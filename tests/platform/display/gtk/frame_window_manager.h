#pragma once
// A window manager of the test's own on an X server: it draws no frame, but keeps the room of one
// (a title bar, borders) around each top-level window, as a window manager that frames its windows
// does: it tells the frame's extents on the window (_NET_FRAME_EXTENTS), before the window shows
// when asked (_NET_REQUEST_FRAME_EXTENTS) or only once it maps, and places a window asked to lie
// at (x, y) with its frame's corner there (the window itself at x + left, y + top). It runs on a
// connection and a thread of its own until stopped.
#include <atomic>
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
    };
    // `answersRequests`: false for a window manager that tells the extents only once a window maps.
    FrameWindowManager(Extents extents, bool answersRequests);
    ~FrameWindowManager();
    FrameWindowManager(const FrameWindowManager&) = delete;
    FrameWindowManager& operator=(const FrameWindowManager&) = delete;

    // Takes the management of the windows of the server named (":N"); once it returns true, every
    // client that connects finds the window manager and what it supports.
    bool Start(const std::string& display, std::string& error);
    void Stop();

private:
    void Run();

    Extents m_Extents;
    bool m_bAnswersRequests;
    void* m_pServer = nullptr;
    unsigned long m_uCheckWindow = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};

} // namespace gtk_test
