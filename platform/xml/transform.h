#pragma once
// XML turned into a page (HTML, text, CSV) by one of our XSLT style sheets.
//
// The XML comes from outside (reports of the maker's tools, files of the data CD): it is parsed
// without network access, without loading a DTD and without substituting external entities.
// Windows-1252 and UTF-8 files both read, by their declaration.
//
// A style sheet receives string parameters and the extension function rz:phrase(text) of the
// namespace kPhraseNamespace, which expands sentence markup ("@P<n>-THESAU", "@T", "@\*", "@\+",
// "@\n") through the caller's phrase lookup. It may not write files, create folders or reach the
// network. The page is written in UTF-8 (an HTML page declares it in its head) to a temporary
// file renamed into place: a failed run leaves no page and the former one untouched.
#include "phrases/phrases.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xmlconv {

inline constexpr const char* kPhraseNamespace = "urn:rz2000:phrase";

// A parsed XML document (owns the tree).
class Document {
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    bool Loaded() const;
    // The style sheet the document asks for, in this order: the file named by an xml-stylesheet
    // processing instruction when that name is a plain file name of the folder; the value of
    // XML_InfosGenerales/typeFichier followed by ".xsl"; the root element's name followed by
    // ".xsl". Only files that exist in the folder count; empty when none does.
    std::string ChooseStyleSheet(const std::string& folder) const;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The largest XML file that is converted. A report of ours holds some kilobytes and a recording
// of the default period well under a megabyte; a parsed document and the run of a style sheet
// take many times the file's size, so that a larger file would take the memory of the machine.
inline constexpr size_t kMaxXmlBytes = size_t{32} << 20;

// Parses a file (Windows path); false with `error` set when it cannot be read, is larger than
// kMaxXmlBytes (refused unread) or is malformed.
bool ParseFile(const std::string& path, Document& doc, std::string& error);
// The same from bytes held in memory.
bool ParseBytes(const std::string& bytes, Document& doc, std::string& error);

// A phrase expanded by rz:phrase, as the lookup gave it (Windows-1252).
struct ExpandedPhrase {
    std::string dictionary;
    long number = 0;
    std::string text;
};

struct StyleSheetRun {
    std::string sheetPath;                                    // Windows path of the style sheet
    std::vector<std::pair<std::string, std::string>> params;  // name, value (Windows-1252)
    CSentenceExpander::PhraseLookup lookup;                   // empty: the program's dictionaries
    std::string outputPath;                                   // Windows path of the page
};

struct RunResult {
    std::string error;
    // Each phrase found by the lookup, once, in the order of first use.
    std::vector<ExpandedPhrase> phrases;
};

// Applies the style sheet to the document and writes the page; true only when it was written.
bool RunStyleSheet(const Document& doc, const StyleSheetRun& run, RunResult& result);

// Parse, choose the style sheet in `sheetFolder` and run it: the whole conversion of a file.
bool TransformFile(const std::string& xmlPath, const std::string& sheetFolder, StyleSheetRun run,
                   RunResult& result);

} // namespace xmlconv
