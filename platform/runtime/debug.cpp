/*
 * Routes debug text to one shared sink, looked up anew on each write: the capture if one runs,
 * else the open file, else nothing. The first use of the shared state reads the environment
 * variable, so later calls that set the file override it. File output passes through a stream
 * buffer that counts bytes and rotates the file at its limit.
 */
#include "runtime/debug.h"
#include "runtime/debug_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <vector>

namespace {

// The file of the debug stream, kept within a bound: when the file reaches it, it is moved aside
// to "<name>.1" (replacing the one before) and a new file begins, so that a trace left on never
// takes more than twice the bound of disk, however long the program runs.
class BoundedFileBuf : public std::streambuf {
public:
    BoundedFileBuf(std::string name, std::streamsize limit) : m_name(std::move(name)), m_limit(limit) {
        m_file.open(m_name, std::ios::app | std::ios::binary);
        if (m_file.is_open()) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(m_name, ec);
            // Appending continues an existing file, so its present size counts towards the limit.
            m_written = ec ? 0 : static_cast<std::streamsize>(size);
        }
    }
    bool IsOpen() const { return m_file.is_open(); }
    void SetLimit(std::streamsize limit) { m_limit = limit; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (!m_file.is_open()) return 0;
        // Rotation comes before the write, so a message is not split between files. With limit 100
        // and 90 written, 10 more bytes stay and 20 rotate first. An empty file takes a write of
        // any size, as rotating it would gain nothing.
        if (m_written > 0 && m_written + n > m_limit) Rotate();
        const std::streamsize put = m_file.sputn(s, n);
        m_written += put;
        return put;
    }
    // No put area is ever set, so single characters arrive here and go through the same counting.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override { return m_file.is_open() ? m_file.pubsync() : -1; }

private:
    void Rotate() {
        // Closed first so that buffered bytes reach the old file before it is renamed.
        m_file.close();
        std::error_code ec;
        std::filesystem::rename(m_name, m_name + ".1", ec);
        m_file.open(m_name, std::ios::out | std::ios::trunc | std::ios::binary);
        m_written = 0;
    }

    std::string m_name;
    std::streamsize m_limit;
    std::streamsize m_written = 0;
    std::filebuf m_file;
};

// 64 MiB a file.
constexpr std::streamsize kDebugFileLimit = std::streamsize(64) << 20;

struct DebugFile {
    explicit DebugFile(const std::string& name) : buf(name, kDebugFileLimit), stream(&buf) {}
    // Declared before the stream that points to it, so it is built first and destroyed last.
    BoundedFileBuf buf;
    std::ostream stream;
};

struct DebugState {
    bool initialised = false;
    std::unique_ptr<DebugFile> file;
    std::unique_ptr<std::ostringstream> capture;
};

std::unique_ptr<DebugFile> OpenDebugFile(const std::string& name) {
    auto f = std::make_unique<DebugFile>(name);
    if (!f->buf.IsOpen()) return nullptr;
    return f;
}

DebugState& State() {
    static DebugState state;
    if (!state.initialised) {
        // Set before the variable is read, so the environment is consulted once even when the file
        // fails to open.
        state.initialised = true;
        const char* env = std::getenv("RZ2000_DEBUG");
        if (env && *env) state.file = OpenDebugFile(env);
    }
    return state;
}
} // namespace

std::ostream* DebugStream::Sink() {
    DebugState& s = State();
    if (s.capture) return s.capture.get();
    if (s.file) return &s.file->stream;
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
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // real pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return n;
    // The extra byte holds the terminating NUL, which vsnprintf writes but the sink does not
    // receive.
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
    // The old file is closed before the new one opens, so naming the same file again finds its
    // full size.
    s.file.reset();
    if (!fileName.empty()) s.file = OpenDebugFile(fileName);
}

void SetDebugFileLimit(long long bytes) {
    DebugState& s = State();
    // The limit belongs to the open file: without one the call does nothing, and a file opened
    // later starts again at the default. Zero or less restores that default.
    if (s.file) s.file->buf.SetLimit(bytes > 0 ? static_cast<std::streamsize>(bytes) : kDebugFileLimit);
}

// Starting again discards what was captured so far. The debug file stays open meanwhile and
// receives output again once the capture stops.
void StartDebugCapture() { State().capture = std::make_unique<std::ostringstream>(); }

std::string DebugCaptured() {
    DebugState& s = State();
    return s.capture ? s.capture->str() : std::string();
}

void StopDebugCapture() { State().capture.reset(); }

// Only the pointers are kept, so both texts must outlive the scope.
DebugScope::DebugScope(const char* name, const char* source) : name_(name), source_(source) {
    if (DebugStream::IsActive()) DebugStream::acqFlux(source_) << name_ << " => Begin\n";
}

DebugScope::~DebugScope() {
    // The sink is checked again here, so one switched on inside the scope receives an End without
    // its Begin.
    if (DebugStream::IsActive()) DebugStream::acqFlux(source_) << name_ << " => End\n";
}

} // namespace rt
