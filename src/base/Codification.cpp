/*
 * Maps the first three characters of a VIN-like name to a folder code and builds a relative path
 * from it. The table is two parallel vectors in which only the first `count` entries count. Lookup
 * loads it on demand, CodeFromVIN tests the form of the name before looking it up, and FolderPath
 * builds on that answer.
 */
#include "base/Codification.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <cctype>

Codification theCodification;

namespace {
const char* const kFileName = "codific.ini";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Next whitespace-separated word from `pos`; false at the end of the text.
bool NextWord(const std::string& text, size_t& pos, std::string& word) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    word = text.substr(start, pos - start);
    return true;
}

bool IsLetterNotO(char c) { return c >= 'A' && c <= 'Z' && c != 'O'; }
} // namespace

int Codification::Load() {
    std::string content;
    if (!rt::ReadWholeFile(kFileName, content)) {
        DebugStream::acqFlux("Codification") << "Fichier " << kFileName << " pas trouvé.\n";
        return 0;
    }
    // Both vectors get their full size first, so the loop can write at `count` without growing
    // them.
    keys.assign(kMaxPairs, std::string());
    values.assign(kMaxPairs, std::string());
    size_t pos = 0;
    std::string word;
    while (NextWord(content, pos, word)) {
        if (count >= kMaxPairs) {
            DebugStream::acqFlux("Codification")
                << "Trop d'éléments de codification (max=" << kMaxPairs << ").\n";
            break;
        }
        keys[count] = word;
        // A last key without a value keeps an empty one, which CodeFromVIN reports as not found.
        if (!NextWord(content, pos, values[count])) values[count].clear();
        ++count;
    }
    return 1;
}

void Codification::Clear() {
    keys.clear();
    values.clear();
    count = 0;
}

std::string Codification::Lookup(const std::string& key) {
    // While the table is empty, each lookup tries the file again.
    if (count == 0) Load();
    for (int32_t i = 0; i < count; ++i) {
        if (rt::Equal(keys[i], key)) return values[i];
    }
    return "";
}

int Codification::CodeFromVIN(const std::string& name, std::string& code) {
    code.clear();
    std::string up = rt::Upper(name);
    // Eight characters also keep every substr here and in FolderPath within the name.
    if (up.size() < 8) return 0;
    char c4 = up[3], c5 = up[4];
    if (c4 == 'O') return 0;
    // After a Z in fourth place the fifth must be a letter other than O: "VF3Z1..." is refused,
    // "VF3A1..." goes on to the lookup.
    if (c4 == 'Z') {
        if (!IsLetterNotO(c5)) return 0;
    } else if (!(std::isdigit(static_cast<unsigned char>(c5)) || IsLetterNotO(c5))) {
        return 0;
    }
    code = Lookup(up.substr(0, 3));
    return code.empty() ? 0 : 1;
}

std::string Codification::FolderPath(const std::string& name) {
    std::string code;
    if (!CodeFromVIN(name, code)) return "";
    std::string up = rt::Upper(name);
    // Only the folders are put in capitals: with code PEU, "vf3abcdefg" gives
    // "PEU\AB\CD\vf3abcdefg".
    return code + "\\" + up.substr(3, 2) + "\\" + up.substr(5, 2) + "\\" + name;
}
