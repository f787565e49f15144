/*
 * Writes the running trace element by element into an XML file, and turns such documents back into
 * records and heading texts. The storing functions build an element and hand it to Append, and
 * they share the single state that Running returns. NewTrace has to come first: before it has
 * opened the file, and again after EndTrace, the storing functions answer 0. For reading,
 * ParseTrace runs a strict Reader over a text held in memory and accepts the form that WriteTrace
 * and the running trace both produce. Two helpers join and unescape the values of repeated fields.
 */
#include "tracelib/tracelib.h"

#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "winlib/version.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kRunningTraceName = "TraceCourante.xml";
constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<trace>\n";
constexpr const char* kClosing = "</trace>\n";

// The open running trace: the file and where its closing tag begins.
struct RunningTrace {
    ~RunningTrace() {
        if (file) std::fclose(file);
    }
    std::FILE* file = nullptr;
    long closing = 0;
    long items = 0;    // records and heading texts stored since the trace began
    long offered = -1; // the items it held when last offered to be kept; -1: never offered
    int memorised = 0; // the slot that holds a memorised copy of this trace; 0: none
};

// One trace per process, built on first use; at normal program exit its destructor closes a file
// still open.
RunningTrace& Running() {
    static RunningTrace trace;
    return trace;
}

// Every field returns to its starting value, so the offered count and the slot of one trace are
// not carried over to the next. Calling it with no file open is harmless.
void CloseRunning() {
    RunningTrace& t = Running();
    if (t.file) std::fclose(t.file);
    t.file = nullptr;
    t.closing = 0;
    t.items = 0;
    t.offered = -1;
    t.memorised = 0;
}

