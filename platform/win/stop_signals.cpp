#include "win/stop_signals.h"

#include <csignal>
#include <cstring>

namespace {

volatile std::sig_atomic_t g_stopArrived = 0;
bool g_installed = false;
bool g_quitBySignal = false;
struct sigaction g_previousInt;
struct sigaction g_previousTerm;

extern "C" void OnStopSignal(int) { g_stopArrived = 1; }

} // namespace

namespace rt::win {

void QuitOnStopSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A wait that a signal interrupts goes on: the message loop takes the signal at its next turn.
    action.sa_flags = SA_RESTART;
    struct sigaction previousInt, previousTerm;
    if (::sigaction(SIGINT, &action, &previousInt) != 0) return;
    if (::sigaction(SIGTERM, &action, &previousTerm) != 0) {
        ::sigaction(SIGINT, &previousInt, nullptr);
        return;
    }
    // Installed twice, the handlers found the first time are the ones to put back.
    if (!g_installed) {
        g_previousInt = previousInt;
        g_previousTerm = previousTerm;
    }
    g_installed = true;
    g_stopArrived = 0;
    g_quitBySignal = false;
}

void RestoreStopSignals() {
    if (!g_installed) return;
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_installed = false;
    g_stopArrived = 0;
    g_quitBySignal = false;
}

bool TakeStopSignal() {
    if (!g_stopArrived) return false;
    g_stopArrived = 0;
    g_quitBySignal = true;
    return true;
}

bool QuitBySignal() { return g_quitBySignal; }

} // namespace rt::win
