#include "runtime/debug.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {
struct DebugState {
    bool initialised = false;
    std::unique_ptr<std::ofstream> file;
    std::unique_ptr<std::ostringstream> capture;
};

DebugState& State() {
    static DebugState state;
    if (!state.initialised) {
        state.initialised = true;
        const char* env = std::getenv("RZ2000_DEBUG");
        if (env && *env) {
            auto f = std::make_unique<std::ofstream>(env, std::ios::app | std::ios::binary);
            if (*f) state.file = std::move(f);
        }
    }
    return state;
}
} // namespace

std::ostream* DebugStream::Sink() {
    DebugState& s = State();
    if (s.capture) return s.capture.get();
    if (s.file) return s.file.get();
    return nullptr;
}

bool DebugStream::IsActive() { return Sink() != nullptr; }

DebugStream& DebugStream::acqFlux(const char*) {
    static DebugStream stream;
    return stream;
}

int DebugStream::Format(const char* format, ...) {
    if (!Sink()) return 0;
    va_list args;
    va_start(args, format);
    int n = FormatV(format, args);
    va_end(args);
    return n;
}

int DebugStream::FormatV(const char* format, va_list args) {
    std::ostream* os = Sink();
    if (!os || !format) return 0;
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return n;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    os->write(buf.data(), n);
    os->flush();
    return n;
}

void OutputDebugStringA(const char* text) {
    if (text) DebugStream::acqFlux("OutputDebugString") << text;
}

namespace rt {

void SetDebugFile(const std::string& fileName) {
    DebugState& s = State();
    s.file.reset();
    if (!fileName.empty()) {
        auto f = std::make_unique<std::ofstream>(fileName, std::ios::app | std::ios::binary);
        if (*f) s.file = std::move(f);
    }
}

void StartDebugCapture() { State().capture = std::make_unique<std::ostringstream>(); }

std::string DebugCaptured() {
    DebugState& s = State();
    return s.capture ? s.capture->str() : std::string();
}

void StopDebugCapture() { State().capture.reset(); }

DebugScope::DebugScope(const char* name, const char* source) : name_(name), source_(source) {
    if (DebugStream::IsActive()) DebugStream::acqFlux(source_) << name_ << " => Begin\n";
}

DebugScope::~DebugScope() {
    if (DebugStream::IsActive()) DebugStream::acqFlux(source_) << name_ << " => End\n";
}

} // namespace rt
