// A stop signal in the program's first moments, as a session's shutdown sends it to a program
// just started: the program, started as the desktop starts it (rz2000, on the demo installation
// and an X server of the test's own), ends in order at whatever moment of its start the signal
// comes once its launcher has run (while the program's libraries load, its handlers not yet in
// place, or once they are): status 0, the end's box announced by its loop, and nothing left behind
// (the installation's lock free, no file left half written beside the one it replaces, no program
// of its own still running). The test holds the program stopped at the moment it names, sends the
// signal and lets it go on.
#include "support/databases.h"
#include "support/installation.h"
#include "support/stopped_processes.h"
#include "xvfb.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's launcher list, as the desktop gives it (the point of sale's number filled in).
std::string LauncherList() {
    std::string list = ReadAll(std::string(RZ_SOURCE_DIR) + "/demo/launcher.txt");
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    const size_t dam = list.find("ppsDAM=");
    if (dam != std::string::npos) list.insert(dam + 7, "123456");
    return list;
}

// The files written aside to be renamed into place (".<name>.XXXXXX") still in the installation.
std::vector<std::string> FilesLeftAside(const std::string& root) {
    static const std::regex aside(R"(\..+\.[A-Za-z0-9]{6})");
    std::vector<std::string> left;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (std::regex_match(it->path().filename().string(), aside)) left.push_back(it->path().string());
    return left;
}

// The processes of the machine that work in that folder (the program makes its installation its
// current folder), this one left out.
std::vector<int> ProcessesIn(const std::string& folder) {
    std::vector<int> found;
    std::error_code ec;
    const fs::path target = fs::canonical(folder, ec);
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == ::getpid()) continue;
        std::error_code unreadable;
        const fs::path cwd = fs::read_symlink(entry.path() / "cwd", unreadable);
        if (!unreadable && cwd == target) found.push_back(std::stoi(name));
    }
    return found;
}

// The moments of the program's start at which the test sends the signal.
enum class Moment {
    // The program itself runs (the launcher gave it its place), its handlers not yet in place: its
    // libraries load.
    LibrariesLoad,
    // Its handlers are in place.
    HandlersInPlace,
};

// Where the process is in its start: the program it runs, and whether it has its handler of SIGTERM.
struct StartState {
    bool program = false; // runs rz2000-program (no longer the launcher)
    bool handlers = false;
};

StartState StateOf(int pid) {
    StartState state;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    state.program = !ec && exe.filename() == "rz2000-program";
    std::istringstream status(ReadAll("/proc/" + std::to_string(pid) + "/status"));
    const unsigned long long term = 1ull << (SIGTERM - 1);
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) state.handlers = (std::stoull(line.substr(7), nullptr, 16) & term) != 0;
    return state;
}

bool At(Moment moment, const StartState& s) {
    return moment == Moment::LibrariesLoad ? s.program && !s.handlers : s.program && s.handlers;
}

