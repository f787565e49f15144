/*
 * Passes error texts and numbers from any TEOutput to one process-wide sink, which sends them to
 * the debugger or to ERROR.DAT. The base methods forward to g_pTEOutputSink; the sink classes
 * override them and do the output. Constructors and destructors keep a count of live objects, the
 * sink included, and that count decides when the sink is deleted and whether TFEOutput empties its
 * file.
 */
#include "base/TEOutput.h"

#include "base/SGMLTextMultiLine.h"
#include "runtime/debug.h"
#include "runtime/open_file.h"

#include <locale>
#include <sstream>

TEOutput* g_pTEOutputSink = nullptr;
int g_nTEOutputCount = 0;

namespace {
const char* const kErrorFile = "ERROR.DAT";

// A real in the stream's default format, whatever the program's locale.
std::string RealText(float value) {
    std::ostringstream os;
    // The classic locale keeps the decimal mark a point and adds no digit grouping.
    os.imbue(std::locale::classic());
    os << value;
    return os.str();
}

// ERROR.DAT is a text file: its line ends are CR LF.
std::string TextMode(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a CR is left alone, so "a\nb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Only a regular file is written: anything else in its place is refused at once, and said.
void OpenErrorFile(std::ofstream& file, std::ios::openmode mode) {
    // Binary mode stops the library from adding a second CR to the line ends made by TextMode.
    if (!rt::OpenForWriting(file, kErrorFile, mode | std::ios::binary))
        OutputDebugStringA((std::string("UNABLE TO OPEN FILE: ") + kErrorFile + "\n").c_str());
}
} // namespace

TEOutput::TEOutput() { ++g_nTEOutputCount; }

TEOutput::~TEOutput() {
    --g_nTEOutputCount;
    // A sink that is destroyed directly only uninstalls itself.
    if (g_pTEOutputSink == this) {
        g_pTEOutputSink = nullptr;
    } else if (g_pTEOutputSink && g_nTEOutputCount <= 1) {
        // Only the sink is left: it goes with the last of its writers.
        TEOutput* sink = g_pTEOutputSink;
        // The pointer is cleared before the delete because the sink's own destructor comes back
        // through this one; it then finds no sink and stops. An installed sink must therefore have
        // been created with new.
        g_pTEOutputSink = nullptr;
        delete sink;
    }
}

int TEOutput::Write(const std::string& text) {
    // The second test keeps a plain TEOutput installed as the sink from calling itself without
    // end.
    if (!g_pTEOutputSink || g_pTEOutputSink == this) return 0;
    return g_pTEOutputSink->Write(text);
}

void TEOutput::Print(const std::string& text) {
    if (g_pTEOutputSink && g_pTEOutputSink != this) g_pTEOutputSink->Print(text);
}

void TEOutput::WriteInt(int value) {
    if (g_pTEOutputSink && g_pTEOutputSink != this) g_pTEOutputSink->WriteInt(value);
}

void TEOutput::WriteReal(float value) {
    if (g_pTEOutputSink && g_pTEOutputSink != this) g_pTEOutputSink->WriteReal(value);
}

int TWEOutput::Write(const std::string& text) {
    OutputDebugStringA((text + "\n").c_str());
    return 1;
}

void TWEOutput::Print(const std::string& text) { OutputDebugStringA((text + "\n").c_str()); }

void TWEOutput::WriteInt(int value) { OutputDebugStringA((std::to_string(value) + "\n").c_str()); }

void TWEOutput::WriteReal(float value) { OutputDebugStringA((RealText(value) + "\n").c_str()); }

TWEOutput::~TWEOutput() {
    OutputDebugStringA("End of error object\n");
    OutputDebugStringA("\n");
}

TFEOutput::TFEOutput() : m_sFileName(kErrorFile) {
    // The base constructor has already counted this object, so 1 means that no other TEOutput is
    // alive. If one is, the file keeps its content.
    if (g_nTEOutputCount == 1) {
        OpenErrorFile(m_File, std::ios::trunc);
        m_File.close();
    }
}

int TFEOutput::Append(const std::string& text) {
    // The file is opened and closed for every output, so it is not held between calls, and a
    // failed open loses only the current text.
    OpenErrorFile(m_File, std::ios::app);
    if (!m_File.is_open()) return 0;
    m_File << TextMode(text);
    m_File.close();
    return 1;
}

int TFEOutput::Write(const std::string& text) { return Append(text + "\n"); }

void TFEOutput::Print(const std::string& text) { Append(text + "\n"); }

void TFEOutput::WriteInt(int value) { Append(std::to_string(value) + "\n"); }

void TFEOutput::WriteReal(float value) { Append(RealText(value) + "\n"); }

TFEOutput::~TFEOutput() {
    if (m_File.is_open()) m_File.close();
}

TFWEOutput::TFWEOutput() : m_sFileName(kErrorFile) { OpenErrorFile(m_File, std::ios::trunc); }

int TFWEOutput::Put(const std::string& text) {
    if (!m_File.is_open()) return 0;
    m_File << TextMode(text);
    // The file stays open for the life of the object, so each text is flushed to be readable at
    // once.
    m_File.flush();
    return 1;
}

int TFWEOutput::Write(const std::string& text) { return Put("\n" + text); }

void TFWEOutput::Print(const std::string& text) { Put("\n" + text); }

void TFWEOutput::WriteInt(int value) { Put("\n" + std::to_string(value)); }

// No line feed goes in front here, unlike the other outputs, so a real continues the current line:
// Print("x") then WriteReal(1.5) leaves x1.5 on one line.
void TFWEOutput::WriteReal(float value) { Put(RealText(value)); }

TFWEOutput::~TFWEOutput() {
    if (m_File.is_open()) m_File.close();
}

int CheckError::CheckTag(const SGMLTextMultiLine& block, int index, const char* tag) {
    if (block.LineStartsWith(index, tag)) return 1;
    // The result of Write is ignored: the return value speaks only of the tag, whether or not a
    // sink is installed.
    Write(std::string("DTD Mauvaise position d'un :") + (tag ? tag : "") + "\n");
    return 0;
}
