// Every phrase the program asks for has its text in both of the demo's dictionaries. The numbers
// are read from the program's sources (src/ and platform/) and from the demo's trees, the way the
// program asks them:
// - a number given to one of the functions that look a phrase up (the dictionary's own functions,
//   the sentence expander's, and the helpers of each file that pass their number on to them);
// - a named phrase constant ("PHRASE_...", "kPhrase...") and a table of phrases ("kPhrases[]");
// - a coded reference "@P<n>-THESAU";
// - a phrase of our own beside its French fallback ({id, 998077, "Cocher"});
// - a tree's "<phrase code=n>".
// The dictionaries are read as the program reads them, so phrases other work adds are checked too.
#include "phrases/phrases.h"
#include "runtime/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The functions whose arguments at these positions hold phrase numbers.
const std::map<std::string, std::vector<int>> kPhraseFunctions = {
    // The dictionary and the sentence expander.
    {"GetDicoPhrase", {0}},
    {"OurPhrase", {0}},
    {"concatCode", {0}},
    {"concatCodeAndSymbol", {0}},
    {"concatCodeStarAndSymbol", {0}},
    {"GetPhrase", {0}},
    {"strip_etoiles_and_capitalize", {0}},
    {"setZoneText", {0}},
    {"OuvreSaisieDigit", {2}},
    // The files' own helpers over them.
    {"Phrase", {0}},
    {"Libelle", {0}},
    {"BuildLabel", {0}},
    {"Aide", {0}},
    {"Message", {0}},
    {"Question", {0}},
    {"QuestionPrise", {0}},
    {"PhraseNette", {0}},
    {"PhraseSansEtoile", {0}},
    {"PhraseWith", {0}},
    {"PhraseEtoile", {1}},
    {"ExpansePhrase", {0}},
    {"SansEtoiles", {0}},
    {"Marque", {0}},
    {"TwoLines", {0, 2}},
    {"ComposePhrases", {0, 1}},
    {"VehicleLine", {0}},
    {"DisplayWaitMessage", {0}},
    {"Temperature", {2}},
    {"Champs", {3}},
    {"BatteryHelpText", {0}},
    {"BatteryText", {0}},
    {"Ajoute", {1}},
    {"showEcranApc", {2}},
    {"item", {0}},
    {"testFailed", {0}},
    {"l_Echec", {0}},
    {"l_Deux", {0, 2}},
    {"l_Label", {0}},
    {"l_Phrase", {0}},
    {"CopyDicoPhrase", {0}},
    {"FormatLabelLine", {0}},
    {"AddHeading", {0}},
    {"AddStarHeading", {0}},
    {"AddLabelLine", {0}},
    {"AddCapitalisedLabelLine", {0}},
    {"AddFieldLabelLine", {0}},
    {"PrintSingleLabelCard", {0}},
    {"PrintListUnder", {0}},
    {"PrintLabelValue", {1}},
    {"PrintLabelText", {1}},
    {"PrintLabelChoice", {1}},
    {"PrintLabelYesNo", {1, 2, 3}},
    {"PrintAccessKindLine", {1}},
};

// The developer's boxes try the dialogs with numbers of their own, not phrases of the program.
bool Skipped(const fs::path& file) { return file.filename().string().rfind("DevCmds", 0) == 0; }

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The code without its comments (strings and characters kept).
std::string WithoutComments(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
            out += ' ';
        } else if (s[i] == '"' || s[i] == '\'') {
            const char quote = s[i];
            out += s[i++];
            while (i < s.size() && s[i] != quote) {
                if (s[i] == '\\' && i + 1 < s.size()) out += s[i++];
                out += s[i++];
            }
            if (i < s.size()) out += s[i++];
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The arguments of the call whose '(' is at `open`, split at their top-level commas.
std::vector<std::string> Arguments(const std::string& s, size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != c)
                j += s[j] == '\\' ? 2 : 1;
            args.back() += s.substr(i, j + 1 - i);
            i = j;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) return args;
            --depth;
        }
        if (c == ',' && depth == 0)
            args.emplace_back();
        else
            args.back() += c;
    }
    return {};
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e + 1 - b);
}

