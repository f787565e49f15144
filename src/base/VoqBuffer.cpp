#include "base/VoqBuffer.h"

#include "base/TEOutput.h"
#include "runtime/clock.h"
#include "runtime/paths.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

namespace {
// Tree files are small; a file beyond this is refused rather than risk the int sizes.
constexpr long kMaxFileLength = 1L << 30;

// The block size for a text of `length` bytes: a power of two, at least 4 and at least length + 3.
int BlockSize(long length) {
    long size = 4;
    while (size < length + 3)
        size *= 2;
    return static_cast<int>(size);
}

// Where the line starting at `i` ends (its first CR or LF, or the end of the text).
int LineEnd(const char* text, int length, int i) {
    while (i < length && text[i] != '\r' && text[i] != '\n')
        ++i;
    return i;
}

// The offset after the line end at `i`.
int AfterLineEnd(const char* text, int length, int i) {
    if (i < length && text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') return i + 2;
    return i < length ? i + 1 : i;
}

int CountTextLines(const char* text, int length) {
    int lines = 0;
    for (int i = 0; i < length; i = AfterLineEnd(text, length, LineEnd(text, length, i)))
        ++lines;
    return lines;
}
} // namespace

void VoqBuffer::Free() {
    m_pBuffer.reset();
    m_nSize = 0;
    m_nPosition = 0;
    m_nLength = 0;
    m_nLines = 0;
}

char* VoqBuffer::Allocate(int size) {
    Free();
    if (size <= 0) return nullptr;
    m_pBuffer.reset(new (std::nothrow) char[static_cast<size_t>(size)]());
    if (m_pBuffer) m_nSize = size;
    return m_pBuffer.get();
}

void VoqBuffer::SetPosition(int offset) { m_nPosition = offset; }

int VoqBuffer::LoadFile(const std::string& fileName) {
    m_sFileName = fileName;
    std::FILE* file = rt::OpenFile(fileName, "rb");
    if (!file) return 0;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::unique_ptr<char[]> block;
    int size = 0;
    bool read = false;
    if (length >= 0 && length < kMaxFileLength && std::fseek(file, 0, SEEK_SET) == 0) {
        size = BlockSize(length);
        block.reset(new (std::nothrow) char[static_cast<size_t>(size)]());
        read = block && std::fread(block.get(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    }
    std::fclose(file);
    // A file that cannot be read whole (a folder, a file cut short, no memory) leaves the
    // previous text in place, as a missing one does.
    if (!read) return 0;
    m_pBuffer = std::move(block);
    m_nSize = size;
    m_nPosition = 0;
    m_nLength = static_cast<int>(length);
    m_nLines = CountTextLines(m_pBuffer.get(), m_nLength);
    return 1;
}

char* VoqBuffer::GetNextLine() {
    if (!m_pBuffer || m_nPosition < 0 || m_nPosition >= m_nLength) return nullptr;
    char* text = m_pBuffer.get();
    const int start = m_nPosition;
    const int end = LineEnd(text, m_nLength, start);
    m_nPosition = AfterLineEnd(text, m_nLength, end);
    // The byte after the text is NUL already; a line end becomes one.
    text[end] = '\0';
    return text + start;
}

TimeOfDay GetTimeOfDay() {
    const int64_t ms = rt::WallTimeMs();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    TimeOfDay t;
    if (const std::tm* local = std::localtime(&seconds)) {
        t.Hours = static_cast<unsigned char>(local->tm_hour);
        t.Minutes = static_cast<unsigned char>(local->tm_min);
        t.Seconds = static_cast<unsigned char>(local->tm_sec);
    }
    t.Hundredths = static_cast<unsigned char>((ms % 1000) / 10);
    return t;
}

long double TimeDiffSeconds(const TimeOfDay& a, const TimeOfDay& b) {
    auto hundredths = [](const TimeOfDay& t) {
        return static_cast<long>(t.Hours) * 360000 + static_cast<long>(t.Minutes) * 6000 +
               static_cast<long>(t.Seconds) * 100 + static_cast<long>(t.Hundredths);
    };
    return static_cast<long double>(hundredths(a) - hundredths(b)) * 0.01L;
}

void OutputElapsedTime(const TimeOfDay& start) {
    TEOutput output;
    output.WriteReal(static_cast<float>(TimeDiffSeconds(GetTimeOfDay(), start)));
}
