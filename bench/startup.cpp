// The start-up on a copy of the demo installation with its databases: the program entry called
// as the diagnostic desktop calls it, headless on the virtual clock, until the root tree's first
// screen is drawn and waits for a key; the run then quits.
// - BM_ColdStartToTheFirstScreen: the start as a technician meets it, in a new process: the
//   benchmark starts itself again ("--start-once ROOT") and times it from the spawn to the
//   child's word that the screen is drawn (the database engine starts, loads its libraries and
//   attaches the databases within it).
// - BM_StartAgainInTheSameProcess: the program's own work, with the engine already started.
#include "db/firebird.h"
#include "db/scripts.h"
#include "display/headless/headless_display.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "screens/TEvMainWindow.h"
#include "shell/mirvanApp.h"
#include "win/winsys.h"
#include "win/winuser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build (the test build compiles the benchmarks): LeakSanitizer skips thread-local
// storage and what the database engine's client and ICU keep for the whole process, as for the
// tests (tests/lsan.supp); the figures of this build are not the program's, the optimised
// build's are.
extern "C" const char* __lsan_default_options() { return "use_tls=0:print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfbclient.so\nleak:libicuuc.so\nleak:_dl_map_object_deps\n";
}
#endif

namespace fs = std::filesystem;

namespace {

// This program's file.
std::string g_self;

// The demo installation of the checkout, whose folder the build writes beside the program.
const std::string& DemoFolder() {
    static const std::string folder = [] {
        std::ifstream in(g_self + ".demo");
        std::string line;
        std::getline(in, line);
        if (line.empty()) {
            std::fprintf(stderr, "bench_startup: %s.demo names no demo folder\n", g_self.c_str());
            std::exit(1);
        }
        return line;
    }();
    return folder;
}

std::string LauncherList() {
    std::ifstream in(DemoFolder() + "/launcher.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string list = text.str();
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r'))
        list.pop_back();
    return list;
}

// The root tree's first screen (a menu or a usual cell) drawn and waiting for the technician's
// key.
bool FirstScreenDrawn() {
    TEvMainWindow* w = g_pMirvanApp ? g_pMirvanApp->m_pEvMainWindow : nullptr;
    return w && w->m_iPendingKind != 0 && w->m_bWaitingForKey;
}

// Runs the program entry on the installation until the first screen is drawn; `drawn` runs then,
// and the program quits. False when the start did not get there.
bool StartOnce(HeadlessDisplay& display, const std::function<void()>& drawn) {
    std::string program = "rz2000";
    std::string list = LauncherList();
    std::string trace = "noTrace";
    bool ready = false;
    rt::win::ResetWindowSystem();
    rt::ReloadSetup();
    display.ClearScript();
    display.WaitFor("the first screen drawn", [] { return FirstScreenDrawn(); });
    display.Do("started", [&] {
        ready = !display.ScreenText().empty();
        if (ready) drawn();
        PostQuitMessage(0);
    });
    char* argv[] = {program.data(), list.data(), trace.data(), nullptr};
    return OwlMain(3, argv) == 0 && ready;
}

// A copy of the demo installation with its databases, removed at the end.
class Installation {
public:
    Installation() {
        std::string tmpl = (fs::temp_directory_path() / "rz2000-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        fs::copy(DemoFolder(), root, fs::copy_options::recursive);
        fs::remove_all(root / "db");
        std::string error;
        if (!rt::db::BuildDatabases(DemoFolder() + "/db", (root / "BASES").string(), error)) {
            std::fprintf(stderr, "bench_startup: the demo databases cannot be made: %s\n", error.c_str());
            std::abort();
        }
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

Installation& TheInstallation() {
    static Installation installation;
    return installation;
}

// The process under the display's script, on an installation.
class Headless {
public:
    explicit Headless(const fs::path& root) {
        rt::SetInstallRoot(root.string());
        rt::UseVirtualClock(true);
        rt::SetDisplayBackend(&display);
        display.SetFailureHandler([](const std::string& text) {
            std::fprintf(stderr, "bench_startup: %s\n", text.c_str());
            std::abort();
        });
    }
    ~Headless() {
        rt::SetDisplayBackend(nullptr);
        rt::UseVirtualClock(false);
        rt::SetInstallRoot("");
    }
    HeadlessDisplay display;
};

// The child's word that the screen is drawn comes on this descriptor.
constexpr int kWordFd = 3;

void BM_ColdStartToTheFirstScreen(benchmark::State& state) {
    const std::string root = TheInstallation().root.string();
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kWordFd);
        std::string flag = "--start-once";
        std::string path = root;
        char* argv[] = {g_self.data(), flag.data(), path.data(), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, g_self.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char word = 0;
        const bool drawn = rc == 0 && ::read(fds[0], &word, 1) == 1 && word == 'R';
        const auto end = std::chrono::steady_clock::now();
        ::close(fds[0]);
        int status = 0;
        if (rc == 0) ::waitpid(pid, &status, 0);
        if (!drawn || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the start did not reach the first screen");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ColdStartToTheFirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StartAgainInTheSameProcess(benchmark::State& state) {
    Headless headless(TheInstallation().root);
    for (auto _ : state)
        if (!StartOnce(headless.display, [] {})) state.SkipWithError("the start did not reach the first screen");
}
BENCHMARK(BM_StartAgainInTheSameProcess)->Unit(benchmark::kMillisecond);

// The child of the cold start: one start, the word "R" on descriptor 3 once the screen is drawn.
int StartOnceAndSay(const char* root) {
    Headless headless(root);
    const bool ok = StartOnce(headless.display, [] {
        if (::write(kWordFd, "R", 1) != 1) std::abort();
    });
    rt::db::ShutdownEngine();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    g_self = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) g_self = argv[0];
    if (argc == 3 && std::strcmp(argv[1], "--start-once") == 0) return StartOnceAndSay(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
