// The session-trace library (tracelib/tracelib.h): playback of a trace for printing, and the memorised traces.
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"

#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/paths.h"
#include "runtime/text.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// One card or element of a played trace: its code, header values and fields in storing order.
struct Item {
    int code = 0;
    std::map<int, std::string> header;
    std::map<int, std::vector<std::string>> fields;
};

struct Playback {
    bool open = false;
    int slot = 0;
    std::vector<Item> items;
    // One step a record that moves the playback: an item's index, or -1 for an item to skip.
    std::vector<int> steps;
    size_t next = 0;
    int current = -1;
    std::map<int, std::string> heading;
};

Playback& State() {
    static Playback p;
    return p;
}

bool IsBracket(const std::string& text, const char* word) { return text == word; }

// Splits the records into items. A card or element runs from its "DEBUT" to its "FIN"; one
// opened inside another is an item of its own, after the one around it. A "FIN" closes the
// innermost open item of its code and those opened after it; a "FIN" without its "DEBUT" and
// records outside any item are skipped; an item without "FIN" ends with the trace. A context
// record is an item of its own at its place (TR_CONTEXTE).
void BuildItems(const rt::tracelib::TraceFile& trace, Playback& p) {
    std::vector<size_t> open;
    p.heading = trace.heading;
    for (const rt::tracelib::TraceRecord& r : trace.records) {
        if (r.level == 1) {
            if (IsBracket(r.text, "DEBUT")) p.steps.push_back(-1);
        } else if (r.level == 2 && IsBracket(r.text, "DEBUT")) {
            Item item;
            item.code = r.code;
            open.push_back(p.items.size());
            p.steps.push_back(static_cast<int>(p.items.size()));
            p.items.push_back(std::move(item));
        } else if (r.level == 2 && IsBracket(r.text, "FIN")) {
            for (size_t i = open.size(); i-- > 0;) {
                if (p.items[open[i]].code != r.code) continue;
                open.resize(i);
                break;
            }
        } else if (r.level == 0 && !r.type.empty()) {
            Item item;
            item.code = TR_CONTEXTE;
            item.fields[TR_CONTEXTE_TYPE].push_back(r.type);
            item.fields[TR_CONTEXTE_TEXTE].push_back(r.text);
            p.steps.push_back(static_cast<int>(p.items.size()));
            p.items.push_back(std::move(item));
        } else if (!open.empty() && r.level == 2) {
            p.items[open.back()].header[r.code] = r.text;
        } else if (!open.empty() && r.level == 3) {
            p.items[open.back()].fields[r.code].push_back(r.text);
        }
    }
}

char* CopyText(const std::string& text) {
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

std::string Heading(int code) {
    const Playback& p = State();
    auto it = p.heading.find(code);
    return it == p.heading.end() ? std::string() : it->second;
}

void AddChosenVehicle(const rt::tracelib::TraceFile& trace, std::map<int, std::string>& heading);

bool ReadHeading(const std::string& file, std::map<int, std::string>& heading) {
    rt::tracelib::TraceFile trace;
    std::string content;
    if (!rt::ReadWholeFile(file, content)) return false;
    rt::tracelib::ParseTrace(content, trace);
    heading = trace.heading;
    AddChosenVehicle(trace, heading);
    return true;
}

std::string Value(const std::map<int, std::string>& heading, int code) {
    auto it = heading.find(code);
    return it == heading.end() ? std::string() : it->second;
}

// The vehicle type of a trace whose heading was never told one: the vehicle last chosen in it,
// field 6 of its last vehicle-choice card (card 3).
constexpr int kVehicleChoiceCard = 3;
constexpr int kVehicleField = 6;

void AddChosenVehicle(const rt::tracelib::TraceFile& trace, std::map<int, std::string>& heading) {
    if (!Value(heading, TRH_TYPE).empty()) return;
    std::string vehicle;
    for (const std::string& v : rt::tracelib::ItemFieldValues(trace, kVehicleChoiceCard, kVehicleField))
        if (!v.empty()) vehicle = v;
    if (!vehicle.empty()) heading[TRH_TYPE] = vehicle;
}

// The fault-journal reading element, and its field naming the copy of the journal read.
constexpr int kJournalElement = 106;
constexpr int kJournalFileField = 32;

} // namespace

