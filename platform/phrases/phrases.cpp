/*
 * Loads numbered phrases from dictionary files, tracks the current language, and expands coded
 * sentences into text. A lookup goes from GetDicoPhrase or Expand through FindPhrase to
 * Dictionary, which reads a file on first use and keeps it in the shared Dictionaries object. The
 * language object is set up lazily from the setup key, and a change of language or main file
 * empties that cache and raises a counter. CSentenceExpander only collects marks in m_sRaw;
 * phrases are looked up when getText is called, so the text follows the dictionary in use at that
 * moment.
 */
#include "phrases/phrases.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace {

// The keys of loaded are resolved upper-case names such as "THESAUFR", never the alias "THESAU".
// An empty mainFile means that the current language's path is built from its name.
struct Dictionaries {
    std::string mainFile; // set by SetDBZFileFullName
    std::map<std::string, std::map<long, std::string>> loaded;
};

Dictionaries& Dicos() {
    // Built on first call, so code running during static initialization can use it too.
    static Dictionaries d;
    return d;
}

// Counts the changes of dictionary, so that texts read earlier can tell they are out of date.
uint32_t g_uDictionaryChanges = 1;

std::map<long, std::string> LoadDictionary(const std::string& file) {
    std::map<long, std::string> phrases;
    // A file that can't be read yields an empty map. Dictionary caches that as well, so the
    // message appears once and lookups simply fail until the cache is cleared.
    if (!rt::ReadPhraseFile(file, phrases))
        DebugStream::acqFlux("phrases") << "Dictionnaire introuvable : " << file << "\n";
    return phrases;
}

} // namespace

// Reads lines of the form number, tab, text, and adds them to what phrases already holds; a
// repeated number takes the later text. False means that the file could not be read, while
// malformed lines are just skipped.
bool rt::ReadPhraseFile(const std::string& file, std::map<long, std::string>& phrases) {
    std::string content;
    if (!rt::ReadWholeFile(file, content)) return false;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        std::string line = content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? content.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) continue;
        char* stop = nullptr;
        long n = std::strtol(line.c_str(), &stop, 10);
        // The number must run right up to the tab: "12", tab, "Oui" is stored under 12, but "12a",
        // tab, "Oui" is skipped.
        if (stop != line.c_str() + tab) continue;
        phrases[n] = line.substr(tab + 1);
    }
    return true;
}

namespace {

// The real dictionary name: "THESAU" (any case) is the current language's.
std::string DictionaryName(const std::string& dictionary) {
    std::string up = rt::Upper(dictionary);
    if (up.empty() || up == "THESAU") return LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    return up;
}

// The reference stays valid while other dictionaries are added, since map nodes don't move, but
// not past SetDBZFileFullName, setLangue or ResetPhrases, which empty the cache.
const std::map<long, std::string>& Dictionary(const std::string& dictionary) {
    Dictionaries& d = Dicos();
    std::string name = DictionaryName(dictionary);
    auto it = d.loaded.find(name);
    if (it != d.loaded.end()) return it->second;
    Path_File folders;
    std::string current = LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    std::string file;
    // The main file replaces the standard path for the current language only; a dictionary asked
    // for by another name still comes from PATH_DICO.
    if (name == current && !d.mainFile.empty())
        file = d.mainFile;
    else
        file = Path_File::PATH_DICO + name + ".DBZ";
    return d.loaded.emplace(name, LoadDictionary(file)).first->second;
}

} // namespace

std::string GetDicoPhrase(long number) {
    std::string text;
    rt::FindPhrase("THESAU", number, text);
    return text;
}

std::string OurPhrase(long number, const char* french, const std::string& star) {
    std::string text = GetDicoPhrase(number);
    // The French text serves for a missing phrase and for an empty one. Only the first star is
    // then replaced, so a star inside the inserted text stays as it is.
    if (text.empty()) text = french;
    const size_t at = text.find('*');
    if (at != std::string::npos) text.replace(at, 1, star);
    return text;
}

