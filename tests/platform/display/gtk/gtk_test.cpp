#include "gtk_test.h"

// GoogleTest before Xlib, whose macros (None, Bool) its headers would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "runtime/process.h"
#include "support/program_environment.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace gtk_test {

namespace {

namespace fs = std::filesystem;

// Names a folder where the pictures go and stay, whatever the run's end (a person looking at the
// screens of a run that passed).
constexpr const char* kPicturesVariable = "RZ_TEST_PICTURES";

// The run's folder of pictures: one of its own beside the test program (in the build folder),
// named after the run's private folder, which the processes the program starts of itself share.
fs::path RunPicturesFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path beside = ec ? fs::current_path() : self.parent_path();
    const std::string program = ec ? std::string("test") : self.filename().string();
    return beside / "pictures" / (program + "-" + fs::path(test_environment::Folder()).filename().string());
}

fs::path PicturesFolder() {
    if (const char* given = std::getenv(kPicturesVariable); given && *given) return given;
    return RunPicturesFolder();
}

// At the end of the program's tests: the run's pictures go when every test passed, and stay,
// named on the standard error, when one failed. Only the process that made the run's folder
// decides; a process it started of itself leaves them to it.
class PicturesOfTheRun : public ::testing::Environment {
public:
    void TearDown() override {
        if (!test_environment::OwnsFolder()) return;
        if (const char* given = std::getenv(kPicturesVariable); given && *given) return;
        const fs::path folder = RunPicturesFolder();
        std::error_code ec;
        if (!fs::exists(folder, ec)) return;
        if (::testing::UnitTest::GetInstance()->Failed())
            std::fprintf(stderr, "The pictures of this run are kept in %s\n", folder.c_str());
        else
            fs::remove_all(folder, ec);
    }
};

[[maybe_unused]] ::testing::Environment* const g_pictures = ::testing::AddGlobalTestEnvironment(new PicturesOfTheRun);

} // namespace

std::string PicturePath(const std::string& fileName) {
    const fs::path folder = PicturesFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    return (folder / fileName).string();
}

int StartThisProgram(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& given) {
    // GoogleTest gives a process run with these the k-th test it selects when k mod the total is
    // the index: a child whose filter selects one test would run none in any shard but the first.
    std::vector<std::string> names = {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"};
    for (const auto& [name, value] : given)
        names.push_back(name);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string& name : names)
        if (const char* value = std::getenv(name.c_str())) kept.emplace_back(name, value);
    for (const std::string& name : names)
        ::unsetenv(name.c_str());
    for (const auto& [name, value] : given)
        ::setenv(name.c_str(), value.c_str(), 1);
    const int child = rt::StartProcess({"/proc/self/exe", "--gtest_filter=" + filter});
    for (const std::string& name : names)
        ::unsetenv(name.c_str());
    for (const auto& [name, value] : kept)
        ::setenv(name.c_str(), value.c_str(), 1);
    return child;
}

std::vector<int> WebProcesses() {
    std::vector<int> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = ::readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        int parent = 0;
        char state = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        if (parent == ::getpid() && name.rfind("WebKitWebProc", 0) == 0) found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

namespace {

Display* Server(void* p) { return static_cast<Display*>(p); }

// Notes the errors of the protocol on our connection while it lives, instead of the default
// handler ending the process; those of the display's own connection go to its handler.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) {
        s_pServer = d;
        s_bFailed = false;
        s_pPrevious = XSetErrorHandler(&Handle);
    }
    ~ErrorTrap() {
        XSetErrorHandler(s_pPrevious);
        s_pServer = nullptr;
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // After a round trip: whether the server refused a request.
    bool Failed() {
        XSync(s_pServer, False);
        return s_bFailed;
    }

private:
    static int Handle(Display* d, XErrorEvent* e) {
        if (d == s_pServer) {
            s_bFailed = true;
            return 0;
        }
        return s_pPrevious ? s_pPrevious(d, e) : 0;
    }
    static inline Display* s_pServer = nullptr;
    static inline bool s_bFailed = false;
    static inline XErrorHandler s_pPrevious = nullptr;
};

} // namespace

ServerInput::ServerInput() : m_pServer(XOpenDisplay(nullptr)) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_pServer && !XTestQueryExtension(Server(m_pServer), &event, &error, &major, &minor)) {
        XCloseDisplay(Server(m_pServer));
        m_pServer = nullptr;
    }
}

ServerInput::~ServerInput() {
    if (m_pServer) XCloseDisplay(Server(m_pServer));
}

bool ServerInput::Focus(unsigned long window) {
    Display* d = Server(m_pServer);
    if (!d || !window) return false;
    ErrorTrap trap(d);
    // Focus on a window that is not viewable is refused.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable) return false;
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    if (trap.Failed()) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus == window;
}

bool ServerInput::Keys(const std::vector<std::string>& keys) {
    Display* d = Server(m_pServer);
    if (!d) return false;
    ErrorTrap trap(d);
    for (const std::string& key : keys) {
        std::vector<KeyCode> codes;
        std::stringstream parts(key);
        std::string name;
        while (std::getline(parts, name, '+')) {
            if (name == "shift") name = "Shift_L";
            KeySym sym = XStringToKeysym(name.c_str());
            KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
            if (!code) return false;
            codes.push_back(code);
        }
        for (KeyCode code : codes)
            XTestFakeKeyEvent(d, code, True, CurrentTime);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            XTestFakeKeyEvent(d, *it, False, CurrentTime);
    }
    return !trap.Failed();
}

bool ServerInput::ClickAt(int x, int y) {
    Display* d = Server(m_pServer);
    if (!d) return false;
    ErrorTrap trap(d);
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XTestFakeButtonEvent(d, Button1, True, CurrentTime);
    XTestFakeButtonEvent(d, Button1, False, CurrentTime);
    return !trap.Failed();
}

bool ServerInput::DoubleClickAt(int x, int y) {
    Display* d = Server(m_pServer);
    if (!d) return false;
    ErrorTrap trap(d);
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(d, Button1, True, CurrentTime);
        XTestFakeButtonEvent(d, Button1, False, CurrentTime);
    }
    return !trap.Failed();
}

bool ServerInput::Resize(unsigned long window, int width, int height) {
    Display* d = Server(m_pServer);
    if (!d || !window) return false;
    ErrorTrap trap(d);
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    return !trap.Failed();
}

bool ServerInput::Minimise(unsigned long window) {
    Display* d = Server(m_pServer);
    if (!d || !window) return false;
    ErrorTrap trap(d);
    const Status sent = XIconifyWindow(d, window, DefaultScreen(d));
    return sent != 0 && !trap.Failed();
}

bool ServerInput::Restore(unsigned long window) {
    Display* d = Server(m_pServer);
    if (!d || !window) return false;
    ErrorTrap trap(d);
    XMapRaised(d, window);
    // As a task bar asks for it (a window manager that keeps a minimised window mapped).
    XEvent active{};
    active.xclient.type = ClientMessage;
    active.xclient.window = window;
    active.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    active.xclient.format = 32;
    active.xclient.data.l[0] = 2; // from a pager
    active.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &active);
    return !trap.Failed();
}

bool ServerInput::Move(unsigned long window, int x, int y) {
    Display* d = Server(m_pServer);
    if (!d || !window) return false;
    ErrorTrap trap(d);
    XMoveWindow(d, window, x, y);
    return !trap.Failed();
}

bool ServerInput::Position(unsigned long window, int& x, int& y) {
    Display* d = Server(m_pServer);
    if (!d || !window) return false;
    ErrorTrap trap(d);
    Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return !trap.Failed();
}

} // namespace gtk_test