int Print(int p_iSlot, int) {
    EndPrint();
    if (p_iSlot < 0 || p_iSlot > 10) return 0;
    // The file of a running trace that has ended is no session's: it is not played as the current one.
    if (p_iSlot == 0 && !IsTraceRunning()) {
        DebugStream::acqFlux("Jorlog") << "Print: no session trace runs\n";
        return 0;
    }
    const std::string path =
        p_iSlot == 0 ? rt::tracelib::RunningTracePath() : rt::tracelib::MemorisedTracePath(p_iSlot);
    std::string content;
    if (!rt::ReadWholeFile(path, content)) {
        DebugStream::acqFlux("Jorlog") << "Print: no trace " << path << "\n";
        return 0;
    }
    rt::tracelib::TraceFile trace;
    if (!rt::tracelib::ParseTrace(content, trace))
        DebugStream::acqFlux("Jorlog") << "Print: damaged trace " << path << ", played as far as it reads\n";
    Playback& p = State();
    p.open = true;
    p.slot = p_iSlot;
    BuildItems(trace, p);
    AddChosenVehicle(trace, p.heading);
    return 1;
}

void EndPrint() { State() = Playback(); }

int GetInfoDiag() {
    Playback& p = State();
    if (!p.open || p.next >= p.steps.size()) {
        p.current = -1;
        return 0;
    }
    p.current = p.steps[p.next++];
    return p.current < 0 ? 1 : 2;
}

int GiveCardType() {
    const Playback& p = State();
    if (p.current < 0 || static_cast<size_t>(p.current) >= p.items.size()) return 0;
    return p.items[static_cast<size_t>(p.current)].code;
}

int Play(E_TrElement p_eElement, int p_iField, char** p_ppText) {
    if (!p_ppText) return 0;
    *p_ppText = nullptr;
    const Playback& p = State();
    if (p.current < 0 || static_cast<size_t>(p.current) >= p.items.size()) return 0;
    const Item& item = p.items[static_cast<size_t>(p.current)];
    if (p_eElement == TR_ELEMENT) {
        auto it = item.header.find(p_iField);
        if (it == item.header.end()) return 0;
        *p_ppText = CopyText(it->second);
        return 1;
    }
    if (p_eElement != TR_PARAMETRE) return 0;
    auto it = item.fields.find(p_iField);
    if (it == item.fields.end()) return 0;
    *p_ppText = CopyText(rt::tracelib::JoinFieldValues(it->second));
    return 1;
}

std::string GetTracePath() { return rt::tracelib::TraceFolder(); }

void GetInfoMemo(std::string& p_s1, std::string& p_s2, std::string& p_s3, std::string& p_s4, std::string& p_s5) {
    const Playback& p = State();
    p_s1 = p.open ? std::to_string(p.slot) : std::string();
    const std::string date = Heading(TRH_DATE), time = Heading(TRH_TIME);
    p_s2 = date.empty() || time.empty() ? date + time : date + " " + time;
    p_s3 = Heading(TRH_VIN);
    p_s4 = Heading(TRH_KM);
    p_s5 = Heading(TRH_DAM);
}

void GetInfoTrace(std::string& p_sVersion, std::string& p_sDate) {
    p_sVersion = Heading(TRH_VERSION);
    const std::string date = Heading(TRH_DATE), time = Heading(TRH_TIME);
    p_sDate = date.empty() || time.empty() ? date + time : date + " " + time;
}

void GetInfoPdV(std::string (&p_Texts)[13]) {
    for (int i = 0; i < 13; ++i)
        p_Texts[i] = Heading(TRH_PDV + i);
}

void GetInfoClient(std::string (&p_Texts)[11]) {
    for (int i = 0; i < 11; ++i)
        p_Texts[i] = Heading(TRH_CLIENT + i);
}

