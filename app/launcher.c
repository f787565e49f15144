/* The program as the desktop starts it: it holds the stop signals (SIGINT, SIGTERM, SIGHUP) and
 * starts the program beside it, rz2000-program, in its place. Loading the program's libraries
 * takes a while before any code of it runs; a stop signal that comes meanwhile waits, held, until
 * the program's main has put its handlers in place and lets it through, so that a stop that comes
 * once this launcher has run its first instructions ends the program in order (one that comes
 * before ends the process as it would any program not yet running). This file is small and linked
 * statically: it runs at once. Its messages, as the program's, are French (in UTF-8: this file is
 * not compiled to the program's code page). */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static const char kProgram[] = "rz2000-program";

int main(int argc, char* argv[]) {
    (void)argc;
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, NULL);
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - sizeof kProgram);
    char* slash = n > 0 ? memchr(path, '/', (size_t)n) : NULL;
    if (!slash) {
        fprintf(stderr, "rz2000 : le dossier du programme est introuvable\n");
        return 1;
    }
    path[n] = '\0';
    slash = strrchr(path, '/');
    memcpy(slash + 1, kProgram, sizeof kProgram);
    execv(path, argv);
    fprintf(stderr, "rz2000 : %s ne peut pas être démarré : %s\n", path, strerror(errno));
    return 1;
}
