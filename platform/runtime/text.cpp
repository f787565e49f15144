#include "runtime/text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <sys/random.h>

namespace rt {

namespace {
bool g_caseSensitive = true;

// Windows-1252 letters with a case partner: ASCII, Š/š Œ/œ Ž/ž Ÿ/ÿ, À..Þ / à..þ but × and ÷.
unsigned char UpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: break;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: break;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

int CompareBytes(std::string_view a, std::string_view b, bool sensitive) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (!sensitive) {
            x = LowerByte(x);
            y = LowerByte(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string Convert(std::string_view s, const char* to, const char* from) {
    std::string out;
    if (s.empty()) return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(s);
    out.resize(s.size() * 4 + 8);
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    char* o = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            size_t used = static_cast<size_t>(o - out.data());
            out.resize(out.size() * 2);
            o = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // A byte or sequence without a counterpart (or cut short): write '?' and move on.
        if (outLeft == 0) {
            size_t used = static_cast<size_t>(o - out.data());
            out.resize(out.size() * 2);
            o = out.data() + used;
            outLeft = out.size() - used;
        }
        *o++ = '?';
        --outLeft;
        // Skip one byte, or a whole UTF-8 sequence when reading UTF-8.
        size_t skip = 1;
        if (from[0] == 'U') {
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
        }
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(static_cast<size_t>(o - out.data()));
    iconv_close(cd);
    return out;
}
} // namespace

bool IsCaseSensitive() { return g_caseSensitive; }
void SetCaseSensitive(bool sensitive) { g_caseSensitive = sensitive; }

char ToUpper(char c) { return static_cast<char>(UpperByte(static_cast<unsigned char>(c))); }
char ToLower(char c) { return static_cast<char>(LowerByte(static_cast<unsigned char>(c))); }

std::string Upper(std::string_view s) {
    std::string r(s);
    UpperInPlace(r);
    return r;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = ToLower(c);
    return r;
}

void UpperInPlace(std::string& s) {
    for (char& c : s) c = ToUpper(c);
}

bool Equal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareBytes(a, b, g_caseSensitive) == 0;
}
int Compare(std::string_view a, std::string_view b) { return CompareBytes(a, b, g_caseSensitive); }
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareBytes(text.substr(0, prefix.size()), prefix, g_caseSensitive) == 0;
}

size_t Find(std::string_view text, std::string_view what, size_t from) {
    if (what.empty()) return from <= text.size() ? from : std::string_view::npos;
    for (size_t i = from; i + what.size() <= text.size(); ++i) {
        if (CompareBytes(text.substr(i, what.size()), what, g_caseSensitive) == 0) return i;
    }
    return std::string_view::npos;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareBytes(a, b, false) == 0;
}
int CompareNoCase(std::string_view a, std::string_view b) { return CompareBytes(a, b, false); }
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareBytes(text.substr(0, prefix.size()), prefix, false) == 0;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimAll(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

namespace {

constexpr char kKeptLetter = '\x81';

// The key of this run's kept letters: letters from G to Z (no hexadecimal digit), drawn at random
// when the first letter is kept. It never leaves the program (a kept letter goes out as the letter
// or not at all), so no text from outside (a file, a vehicle's answer, an older run's trace) can
// hold it: the program decodes only the letters it kept itself.
constexpr size_t kKeyLength = 16;

const std::string& Key() {
    static const std::string key = [] {
        unsigned char random[kKeyLength] = {};
        size_t got = 0;
        while (got < sizeof random) {
            const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
            if (n > 0) {
                got += static_cast<size_t>(n);
            } else if (n < 0 && errno != EINTR) {
                // No random source: the letters are not kept (Utf8ToCp1252Kept writes '?').
                return std::string();
            }
        }
        std::string k;
        for (unsigned char c : random)
            k += static_cast<char>('G' + c % 20);
        return k;
    }();
    return key;
}

// A character that a kept letter may carry: a letter, a mark, a sign of any script; not a control,
// a direction override or isolate, an invisible format character, a separator of lines, a
// surrogate or a non-character, which would change or hide what the text around it says.
bool MayBeKept(char32_t c) {
    if (c < 0xA0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) return false;
    static constexpr char32_t kRefused[][2] = {
        {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
        {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200B},   {0x200E, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& range : kRefused)
        if (c >= range[0] && c <= range[1]) return false;
    return true;
}

// The code point of a letter this run kept at `at` (its mark), and the length of its form; 0 when
// the bytes there are no letter of this run's.
size_t KeptLetterAt(std::string_view s, size_t at, char32_t& code) {
    const std::string& key = Key();
    if (key.empty() || at >= s.size() || s[at] != kKeptLetter || s.size() - at < 1 + key.size() + 2) return 0;
    if (!EqualNoCase(s.substr(at + 1, key.size()), key)) return 0;
    const size_t digits = at + 1 + key.size();
    size_t i = digits;
    code = 0;
    while (i < s.size() && i - digits < 6 && std::isxdigit(static_cast<unsigned char>(s[i]))) {
        const char c = s[i];
        code = code * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        ++i;
    }
    if (i == digits || i >= s.size() || s[i] != ';' || !MayBeKept(code)) return 0;
    return i + 1 - at;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

size_t KeptLetterLength(std::string_view s, size_t at) {
    char32_t code = 0;
    return KeptLetterAt(s, at, code);
}

std::string Cp1252ToUtf8(std::string_view s) {
    if (s.find(kKeptLetter) == std::string_view::npos) return Convert(s, "UTF-8", "WINDOWS-1252");
    std::string out;
    size_t from = 0;
    for (size_t at = s.find(kKeptLetter); at != std::string_view::npos; at = s.find(kKeptLetter, at + 1)) {
        char32_t code = 0;
        const size_t length = KeptLetterAt(s, at, code);
        if (length == 0) continue;
        out += Convert(s.substr(from, at - from), "UTF-8", "WINDOWS-1252");
        AppendUtf8(out, code);
        from = at + length;
        at = from - 1;
    }
    return out + Convert(s.substr(from), "UTF-8", "WINDOWS-1252");
}

std::string WithoutKeptLetters(std::string_view s) {
    std::string out;
    for (size_t at = 0; at < s.size();) {
        const size_t length = s[at] == kKeptLetter ? KeptLetterLength(s, at) : 0;
        out += length ? '?' : s[at];
        at += length ? length : 1;
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view s) { return Convert(s, "WINDOWS-1252", "UTF-8"); }

std::string Utf8ToCp1252Kept(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        // One character of UTF-8 at a time: its bytes, or one byte that is no UTF-8.
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length > s.size()) length = 1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) length = 1;
        const std::string_view one = s.substr(i, length);
        const std::string converted = Convert(one, "WINDOWS-1252", "UTF-8");
        char32_t code = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(one[k]) & 0x3F);
        if (length > 1 && converted == "?" && MayBeKept(code) && !Key().empty()) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%X;", static_cast<unsigned>(code));
            out += kKeptLetter;
            out += Key();
            out += digits;
        } else {
            out += converted;
        }
        i += length;
    }
    return out;
}

} // namespace rt
