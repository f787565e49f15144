#pragma once
// A whole text file in one memory block, handed out line by line in place: each line is a
// pointer into the block, ended by a NUL written over its line end. The block lives until the
// next load, Free or destruction; the lines handed out before are then invalid.
#include <memory>
#include <string>

class VoqBuffer {
public:
    VoqBuffer() = default;
    explicit VoqBuffer(int size) { Allocate(size); }
    ~VoqBuffer() = default;
    VoqBuffer(const VoqBuffer&) = delete;
    VoqBuffer& operator=(const VoqBuffer&) = delete;

    void Free();
    // A new zeroed block of `size` bytes in place of the old one; null when it cannot be had.
    char* Allocate(int size);
    void SetPosition(int offset);

    // 1 when the file was read; 0 when it cannot be read, and the previous block stays.
    int LoadFile(const std::string& fileName);
    // The next line, or null when the text is exhausted. CR LF, LF alone and CR alone each end a
    // line; a last line without its end is handed out too.
    char* GetNextLine();
    // The number of lines of the loaded text.
    int CountLines() const { return m_pBuffer ? m_nLines : 0; }

    const std::string& GetFileName() const { return m_sFileName; }
    int GetSize() const { return m_nSize; }

private:
    std::unique_ptr<char[]> m_pBuffer;
    int m_nSize = 0;
    int m_nPosition = 0;
    std::string m_sFileName;
    // The length of the file's text in the block, and its number of lines.
    int m_nLength = 0;
    int m_nLines = 0;
};

// A time of day as the run time reads it.
struct TimeOfDay {
    unsigned char Minutes = 0;
    unsigned char Hours = 0;
    unsigned char Hundredths = 0;
    unsigned char Seconds = 0;
};

// The current time of day.
TimeOfDay GetTimeOfDay();
// a - b in seconds, with hundredths; negative across midnight.
long double TimeDiffSeconds(const TimeOfDay& a, const TimeOfDay& b);
// Writes the seconds elapsed since `start` to the error output.
void OutputElapsedTime(const TimeOfDay& start);
