#include "support/stopped_processes.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The state letter of a process (/proc/<pid>/stat), 0 once it is gone.
char StateOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return 0;
    return line[close + 2];
}

} // namespace

StoppedProcesses::StoppedProcesses(const std::vector<int>& pids) {
    int hold[2];
    if (pids.empty() || ::pipe2(hold, O_CLOEXEC) != 0) return;
    // The keeper, forked from a process that may run threads: it calls nothing but read, kill and
    // _exit, on what it was given before the fork.
    const std::vector<int> given = pids;
    const pid_t keeper = ::fork();
    if (keeper == 0) {
        ::close(hold[1]);
        char c;
        // Ends when the test writes, closes its end, or ends itself (the kernel closes it then).
        while (::read(hold[0], &c, 1) < 0 && errno == EINTR) {
        }
        for (int pid : given)
            ::kill(pid, SIGCONT);
        ::_exit(0);
    }
    ::close(hold[0]);
    if (keeper < 0) {
        ::close(hold[1]);
        return;
    }
    m_iKeeper = keeper;
    m_iHold = hold[1];
    m_Pids = given;
    for (int pid : m_Pids)
        ::kill(pid, SIGSTOP);
}

void StoppedProcesses::Resume() {
    if (m_iKeeper < 0) return;
    ::close(m_iHold);
    int status = 0;
    while (::waitpid(m_iKeeper, &status, 0) < 0 && errno == EINTR) {
    }
    m_iKeeper = -1;
    m_iHold = -1;
    m_Pids.clear();
}

bool StoppedProcesses::IsStopped(int pid) {
    const char state = StateOf(pid);
    return state == 'T' || state == 't';
}

bool StoppedProcesses::WaitUntilStopped(uint64_t boundMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        bool all = true;
        for (int pid : m_Pids) {
            const char state = StateOf(pid);
            if (state != 0 && state != 'T' && state != 't' && state != 'Z') all = false;
        }
        if (all) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::poll(nullptr, 0, 1);
    }
}
