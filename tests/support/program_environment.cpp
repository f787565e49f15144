// The environment that every test assumes, set by each test program itself before anything else
// of it runs (tests/CMakeLists.txt links this file into each), whatever the environment it was
// started in, so that a test program run alone from a terminal passes as under ctest and reaches
// nothing of whoever runs it:
//  - the time zone is UTC and the locale is C, whatever locale settings the caller has (its own
//    locales' folder, LOCPATH, among them: the program is started again without them when one
//    came, as the C library reads it as the shared libraries start, before this file can act);
//  - HOME and the XDG folders (configuration, cache, data, state, runtime, desktop...) are in a
//    folder of the program's own inside the temporary folder (TMPDIR), removed at the program's
//    end: GTK's list of recent files, WebKit's caches, the window manager's settings and log, the
//    desktop's folder stay there, as does what a program the tests start (Xvfb, a window manager,
//    a loopback server) writes in its home;
//  - TMPDIR is a folder inside it too: the tests' installations, the database engine's folder and
//    what the programs they start make in the temporary folder are all in the program's folder,
//    which a process of its own (the sweeper) removes when the program ends in any other way than
//    by its own exit (aborted by a sanitizer, killed at ctest's time limit...);
//  - no display, no session bus, no browser of the caller's: a test that needs a display starts a
//    server of its own;
//  - none of the desktop's settings that change GTK's drawing or input (a HiDPI desktop's scale,
//    a theme, input methods, modules, a backend): a window is drawn at its own size, in GTK's own
//    theme, and takes its keys straight from the server, whatever desktop the caller runs;
//  - the first folder of PATH holds stand-ins for the programs of the desktop that an installation
//    may start (the browser openers and browsers, lp): each notes its call and ends at once. A
//    test that starts one on purpose gives its own; the program fails at the end of its tests,
//    naming the calls, when a stand-in was called.
// A process that the test program starts of itself (a test's case in a process of its own) finds
// the folder in its environment and keeps it, with the variables its parent gave it.
#include "support/program_environment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names the program's folder to the processes it starts.
constexpr const char* kFolderVariable = "RZ_TEST_PRIVATE_FOLDER";

// The programs of the desktop that an installation may start: the openers of a document or an
// address (the setup's browser, xdg-open, and what xdg-open itself would start), browsers, and
// the printer's command.
constexpr const char* kStandIns[] = {
    "xdg-open", "xdg-email", "www-browser", "x-www-browser", "sensible-browser", "gnome-www-browser",
    "gio",      "gvfs-open", "gnome-open",  "kde-open",      "kde-open5",        "kfmclient",
    "exo-open", "firefox",   "firefox-esr", "chromium",      "chromium-browser", "google-chrome",
    "epiphany", "lp",        "lpr",
};

// The variables of the caller's desktop that no test may reach.
constexpr const char* kDesktopVariables[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "BROWSER"};

// The settings of the caller's desktop that change how GTK draws or takes input: a HiDPI desktop's
// scale (a window twice its size, text half as large again), a theme, modules loaded into every
// GTK program, an input method between the keys and the window, another backend than X11.
constexpr const char* kDrawingAndInputVariables[] = {"GDK_SCALE",     "GDK_DPI_SCALE", "GTK_THEME",  "GTK_MODULES",
                                                     "GTK_IM_MODULE", "XMODIFIERS",    "GDK_BACKEND"};

// The caller's locale settings that change what the tests meet (the language of the C library's
// messages, how texts are read, compared and converted, where the locales and the converters of
// character sets are looked for), besides the LC_ ones, all of which go. LC_ALL is then set to C.
constexpr const char* kLocaleVariables[] = {"LANG", "LANGUAGE", "LOCPATH", "GCONV_PATH", "NLSPATH"};

// Those that the C library reads before the program's first instruction (a shared library's start
// makes a locale: with LOCPATH the C library keeps what it read of it for good, which the leak
// checker reports at the end): the program starts again without them.
constexpr const char* kReadAsTheLibrariesStart[] = {"LOCPATH"};

