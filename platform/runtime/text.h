#pragma once
// Text helpers: the program-wide case switch of the string class, Windows-1252 case folding,
// conversions to and from UTF-8, trimming.
#include <string>
#include <string_view>

namespace rt {

// The one program-wide switch: true (the default) makes string comparisons case-sensitive.
bool IsCaseSensitive();
void SetCaseSensitive(bool sensitive);

// Restores the switch to the value it had at construction.
class CaseSwitchGuard {
public:
    CaseSwitchGuard() : saved_(IsCaseSensitive()) {}
    explicit CaseSwitchGuard(bool sensitive) : saved_(IsCaseSensitive()) { SetCaseSensitive(sensitive); }
    ~CaseSwitchGuard() { SetCaseSensitive(saved_); }
    CaseSwitchGuard(const CaseSwitchGuard&) = delete;
    CaseSwitchGuard& operator=(const CaseSwitchGuard&) = delete;

private:
    bool saved_;
};

// Windows-1252 case mapping of one byte (é <-> É, ß and ÿ have no single-byte partner).
char ToUpper(char c);
char ToLower(char c);
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
void UpperInPlace(std::string& s);

// Comparisons that obey the switch.
bool Equal(std::string_view a, std::string_view b);
int Compare(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
// Position of the first occurrence at or after `from`, npos when none.
size_t Find(std::string_view text, std::string_view what, size_t from = 0);

// Comparisons that ignore the switch.
bool EqualNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Blanks are spaces and tabs; TrimAll also removes CR and LF.
std::string Trim(std::string_view s);
std::string TrimAll(std::string_view s);

// Conversions for the peers that speak UTF-8 (display, XML, e-mail). Bytes that cannot be
// converted become '?'.
// A letter Windows-1252 lacks, kept by Utf8ToCp1252Kept in this run, reaches UTF-8 whole; bytes
// that merely look like one (a text from outside) do not.
std::string Cp1252ToUtf8(std::string_view s);
std::string Utf8ToCp1252(std::string_view s);
// The same, keeping each letter that Windows-1252 lacks for the peers that speak UTF-8 (the
// display above all): a text written in any script (a name of the setup) shows as written. Such a
// letter is the byte 0x81, which Windows-1252 leaves undefined, a key drawn at random for the run,
// its code point in hexadecimal and ';'; Cp1252ToUtf8 turns it back into the letter. No byte from
// outside the program can imitate it: the key is the run's own and never goes out. A character
// that would change or hide the text around it (a control, a direction override, an invisible
// format character, a non-character) is not kept: it becomes '?'.
std::string Utf8ToCp1252Kept(std::string_view s);
// The length of the letter kept by Utf8ToCp1252Kept at `at` of the text; 0 when there is none
// there (any other byte 0x81 is one undefined byte).
size_t KeptLetterLength(std::string_view s, size_t at);
// The text with each kept letter as one '?': for what is stored in Windows-1252 and read again
// by another run.
std::string WithoutKeptLetters(std::string_view s);

} // namespace rt
