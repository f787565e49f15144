// A vehicle-communication driver for the benchmarks: every operation ends a fixed time after its
// start (5 ms unless the settings give another number), and a status query waits for that end up
// to the wait it is given, as an interface does.
#include "vehicle/rzvc.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds g_duration{5};
std::map<uint32_t, Clock::time_point> g_ends;
uint32_t g_next = 0;

} // namespace

extern "C" {

int32_t rzvc_abi_version(void) { return RZVC_ABI_VERSION; }

int32_t rzvc_open(const char* settings) {
    if (settings && *settings) g_duration = std::chrono::milliseconds(std::atoi(settings));
    g_ends.clear();
    return 1;
}

void rzvc_close(void) { g_ends.clear(); }

uint32_t rzvc_request(const char*, int32_t, const char* const*, const void*, uint32_t) {
    const uint32_t handle = ++g_next;
    g_ends[handle] = Clock::now() + g_duration;
    return handle;
}

int32_t rzvc_status(uint32_t handle, uint32_t wait_ms, int32_t* state, uint32_t errors[2], uint32_t* size) {
    auto it = g_ends.find(handle);
    if (it == g_ends.end()) return -1;
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(wait_ms);
    std::this_thread::sleep_until(it->second < limit ? it->second : limit);
    errors[0] = errors[1] = 0;
    *size = 0;
    *state = Clock::now() >= it->second ? 2 : 1;
    if (*state != 1) g_ends.erase(it);
    return 0;
}

int32_t rzvc_result(uint32_t, void*, uint32_t) { return 1; }

} // extern "C"
