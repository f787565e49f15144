/*
 * Groups lines of a loaded SGML buffer into blocks and answers questions about their tags. A block
 * stores bare pointers, so copying one copies pointers and a change to the buffer's text shows in
 * every block that shares it. The tag helpers work on a single line and accept null, which lets
 * the block methods pass on the result of GetLine unchecked. Image stands apart and owns its
 * strings.
 */
#include "base/SGMLTextMultiLine.h"

#include "runtime/text.h"

#include <cstring>

int SGMLTextMultiLine::AddLine(const char*, int, char* line) {
    // Only the pointer is kept, and a null one is stored too and takes up an index.
    m_Lines.push_back(line);
    return GetNbLines() - 1;
}

char* SGMLTextMultiLine::GetLine(int i) const {
    if (i < 0 || i >= GetNbLines()) return nullptr;
    return m_Lines[static_cast<size_t>(i)];
}

const std::string& SGMLTextMultiLine::GetLineString(int i) {
    const char* line = GetLine(i);
    // A string_view must not be built from a null pointer, hence the test.
    const std::string_view text = line ? std::string_view(line) : std::string_view();
    // Readers ask for one line many times in a row: copy only when the text differs.
    if (m_sLine != text) m_sLine.assign(text);
    return m_sLine;
}

int SGMLTextMultiLine::LineStartsWith(int i, const char* prefix) const { return StartsWith(GetLine(i), prefix); }

int SGMLTextMultiLine::AnyLineStartsWith(const char* prefix) const {
    for (char* line : m_Lines)
        if (StartsWith(line, prefix)) return 1;
    return 0;
}

void SGMLTextMultiLine::GetNodeType(std::string& type) const { TagToNodeType(GetLine(0), type); }

int SGMLTextMultiLine::Copy(const SGMLTextMultiLine& source) {
    // Leaves before the clear, which would empty the source as well; the result is the same as for
    // a real copy.
    if (this == &source) return source.m_Lines.empty() ? -1 : 0;
    m_Lines.clear();
    if (source.m_Lines.empty()) return -1;
    m_Lines = source.m_Lines;
    return 0;
}

int SGMLTextMultiLine::Print(std::ostream* os) const {
    if (!os) return -1;
    *os << " FROM CLASS SGMLTextMULTILine"
        << "\n";
    for (const char* line : m_Lines)
        *os << (line ? line : "") << "|";
    *os << "END FROM CLASS SGMLTextMULTILINE"
        << "\n";
    return 1;
}

int StartsWith(const char* text, const char* prefix) {
    if (!text) return 0;
    if (!prefix) return 1;
    // Compares no further than the prefix, so a text shorter than it stops at its terminator and
    // does not match.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0 ? 1 : 0;
}

bool ClosingTagOf(const char* line, std::string& closing) {
    if (!line) return false;
    std::string tag(line);
    // For "<img src>" the tag stops at the blank, giving "<img" and then "</img>".
    const size_t end = tag.find_first_of(" \t>");
    if (end != std::string::npos && end > 0) tag.resize(end);
    if (tag.empty()) return false;
    closing = tag.substr(0, 1) + "/" + tag.substr(1) + ">";
    return true;
}

void TagToNodeType(const char* line, std::string& type) {
    static const struct {
        const char* tag;
        const char* type;
    } kTypes[] = {
        {"<act", "ACT"},   {"<result", "RES"},        {"<debut", "FIRST"}, {"<mlien", "MULTI"},
        {"<lien", "LIEN"}, {"<sarbre", "SOUS ARBRE"}, {"<test", "TEST"},   {"<titrearbre", "TITRE ARBRE"},
    };
    // The first matching prefix wins, so "<testx" is also a TEST. No tag here begins with another;
    // a longer tag that did would have to stand before the shorter one.
    for (const auto& t : kTypes) {
        if (StartsWith(line, t.tag)) {
            type = t.type;
            return;
        }
    }
    type = "NOTYPE";
}

const std::string& CharToString(const char* text) {
    // Converted every time: a text buffer may be reused at the same address.
    static std::string result;
    result.assign(text ? text : "");
    return result;
}

// Written out because it returns an int; a new field must be added here as well as to the
// comparison.
int Image::operator=(const Image& other) {
    if (this != &other) {
        Path = other.Path;
        Comments = other.Comments;
        Format = other.Format;
    }
    return 1;
}

int Image::operator==(const Image& other) const {
    // Path follows the program's case switch, and so do the comment lines; the comments' raw lines
    // do not count.
    return rt::Equal(Path, other.Path) && Comments == other.Comments && Format == other.Format ? 1 : 0;
}

int Image::Print(std::ostream* os) const {
    if (!os) return 0;
    *os << "From Class IMAGE "
        << "\n"
        << Path << "\n"
        << "Format " << Format << "\n";
    // A null slot prints as an empty comment, so the number of lines matches the number of slots.
    for (int i = 0; i < Comments.GetItemsInContainer(); ++i)
        *os << "Comments " << (Comments[i] ? *Comments[i] : std::string()) << "\n";
    *os << "End from Class IMAGE "
        << "\n";
    return 1;
}
