#include "win/stop_signals.h"

#include "runtime/clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stopArrived = 0;
// The moment the stop signal not yet taken arrived (platform clock, noted by the handler), and the
// moment of the one last taken: the end counts from the signal, not from the loop that took it.
std::atomic<uint64_t> g_arrivedAtMs{0};
uint64_t g_takenAtMs = 0;
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the handler stores the moment without a lock");
bool g_installed = false;
bool g_keptUntilExit = false;
bool g_quitBySignal = false;
// The stop signals: a terminal's Ctrl+C, a session's shutdown, a terminal closed (or a session
// that hangs up).
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];
struct sigaction g_previous[kStopSignalCount];

// The bound of the end: armed by the first stop signal (or by ArmEndBound), it ends the process
// when the orderly end has not ended it in time, whatever it waits on. The watch runs on a thread
// of its own, woken through a semaphore, which a signal handler may post.
constexpr long kDefaultEndBoundMs = 10000;
std::atomic<long> g_endBoundMs{kDefaultEndBoundMs};
std::atomic<bool> g_armed{false};
std::atomic<int> g_armedBy{0}; // the signal that armed the bound, 0 for none
sem_t g_wake;
std::once_flag g_watchStarted;
std::atomic<bool> g_watching{false};
// The deadline of the write to the vehicle under way, in milliseconds of the monotonic clock (0:
// none): the bound waits for it.
std::atomic<long long> g_writeUntilMs{0};
// When the last write to the vehicle ended (monotonic milliseconds, 0: none yet): the end that
// goes on after it has a bound of its own from there.
std::atomic<long long> g_writeEndedMs{0};
// The same moment on the platform clock (0: none yet).
uint64_t g_writeEndedAt = 0;

long long MonotonicMs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

struct timespec AtMs(long long ms) {
    struct timespec at {};
    at.tv_sec = static_cast<time_t>(ms / 1000);
    at.tv_nsec = static_cast<long>((ms % 1000) * 1000000L);
    return at;
}

[[noreturn]] void EndNow() {
    static const char kText[] = "rz2000: the end of the program took too long; it is ended now\n";
    ssize_t ignored = ::write(STDERR_FILENO, kText, sizeof kText - 1);
    (void)ignored;
    const int signal = g_armedBy.load();
    ::_exit(signal > 0 ? 128 + signal : 1);
}

void TellWriteUnderWay(long long leftMs) {
    char text[160];
    const int n = std::snprintf(text, sizeof text,
                                "rz2000: a write to the vehicle is under way; the end waits for it (at most %lld s)\n",
                                (leftMs + 999) / 1000);
    if (n > 0) {
        ssize_t ignored = ::write(STDERR_FILENO, text, static_cast<size_t>(n));
        (void)ignored;
    }
}

void Watch() {
    for (;;) {
        while (::sem_wait(&g_wake) != 0) {
        }
        if (!g_armed.load()) continue;
        const long long armedAt = MonotonicMs();
        bool told = false;
        for (;;) {
            // A write to the vehicle under way is not cut: the end waits for it, up to its own
            // deadline. A write that ended gives the rest of the end a whole bound from its end
            // (the acknowledgement of the write, the end of the session trace): a write longer
            // than the bound would otherwise leave it none. The bound ends the process when the
            // end has not come meanwhile.
            const long long now = MonotonicMs();
            const long long write = g_writeUntilMs.load();
            const long long ended = g_writeEndedMs.load();
            long long until = (ended > armedAt ? ended : armedAt) + g_endBoundMs.load();
            if (write > now) {
                if (!told) TellWriteUnderWay(write - now);
                told = true;
                if (write > until) until = write;
            }
            if (now >= until) {
                if (g_armed.load()) EndNow();
                break;
            }
            const struct timespec at = AtMs(until);
            if (::sem_clockwait(&g_wake, CLOCK_MONOTONIC, &at) == 0 && !g_armed.load()) break;
        }
    }
}

