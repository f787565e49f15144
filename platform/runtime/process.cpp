#include "runtime/process.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <cerrno>
#include <cstdint>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rt {

namespace {
int g_lastPid = -1;

std::set<int>& Children() {
    static std::set<int> children;
    return children;
}

void ReapFinished() {
    for (auto it = Children().begin(); it != Children().end();) {
        int status = 0;
        if (::waitpid(*it, &status, WNOHANG) != 0) it = Children().erase(it);
        else ++it;
    }
}

bool IsUrl(const std::string& s) {
    return s.find("://") != std::string::npos || StartsWithNoCase(s, "mailto:") || StartsWithNoCase(s, "www.");
}

HINSTANCE Result(intptr_t v) { return reinterpret_cast<HINSTANCE>(v); }
} // namespace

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

int StartProcess(const std::vector<std::string>& argv, const std::string& directory) {
    ReapFinished();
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
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    Children().insert(pid);
    g_lastPid = pid;
    return pid;
}

int WaitProcess(int pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    Children().erase(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    return Result(42);
}