std::string GetDicoPhrase(long number, const std::string& dictionary) {
    std::string text;
    rt::FindPhrase(dictionary.empty() ? std::string("THESAU") : dictionary, number, text);
    return text;
}

std::string SetDBZFileFullName(const std::string& path) {
    const std::string before = Dicos().mainFile;
    // An empty path keeps the main file, but the cache is still dropped and the counter raised, so
    // the files are read again. The former path is returned for a caller who wants to put it back.
    if (!path.empty()) Dicos().mainFile = path;
    Dicos().loaded.clear();
    ++g_uDictionaryChanges;
    return before;
}

// Callers keep this number beside a text and read the text again when it differs.
uint32_t DictionaryInUse() { return g_uDictionaryChanges; }

std::string DictionaryInUseName() {
    const std::string& file = Dicos().mainFile;
    if (file.empty()) return LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    // Both separators are accepted: "dico/thesauen.dbz" gives "THESAUEN".
    const size_t slash = file.find_last_of("\\/");
    std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    return rt::Upper(name.substr(0, name.find('.')));
}

Tesk2000Langue::Tesk2000Langue(std::string code) : m_sCode(std::move(code)) {
    const std::string up = rt::Upper(m_sCode);
    // A full dictionary name is cut to its language, "thesauen" becoming "EN". Other codes are
    // kept as given, without a change of case.
    if (up.size() == 8 && up.compare(0, 6, "THESAU") == 0) m_sCode = up.substr(6);
}

void Tesk2000Langue::Stop_Current_App() {
    LEXA_GlobalExternalData* lexa = LEXA_GlobalExternalData::gObj();
    // Stopping a language that is not the current one has no effect.
    if (lexa->getLangue()->GetCode() != m_sCode) return;
    // The dictionary in use is pinned, so that the next language starts from the same file.
    Dictionaries& d = Dicos();
    if (d.mainFile.empty()) {
        Path_File folders;
        d.mainFile = Path_File::PATH_DICO + GetNomThesau() + ".DBZ";
    }
}

void Tesk2000Langue::Run_Current_App(int) { LEXA_GlobalExternalData::gObj()->setLangue(m_sCode); }

LEXA_GlobalExternalData* LEXA_GlobalExternalData::gObj() {
    static LEXA_GlobalExternalData data;
    return &data;
}

void LEXA_GlobalExternalData::EnsureLangue() {
    // The setup key is read only if no language was set before; an earlier setLangue therefore
    // wins over it.
    if (m_bLoaded) return;
    std::string code;
    LoadSetupVar("Langue=", "FR", code);
    setLangue(code);
}

Tesk2000Langue* LEXA_GlobalExternalData::getLangue() {
    EnsureLangue();
    return &m_Langue;
}

int LEXA_GlobalExternalData::getBidi() {
    EnsureLangue();
    return m_iBidi;
}

void LEXA_GlobalExternalData::setLangue(const std::string& code) {
    std::string c = rt::Upper(rt::Trim(code));
    // Surrounding blanks and case don't matter, so " en " gives "EN", but a code of another
    // length, such as "ENG", falls back to French.
    if (c.size() != 2) c = "FR";
    m_bLoaded = true;
    m_Langue = Tesk2000Langue(c);
    m_iBidi = (c == "AR" || c == "HE" || c == "FA" || c == "UR") ? 1 : 0;
    // Cached phrases can't be kept: those of the former language may have come from the main file,
    // which now serves the new one.
    Dicos().loaded.clear();
    ++g_uDictionaryChanges;
}

namespace rt {

bool FindPhrase(const std::string& dictionary, long number, std::string& text) {
    const auto& d = Dictionary(dictionary);
    auto it = d.find(number);
    // On a miss text is left untouched, so callers start with an empty string.
    if (it == d.end()) return false;
    text = it->second;
    return true;
}

void ResetPhrases() {
    // This forgets the main file too, unlike a change of language. The counter goes on rising
    // instead of restarting, so numbers kept by callers don't match again by accident.
    Dicos() = Dictionaries{};
    ++g_uDictionaryChanges;
    *LEXA_GlobalExternalData::gObj() = LEXA_GlobalExternalData();
}

} // namespace rt

