/*
 * Translates language codes and character sets through two constant tables, searched from the top.
 * Both lookups fall back to a default, so callers get a usable value for any input.
 */
#include "base/LangConverter.h"

#include "base/DebugPrintf.h"

namespace {
struct LanguagePair {
    const char* tool;
    const char* iso;
};
// Ends with the empty entry: reaching it gives French.
constexpr LanguagePair kLanguages[] = {
    {"AL", "DE"}, {"AR", "AR"}, {"CH", "ZH"}, {"CR", "HR"}, {"DA", "DA"}, {"FA", "FA"}, {"FR", "FR"},
    {"GB", "EN"}, {"GR", "EL"}, {"HE", "HE"}, {"HG", "HU"}, {"IN", "ID"}, {"IT", "IT"}, {"JA", "JA"},
    {"NL", "NL"}, {"NO", "NO"}, {"PL", "PL"}, {"PO", "PT"}, {"RU", "RU"}, {"SF", "FI"}, {"SL", "SL"},
    {"SP", "ES"}, {"SU", "SV"}, {"TC", "CS"}, {"TH", "TH"}, {"TU", "TR"}, {"", "FR"},
};

struct CharsetPage {
    int charset;
    int codePage;
};
constexpr CharsetPage kCodePages[] = {
    {128, 932}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254},
    {177, 1255}, {178, 1256}, {204, 1251}, {222, 874}, {238, 1250},
};
} // namespace

std::string LangConverter::getISOLanguage(const std::string& code) {
    DebugPrintf("LangConverter::getISOLanguage\n");
    for (const LanguagePair& p : kLanguages) {
        // The comparison is case-sensitive: "GB" gives "EN", but "gb" runs on to the empty entry.
        // That entry accepts anything, so new pairs must go before it.
        if (*p.tool == '\0' || code == p.tool) return p.iso;
    }
    return "FR";
}

int LangConverter::getCodePage(int charset) {
    for (const CharsetPage& c : kCodePages) {
        if (c.charset == charset) return c.codePage;
    }
    // Western European, which also serves character set 0 (ANSI).
    return 1252;
}
