#pragma once
// What the GTK display's tests share: the deadline of their waits on the real clock, the folder
// of their pictures, and the input a person's keyboard and mouse give, sent through the display
// server to the display's window named by its X id (the XTEST extension, on a connection of the
// test's own): no other program, no search of the server's windows, no wait of a fixed time.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gtk_test {

// Real time allowed to each wait on the server, a page or the program. A wait ends as soon as
// its condition holds: the deadline only bounds a wait that would never end, and leaves room for
// a machine busy with other work.
constexpr uint64_t kWaitMs = 120000;

// A process of the test program started with this variable (an X display, ":N") runs on that
// server instead of one of its own: the test that started it owns the server.
constexpr const char* kGivenDisplayVariable = "RZ_GTK_TEST_DISPLAY";

// A picture's file in the run's folder of pictures: `pictures/<program>-<run>/` beside the test
// program (in the build folder), which each run of the program has of its own, shared with the
// processes it starts of itself. The folder goes at the end of a run whose tests all passed, and
// stays, named on the standard error, when one failed. RZ_TEST_PICTURES, when set, names a folder
// that takes the pictures instead and keeps them.
std::string PicturePath(const std::string& fileName);

// Starts this test program again in a process of its own, running the tests that the filter
// names, whichever share of the program's tests (ctest's shard) the caller runs: the child is
// given no share of its own, which would leave it nothing to run. The child's environment also
// holds the variables `given` (this process's own are left as they were). The process's id, or -1.
int StartThisProgram(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& given = {});

// The web processes this test program started (WebKit's children of this process).
std::vector<int> WebProcesses();

class ServerInput {
public:
    // Opens a connection of its own to the display server that DISPLAY names.
    ServerInput();
    ~ServerInput();
    ServerInput(const ServerInput&) = delete;
    ServerInput& operator=(const ServerInput&) = delete;

    // Each call below returns once the server has taken the input (a round trip): the display's
    // window receives it, in order, at its next waits. False when the server refused it.

    // Gives the keyboard to a window, which must be shown.
    bool Focus(unsigned long window);
    // Presses and releases each key, named as the server names them ("F2", "Return", "a"); a
    // name "shift+b" holds the modifier keys before the "+" while the last key is pressed.
    bool Keys(const std::vector<std::string>& keys);
    // Moves the pointer to a point of the screen and clicks the left button there.
    bool ClickAt(int x, int y);
    // Moves the pointer to a point of the screen and clicks the left button there twice at once:
    // a double-click.
    bool DoubleClickAt(int x, int y);
    // Asks the window manager to minimise a top-level window (as its button would), and to show it
    // again (as a click on its entry in a task bar).
    bool Minimise(unsigned long window);
    bool Restore(unsigned long window);
    // Gives a top-level window a new size.
    bool Resize(unsigned long window, int width, int height);
    // Moves a top-level window on the screen, as the user moves it.
    bool Move(unsigned long window, int x, int y);
    // Where a window's top left corner lies on the screen.
    bool Position(unsigned long window, int& x, int& y);

private:
    void* m_pServer = nullptr;
};

} // namespace gtk_test