void GetInfoVehicle(std::string& p_sType, std::string& p_sDam, std::string& p_sVin, std::string& p_sKm) {
    p_sType = Heading(TRH_TYPE);
    p_sDam = Heading(TRH_DAM);
    p_sVin = Heading(TRH_VIN);
    p_sKm = Heading(TRH_KM);
}

int GetInfoMemo(int p_iSlot, std::string& p_sDate, std::string& p_sType, std::string& p_sVin, std::string& p_sKm) {
    p_sDate.clear();
    p_sType.clear();
    p_sVin.clear();
    p_sKm.clear();
    if (p_iSlot < 0 || p_iSlot > 10) return 0;
    std::map<int, std::string> heading;
    if (!ReadHeading(rt::tracelib::MemorisedTracePath(p_iSlot), heading)) return 0;
    const std::string date = Value(heading, TRH_DATE), time = Value(heading, TRH_TIME);
    p_sDate = date.empty() || time.empty() ? date + time : date + " " + time;
    p_sType = Value(heading, TRH_TYPE);
    p_sVin = Value(heading, TRH_VIN);
    p_sKm = Value(heading, TRH_KM);
    return 1;
}

std::string RunningTraceDictionary() {
    std::map<int, std::string> heading;
    if (!IsTraceRunning() || !ReadHeading(rt::tracelib::RunningTracePath(), heading)) return std::string();
    return Value(heading, TRH_LANGUE);
}

void DeleteTrace(int p_iSlot) {
    if (p_iSlot < 0 || p_iSlot > 10) return;
    const std::string path = rt::tracelib::MemorisedTracePath(p_iSlot);
    const std::vector<std::string> journals = rt::tracelib::JournalFiles(path);
    rt::RemoveFile(path);
    rt::tracelib::RemoveUnnamedJournals(journals);
    if (p_iSlot != 0 && RunningTraceMemorisedSlot() == p_iSlot) NoteRunningTraceMemorised(0);
}

int GetTraceInfoVehicule(const std::string& p_sFile, std::string& p_sType, std::string& p_sDam, std::string& p_sVin,
                         std::string& p_sKm) {
    std::map<int, std::string> heading;
    if (!ReadHeading(p_sFile, heading)) return 0;
    p_sType = Value(heading, TRH_TYPE);
    p_sDam = Value(heading, TRH_DAM);
    p_sVin = Value(heading, TRH_VIN);
    p_sKm = Value(heading, TRH_KM);
    return 1;
}

int GetTraceInfoTypeVehicule(const std::string& p_sFile, std::string& p_sType) {
    std::string dam, vin, km;
    return GetTraceInfoVehicule(p_sFile, p_sType, dam, vin, km);
}

int CopyTrToMemo(int p_iSlot, const std::string& p_sVin, const std::string& p_sKm, const std::string& p_sDam,
                 int p_iMode) {
    rt::tracelib::NoteMemorisation(p_sVin, p_sKm, p_sDam);
    // Before a text conversion, a memorised slot's texts come from that slot's own trace; every
    // other copy is of the running trace, which only a running session has.
    const bool memorised = p_iMode != 0 && p_iSlot >= 1 && p_iSlot <= 10;
    if (!memorised && !IsTraceRunning()) {
        DebugStream::acqFlux("Jorlog") << "CopyTrToMemo: no session trace runs\n";
        return 0;
    }
    const std::string source =
        memorised ? rt::tracelib::MemorisedTracePath(p_iSlot) : rt::tracelib::RunningTracePath();
    rt::tracelib::TraceFile trace;
    std::string content;
    if (!rt::ReadWholeFile(source, content)) return 0;
    if (!rt::tracelib::ParseTrace(content, trace) && p_iMode == 0) {
        // Memorised, a damaged trace would pass for the whole session with only what reads of it:
        // nothing is copied, and the technician is told.
        DebugStream::acqFlux("Jorlog") << "CopyTrToMemo: damaged trace " << source << "\n";
        MessageBoxA(nullptr, "La trace de la session est endommagée : elle n'a pas été mémorisée.", "Trace", MB_OK);
        return 0;
    }
    // The texts given stamp the copy's heading in place of what it held.
    const std::pair<int, const std::string*> stamps[] = {{TRH_VIN, &p_sVin}, {TRH_KM, &p_sKm}, {TRH_DAM, &p_sDam}};
    for (const auto& [code, text] : stamps)
        if (!text->empty()) trace.heading[code] = *text;
    const std::string copy = rt::tracelib::WriteTrace(trace);
    if (!rt::WriteFileAtomic(rt::tracelib::TraceFolder() + "traceta.xml", copy)) return 0;
    if (p_iMode == 0 && p_iSlot >= 1 && p_iSlot <= 10) {
        const std::string slot = rt::tracelib::MemorisedTracePath(p_iSlot);
        const std::vector<std::string> journals = rt::tracelib::JournalFiles(slot);
        if (!rt::WriteFileAtomic(slot, copy)) return 0;
        rt::tracelib::RemoveUnnamedJournals(journals);
        NoteRunningTraceMemorised(p_iSlot);
    }
    return 1;
}

