#pragma once
// The platform clock: real by default; tests switch to a virtual clock that only moves when
// they (or the headless display's wait) move it.
#include "runtime/wintypes.h"

#include <cstdint>
#include <ctime>
#include <limits>

namespace rt {

// A deadline that never comes (no timer runs).
inline constexpr uint64_t kNoDeadline = std::numeric_limits<uint64_t>::max();

// Milliseconds on a monotonic scale.
uint64_t NowMs();
// Seconds since 1970 (local dates and times are derived from it).
std::time_t WallTime();
// Milliseconds since 1970, moving with WallTime (times of day with their fraction).
int64_t WallTimeMs();

void UseVirtualClock(bool on);
bool IsVirtualClock();
// Moves the virtual clock forward (both scales move together).
void AdvanceClock(uint64_t ms);
// Sets the virtual wall time (the monotonic scale is left where it is).
void SetVirtualWallTime(std::time_t t);
// A pause of the calling thread on the platform clock: sleeps on the real clock, moves the
// virtual clock forward on the virtual one.
void Pause(uint64_t ms);

} // namespace rt

DWORD GetTickCount();
