#pragma once
// The phrase dictionary: every text shown to the technician is a numbered phrase of the
// dictionary of the current language ("THESAU" + two letters: "THESAUFR").
//
// Dictionary files are text of our own: one phrase a line, its number, a tab, its text
// (Windows-1252); blank lines and lines starting with '#' are skipped. The main dictionary is
// PATH_DICO + GetNomThesau() + ".DBZ" unless SetDBZFileFullName names another file; a
// dictionary named otherwise ("THESAUEN") lies beside it under its own name.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

// The phrase of that number in the current language; empty when there is none.
std::string GetDicoPhrase(long number);
// A phrase of our own: its French text when the dictionary has none, its first '*' replaced by
// `star`.
std::string OurPhrase(long number, const char* french, const std::string& star = "");
// The phrase of that number in a dictionary named by its file name without extension
// ("THESAUGB"); an empty name is the current language's.
std::string GetDicoPhrase(long number, const std::string& dictionary);
// Makes that file the current language's dictionary and answers the file that was before (empty
// when it was the language's own file in the dictionary folder). An empty name keeps the
// dictionary in use.
std::string SetDBZFileFullName(const std::string& path);
// The dictionary in use, as a number that changes whenever the dictionary or the language
// changes: a text expanded under one number may read otherwise under another.
uint32_t DictionaryInUse();
// The name of the dictionary the current language's phrases come from ("THESAUGB"): the file
// SetDBZFileFullName named, without its extension, else the language's own.
std::string DictionaryInUseName();

class Tesk2000Langue {
public:
    // A language by its two letters, or by the name of its dictionary ("THESAUGB").
    explicit Tesk2000Langue(std::string code = "FR");
    // "THESAU" followed by the two letters of the language.
    std::string GetNomThesau() const { return "THESAU" + m_sCode; }
    const std::string& GetCode() const { return m_sCode; }
    // Stops this language as the current one: the dictionary in use stays the one it had.
    void Stop_Current_App();
    // Makes this language the current one.
    void Run_Current_App(int p_iMode);

private:
    std::string m_sCode;
};

class LEXA_GlobalExternalData {
public:
    static LEXA_GlobalExternalData* gObj();

    // The current language, read from the setup key "Langue=" (default "FR") on first use.
    Tesk2000Langue* getLangue();
    // Non-zero when the current language is written from right to left.
    int getBidi();
    // The language's text formats, as DrawText formats written for left-to-right reading (the
    // text drawing mirrors them for right-to-left languages): texts and values on several lines,
    // texts and values on one line.
    uint16_t getFormatTexte() const { return 0x0010; }           // word break, left
    uint16_t getFormatValeur() const { return 0x0010 | 0x0002; } // word break, right
    uint16_t getFormatTexteMonoLigne() const { return 0x0020; }  // single line, left
    uint16_t getFormatValeurMonoLigne() const { return 0x0020 | 0x0002; } // single line, right
    void setLangue(const std::string& code);

private:
    void EnsureLangue();
    bool m_bLoaded = false;
    Tesk2000Langue m_Langue;
    int m_iBidi = 0;
};

namespace rt {
// The text of phrase `number` of a dictionary ("THESAU" is the current language's); false when
// the dictionary or the phrase is missing.
bool FindPhrase(const std::string& dictionary, long number, std::string& text);
// Forgets the loaded dictionaries and the language (tests, language change).
void ResetPhrases();
// Reads a dictionary file of the format above; false when it cannot be read.
bool ReadPhraseFile(const std::string& file, std::map<long, std::string>& phrases);
} // namespace rt

// Composes a text of phrase references and free text. The coded form ("raw data"):
//   "@P<n>-<DICO>"  phrase n of the dictionary (THESAU: the current language's)
//   "@T<text>"      literal text, up to the next mark ("@@" inside it is one '@')
//   "@\*<text>"     the text replaces the first '*' of the phrase appended last
//   "@\+"           a blank between two pieces
//   "@\n"           a new line
// ("@*" and "@+" are read as "@\*" and "@\+")
// Text outside any mark is literal.
class CSentenceExpander {
public:
    void setTextFormat(int format) { m_iFormat = format; }
    // Right-to-left reading order: kept for the callers, the text is built in the same order.
    void setRTLMode(int mode) { m_iRTLMode = mode; }
    int getRTLMode() const { return m_iRTLMode; }
    void clearText() { m_sRaw.clear(); }

    CSentenceExpander& operator<<(const std::string& coded);
    void concatFreeText(const std::string& text);
    void concatCode(long number, const char* dictionary = "THESAU");
    void concatCodeAndSymbol(long number, char symbol, const char* dictionary = "THESAU");
    void concatCodeStarAndSymbol(long number, const std::string& star, char symbol, const char* dictionary = "THESAU");
    void replaceStar(const std::string& text);
    void addTabulation(int count);
    void goToLine(int count);
    // A phrase of a text of several lines: its number, the symbol after it, and how many lines
    // below what the text holds already it starts.
    struct Line {
        long number;
        char symbol;
        int linesBelow = 1;
    };
    // Appends each phrase with its symbol, the lines it asks below what the text holds (the first
    // of an empty text on its first line).
    void concatLines(std::initializer_list<Line> lines);

    std::string getText() const;
    void operator>>(std::string& out) const { out = getText(); }
    const std::string& getRawData() const { return m_sRaw; }

    // Expands a coded text.
    static std::string Expand(const std::string& coded);
    // Expands a coded text taking each phrase from `lookup` (dictionary as written, number, text);
    // a phrase the lookup does not find expands to nothing.
    using PhraseLookup = std::function<bool(const std::string& dictionary, long number, std::string& text)>;
    static std::string Expand(const std::string& coded, const PhraseLookup& lookup);

private:
    int m_iFormat = 2;
    int m_iRTLMode = 0;
    std::string m_sRaw;
};

// A text in display order.
class StrBidi {
public:
    explicit StrBidi(std::string text) : m_sText(std::move(text)) {}
    // Position of the first occurrence of `what` at or after `from`, -1 when none.
    int Find_bidi(const char* what, int from) const;
    // Position of the last occurrence of `what`, -1 when none.
    int Find_last_bidi(const char* what) const;

private:
    std::string m_sText;
};