int SetTraceInfoVehicule(const std::string& p_sFile, const std::string& p_sDam, const std::string& p_sVin,
                         const std::string& p_sKm) {
    std::string content;
    if (!rt::ReadWholeFile(p_sFile, content)) return 0;
    rt::tracelib::TraceFile trace;
    if (!rt::tracelib::ParseTrace(content, trace)) return 0;
    trace.heading[TRH_DAM] = p_sDam;
    trace.heading[TRH_VIN] = p_sVin;
    trace.heading[TRH_KM] = p_sKm;
    return rt::WriteFileAtomic(p_sFile, rt::tracelib::WriteTrace(trace)) ? 1 : 0;
}

namespace rt::tracelib {

std::vector<std::string> ItemFieldValues(const TraceFile& trace, int code, int field) {
    std::vector<std::string> values;
    std::vector<int> open;
    for (const TraceRecord& r : trace.records) {
        if (r.level == 2 && IsBracket(r.text, "DEBUT")) {
            open.push_back(r.code);
        } else if (r.level == 2 && IsBracket(r.text, "FIN")) {
            for (size_t i = open.size(); i-- > 0;) {
                if (open[i] != r.code) continue;
                open.resize(i);
                break;
            }
        } else if (r.level == 3 && r.code == field && !open.empty() && open.back() == code) {
            values.push_back(r.text);
        }
    }
    return values;
}

std::vector<std::string> JournalFiles(std::string_view winPath) {
    TraceFile trace;
    std::string content;
    if (!rt::ReadWholeFile(winPath, content)) return {};
    ParseTrace(content, trace);
    std::vector<std::string> names;
    for (const std::string& name : ItemFieldValues(trace, kJournalElement, kJournalFileField))
        if (!name.empty()) names.push_back(name);
    return names;
}

void RemoveUnnamedJournals(const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::vector<std::string> kept;
    std::vector<std::string> traces = {RunningTracePath()};
    for (int slot = 0; slot <= 10; ++slot)
        traces.push_back(MemorisedTracePath(slot));
    for (const std::string& path : traces) {
        std::string content;
        if (!rt::ReadWholeFile(path, content)) continue;
        TraceFile trace;
        // What a damaged trace names past its damage is not known: it may be any of them.
        if (!ParseTrace(content, trace)) return;
        for (const std::string& name : ItemFieldValues(trace, kJournalElement, kJournalFileField))
            kept.push_back(name);
    }
    for (const std::string& name : names) {
        const bool named =
            std::any_of(kept.begin(), kept.end(), [&name](const std::string& k) { return rt::EqualNoCase(k, name); });
        // The name comes from a trace: it may only name a file of the traces' folder.
        std::string path;
        if (!named && rt::SafeAppend(path, TraceFolder(), name)) rt::RemoveFile(path);
    }
}

} // namespace rt::tracelib
