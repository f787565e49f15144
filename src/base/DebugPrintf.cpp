/*
 * Formats printf-style text into the debug stream; when that is inactive, returns 0 without
 * formatting.
 */
#include "base/DebugPrintf.h"

#include "runtime/debug.h"

#include <cstdarg>

int DebugPrintf(const char* format, ...) {
    if (!DebugStream::IsActive()) return 0;
    va_list args;
    va_start(args, format);
    const int n = DebugStream::acqFlux("../../Import/Export/M_Debug").FormatV(format, args);
    va_end(args);
    return n;
}