extern "C" char** environ;

// Clears the caller's locale settings; true when one of them was read before this could act.
bool ClearTheLocaleSettings() {
    bool readBefore = false;
    for (const char* name : kReadAsTheLibrariesStart)
        if (std::getenv(name)) readBefore = true;
    for (const char* name : kLocaleVariables)
        ::unsetenv(name);
    // The LC_ names, found first: unsetting one moves the others in the list.
    std::string names;
    for (char** entry = environ; entry && *entry; ++entry)
        if (std::strncmp(*entry, "LC_", 3) == 0) names.append(*entry, std::strcspn(*entry, "=")).push_back('\n');
    for (size_t from = 0, end; (end = names.find('\n', from)) != std::string::npos; from = end + 1)
        ::unsetenv(names.substr(from, end - from).c_str());
    ::setenv("LC_ALL", "C", 1);
    return readBefore;
}

// Plain data, set before the static objects are made (a std::string here would be made again
// after the constructor below, and lose its value).
char g_folder[PATH_MAX];
pid_t g_owner = 0; // the process that made the folder, the one that removes it
// The pipe whose end tells the sweeper that the program ended, and the one whose end tells the
// program that the sweeper ended.
int g_sweeperHold = -1;
int g_sweeperGone = -1;

std::string PrivateFolder() { return g_folder; }
std::string CallsFile() { return PrivateFolder() + "/stand-in-calls"; }

void Fail(const char* what) {
    std::fprintf(stderr, "test environment: %s\n", what);
    std::_Exit(3);
}

void MakeFolder(const std::string& path, mode_t mode = 0700) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || ::chmod(path.c_str(), mode) != 0) Fail(("cannot make " + path).c_str());
}

// The stand-ins, first on PATH: each writes its name and arguments on a line of the calls' file.
void WriteStandIns(const std::string& bin) {
    MakeFolder(bin, 0755);
    for (const char* name : kStandIns) {
        const std::string path = bin + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\n"
               "# A stand-in of the test programs for a program of the desktop: notes its call, ends at once.\n"
               "printf '%s %s\\n' \"${0##*/}\" \"$*\" >> '"
            << CallsFile() << "'\n";
        out.close();
        if (!out || ::chmod(path.c_str(), 0755) != 0) Fail(("cannot write " + path).c_str());
    }
}

