#pragma once
// Blocks of SGML lines. A block holds pointers to lines that live in the file buffer of a loaded
// tree (VoqBuffer): the lines are never copied, and the buffer must outlive every block cut
// from it.
#include "base/ListString.h"

#include <ostream>
#include <string>
#include <vector>

class SGMLTextMultiLine {
public:
    SGMLTextMultiLine() = default;
    SGMLTextMultiLine(const SGMLTextMultiLine& source) { Copy(source); }
    SGMLTextMultiLine& operator=(const SGMLTextMultiLine& source) {
        if (this != &source) Copy(source);
        return *this;
    }
    virtual ~SGMLTextMultiLine() = default;

    // Appends a line; returns its index. The source name and line only tell who added it.
    int AddLine(const char* sourceFile, int sourceLine, char* line);
    int GetNbLines() const { return static_cast<int>(m_Lines.size()); }
    // Line i, null when there is no such line.
    char* GetLine(int i) const;
    // Line i as a string (empty when there is no such line). The reference stays valid until
    // the next call on this block.
    const std::string& GetLineString(int i);

    int LineStartsWith(int i, const char* prefix) const;
    int AnyLineStartsWith(const char* prefix) const;
    // The cell type named by the opening line.
    void GetNodeType(std::string& type) const;

    // Shares the source's lines; -1 (and an empty block) when the source has none, else 0.
    int Copy(const SGMLTextMultiLine& source);
    void Clear() { m_Lines.clear(); }

    int Print(std::ostream* os) const;

private:
    std::vector<char*> m_Lines;
    // The text of the line last converted (compared by content, never trusted by address).
    std::string m_sLine;
};

// 1 when the text is not null and begins with the prefix (exact bytes; an empty prefix matches).
int StartsWith(const char* text, const char* prefix);
// "ACT", "RES", "FIRST", "MULTI", "LIEN", "SOUS ARBRE", "TEST", "TITRE ARBRE" or "NOTYPE".
void TagToNodeType(const char* line, std::string& type);
// The closing tag of an element opened by the line: its tag (up to its first blank or ">"; the
// whole line when that character comes first or not at all) with "/" after its first character,
// and ">". False, `closing` untouched, for a line that gives no tag (empty or null).
bool ClosingTagOf(const char* line, std::string& closing);
// The text as a string, in one process-wide result that the next call overwrites.
const std::string& CharToString(const char* text);

// A paragraph of text: one block.
class ParTextual : public SGMLTextMultiLine {
public:
    ParTextual() = default;
    explicit ParTextual(const SGMLTextMultiLine& block) { Copy(block); }
    ParTextual& operator=(const SGMLTextMultiLine& block) {
        if (this != &block) Copy(block);
        return *this;
    }
};

// The image of a cell ("<img"): its file, its comment lines and its format.
class Image {
public:
    Image() = default;
    Image(const Image& other) = default;
    // Returns 1.
    int operator=(const Image& other);
    virtual ~Image() = default;

    int operator==(const Image& other) const;
    int operator!=(const Image& other) const { return *this == other ? 0 : 1; }

    int Print(std::ostream* os) const;

    std::string Path;
    ListString Comments;
    int Format = 0;
};
