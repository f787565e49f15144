/*
 * Forks so that a blocked check can be killed without ending the test program.
 */
#include "support/no_wait.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

bool EndsWithoutWaiting(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::alarm(10);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // SIGALRM kills the child by default, which makes WIFEXITED false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