class EarlyStopProgram : public InstallationTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(30000, error)) << error;
        // The server ends with its last client: the test holds one across the program's runs.
        holder = XOpenDisplay(server.Display().c_str());
        ASSERT_NE(holder, nullptr);
        inst.CopyDemo();
        InstallDemoDatabases(inst);
    }
    void TearDown() override {
        if (holder) XCloseDisplay(holder);
        server.Stop(5000);
    }

    struct Ending {
        int status = -1; // as waitpid gives it
        std::string errors;
        std::string debug;
        std::vector<int> leftRunning;
        bool signalled = false; // the signal was sent at the moment asked
    };
    // Starts the program as the desktop does, sends it SIGTERM at the moment of its start named (held
    // stopped meanwhile, so that the moment is the one looked at), and waits for its end.
    Ending StartAndStop(Moment moment) {
        Ending e;
        const std::string errors = inst.Root() + "/stderr.txt";
        const std::string debug = inst.Root() + "/debug.txt";
        std::error_code ec;
        fs::remove(errors, ec);
        fs::remove(debug, ec);
        std::vector<std::string> env;
        auto replaced = [](const std::string& entry) {
            for (const char* name :
                 {"DISPLAY=", "WAYLAND_DISPLAY=", "RZ2000_HOME=", "RZ2000_DEBUG=", "ASAN_OPTIONS=", "UBSAN_OPTIONS="})
                if (entry.rfind(name, 0) == 0) return true;
            return false;
        };
        for (char** v = environ; *v; ++v)
            if (!replaced(*v)) env.push_back(*v);
        env.push_back("DISPLAY=" + server.Display());
        env.push_back("RZ2000_HOME=" + inst.Root());
        env.push_back("RZ2000_DEBUG=" + debug);
        // What GTK and the libraries keep until the process ends is no matter here (the sanitized
        // build), nor the type check that WebKit's script engine meets (the GTK tests' own list).
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        env.push_back("UBSAN_OPTIONS=print_stacktrace=1:suppressions=" + std::string(RZ_SOURCE_DIR) +
                      "/tests/ubsan_gtk.supp");
        std::vector<std::string> args{"rz2000", "noTrace", LauncherList()};
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, RZ2000_LAUNCHER, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << RZ2000_LAUNCHER << " cannot be started: " << std::strerror(rc);
            return e;
        }
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        pollfd p{pidfd, POLLIN, 0};
        // The moment looked for, every millisecond, until the program ends or passed it.
        for (int turns = 0; turns < 120000 && pidfd >= 0 && ::poll(&p, 1, 1) == 0; ++turns) {
            const StartState state = StateOf(pid);
            if (moment == Moment::LibrariesLoad && state.handlers) break;
            if (!At(moment, state)) continue;
            StoppedProcesses stopped({pid});
            if (!stopped.WaitUntilStopped(60000) || !At(moment, StateOf(pid))) break;
            ::kill(pid, SIGTERM);
            e.signalled = true;
            break;
        }
        if (!e.signalled) ::kill(pid, SIGTERM);
        // Then its whole end, with room for a sanitized start on a loaded machine.
        p.revents = 0;
        if (pidfd >= 0 && ::poll(&p, 1, 120000) == 0) {
            e.leftRunning = {pid};
            ::kill(pid, SIGKILL);
        }
        if (pidfd >= 0) ::close(pidfd);
        ::waitpid(pid, &e.status, 0);
        for (int left : ProcessesIn(inst.Root()))
            e.leftRunning.push_back(left);
        e.errors = ReadAll(errors);
        e.debug = ReadAll(debug);
        return e;
    }

    XvfbServer server;
    Display* holder = nullptr;
};

TEST_F(EarlyStopProgram, ASigtermWhileTheProgramStartsEndsItInOrder) {
    const struct {
        Moment moment;
        const char* named;
    } moments[] = {{Moment::LibrariesLoad, "while its libraries load"},
                   {Moment::HandlersInPlace, "once its handlers are in place"}};
    for (const auto& m : moments) {
        SCOPED_TRACE(std::string("SIGTERM ") + m.named);
        // A start on a machine slow enough to pass the moment between two looks is started again.
        Ending e;
        for (int start = 0; start < 3 && !e.signalled; ++start)
            e = StartAndStop(m.moment);
        ASSERT_TRUE(e.signalled) << "the moment was never seen";
        ASSERT_TRUE(WIFEXITED(e.status)) << (WIFSIGNALED(e.status) ? "ended by the signal " : "status ")
                                         << (WIFSIGNALED(e.status) ? WTERMSIG(e.status) : e.status) << "\n"
                                         << e.errors;
        EXPECT_EQ(WEXITSTATUS(e.status), 0) << e.errors;
        EXPECT_EQ(e.errors.find("took too long"), std::string::npos) << e.errors;
        // The signal was taken by the program's loop, which announced the end.
        EXPECT_NE(e.debug.find("Fin du programme annoncee"), std::string::npos) << e.debug.substr(0, 4000);
        EXPECT_EQ(e.leftRunning, std::vector<int>{});
        EXPECT_EQ(FilesLeftAside(inst.Root()), std::vector<std::string>{});
        const int lock = ::open((inst.Root() + "/rz2000.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the installation's lock is free";
        ::close(lock);
    }
}

} // namespace
