#pragma once
// The bound of a page's loading in force (rt::kPageBoundMs, display.h), which a test that waits for
// it on the real clock gives shorter.
#include <cstdint>

namespace rt {

// kPageBoundMs, unless another was given; a page asked for afterwards counts it.
uint64_t PageBoundMs();
// Gives the bound (0 puts kPageBoundMs back).
void SetPageBoundMs(uint64_t ms);

} // namespace rt
