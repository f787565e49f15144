/*
 * Runs an Xvfb child process and learns its display through a pipe. Start spawns the server, reads
 * the number it reports and turns it into the display name; Stop signals the child, waits and
 * reaps it. Both share the process id, which is positive only while there is a child to reap.
 */
#include "xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

bool XvfbServer::Start(int timeoutMs, std::string& error, const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The server writes the display number it took on the pipe once it accepts clients.
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-terminate"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        error = std::string("Xvfb cannot be started: ") + std::strerror(rc);
        return false;
    }
    // Kept before the wait, so that the failure path below can stop and reap the child.
    m_iPid = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces, up to its newline; the timeout bounds each wait, not their
    // sum.
    while (number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, timeoutMs) <= 0) break;
        char buf[32];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        // Zero means the server ended without a newline: our own write end is closed, so the pipe
        // reports its end.
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error = "Xvfb gave no display number in time";
        Stop(1000);
        return false;
    }
    number.erase(number.find('\n'));
    m_sDisplay = ":" + number;
    return true;
}

void XvfbServer::Stop(int timeoutMs) {
    if (m_iPid <= 0) return;
    // A pidfd turns readable when the process exits, giving a timed wait that waitpid lacks.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_iPid, 0));
    ::kill(m_iPid, SIGTERM);
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) ::kill(m_iPid, SIGKILL);
        ::close(pidfd);
    }
    int status = 0;
    ::waitpid(m_iPid, &status, 0);
    m_iPid = -1;
    m_sDisplay.clear();
}
