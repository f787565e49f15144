/*
 * Answers time queries from the system clocks or from a virtual counter, chosen by one flag.
 * Virtual wall time is computed as a base plus the milliseconds counted since an anchor, so
 * advancing the one counter moves both scales.
 */
#include "runtime/clock.h"

#include <chrono>
#include <thread>

namespace rt {

namespace {
bool g_virtual = false;
uint64_t g_virtualMs = 1000;
// 2026-01-05 08:00:00 UTC, a Monday morning in the workshop.
std::time_t g_virtualWallBase = 1767600000;
uint64_t g_virtualWallAnchorMs = 1000;
} // namespace

uint64_t NowMs() {
    if (g_virtual) return g_virtualMs;
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::time_t WallTime() {
    // Whole seconds only: with the anchor at 1000 and the counter at 3500, 2 seconds are added to
    // the base.
    if (g_virtual) return g_virtualWallBase + static_cast<std::time_t>((g_virtualMs - g_virtualWallAnchorMs) / 1000);
    return std::time(nullptr);
}

int64_t WallTimeMs() {
    if (g_virtual)
        return static_cast<int64_t>(g_virtualWallBase) * 1000 +
               static_cast<int64_t>(g_virtualMs - g_virtualWallAnchorMs);
    using namespace std::chrono;
    return static_cast<int64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void UseVirtualClock(bool on) { g_virtual = on; }
bool IsVirtualClock() { return g_virtual; }
void AdvanceClock(uint64_t ms) { g_virtualMs += ms; }
void SetVirtualWallTime(std::time_t t) {
    g_virtualWallBase = t;
    // Without the new anchor, time already elapsed would be added on top of t.
    g_virtualWallAnchorMs = g_virtualMs;
}

void Pause(uint64_t ms) {
    if (g_virtual)
        AdvanceClock(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace rt

// The narrowing keeps the low 32 bits, so the value wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(rt::NowMs()); }