// The sweeper: a process of its own session (out of the reach of a signal sent to the program's
// group, its output given to no one), which waits for the program's end and removes the folder
// unless the program said it removed it itself. It is the grandchild of the program, so that
// nothing that kills the program and its children reaches it.
void StartTheSweeper() {
    // The program's end of `hold` is a socket, which a sweeper gone before it cannot make it die
    // of writing to (SIGPIPE).
    int hold[2], gone[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, hold) != 0 || ::pipe2(gone, O_CLOEXEC) != 0)
        Fail("cannot make the sweeper's pipes");
    const pid_t child = ::fork();
    if (child < 0) Fail("cannot start the sweeper");
    if (child == 0) {
        const pid_t sweeper = ::fork();
        if (sweeper != 0) ::_exit(sweeper > 0 ? 0 : 1);
        ::setsid();
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
        // Its pipes on 3 and 4, every other file of the program closed.
        if (::dup2(hold[0], 3) < 0 || ::dup2(gone[1], 4) < 0) ::_exit(1);
        const int null = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(null, fd);
        for (int fd = 5; fd < 1024; ++fd)
            ::close(fd);
        if (::chdir("/") != 0) ::_exit(1);
        char said = 0;
        ssize_t n;
        while ((n = ::read(3, &said, 1)) < 0 && errno == EINTR) {
        }
        if (n <= 0) {
            std::error_code ec;
            fs::remove_all(g_folder, ec);
        }
        ::_exit(0);
    }
    ::close(hold[0]);
    ::close(gone[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("cannot start the sweeper");
    g_sweeperHold = hold[1];
    g_sweeperGone = gone[0];
}

void RemoveTheFolder() {
    if (::getpid() != g_owner) return; // a forked child ending: the folder is its parent's
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    // The sweeper told that it is done, and gone before the program.
    if (g_sweeperHold >= 0) {
        const char done = 1;
        while (::send(g_sweeperHold, &done, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
        }
        ::close(g_sweeperHold);
        char c;
        while (::read(g_sweeperGone, &c, 1) < 0 && errno == EINTR) {
        }
        ::close(g_sweeperGone);
    }
}

// Runs before the static objects of the program (the lowest priority free to programs), so that
// none reads the time zone, the locale or the home first.
__attribute__((constructor(101))) void SetTheTestsEnvironment(int, char** argv, char**) {
    if (ClearTheLocaleSettings()) {
        // Nothing of the program has run yet: it starts again, as it was started, without them.
        ::execv("/proc/self/exe", argv);
        Fail("cannot start the program again without the caller's locale settings");
    }
    ::setenv("TZ", "UTC", 1);
    ::tzset();

    std::error_code ec;
    if (const char* given = std::getenv(kFolderVariable); given && *given && fs::is_directory(given, ec)) {
        // Started by a test program: its folder and what it set.
        std::snprintf(g_folder, sizeof g_folder, "%s", given);
        return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rz2000-tests-XXXXXX";
    if (pattern.size() >= sizeof g_folder || !::mkdtemp(pattern.data()))
        Fail("cannot make a folder in the temporary folder");
    std::snprintf(g_folder, sizeof g_folder, "%s", pattern.c_str());
    g_owner = ::getpid();
    StartTheSweeper();
    std::atexit(RemoveTheFolder);

    const std::string home = PrivateFolder() + "/home";
    const std::string runtime = PrivateFolder() + "/runtime";
    const std::string bin = PrivateFolder() + "/bin";
    const std::string temporary = PrivateFolder() + "/tmp";
    for (const std::string& folder :
         {home, home + "/.config", home + "/.cache", home + "/.local/share", home + "/.local/state", runtime, temporary})
        MakeFolder(folder);
    WriteStandIns(bin);
    const char* path = std::getenv("PATH");
    const std::pair<const char*, std::string> variables[] = {
        {kFolderVariable, PrivateFolder()},
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_RUNTIME_DIR", runtime},
        {"XDG_DESKTOP_DIR", home + "/Desktop"},
        {"XDG_DOCUMENTS_DIR", home + "/Documents"},
        {"XDG_DOWNLOAD_DIR", home + "/Downloads"},
        {"TMPDIR", temporary},
        {"PATH", bin + ":" + (path && *path ? path : "/usr/local/bin:/usr/bin:/bin")},
    };
    for (const auto& [name, value] : variables)
        ::setenv(name, value.c_str(), 1);
    for (const char* name : kDesktopVariables)
        ::unsetenv(name);
    for (const char* name : kDrawingAndInputVariables)
        ::unsetenv(name);
}

// At the end of the program's tests: no stand-in was called.
class NoStandInCalled : public ::testing::Environment {
public:
    void TearDown() override {
        const std::string calls = test_environment::StandInCalls();
        EXPECT_EQ(calls, "")
            << "a test started a program of the desktop (the stand-ins first on PATH noted the calls; a "
               "test that starts one gives its own)";
    }
};

[[maybe_unused]] ::testing::Environment* const g_check = ::testing::AddGlobalTestEnvironment(new NoStandInCalled);

} // namespace

namespace test_environment {

std::string Folder() { return PrivateFolder(); }

bool OwnsFolder() { return g_owner != 0 && ::getpid() == g_owner; }

std::string StandInCalls() {
    std::ifstream in(CallsFile(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ForgetStandInCalls() {
    std::error_code ec;
    fs::remove(CallsFile(), ec);
}

} // namespace test_environment
