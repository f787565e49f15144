/*
 * Starts programs with posix_spawnp and tracks each one by pid until its end is known. A started
 * pid sits in Children() until waitpid reports it; a status collected by polling moves to Ended(),
 * where WaitProcess can still fetch it. ShellExecuteA turns a file, URL or program name into an
 * argument vector, hands it to StartProcess and maps the outcome to a Windows result code. An
 * xdg-open child gets a short wait during its start, so that an early failure reaches the teller.
 * The tables, the last pid and the teller are shared without a lock, so callers must not overlap.
 */
#include "runtime/process.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rt {

namespace {
int g_lastPid = -1;

// The children not reaped yet: for the desktop's opener, what it was to open.
struct Child {
    bool opener = false;
    std::string target;
};

std::map<int, Child>& Children() {
    static std::map<int, Child> children;
    return children;
}

// The statuses of the children reaped and not asked for by WaitProcess (-1: not a normal exit).
// A few are enough: a caller that waits for a child does so soon after its start.
constexpr size_t kKeptStatuses = 64;
std::map<int, int>& Ended() {
    static std::map<int, int> ended;
    return ended;
}

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The map is ordered by pid, so a full table gives up its lowest pid, whatever its age.
void KeepStatus(int pid, int status) {
    std::map<int, int>& ended = Ended();
    if (ended.size() >= kKeptStatuses) ended.erase(ended.begin());
    ended[pid] = status;
}

// xdg-open's own statuses: 2 the file does not exist; 1, 3 and 4 nothing could open it.
constexpr int kOpenerFileMissing = 2;

// Only the part after the last slash counts: "/usr/bin/xdg-open" and "xdg-open" both match.
bool IsOpener(const std::string& program) {
    const size_t slash = program.rfind('/');
    return program.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "xdg-open") == 0;
}

bool IsUrl(const std::string& s) {
    return s.find("://") != std::string::npos || StartsWithNoCase(s, "mailto:") || StartsWithNoCase(s, "www.");
}

HINSTANCE Result(intptr_t v) { return reinterpret_cast<HINSTANCE>(v); }

OpenerFailureTeller g_openerFailureTeller = nullptr;

// The child ended: its status kept, and when an opener failed, the failure.
std::optional<OpenerFailure> NoteEnd(int pid, const Child& child, int status) {
    // The status is kept before the opener check, so WaitProcess can answer for failed openers
    // too. An opener ended by a signal has -1 here and counts as SE_ERR_NOASSOC.
    const int exitStatus = ExitStatus(status);
    KeepStatus(pid, exitStatus);
    if (!child.opener || exitStatus == 0) return std::nullopt;
    DebugStream::acqFlux("ShellExecute") << "xdg-open " << child.target << ": failure " << exitStatus << "\n";
    return OpenerFailure{child.target, exitStatus == kOpenerFileMissing ? SE_ERR_FNF : SE_ERR_NOASSOC};
}

// Waits for the opener's verdict up to kOpenerVerdictMs on the real clock: its failure, when it
// failed by then.
std::optional<OpenerFailure> AwaitOpenerVerdict(int pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenerVerdictMs);
    for (;;) {
        int status = 0;
        const pid_t rc = ::waitpid(pid, &status, WNOHANG);
        if (rc < 0 && errno == EINTR) continue;
        // Reaped, or waitpid failed for good: either way the entry leaves the table, but only a
        // reaped child has a status to note.
        if (rc != 0) {
            auto it = Children().find(pid);
            if (it == Children().end()) return std::nullopt;
            // Copied because the erase below destroys the entry.
            const Child child = it->second;
            Children().erase(it);
            return rc > 0 ? NoteEnd(pid, child, status) : std::nullopt;
        }
        // Time is up: the child stays in Children() for a later ReapEndedProcesses.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
} // namespace

void SetOpenerFailureTeller(OpenerFailureTeller teller) { g_openerFailureTeller = teller; }

// `have` tells an empty quoted argument from plain blanks: -f "A B" "" gives -f, A B and an empty
// text. Quotes may sit inside a word, a backslash is an ordinary character, and an unclosed quote
// runs to the end.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string cur;
    bool inQuotes = false, have = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (have) args.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) args.push_back(cur);
    return args;
}

