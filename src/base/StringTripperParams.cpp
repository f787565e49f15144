/*
 * Turns one SGML tag line into the values of its attributes: cell positions, file names, phrase
 * numbers, text formats and quoted words. The public readers hand the line, as a string_view, to a
 * few file-local cutters that differ in where a value begins and ends. Names are searched as plain
 * text, so a name also matches inside a longer word. Only the error flag of ExtractParam and the
 * installed family label query outlive a call. Family labels take another path: the query fetches
 * the label, and a CSentenceExpander then rewrites it for display.
 */
#include "base/StringTripperParams.h"

#include "base/Codification.h"
#include "base/File_Sgml.h"
#include "db/engine_db.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <algorithm>
#include <climits>
#include <string_view>

const std::string StringYES = "YES";
const std::string StringNO = "NO";
StringTripperParams theStringTripperParams;
// The address is a constant, so this pointer is set before any constructor runs; the attribute
// names behind it exist only once the object above has been constructed.
StringTripperParams* const pStringTripperParams = &theStringTripperParams;

namespace {

using std::string_view;
constexpr size_t npos = string_view::npos;
// Must hold the same characters as IsBlank accepts: GetAttribute uses this set to find the end of
// a value and IsBlank to test its first character.
constexpr const char* kBlanks = " \t";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A string_view must not be built from a null pointer, so a null line becomes an empty view, in
// which every search for a non-empty name fails.
string_view Line(const char* line) { return line ? string_view(line) : string_view(); }

// The decimal conversion of the C library: leading white space, an optional sign, digits; it
// stops at the first other character, gives 0 without digits and saturates instead of overflowing.
int ToInt(string_view text) {
    size_t i = 0;
    while (i < text.size() &&
           (IsBlank(text[i]) || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    // One sign at most is taken: "-12" gives -12, while "--12" stops at the second sign and gives
    // 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at each digit keeps the next multiplication by ten within long long. The cap is
        // one above INT_MAX so that its negation is still INT_MIN: with a 32-bit int,
        // "99999999999" ends as 2147483647 and "-99999999999" as -2147483648.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Removes whole runs of quotes at both ends and keeps those inside: ""a"b" becomes a"b. Text made
// of quotes only gives an empty string, because the second loop stops where the first one did.
std::string StripQuotes(string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == '"')
        ++b;
    while (e > b && text[e - 1] == '"')
        --e;
    return std::string(text.substr(b, e - b));
}

// From `from`, up to `end` (or the end of the line).
string_view Cut(string_view line, size_t from, size_t end) {
    // substr throws when it starts past the end, so such a start gives an empty view here. A given
    // `end` must not lie before `from`, or the length would wrap around; callers get it from a
    // search that begins at `from`.
    if (from >= line.size()) return {};
    return line.substr(from, end == npos ? npos : end - from);
}

// A number after "=", blanks skipped, ending at a blank or ">"; false when the attribute is
// missing or at the start of the line, without "=", empty, or without its end.
bool NumberAttribute(string_view line, const std::string& name, int& value) {
    // In "<x poslig=3 poscol= 12>", "poslig" gives 3, ended by the blank, and "poscol" gives 12,
    // after the skipped blank and ended by ">".
    const size_t pos = line.find(name);
    if (pos == npos || pos == 0) return false;
    const size_t eq = line.find('=', pos + name.size());
    if (eq == npos) return false;
    size_t start = eq + 1;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '>')
        ++end;
    // A value that touches the end of the line is refused, so a line cut short in the middle of a
    // number does not pass for a smaller number. `value` is left alone on every false return.
    if (end >= line.size() || end == start) return false;
    value = ToInt(line.substr(start, end - start));
    return true;
}

CellPosition* PositionFrom(string_view line, const std::string& lineName, const std::string& columnName) {
    int l = 0, c = 0;
    // Both numbers are read before anything is allocated, so a failure leaves nothing to free.
    if (!NumberAttribute(line, lineName, l) || !NumberAttribute(line, columnName, c)) return nullptr;
    CellPosition* position = new CellPosition;
    position->line = l;
    position->column = c;
    return position;
}

// The quoted value of an attribute: it starts two characters after the "=" that follows the
// name (behind the opening quote) and runs to the next double quote or the end of the line.
bool QuotedValue(string_view line, string_view name, std::string& value) {
    const size_t pos = line.find(name);
    if (pos == npos) return false;
    const size_t eq = line.find('=', pos + name.size());
    // The line must hold at least one character after the "=", the one taken as the opening quote.
    // When nothing follows that character the value is empty, yet the attribute counts as found.
    if (eq == npos || eq + 2 > line.size()) return false;
    value = Cut(line, eq + 2, line.find('"', eq + 2));
    return true;
}

// The text between the first double quote after the name and the next one; `present` tells
// whether the name occurs.
std::string BetweenQuotes(string_view line, const std::string& name, bool& present) {
    // The "=" is not looked for, only the quotes: gras="oui" gives oui. A name with no quote after
    // it gives an empty string with `present` true, so callers can tell it from an absent name.
    const size_t pos = line.find(name);
    present = pos != npos;
    if (!present) return {};
    const size_t open = line.find('"', pos + name.size());
    if (open == npos) return {};
    return std::string(Cut(line, open + 1, line.find('"', open + 1)));
}

struct NamedColour {
    const char* name;
    TColor colour;
};

// GetTextFormat compares whole names from the top, so "bleuclair" is not caught by "bleu" and the
// order of the entries does not matter. A colour added here needs no other change in this file.
const NamedColour kColours[] = {
    {"noir", TColor::Black},
    {"gris", TColor::Gray},
    {"grisclair", TColor::LtGray},
    {"bleu", TColor(0, 0, 192)},
    {"bleuclair", TColor::LtBlue},
    {"cyan", TColor(0, 180, 180)},
    {"cyanclair", TColor::LtCyan},
    {"vert", TColor(0, 192, 0)},
    {"vertclair", TColor::LtGreen},
    {"magenta", TColor(192, 0, 192)},
    {"magentaclair", TColor::LtMagenta},
    {"rouge", TColor(192, 0, 0)},
    {"rougeclair", TColor::LtRed},
    {"jaune", TColor(192, 192, 0)},
    {"jauneclair", TColor::LtYellow},
};

// After the "=" of the attribute: a quoted value up to its closing quote, else up to `end`.
bool ValueQuotedOrUpTo(string_view line, const std::string& name, char end, std::string& value) {
    const size_t pos = line.find(name);
    if (pos == npos) return false;
    const size_t eq = line.find('=', pos + name.size());
    if (eq == npos) return false;
    const size_t start = eq + 1;
    // Quotes let a value contain the `end` character: with a blank as `end`, "a b.bmp" in quotes
    // is kept whole, while the same text without quotes gives a. If the closing mark is missing,
    // the value runs to the end of the line.
    if (start < line.size() && line[start] == '"')
        value = Cut(line, start + 1, line.find('"', start + 1));
    else
        value = Cut(line, start, line.find(end, start));
    return true;
}

// The engine database's family table.
int EngineFamilyLabel(const std::string& family, std::string& label, const std::string& internalName) {
    BdD_Famille base;
    // The database is opened and closed within each query. A failed open gives 0, which
    // Calculator_sentence treats like an unknown family.
    if (!base.open("")) return 0;
    const int found = base.getLibelleFamille(family, label, internalName);
    base.close();
    return found;
}

// Never null, because SetFamilyLabelQuery replaces null by the default; Calculator_sentence
// therefore calls it without a check.
FamilyLabelQuery g_familyLabelQuery = &EngineFamilyLabel;

} // namespace

void ParamSucker::ExtractParam(const char* line, const std::string& name, std::string& value, const char* delimiters) {
    m_iErreur = 0;
    const string_view l = Line(line);
    // An empty name would match at the start of any line, so it is treated as missing.
    const size_t pos = name.empty() ? npos : l.find(name);
    const size_t eq = pos == npos || pos == 0 ? npos : l.find('=', pos + name.size());
    if (eq == npos) {
        m_iErreur = 1;
        value = "Error param";
        return;
    }
    const size_t start = eq + 1;
    // Null delimiters let the value run to the end of the line. Delimiters are also honoured
    // inside quotes.
    const size_t end = delimiters ? l.find_first_of(delimiters, start) : npos;
    value = Cut(l, start, end);
    // Blanks go first, because quotes are removed only at the very ends: with ">" as delimiter,
    // nom= "abc"> is cut to a blank and "abc", trimmed to "abc" in its quotes, then reduced to
    // abc. Blanks inside the quotes stay.
    if (!value.empty()) value = rt::Trim(value);
    if (!value.empty()) value = StripQuotes(value);
}

void SetFamilyLabelQuery(FamilyLabelQuery query) { g_familyLabelQuery = query ? query : &EngineFamilyLabel; }

void Calculator_Sentences::Calculator_sentence(const std::string& p_sFamille, std::string& p_sLibelle,
                                               std::string& p_sLibelleBrut, const std::string& p_sNomInterne) {
    // Both outputs are cleared before the inputs are read, so neither may be the same string as
    // p_sFamille or p_sNomInterne.
    p_sLibelle.clear();
    p_sLibelleBrut.clear();
    // Any answer but 1 is an error, and both outputs then carry the same error text, so a caller
    // showing either one sees it.
    if (g_familyLabelQuery(p_sFamille, p_sLibelle, p_sNomInterne) != 1) {
        p_sLibelle = "WRONG CALCULATOR:" + p_sFamille;
        p_sLibelleBrut = p_sLibelle;
        return;
    }
    if (!p_sLibelle.empty()) {
        // The raw form must be copied before the expander writes its result back into p_sLibelle.
        p_sLibelleBrut = p_sLibelle;
        CSentenceExpander expander;
        expander.setTextFormat(2);
        expander << p_sLibelle;
        expander.replaceStar("");
        expander >> p_sLibelle;
    } else {
        DebugStream::acqFlux("Calculator_Sentences")
            << "Calculator_Sentences::Calculator_sentence : Pas de correspondance libellé pour " << p_sFamille << "("
            << p_sNomInterne << ")\n";
        p_sLibelle = p_sFamille;
        p_sLibelleBrut = p_sFamille;
    }
}

CellPosition* StringTripperParams::GetPosition(const char* line) {
    return PositionFrom(Line(line), m_sPosLig, m_sPosCol);
}

CellPosition* StringTripperParams::GetDestination(const char* line) {
    return PositionFrom(Line(line), m_sDestL, m_sDestC);
}

CellPosition* StringTripperParams::GetDestinationOuiNon(const char* line, const std::string& answer) {
    // This check is needed because the line is converted to a view below without going through
    // Line.
    if (!line) return nullptr;
    if (rt::Equal(answer, StringYES)) return PositionFrom(line, m_sDestOuiL, m_sDestOuiC);
    if (rt::Equal(answer, StringNO)) return PositionFrom(line, m_sDestNonL, m_sDestNonC);
    return nullptr;
}

void StringTripperParams::GetFileName(const char* line, std::string& name) {
    name.clear();
    const string_view l = Line(line);
    // "numfich" wins wherever it stands in the line; "nomfich" is tried only when it is absent.
    // `length` has to follow the name that matched, so that the search for "=" starts just behind
    // it.
    size_t pos = l.find(m_sNumFich);
    size_t length = m_sNumFich.size();
    if (pos == npos) {
        pos = l.find(m_sNomFich);
        length = m_sNomFich.size();
    }
    if (pos == npos) return;
    const size_t eq = l.find('=', pos + length);
    if (eq == npos || eq + 1 >= l.size()) return;
    size_t start = eq + 1;
    while (start < l.size() && IsBlank(l[start]))
        ++start;
    // Unlike in NumberAttribute, a value may run to the end of the line. The cut comes before the
    // quotes are removed, so a blank inside quotes also ends the name: numfich="a 1.bmp" gives a.
    size_t end = start;
    while (end < l.size() && !IsBlank(l[end]) && l[end] != '>')
        ++end;
    name = StripQuotes(l.substr(start, end - start));
}

Image* StringTripperParams::GetImage(const char* line) {
    Path_File folders;
    std::string name;
    GetFileName(line, name);
    std::string code, path;
    // The answer of CodeFromVIN picks the folder scheme; the code it fills in is not used further.
    // Either path builder can refuse the name, and the image is allocated only after both have had
    // their say.
    const bool ok = theCodification.CodeFromVIN(name, code)
                        ? JoinPlainPath(path, Path_File::PATH_IMG, theCodification.FolderPath(name))
                        : rt::SafeAppend(path, Path_File::PATH_NAME, name);
    if (!ok) return nullptr;
    Image* image = new Image;
    image->Path = path;
    image->Format = 0;
    return image;
}

int StringTripperParams::GetCode(const char* line) {
    if (!line) return -1;
    const string_view l(line);
    const size_t pos = l.find(m_sCode);
    if (pos == npos) return -1;
    const size_t eq = l.find('=', pos + m_sCode.size());
    if (eq == npos) return -1;
    // With a quote after the "=", the number starts behind it; otherwise right after the "=". Both
    // code="125" and code=125> give 125, since ToInt stops at the closing character. A "code="
    // without digits gives 0, not -1.
    const size_t quote = l.find('"', eq + 1);
    return ToInt(Cut(l, quote == npos ? eq + 1 : quote + 1, npos));
}

int StringTripperParams::GetTextFormat(const char* line, int& bold, int& italic, int& large, int& underline,
                                       TColor& colour) {
    if (!line) return -1;
    const string_view l(line);
    bool present = false;
    std::string value = BetweenQuotes(l, m_sGras, present);
    // Bold is on for any non-empty value except "non", whereas italic and underline need "oui" and
    // large needs "large". `present` is rewritten by each BetweenQuotes call, so every test must
    // directly follow its own read.
    bold = present && !value.empty() && !rt::Equal(value, "non") ? 1 : 0;
    value = BetweenQuotes(l, m_sItalique, present);
    italic = present && rt::Equal(value, "oui") ? 1 : 0;
    value = BetweenQuotes(l, m_sSouligne, present);
    underline = present && rt::Equal(value, "oui") ? 1 : 0;
    value = BetweenQuotes(l, m_sTaille, present);
    large = present && rt::Equal(value, "large") ? 1 : 0;
    value = BetweenQuotes(l, m_sCouleur, present);
    // Black stands both for a missing colour and for a name that is not in the table.
    colour = TColor::Black;
    if (present) {
        for (const NamedColour& c : kColours) {
            if (rt::Equal(value, c.name)) {
                colour = c.colour;
                break;
            }
        }
    }
    return 1;
}

int StringTripperParams::GetNbChiffres(const char* line, int& digits, std::string& imgImpl, std::string& imgPrec) {
    const string_view l = Line(line);
    const size_t pos = l.find(m_sNbChiffres);
    if (pos == npos) return -1;
    const size_t eq = l.find('=', pos + m_sNbChiffres.size());
    if (eq == npos) return -1;
    // ToInt stops at the first character that is not a digit, so nbchiffres=4> gives 4 even when
    // no blank follows.
    digits = ToInt(Cut(l, eq + 1, l.find(' ', eq + 1)));
    // The outputs are filled one by one, so after -1 some may already be set and none should be
    // used. Unquoted, imgimpl ends at a blank and imgprec at ">", which lets the latter hold
    // blanks.
    if (!ValueQuotedOrUpTo(l, m_sImgImpl, ' ', imgImpl)) return -1;
    if (!ValueQuotedOrUpTo(l, m_sImgPrec, '>', imgPrec)) return -1;
    return 1;
}

int StringTripperParams::GetType(const char* line, std::string& value) {
    // On -1 the caller's `value` keeps its former content, as in GetTypeDemande; GetLink and the
    // two action readers clear it first.
    return QuotedValue(Line(line), m_sType, value) ? 1 : -1;
}

int StringTripperParams::GetTypeDemande(const char* line, std::string& value) {
    return QuotedValue(Line(line), m_sTypeDemande, value) ? 1 : -1;
}

int StringTripperParams::GetLink(const char* line, std::string& value) {
    value.clear();
    return QuotedValue(Line(line), m_sLink, value) ? 1 : -1;
}

int StringTripperParams::GetActionPVN(const char* line, std::string& value) {
    value.clear();
    return QuotedValue(Line(line), "action", value) ? 1 : -1;
}

int StringTripperParams::GetActionMPM(const char* line, std::string& value) {
    value.clear();
    return QuotedValue(Line(line), "action", value) ? 1 : -1;
}

int StringTripperParams::GetOperation(const char* line, std::string& operation, std::string& lcdv) {
    const string_view l = Line(line);
    // `operation` may already be set when a missing `lcdv` makes the result -1.
    if (!QuotedValue(l, m_sOperation, operation)) return -1;
    return QuotedValue(l, m_sLcdv, lcdv) ? 1 : -1;
}

void StringTripperParams::GetTagText(const char* line, std::string& text) {
    const string_view l = Line(line);
    const size_t gt = l.find('>');
    text = rt::Trim(gt == npos ? l : l.substr(gt + 1));
}

// The value starts one character after the end of the name (normally past its "=") and ends at
// the nearer of the next blank and the next ">", or at the next ">" when it starts with a blank
// or holds no blank; it is then stripped of blanks, of double quotes and of blanks again. A name
// that is absent or at the start of the line gives an empty value.
void StringTripperParams::GetAttribute(const char* line, const std::string& name, std::string& value) {
    value.clear();
    const string_view l = Line(line);
    const size_t pos = name.empty() ? npos : l.find(name);
    if (pos == npos || pos == 0) return;
    // The character after the name is skipped without being checked; a name that ends the line
    // gives an empty text.
    const string_view text = Cut(l, pos + name.size() + 1, npos);
    const size_t blank = text.find_first_of(kBlanks);
    const size_t gt = text.find('>');
    // npos is larger than any index, so min picks whichever end was found. For nom="a" x=1> the
    // blank at 3 comes before the ">" at 7, giving a. For nom= a b> the leading blank makes ">"
    // the end, giving a b.
    const size_t end = (!text.empty() && IsBlank(text[0])) || blank == npos ? gt : std::min(blank, gt);
    value = rt::Trim(StripQuotes(rt::Trim(Cut(text, 0, end))));
}

void StringTripperParams::Split(const std::string& text, std::vector<std::string>& pieces, char separator) {
    size_t pos = 0;
    while (true) {
        const size_t next = text.find(separator, pos);
        pieces.push_back(text.substr(pos, next == std::string::npos ? next : next - pos));
        if (next == std::string::npos) break;
        // After a trailing separator pos equals the length, where find and substr are still valid:
        // "a;b;" gives a, b and an empty piece. An empty text gives one empty piece.
        pos = next + 1;
    }
}
