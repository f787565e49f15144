// A battery-tester driver for the tests of the loader: the result "B RSLT" 5 and "T CODE"
// "FAKE123-4567890" comes at the second poll; rzmidtest_calls tells what was called.
#include "vehicle/rzmid.h"

#include <cstring>
#include <string>

namespace {
int g_polls = 0;
std::string g_calls;
} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t rzmid_abi_version(void) { return RZMID_ABI_VERSION; }

__attribute__((visibility("default"))) int32_t rzmid_start(void) {
    g_polls = 0;
    g_calls += "start ";
    return 1;
}

__attribute__((visibility("default"))) int32_t rzmid_status(void) {
    g_calls += "status ";
    return ++g_polls < 2 ? 6 : 7;
}

__attribute__((visibility("default"))) int32_t rzmid_info(const char* key, char* buffer, uint32_t size) {
    const char* value = nullptr;
    if (std::strcmp(key, "B RSLT") == 0) value = "5";
    if (std::strcmp(key, "T CODE") == 0) value = "FAKE123-4567890";
    if (!value || size == 0) return 0;
    std::strncpy(buffer, value, size - 1);
    buffer[size - 1] = '\0';
    return 1;
}

__attribute__((visibility("default"))) void rzmid_stop(void) { g_calls += "stop "; }

__attribute__((visibility("default"))) const char* rzmidtest_calls(void) { return g_calls.c_str(); }
}