std::vector<OpenerFailure> ReapEndedProcesses() {
    std::vector<OpenerFailure> failures;
    for (auto it = Children().begin(); it != Children().end();) {
        int status = 0;
        // Asks for one pid at a time, so children started by other code in the process keep their
        // status.
        const pid_t rc = ::waitpid(it->first, &status, WNOHANG);
        if (rc == 0 || (rc < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        // Reaped, or not our child any more (somebody else reaped it): its end is known.
        if (rc > 0)
            if (auto failure = NoteEnd(it->first, it->second, status)) failures.push_back(*failure);
        it = Children().erase(it);
    }
    return failures;
}

bool HasRunningProcesses() { return !Children().empty(); }

int StartProcess(const std::vector<std::string>& argv, const std::string& directory) {
    ReapEndedProcesses();
    if (argv.empty() || argv[0].empty()) {
        errno = ENOENT;
        return -1;
    }
    std::vector<char*> cargv;
    for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string dir = directory.empty() ? InstallRoot() : directory;
    // The folder changes in the child only; this process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns its error instead of setting errno, which callers read.
        errno = rc;
        return -1;
    }
    // The system may reuse a pid: a status left from an earlier child would otherwise answer for
    // this one.
    Ended().erase(pid);
    Child child;
    child.opener = IsOpener(argv[0]);
    if (child.opener && argv.size() > 1) child.target = argv[1];
    // Must come before AwaitOpenerVerdict, which looks the pid up here.
    Children()[pid] = child;
    g_lastPid = pid;
    if (child.opener)
        if (auto failure = AwaitOpenerVerdict(pid)) {
            if (g_openerFailureTeller) g_openerFailureTeller(*failure);
        }
    return pid;
}

int WaitProcess(int pid) {
    // A reaped pid can't be waited for again, so the kept status is tried first. It is handed out
    // once.
    if (auto ended = Ended().find(pid); ended != Ended().end()) {
        const int status = ended->second;
        Ended().erase(ended);
        return status;
    }
    int status = 0;
    pid_t rc;
    while ((rc = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    Children().erase(pid);
    return rc < 0 ? -1 : ExitStatus(status);
}

int LastStartedProcess() { return g_lastPid; }

} // namespace rt

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int) {
    using rt::Result;
    if (!file || !*file) return Result(SE_ERR_FNF);
    std::string target = file;
    std::string op = operation ? operation : "open";
    std::string dir = directory && *directory ? rt::RealPath(directory) : std::string();
    DebugStream::acqFlux("ShellExecute") << "ShellExecuteA " << op << " " << target << "\n";

    std::vector<std::string> argv;
    if (rt::IsUrl(target)) {
        argv = {"xdg-open", target};
    } else {
        // A bare name not found under the installation root is left to the PATH search; a missing
        // file given with a path fails without starting anything.
        bool hasPath = target.find('\\') != std::string::npos || target.find('/') != std::string::npos ||
                       target.find(':') != std::string::npos;
        std::string real = rt::RealPath(target);
        struct stat st {};
        bool exists = ::stat(real.c_str(), &st) == 0;
        if (exists && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) && !rt::EqualNoCase(op, "print")) {
            argv = {real};
            for (std::string& a : rt::SplitCommandLine(parameters ? parameters : "")) argv.push_back(a);
        } else if (exists) {
            argv = {"xdg-open", real};
        } else if (!hasPath) {
            argv = {target};
            for (std::string& a : rt::SplitCommandLine(parameters ? parameters : "")) argv.push_back(a);
        } else {
            return Result(SE_ERR_FNF);
        }
    }
    int pid = rt::StartProcess(argv, dir);
    if (pid < 0) {
        DebugStream::acqFlux("ShellExecute") << "ShellExecuteA failed: " << target << "\n";
        if (errno == EACCES) return Result(SE_ERR_ACCESSDENIED);
        if (argv[0] == "xdg-open") return Result(SE_ERR_NOASSOC);
        return Result(SE_ERR_FNF);
    }
    // Any value above 32 means started. An opener that failed during its start also ends here, its
    // failure having gone to the teller.
    return Result(42);
}
