#include "win/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stopArrived = 0;
bool g_installed = false;
bool g_keptUntilExit = false;
bool g_quitBySignal = false;
struct sigaction g_previousInt;
struct sigaction g_previousTerm;

// The bound of the end: armed by the first stop signal (or by ArmEndBound), it ends the process
// when the orderly end has not ended it in time, whatever it waits on. The watch runs on a thread
// of its own, woken through a semaphore, which a signal handler may post.
constexpr long kDefaultEndBoundMs = 10000;
std::atomic<long> g_endBoundMs{kDefaultEndBoundMs};
std::atomic<bool> g_armed{false};
std::atomic<int> g_armedBy{0}; // the signal that armed the bound, 0 for none
sem_t g_wake;
std::once_flag g_watchStarted;

[[noreturn]] void EndNow() {
    static const char kText[] = "rz2000: the end of the program took too long; it is ended now\n";
    ssize_t ignored = ::write(STDERR_FILENO, kText, sizeof kText - 1);
    (void)ignored;
    const int signal = g_armedBy.load();
    ::_exit(signal > 0 ? 128 + signal : 1);
}

void Watch() {
    for (;;) {
        while (::sem_wait(&g_wake) != 0) {
        }
        if (!g_armed.load()) continue;
        struct timespec deadline {};
        ::clock_gettime(CLOCK_MONOTONIC, &deadline);
        const long ms = g_endBoundMs.load();
        deadline.tv_sec += ms / 1000;
        deadline.tv_nsec += (ms % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        for (;;) {
            if (::sem_clockwait(&g_wake, CLOCK_MONOTONIC, &deadline) == 0) {
                if (!g_armed.load()) break;
                continue;
            }
            if (errno == EINTR) continue;
            if (g_armed.load()) EndNow();
            break;
        }
    }
}

void StartWatch() {
    std::call_once(g_watchStarted, [] {
        ::sem_init(&g_wake, 0, 0);
        // The thread takes no stop signal: they are the main thread's.
        sigset_t stops, previous;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &stops, &previous);
        std::thread(Watch).detach();
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    });
}

void Arm(int signal) {
    if (g_armed.exchange(true)) return;
    g_armedBy.store(signal);
    ::sem_post(&g_wake);
}

extern "C" void OnStopSignal(int signal) {
    g_stopArrived = 1;
    Arm(signal);
}

} // namespace

namespace rt::win {

void QuitOnStopSignals() {
    StartWatch();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A wait that a signal interrupts goes on: the message loop takes the signal at its next turn,
    // and the bound of the end ends a wait that never comes back to it.
    action.sa_flags = SA_RESTART;
    struct sigaction previousInt, previousTerm;
    if (::sigaction(SIGINT, &action, &previousInt) != 0) return;
    if (::sigaction(SIGTERM, &action, &previousTerm) != 0) {
        ::sigaction(SIGINT, &previousInt, nullptr);
        return;
    }
    // Installed again, the handlers found the first time are the ones to put back, and a signal
    // that arrived in between is still to be taken.
    if (!g_installed) {
        g_previousInt = previousInt;
        g_previousTerm = previousTerm;
        g_stopArrived = 0;
        g_quitBySignal = false;
    }
    g_installed = true;
}

void RestoreStopSignals() {
    if (!g_installed) return;
    if (!g_keptUntilExit) {
        ::sigaction(SIGINT, &g_previousInt, nullptr);
        ::sigaction(SIGTERM, &g_previousTerm, nullptr);
        g_installed = false;
    }
    g_stopArrived = 0;
    g_quitBySignal = false;
    DisarmEndBound();
}

void KeepStopSignalsUntilExit() { g_keptUntilExit = true; }

bool TakeStopSignal() {
    if (!g_stopArrived) return false;
    g_stopArrived = 0;
    g_quitBySignal = true;
    return true;
}

bool QuitBySignal() { return g_quitBySignal; }

void ArmEndBound() {
    StartWatch();
    Arm(0);
}

void DisarmEndBound() {
    if (!g_armed.exchange(false)) return;
    g_armedBy.store(0);
    ::sem_post(&g_wake);
}

void SetEndBound(long milliseconds) { g_endBoundMs.store(milliseconds > 0 ? milliseconds : kDefaultEndBoundMs); }

} // namespace rt::win