CSentenceExpander& CSentenceExpander::operator<<(const std::string& coded) {
    // The string is added without escaping, so marks inside it take effect; plain text that may
    // hold '@' belongs in concatFreeText.
    m_sRaw += coded;
    return *this;
}

void CSentenceExpander::concatFreeText(const std::string& text) {
    // Each '@' is doubled so that Expand can't take it for a mark: "a@b" is stored as "@Ta@@b" and
    // comes back as "a@b".
    m_sRaw += "@T";
    for (char c : text) {
        if (c == '@')
            m_sRaw += "@@";
        else
            m_sRaw += c;
    }
}

void CSentenceExpander::concatCode(long number, const char* dictionary) {
    // Phrase 12 is stored as "@P12-THESAU". Expand reads letters and digits as the dictionary
    // name, so what follows should open with a mark.
    m_sRaw += "@P" + std::to_string(number) + "-" + (dictionary ? dictionary : "THESAU");
}

void CSentenceExpander::concatCodeAndSymbol(long number, char symbol, const char* dictionary) {
    concatCode(number, dictionary);
    concatFreeText(std::string(1, symbol));
}

void CSentenceExpander::concatCodeStarAndSymbol(long number, const std::string& star, char symbol,
                                                const char* dictionary) {
    concatCode(number, dictionary);
    // The star text must come right after its phrase, because Expand fills the star of the last
    // phrase it met.
    replaceStar(star);
    concatFreeText(std::string(1, symbol));
}

void CSentenceExpander::replaceStar(const std::string& text) {
    m_sRaw += "@\\*";
    for (char c : text) {
        if (c == '@')
            m_sRaw += "@@";
        else
            m_sRaw += c;
    }
}

void CSentenceExpander::addTabulation(int count) {
    for (int i = 0; i < count; ++i)
        concatFreeText("\t");
}

void CSentenceExpander::goToLine(int count) {
    for (int i = 0; i < count; ++i)
        m_sRaw += "@\\n";
}

void CSentenceExpander::concatLines(std::initializer_list<Line> lines) {
    for (const Line& line : lines) {
        // The line breaks precede a line and are left out while the sentence is empty, so the
        // first line's linesBelow has no effect then.
        if (!m_sRaw.empty()) goToLine(line.linesBelow);
        concatCodeAndSymbol(line.number, line.symbol);
    }
}

std::string CSentenceExpander::getText() const { return Expand(m_sRaw); }

namespace {
bool IsMarkStart(const std::string& s, size_t i) {
    if (s[i] != '@' || i + 1 >= s.size()) return false;
    char n = s[i + 1];
    if (n == 'T' || n == 't') return true;
    // A digit is required after P, so "@Paris" stays plain text.
    if ((n == 'P' || n == 'p') && i + 2 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 2]))) return true;
    if (n == '\\' && i + 2 < s.size() && (s[i + 2] == '*' || s[i + 2] == '+' || s[i + 2] == 'n')) return true;
    // The joining marks are also met without their backslash.
    if (n == '*' || n == '+') return true;
    return false;
}

// True when the text, blanks aside, ends with a period, a question or an exclamation mark.
bool EndsSentence(const std::string& text) {
    // Line breaks are not skipped, so a text ending in a period and a newline doesn't count, nor
    // does an empty one.
    size_t end = text.find_last_not_of(" \t");
    return end != std::string::npos && (text[end] == '.' || text[end] == '?' || text[end] == '!');
}

// Literal text from i up to the next mark; "@@" stands for '@'.
std::string TakeLiteral(const std::string& s, size_t& i) {
    std::string out;
    while (i < s.size() && !IsMarkStart(s, i)) {
        if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '@') {
            out += '@';
            // Both characters are taken together; otherwise the second '@' of "@@T" could be read
            // as the start of a mark.
            i += 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}
} // namespace

