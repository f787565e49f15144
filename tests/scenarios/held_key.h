// A key held down on the whole program, as a keyboard repeats it.
#pragma once

#include "display/headless/headless_display.h"
#include "win/winsys.h"

#include <cstdint>

namespace held_key {

// A key pressed when the program next waits and held down `ms`, as a keyboard repeats it (its first
// repeat half a second after the press, then one every 40 ms), then released.
inline void HoldNow(HeadlessDisplay& display, UINT vk, uint64_t ms) {
    const auto press = [vk] { rt::win::PostKeyInput(vk, rt::win::DefaultCharOfKey(vk), true); };
    display.Do("a key held down", press);
    uint64_t at = 0;
    for (uint64_t next = 500; next < ms; next += 40) {
        display.Idle(next - at);
        at = next;
        display.Do("its repeat", press);
    }
    display.Idle(ms - at);
    display.Do("its release", [vk] { rt::win::PostKeyInput(vk, 0, false); });
}

} // namespace held_key
