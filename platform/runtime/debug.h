#pragma once
// The debug stream: one sink for the whole program. It is a file when RZ2000_DEBUG names one,
// nothing otherwise, and a capture in tests. With no sink, nothing is formatted.
#include <cstdarg>
#include <ostream>
#include <string>

class DebugStream {
public:
    // The stream of a source module (the name is only a label; all sources share the sink).
    static DebugStream& acqFlux(const char* source);

    static bool IsActive();

    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int FormatV(const char* format, va_list args);

    template <class T> DebugStream& operator<<(const T& value) {
        if (std::ostream* os = Sink()) *os << value;
        return *this;
    }
    DebugStream& operator<<(std::ostream& (*manip)(std::ostream&)) {
        if (std::ostream* os = Sink()) *os << manip;
        return *this;
    }

private:
    static std::ostream* Sink();
};

// The operating system's debugger output goes to the same sink.
void OutputDebugStringA(const char* text);

namespace rt {

// Sends the debug stream to a file (appended); an empty name turns it off.
void SetDebugFile(const std::string& fileName);
// Tests: collect everything written from now on; DebugCaptured() gives it, StopDebugCapture ends it.
void StartDebugCapture();
std::string DebugCaptured();
void StopDebugCapture();

// Writes "<name> => Begin" on construction and "<name> => End" on destruction.
class DebugScope {
public:
    explicit DebugScope(const char* name, const char* source = "");
    ~DebugScope();
    DebugScope(const DebugScope&) = delete;
    DebugScope& operator=(const DebugScope&) = delete;

private:
    const char* name_;
    const char* source_;
};

} // namespace rt

#define RZ_DEBUG_CONCAT2(a, b) a##b
#define RZ_DEBUG_CONCAT(a, b) RZ_DEBUG_CONCAT2(a, b)
#define DEBUG_SCOPE(name) ::rt::DebugScope RZ_DEBUG_CONCAT(rzDebugScope_, __LINE__)(name, __FILE__)