std::string CSentenceExpander::Expand(const std::string& s) {
    return Expand(s, [](const std::string& dictionary, long number, std::string& text) {
        return rt::FindPhrase(dictionary, number, text);
    });
}

// Walks the string once, each pass consuming at least one character. If phrase 5 is "Bonjour *",
// then "@P5-THESAU@\*Bob@T." first adds "Bonjour *", then turns it into "Bonjour Bob", and ends as
// "Bonjour Bob.".
std::string CSentenceExpander::Expand(const std::string& s, const PhraseLookup& lookup) {
    std::string out;
    size_t lastPhrase = std::string::npos; // where the last phrase starts in `out`
    // The text ends with a phrase of the French dictionary (its star replaced or not).
    bool afterFrenchPhrase = false;
    size_t i = 0;
    while (i < s.size()) {
        if (!IsMarkStart(s, i)) {
            // Text outside a mark is copied as is; the rules for periods and French spacing apply
            // to "@T" text alone.
            out += TakeLiteral(s, i);
            afterFrenchPhrase = false;
            continue;
        }
        char n = s[i + 1];
        if (n == 'T' || n == 't') {
            i += 2;
            std::string literal = TakeLiteral(s, i);
            // A sentence ends with one period: the one added after a text that already ends a
            // sentence is dropped (an ellipsis stays whole).
            if (literal.size() >= 1 && literal[0] == '.' && (literal.size() == 1 || literal[1] != '.') &&
                EndsSentence(out))
                literal.erase(0, 1);
            // French sets a question or an exclamation mark apart from the phrase it ends.
            if (afterFrenchPhrase && !literal.empty() && (literal[0] == '?' || literal[0] == '!') && !out.empty() &&
                out.back() != ' ' && out.back() != '\xA0')
                out += ' ';
            out += literal;
            if (!literal.empty()) afterFrenchPhrase = false;
        } else if (n == 'P' || n == 'p') {
            i += 2;
            size_t start = i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            long number = std::strtol(s.substr(start, i - start).c_str(), nullptr, 10);
            std::string dico = "THESAU";
            // The dictionary part is optional. "@P12" uses the current language, and so does a
            // dash with no name after it, since DictionaryName resolves an empty name that way.
            if (i < s.size() && s[i] == '-') {
                size_t d = ++i;
                while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i])))
                    ++i;
                dico = s.substr(d, i - d);
            }
            std::string phrase;
            lookup(dico, number, phrase);
            // The position moves even if the phrase was not found. A star text that follows is
            // then appended, rather than put into an earlier phrase.
            lastPhrase = out.size();
            out += phrase;
            // "THESAU" is resolved through the current language even when the caller supplies its
            // own lookup.
            afterFrenchPhrase = !phrase.empty() && DictionaryName(dico) == "THESAUFR";
        } else { // "@\x", or "@*" and "@+" written without their backslash
            char m = n == '\\' ? s[i + 2] : n;
            // Skips three characters for "@\n", two for "@+".
            i += n == '\\' ? 3 : 2;
            if (m == '+') {
                out += ' ';
                afterFrenchPhrase = false;
            } else if (m == 'n') {
                out += '\n';
                afterFrenchPhrase = false;
            } else { // '*'
                std::string star = TakeLiteral(s, i);
                // Searching from the last phrase leaves stars of earlier ones alone. Successive
                // star texts fill successive stars: "* de *" with A, then B, gives "A de B".
                size_t at = lastPhrase == std::string::npos ? std::string::npos : out.find('*', lastPhrase);
                if (at != std::string::npos)
                    out.replace(at, 1, star);
                else
                    out += star;
            }
        }
    }
    return out;
}

int StrBidi::Find_bidi(const char* what, int from) const {
    // Positions are byte offsets; a start beyond the end of the text also gives -1.
    if (!what || from < 0) return -1;
    size_t p = m_sText.find(what, static_cast<size_t>(from));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int StrBidi::Find_last_bidi(const char* what) const {
    if (!what) return -1;
    size_t p = m_sText.rfind(what);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}