// The decimal integers written in an expression (not parts of names, hexadecimal, decimal
// fractions or negative numbers: -1 marks the end of a table).
std::vector<long> Integers(const std::string& s) {
    std::vector<long> numbers;
    for (size_t i = 0; i < s.size();) {
        if (std::isdigit(static_cast<unsigned char>(s[i])) &&
            (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_' || s[i - 1] == '.' ||
                         s[i - 1] == '-'))) {
            size_t j = i;
            while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j])))
                ++j;
            const std::string token = s.substr(i, j - i);
            const bool fraction = j < s.size() && s[j] == '.';
            if (!fraction && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
                numbers.push_back(std::stol(token));
            i = j;
        } else {
            ++i;
        }
    }
    return numbers;
}

using Found = std::map<long, std::string>; // number -> where it was first found

void Add(Found& found, long number, const std::string& where) { found.emplace(number, where); }

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// The digits at `i` (none: empty).
std::string DigitsAt(const std::string& s, size_t i) {
    size_t j = i;
    while (j < s.size() && IsDigit(s[j]))
        ++j;
    return s.substr(i, j - i);
}

void ScanCode(const fs::path& file, const std::string& where, Found& found) {
    const std::string code = WithoutComments(ReadFile(file));
    for (size_t i = 0; i < code.size();) {
        if (!(std::isalpha(static_cast<unsigned char>(code[i])) || code[i] == '_') ||
            (i > 0 && IsNameChar(code[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < code.size() && IsNameChar(code[end]))
            ++end;
        const std::string name = code.substr(i, end - i);
        const size_t next = SkipBlanks(code, end);
        i = end;
        if (next >= code.size()) break;
        if (code[next] == '(') {
            // A call of a function that looks phrases up.
            const auto f = kPhraseFunctions.find(name);
            if (f == kPhraseFunctions.end()) continue;
            const std::vector<std::string> args = Arguments(code, next);
            for (int index : f->second) {
                if (index >= static_cast<int>(args.size())) continue;
                const std::string arg = Trim(args[index]);
                const std::vector<long> numbers = Integers(arg);
                // A number alone is the phrase; inside an expression ("b ? 93098 : 93099",
                // "141451 + v", "{140628, 139268}") small numbers are the expression's own.
                const bool alone = numbers.size() == 1 && std::to_string(numbers[0]) == arg;
                for (long n : numbers)
                    if (alone || n >= 1000) Add(found, n, where);
            }
        } else if (code[next] == '=' && (name.rfind("PHRASE_", 0) == 0 || name.rfind("kPhrase", 0) == 0)) {
            // A named phrase.
            const std::string digits = DigitsAt(code, SkipBlanks(code, next + 1));
            if (!digits.empty()) Add(found, std::stol(digits), where);
        } else if (code[next] == '[' && name.find("Phrases") != std::string::npos) {
            // A table of phrases: "kPhrases[4] = {108239, 1047, ...}".
            const size_t close = code.find(']', next);
            const size_t equal = close == std::string::npos ? close : SkipBlanks(code, close + 1);
            if (equal >= code.size() || code[equal] != '=') continue;
            const size_t open = SkipBlanks(code, equal + 1);
            const size_t last = open < code.size() && code[open] == '{' ? code.find('}', open) : std::string::npos;
            if (last == std::string::npos) continue;
            for (long n : Integers(code.substr(open + 1, last - open - 1)))
                Add(found, n, where);
        }
    }
    // A coded reference.
    for (size_t at = code.find("@P"); at != std::string::npos; at = code.find("@P", at + 2)) {
        const std::string digits = DigitsAt(code, at + 2);
        if (!digits.empty() && code.compare(at + 2 + digits.size(), 7, "-THESAU") == 0)
            Add(found, std::stol(digits), where);
    }
    // A phrase of our own beside its French fallback.
    for (size_t i = 0; i < code.size(); ++i) {
        if (!IsDigit(code[i]) || (i > 0 && (IsNameChar(code[i - 1]) || code[i - 1] == '.'))) continue;
        const std::string digits = DigitsAt(code, i);
        i += digits.size();
        if (digits.size() != 6 || digits.compare(0, 2, "99") != 0 || digits[2] < '6') continue;
        const size_t comma = SkipBlanks(code, i);
        if (comma < code.size() && code[comma] == ',') {
            const size_t quote = SkipBlanks(code, comma + 1);
            if (quote < code.size() && code[quote] == '"') Add(found, std::stol(digits), where);
        }
    }
}

void ScanTree(const fs::path& file, const std::string& where, Found& found) {
    std::string text = ReadFile(file);
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = text.find("<phrase"); at != std::string::npos; at = text.find("<phrase", at + 7)) {
        size_t i = SkipBlanks(text, at + 7);
        if (text.compare(i, 4, "code") != 0) continue;
        i = SkipBlanks(text, i + 4);
        if (i >= text.size() || text[i] != '=') continue;
        i = SkipBlanks(text, i + 1);
        if (i < text.size() && text[i] == '"') ++i;
        const std::string digits = DigitsAt(text, i);
        if (!digits.empty()) Add(found, std::stol(digits), where);
    }
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

Found ScanPhrasesAsked() {
    Found found;
    const fs::path source(RZ_SOURCE_DIR);
    for (const char* folder : {"src", "platform"})
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || Skipped(entry.path())) continue;
            ScanCode(entry.path(), fs::relative(entry.path(), source).string(), found);
        }
    const fs::path demo(RZ_DEMO_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(demo))
        if (entry.is_regular_file() && Upper(entry.path().extension().string()) == ".S")
            ScanTree(entry.path(), "demo/" + fs::relative(entry.path(), demo).string(), found);
    return found;
}

// The scan, made once for the program.
const Found& PhrasesAsked() {
    static const Found found = ScanPhrasesAsked();
    return found;
}

class PhrasesAskedTest : public ::testing::TestWithParam<const char*> {};

TEST(PhrasesAsked, TheScanFindsEveryFormOfAsking) {
    const Found& found = PhrasesAsked();
    EXPECT_GT(found.size(), 700u);
    // One of each form: the expander's phrase with a star (the interface box), a table of key
    // labels with its fallback, a named constant, a coded reference, a helper over an expression,
    // a table of phrases, a tree's phrase.
    for (long n : {125096L, 998077L, 46484L, 126015L, 93099L, 141464L, 963801L})
        EXPECT_TRUE(found.count(n)) << n;
    // Not phrases: a field of the trace, a mileage bound.
    for (long n : {174L, 9999999L})
        EXPECT_FALSE(found.count(n)) << n;
}

TEST_P(PhrasesAskedTest, EveryPhraseAskedIsInTheDictionary) {
    // The demo's dictionary as an installation reads it, its root being the demo's folder.
    const std::string root = rt::InstallRoot();
    rt::SetInstallRoot(RZ_DEMO_DIR);
    const std::string file = std::string("DICO\\") + GetParam() + ".DBZ";
    std::map<long, std::string> dictionary;
    const bool read = rt::ReadPhraseFile(file, dictionary);
    rt::SetInstallRoot(root);
    ASSERT_TRUE(read) << RZ_DEMO_DIR << "/" << file;
    std::string missing;
    for (const auto& [number, where] : PhrasesAsked()) {
        const auto it = dictionary.find(number);
        if (it == dictionary.end() || it->second.empty()) missing += std::to_string(number) + " (" + where + ")\n";
    }
    EXPECT_EQ(missing, "") << "missing from " << file;
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, PhrasesAskedTest, ::testing::Values("THESAUFR", "THESAUGB"));

} // namespace
