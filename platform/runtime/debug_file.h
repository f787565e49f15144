#pragma once
// The file of the debug stream (RZ2000_DEBUG, rt::SetDebugFile) is bounded: past 64 MiB it moves
// aside to "<name>.1", replacing the one before, and a new file begins, so that a trace left on
// never takes more than twice the bound of disk.

namespace rt {

// Tests: another bound for the file of the debug stream (0 or less: back to 64 MiB).
void SetDebugFileLimit(long long bytes);

} // namespace rt