void StartWatch() {
    std::call_once(g_watchStarted, [] {
        ::sem_init(&g_wake, 0, 0);
        // The thread takes no stop signal: they are the main thread's.
        sigset_t stops, previous;
        sigemptyset(&stops);
        for (int signal : kStopSignals)
            sigaddset(&stops, signal);
        ::pthread_sigmask(SIG_BLOCK, &stops, &previous);
        std::thread(Watch).detach();
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        g_watching.store(true);
    });
}

void Arm(int signal) {
    if (g_armed.exchange(true)) return;
    g_armedBy.store(signal);
    ::sem_post(&g_wake);
}

extern "C" void OnStopSignal(int signal) {
    // The platform clock reads the monotonic clock (or the tests' virtual one): safe in a handler.
    uint64_t none = 0;
    g_arrivedAtMs.compare_exchange_strong(none, std::max<uint64_t>(rt::NowMs(), 1));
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
    struct sigaction previous[kStopSignalCount];
    for (int i = 0; i < kStopSignalCount; ++i) {
        // A program started to outlive its terminal (nohup) keeps ignoring the hang-up.
        if (kStopSignals[i] == SIGHUP && ::sigaction(SIGHUP, nullptr, &previous[i]) == 0 &&
            (g_installed ? g_previous[i] : previous[i]).sa_handler == SIG_IGN)
            continue;
        if (::sigaction(kStopSignals[i], &action, &previous[i]) == 0) continue;
        while (i-- > 0)
            ::sigaction(kStopSignals[i], &previous[i], nullptr);
        return;
    }
    // Installed again, the handlers found the first time are the ones to put back, and a signal
    // that arrived in between is still to be taken.
    if (!g_installed) {
        for (int i = 0; i < kStopSignalCount; ++i)
            g_previous[i] = previous[i];
        g_stopArrived = 0;
        g_arrivedAtMs.store(0);
        g_takenAtMs = 0;
        g_quitBySignal = false;
    }
    g_installed = true;
}

void LetStopSignalsThrough() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : kStopSignals)
        sigaddset(&stops, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

void RestoreStopSignals() {
    if (!g_installed) return;
    if (!g_keptUntilExit) {
        for (int i = 0; i < kStopSignalCount; ++i)
            ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
        g_installed = false;
    }
    g_stopArrived = 0;
    g_arrivedAtMs.store(0);
    g_takenAtMs = 0;
    g_quitBySignal = false;
    DisarmEndBound();
}

void KeepStopSignalsUntilExit() { g_keptUntilExit = true; }

void StopAsBySignal(int signal) {
    StartWatch();
    OnStopSignal(signal);
}

bool TakeStopSignal() {
    if (!g_stopArrived) return false;
    g_stopArrived = 0;
    g_takenAtMs = g_arrivedAtMs.exchange(0);
    g_quitBySignal = true;
    return true;
}

uint64_t StopSignalMoment() {
    const uint64_t pending = g_stopArrived ? g_arrivedAtMs.load() : 0;
    return pending ? pending : g_takenAtMs;
}

bool QuitBySignal() { return g_quitBySignal; }

bool StopSignalPending() { return g_stopArrived != 0; }

VehicleWriteScope::VehicleWriteScope(long deadlineMs) : m_previousUntil(g_writeUntilMs.load()) {
    const long long until = MonotonicMs() + (deadlineMs > 0 ? deadlineMs : 0);
    g_writeUntilMs.store(until > m_previousUntil ? until : m_previousUntil);
    if (g_watching.load()) ::sem_post(&g_wake);
}

VehicleWriteScope::~VehicleWriteScope() {
    g_writeUntilMs.store(m_previousUntil);
    g_writeEndedMs.store(MonotonicMs());
    g_writeEndedAt = std::max<uint64_t>(rt::NowMs(), 1);
    // The bound that waited for the write goes on from here.
    if (g_watching.load()) ::sem_post(&g_wake);
}

bool VehicleWriteUnderWay() { return g_writeUntilMs.load() > MonotonicMs(); }

uint64_t VehicleWriteEndedAt() { return g_writeEndedAt; }

long long VehicleWriteLeftMs() {
    const long long left = g_writeUntilMs.load() - MonotonicMs();
    return left > 0 ? left : 0;
}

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