// Bytes that an XML text cannot carry, or that Windows-1252 leaves undefined (a letter the
// program kept is written as the letter).
bool NeedsHex(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A kept letter is skipped as a unit, so its own bytes do not force hexadecimal. The
        // loop's ++i supplies the last step, hence kept - 1.
        if (const size_t kept = rt::KeptLetterLength(text, i)) {
            i += kept - 1;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // Tab and line breaks fall below 0x20 too, so a text of several lines is stored in
        // hexadecimal.
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return true;
    }
    return false;
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Writes two upper-case digits a byte, high half first: 0x4A gives 4 and 10, written "4A".
void AppendHex(std::string& out, std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
}

void AppendEscaped(std::string& out, std::string_view text) {
    // Conversion comes before escaping. In UTF-8 the bytes of a non-ASCII character are all 0x80
    // or above, so the byte-wise switch below cannot mistake one for a character to escape.
    const std::string utf8 = IsAscii(text) ? std::string(text) : rt::Cp1252ToUtf8(text);
    for (char c : utf8) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// Writes the element in place of the closing tag and puts the closing tag back after it.
int Append(const std::string& element) {
    RunningTrace& t = Running();
    if (!t.file) return 0;
    // Element and closing tag go out in one write. The header is 47 bytes, so a first element of
    // 25 bytes is written at 47, the 9-byte closing tag follows at 72, and closing becomes 72.
    std::string block = element;
    block += kClosing;
    // The flush hands the bytes to the system at once rather than leaving them in the stream's
    // buffer until a later call.
    if (std::fseek(t.file, t.closing, SEEK_SET) != 0 || std::fwrite(block.data(), 1, block.size(), t.file) != block.size() ||
        std::fflush(t.file) != 0) {
        DebugStream::acqFlux("tracelib") << "trace: the running trace cannot be written\n";
        return 0;
    }
    // Moves on only after a complete write, so after a failure the next element starts again at
    // the same offset. Only the element is counted, because the closing tag is to be overwritten.
    t.closing += static_cast<long>(element.size());
    return 1;
}

// Appends a record or a heading text, counted as an item of the trace.
int AppendItem(const std::string& element) {
    // Only stored elements are counted; the end element goes through Append directly and is no
    // item.
    const int done = Append(element);
    if (done) ++Running().items;
    return done;
}

// A negative level selects the heading element, which carries no level. The type pointer, not its
// content, decides whether the type attribute appears, so an empty type still writes an empty
// attribute.
std::string RecordElement(int level, int code, std::string_view text, const std::string* type) {
    std::string e = level < 0 ? "<h c=\"" + std::to_string(code) + "\""
                              : "<r l=\"" + std::to_string(level) + "\" c=\"" + std::to_string(code) + "\"";
    if (type) {
        e += " t=\"";
        // Hexadecimal keeps quotes and angle brackets out of the attribute, which the reader ends
        // at the first quote.
        AppendHex(e, *type);
        e += "\"";
    }
    // One such byte turns the whole text into hexadecimal: "A" and a line feed become 410A. It is
    // decided here because the mark belongs in the opening tag, ahead of the text.
    const bool hex = NeedsHex(text);
    if (hex) e += " x=\"1\"";
    e += ">";
    if (hex)
        AppendHex(e, rt::WithoutKeptLetters(text));
    else
        AppendEscaped(e, text);
    e += level < 0 ? "</h>\n" : "</r>\n";
    return e;
}

// The heading of a new trace: its date and time, the version of the program, and the point of
// sale of the workshop.
void StoreHeading() {
    const std::time_t now = rt::WallTime();
    std::tm tm{};
    localtime_r(&now, &tm);
    char date[32], time[16];
    // tm counts months from 0 and years from 1900: month 2 and year 124 on day 5 print as
    // 05/03/2024.
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    std::snprintf(time, sizeof time, "%02d:%02d", tm.tm_hour, tm.tm_min);
    AppendItem(RecordElement(-1, TRH_DATE, date, nullptr));
    AppendItem(RecordElement(-1, TRH_TIME, time, nullptr));
    const std::string version = getVersionVisu();
    if (!version.empty()) AppendItem(RecordElement(-1, TRH_VERSION, version, nullptr));
    // The language the session's screens speak: the trace prints in it throughout, whatever the
    // interface speaks by then, unless another is chosen for it.
    AppendItem(RecordElement(-1, TRH_LANGUE, DictionaryInUseName(), nullptr));
    AppendItem(RecordElement(-1, TRH_LANGUE_RTL, LEXA_GlobalExternalData::gObj()->getBidi() ? "1" : "0", nullptr));
    Path_File::LoadFolders();
    const std::string file = Path_File::PATH_NAME + "INFOPDV.INI";
    // The thirteen point-of-sale texts in the order the printed trace's heading labels them:
    // corporate name, address, its second line, client code, city, contact, e-mail, telephone,
    // fax, country, language, firmware version, and a text the workshop's file does not hold.
    static const char* const keys[13] = {
        "RaisonSociale", "Adresse", "ComplementAdresse", "CodeClient", "Ville", "Contact", "Email", "Telephone", "Fax",
        "Pays",          "Langue",  "VersionFirmware",   nullptr};
    // The index is also the offset of the heading code, so skipped entries leave gaps and do not
    // shift the others: CodeClient, at index 3, is always code 23, and code 32 is not written
    // here.
    for (int i = 0; i < 13; ++i) {
        if (!keys[i]) continue;
        const std::string value = rt::ProfileString("INFOPDV", keys[i], "", file);
        if (!value.empty()) AppendItem(RecordElement(-1, TRH_PDV + i, value, nullptr));
    }
}

} // namespace

int NewTrace() {
    // The former trace is closed before its file is replaced, and its counters go with it.
    CloseRunning();
    std::string folder;
    LoadSetupPath("PathTraceMemorise=", "C:\\TESK2000\\", folder);
    if (!folder.empty()) rt::CreateDirectories(folder);
    const std::string path = rt::tracelib::RunningTracePath();
    // The former trace's journal names must be read now, since the write below replaces the file
    // that lists them.
    const std::vector<std::string> journals = rt::tracelib::JournalFiles(path);
    std::string content = kHeader;
    content += kClosing;
    if (!rt::WriteFileAtomic(path, content)) {
        DebugStream::acqFlux("tracelib") << "trace: cannot make " << path << "\n";
        return 0;
    }
    // Done only after the replacement: while the former trace was still on disk it would itself
    // count as a kept trace naming these journals.
    rt::tracelib::RemoveUnnamedJournals(journals);
    RunningTrace& t = Running();
    // "r+b" allows writing inside the existing content, where an append mode would ignore the
    // seek, and binary mode keeps file offsets equal to the byte counts held in closing.
    t.file = rt::OpenFile(path, "r+b");
    if (!t.file) return 0;
    // Must be set before StoreHeading, whose first element is written at this offset, just after
    // the opening trace tag.
    t.closing = static_cast<long>(std::strlen(kHeader));
    StoreHeading();
    return 1;
}

int Store(int p_iLevel, int p_iCode, const char* p_pText, int) {
    if (!Running().file) return 0;
    return AppendItem(RecordElement(p_iLevel, p_iCode, p_pText ? p_pText : "", nullptr));
}

int StoreContexte(const char* p_pType, const char* p_pData) {
    if (!Running().file) return 0;
    const std::string type = p_pType ? p_pType : "";
    // The address of a local is always passed, so a context record carries its type attribute even
    // when the type is null or empty.
    return AppendItem(RecordElement(0, 0, p_pData ? p_pData : "", &type));
}

int StoreHeading(int p_iCode, const char* p_pText) {
    if (!Running().file) return 0;
    return AppendItem(RecordElement(-1, p_iCode, p_pText ? p_pText : "", nullptr));
}

int EndTrace(int p_iCode) {
    if (!Running().file) return 0;
    // The end element must be written before CloseRunning drops the file. The trace closes even if
    // that write fails, and the failure is still what the caller receives.
    const int done = Append("<end c=\"" + std::to_string(p_iCode) + "\"/>\n");
    CloseRunning();
    return done;
}

int IsTraceRunning() { return Running().file ? 1 : 0; }

void MarkTraceOffered() {
    RunningTrace& t = Running();
    if (t.file) t.offered = t.items;
}

int IsTraceUnoffered() {
    const RunningTrace& t = Running();
    // offered starts at -1, so even a trace with 0 items counts as unoffered. Once it is offered
    // at 5 items this answers 0, and a sixth item makes it 1 again.
    return t.file && t.items > t.offered ? 1 : 0;
}

void NoteRunningTraceMemorised(int p_iSlot) {
    RunningTrace& t = Running();
    if (t.file) t.memorised = p_iSlot;
}

int RunningTraceMemorisedSlot() {
    const RunningTrace& t = Running();
    return t.file ? t.memorised : 0;
}

int Simulate(const char*, const char*) { return 0; }

int Play(E_TrElement, int&, char*) { return 0; }

int EndSimulate() { return 0; }

namespace rt::tracelib {

std::string TraceFolder() {
    std::string folder;
    LoadSetupPath("PathTraceMemorise=", "C:\\TESK2000\\", folder);
    // Callers append a file name directly, so the separator is added here. An empty folder stays
    // empty, which leaves a bare file name.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

std::string RunningTracePath() { return TraceFolder() + kRunningTraceName; }

std::string MemorisedTracePath(int slot) { return TraceFolder() + "TraceS" + std::to_string(slot) + ".xml"; }

std::string WriteTrace(const TraceFile& trace) {
    std::string out = kHeader;
    // The map yields heading codes in ascending order and one text for each, all ahead of the
    // records, whatever places they had in a document that was read.
    for (const auto& [code, text] : trace.heading)
        out += RecordElement(-1, code, text, nullptr);
    for (const TraceRecord& r : trace.records)
        out += RecordElement(r.level, r.code, r.text, r.type.empty() ? nullptr : &r.type);
    if (trace.ended) out += "<end c=\"" + std::to_string(trace.endCode) + "\"/>\n";
    out += kClosing;
    return out;
}

std::string JoinFieldValues(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        // The separator stands between values only. "A#1" and "B" give A, the escape character,
        // then #1#B, so the one bare '#' is the true separator.
        if (i) out += '#';
        for (char c : values[i]) {
            if (c == '#' || c == kFieldEscape) out += kFieldEscape;
            out += c;
        }
    }
    return out;
}

std::string UnescapeFieldValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // Skips the escape and copies the next character as it is, so a doubled escape gives one.
        // An escape at the very end has nothing to protect and is kept. The joined text must
        // already be split, since bare '#' characters are not treated here.
        if (value[i] == kFieldEscape && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

namespace {

// A strict reader of the documents written above.
class Reader {
public:
    explicit Reader(std::string_view text) : s(text) {}

    // Fills out as it goes, so on failure the elements read before the fault remain in it. The XML
    // declaration may be absent, but nothing except blanks may follow the closing trace tag.
    bool Document(TraceFile& out) {
        SkipBlanks();
        if (Take("<?xml")) {
            const size_t end = s.find("?>", pos);
            if (end == std::string_view::npos) return false;
            pos = end + 2;
        }
        SkipBlanks();
        if (!Take("<trace>")) return false;
        for (;;) {
            SkipBlanks();
            if (Take("</trace>")) {
                SkipBlanks();
                return pos == s.size();
            }
            // After the end element only the closing trace tag is accepted.
            if (out.ended) return false;
            if (Take("<end ")) {
                if (!EndElement(out)) return false;
            } else if (Take("<r ")) {
                TraceRecord record;
                if (!RecordElement(record, "</r>", true)) return false;
                out.records.push_back(std::move(record));
            } else if (Take("<h ")) {
                TraceRecord record;
                if (!RecordElement(record, "</h>", false)) return false;
                // Assignment replaces an earlier text of the same code, which is how a later
                // heading wins.
                out.heading[record.code] = std::move(record.text);
            } else {
                return false;
            }
        }
    }

private:
    bool Take(std::string_view word) {
        // pos moves only on a match, so a failed Take lets the caller try the next word at the
        // same place. pos never passes the end of the text, as substr requires.
        if (s.substr(pos, word.size()) != word) return false;
        pos += word.size();
        return true;
    }
    void SkipBlanks() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\t')) ++pos;
    }
    // name="value"; the value has no quote and no "<".
    bool Attribute(std::string& name, std::string& value) {
        SkipBlanks();
        const size_t eq = s.find('=', pos);
        // Refuses an empty name. The search may run beyond this tag when no "=" is in it, but the
        // name then picked up is not one the callers know, so the element fails.
        if (eq == std::string_view::npos || eq == pos) return false;
        name = s.substr(pos, eq - pos);
        if (eq + 1 >= s.size() || s[eq + 1] != '"') return false;
        const size_t close = s.find('"', eq + 2);
        if (close == std::string_view::npos) return false;
        value = s.substr(eq + 2, close - eq - 2);
        if (value.find('<') != std::string::npos) return false;
        pos = close + 1;
        return true;
    }
    static bool Number(const std::string& text, int& out) {
        const char* end = text.data() + text.size();
        auto [p, ec] = std::from_chars(text.data(), end, out);
        // The whole text must be consumed: "12x" stops at the x and is refused, as are an empty
        // text and a number too large for int.
        return ec == std::errc() && p == end && !text.empty();
    }
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }
    static bool FromHex(std::string_view hex, std::string& out) {
        // Each byte takes two digits, so an odd length means a digit is lost. Empty input is valid
        // and gives an empty text.
        if (hex.size() % 2 != 0) return false;
        out.clear();
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
        }
        return true;
    }
    // Spreads the code point over one to four bytes, six bits in each continuation byte: 0xE9
    // becomes C3 A9, and 0x20AC becomes E2 82 AC.
    static void AppendUtf8(std::string& out, unsigned long cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // XML text with its entities, UTF-8, turned into Windows-1252.
    static bool Unescape(std::string_view text, std::string& out) {
        std::string utf8;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '&') {
                utf8 += text[i];
                continue;
            }
            const size_t semi = text.find(';', i);
            // An entity name has at most 11 characters, so a stray ampersand is refused instead of
            // being paired with a semicolon far along the text.
            if (semi == std::string_view::npos || semi - i > 12) return false;
            const std::string_view name = text.substr(i + 1, semi - i - 1);
            if (name == "lt") utf8 += '<';
            else if (name == "gt") utf8 += '>';
            else if (name == "amp") utf8 += '&';
            else if (name == "quot") utf8 += '"';
            else if (name == "apos") utf8 += '\'';
            else if (name.size() > 1 && name[0] == '#') {
                const bool hex = name[1] == 'x';
                const std::string_view digits = name.substr(hex ? 2 : 1);
                unsigned long cp = 0;
                auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
                // The digits must be consumed to the last one and give a code point from 1 to
                // 0x10FFFF, the top of Unicode.
                if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty() || cp == 0 ||
                    cp > 0x10FFFF)
                    return false;
                AppendUtf8(utf8, cp);
            } else {
                return false;
            }
            i = semi;
        }
        // Converted only once all entities are resolved, because a numeric one adds UTF-8 bytes
        // that have to be converted with the rest.
        out = IsAscii(utf8) ? utf8 : rt::Utf8ToCp1252(utf8);
        return true;
    }

    // Attributes may come in any order, so the text is decoded only after the whole tag is read
    // and the hexadecimal mark is known. An unknown attribute fails the element.
    bool RecordElement(TraceRecord& record, std::string_view closing, bool withLevel) {
        bool hasLevel = false, hasCode = false, hex = false;
        for (;;) {
            SkipBlanks();
            if (Take(">")) break;
            std::string name, value;
            if (!Attribute(name, value)) return false;
            if (name == "l") {
                if (!Number(value, record.level)) return false;
                hasLevel = true;
            } else if (name == "c") {
                if (!Number(value, record.code)) return false;
                hasCode = true;
            } else if (name == "x") {
                hex = value == "1";
            } else if (name == "t") {
                if (!FromHex(value, record.type)) return false;
            } else {
                return false;
            }
        }
        // A record must have a level and a heading text must not; both need a code.
        if (hasLevel != withLevel || !hasCode) return false;
        const size_t close = s.find(closing, pos);
        if (close == std::string_view::npos) return false;
        const std::string_view body = s.substr(pos, close - pos);
        // The writer escapes this character, so finding it here means another tag lies within the
        // text, as when this element's own closing tag is lost and a later one was found.
        if (body.find('<') != std::string_view::npos) return false;
        pos = close + closing.size();
        return hex ? FromHex(body, record.text) : Unescape(body, record.text);
    }

    bool EndElement(TraceFile& out) {
        std::string name, value;
        // Expects exactly one attribute, the code. ended is set only once the element is complete,
        // so endCode has a meaning only when ended is true.
        if (!Attribute(name, value) || name != "c" || !Number(value, out.endCode)) return false;
        SkipBlanks();
        if (!Take("/>")) return false;
        out.ended = true;
        return true;
    }

    // A view, not a copy: the text must outlive the reader.
    std::string_view s;
    size_t pos = 0;
};

} // namespace

bool ParseTrace(std::string_view xml, TraceFile& out) {
    // Cleared first, so nothing of an earlier parse is left among the results, not even when this
    // one fails.
    out = TraceFile();
    return Reader(xml).Document(out);
}

bool ReadTraceFile(std::string_view winPath, TraceFile& out) {
    std::string content;
    if (!rt::ReadWholeFile(winPath, content)) {
        // An unreadable file gives an empty trace, whereas a damaged one gives false with the part
        // read before the damage.
        out = TraceFile();
        return false;
    }
    return ParseTrace(content, out);
}

} // namespace rt::tracelib
