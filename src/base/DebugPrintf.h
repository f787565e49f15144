#pragma once
// printf-style free text to the debug stream. Callers end their formats with "\n".
int DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
