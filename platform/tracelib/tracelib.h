#pragma once
// The session-trace library: records the running session trace, one (level, code, text) record
// at a time, in the file "TraceCourante.xml" of the folder of the setup key "PathTraceMemorise="
// (default "C:\TESK2000\").
//
// The file is UTF-8 XML of our own:
//     <?xml version="1.0" encoding="UTF-8"?>
//     <trace>
//     <r l="1" c="9">DEBUT</r>
//     <r l="3" c="5" x="1">0D0A</r>
//     <r l="0" c="0" t="4944">data of a context record, its type in hexadecimal</r>
//     <end c="0"/>
//     </trace>
// A text is Windows-1252 inside the program; it is written as UTF-8 with "<", ">", "&" and '"'
// escaped, or, when XML cannot carry it (control bytes, bytes Windows-1252 leaves undefined),
// as the hexadecimal of its bytes marked x="1". Every text therefore reads back byte for byte.
// After every call the file on disk is a complete document.
//
// The trace's heading (date, vehicle, point of sale, customer; "Heading codes" below) is kept in
// <h c="code">text</h> elements among the records: written when the trace starts and when its
// vehicle is told, read back by the heading getters of the playback. A later one of a code wins.
//
// Replay is not available: Simulate, Play (with a value) and EndSimulate answer 0 and hand back
// no text. Playback (Print .. EndPrint) reads a trace back item by item for printing.
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The selector of a replayed record.
enum E_TrElement { TR_CARTE = 1, TR_ELEMENT = 2, TR_PARAMETRE = 3 };

// Starts a new running trace in place of the previous one, whose journal files go with it unless
// a memorised trace names them. 1, or 0 when the file cannot be made.
int NewTrace();
// Appends one record to the running trace: 1, or 0 with no trace open or when the file cannot
// be written. The last argument is kept for the callers' sake and means nothing here.
int Store(int p_iLevel, int p_iCode, const char* p_pText, int p_iReserved);
// Appends a context record (level 0, code 0) of that type: 1, or 0 as Store.
int StoreContexte(const char* p_pType, const char* p_pData);
// Records a heading text of the running trace: 1, or 0 as Store.
int StoreHeading(int p_iCode, const char* p_pText);
// Records the end code and closes the running trace. 1, or 0 with no trace open.
int EndTrace(int p_iCode);
// 1 while this program records a running trace (from NewTrace to EndTrace), else 0. The file of
// the running trace stays when it is closed, but it is no session's running trace any more.
int IsTraceRunning();
// The technician was offered to keep the running trace (the memorised traces were listed with
// it): all it holds now was offered. A new trace has never been offered.
void MarkTraceOffered();
// 1 while the running trace holds a record or heading text stored since it was last offered to
// be kept (or it never was), else 0: ending it then would lose work unoffered.
int IsTraceUnoffered();
// The slot (1 to 10) that holds the last memorised copy of the running trace, 0 when none does
// (none memorised since the trace began, or that copy deleted).
int RunningTraceMemorisedSlot();
// Notes the slot that now holds the running trace's copy (0: none any more).
void NoteRunningTraceMemorised(int p_iSlot);
// The dictionary the running trace prints in, as its heading names it last ("THESAUGB"); empty
// when no trace runs or it names none.
std::string RunningTraceDictionary();

int Simulate(const char* p_pName, const char* p_pFolder);
int Play(E_TrElement p_eElement, int& p_riValue, char* p_pText);
int EndSimulate();

// --- Playback ---
// Opens a trace for playback: slot 0 the running trace, 1 to 10 a memorised trace. 0 when there
// is nothing to play (no such slot, no file, slot 0 while no trace runs). A damaged file plays
// what could be read of it.
int Print(int p_iSlot, int p_iReserved);
// Closes the playback.
void EndPrint();
// Moves to the next item: 0 at the end, 2 on a card or an element, 1 on an item to skip.
int GetInfoDiag();
// The code of the current card or element (card types 1 to 20, elements 100 to 140), or
// TR_CONTEXTE for a context record; 0 without one.
int GiveCardType();
// A context record played back (StoreContexte): its type and its text are its fields.
enum E_TrContexte { TR_CONTEXTE = 200, TR_CONTEXTE_TYPE = 1, TR_CONTEXTE_TEXTE = 2 };
// Reads field p_iField of the current card or element (TR_PARAMETRE; TR_ELEMENT reads its header
// values 1 to 4: caller, addressee, two statuses). *p_ppText receives a text the caller frees
// with delete[], or stays null when the field is absent. A field stored several times reads as
// its values joined by '#', each value with its '#' and escape characters escaped (see
// SplitTraceFields). 1 when a text was given, 0 otherwise.
int Play(E_TrElement p_eElement, int p_iField, char** p_ppText);
// The folder of the played trace (ends with a backslash).
std::string GetTracePath();
// The heading of the played trace, empty texts when unknown.
// Memorisation: slot number, date and time of the trace, VIN, mileage, DAM number.
void GetInfoMemo(std::string& p_s1, std::string& p_s2, std::string& p_s3, std::string& p_s4, std::string& p_s5);
// The version of the program that recorded the trace, and the trace's date and time.
void GetInfoTrace(std::string& p_sVersion, std::string& p_sDate);
// Point of sale, 13 texts.
void GetInfoPdV(std::string (&p_Texts)[13]);
// Customer, 11 texts.
void GetInfoClient(std::string (&p_Texts)[11]);
// Vehicle: type, DAM number, VIN, mileage.
void GetInfoVehicle(std::string& p_sType, std::string& p_sDam, std::string& p_sVin, std::string& p_sKm);

// --- Memorised traces: "TraceS<n>.xml" in the folder of "PathTraceMemorise=" ---
// Non-zero when slot 0 to 10 holds a trace (slot 0: the copy of the running session's trace
// attached to a request): its date and time, vehicle type, VIN, mileage.
int GetInfoMemo(int p_iSlot, std::string& p_sDate, std::string& p_sType, std::string& p_sVin, std::string& p_sKm);
// Empties the slot, with the journal files its trace alone names.
void DeleteTrace(int p_iSlot);
// Vehicle of a trace file (a Windows path): type, DAM number, VIN, mileage; non-zero when read.
int GetTraceInfoVehicule(const std::string& p_sFile, std::string& p_sType, std::string& p_sDam, std::string& p_sVin,
                         std::string& p_sKm);
int GetTraceInfoTypeVehicule(const std::string& p_sFile, std::string& p_sType);
// Writes the DAM number, VIN and mileage into the heading of a trace file (a Windows path);
// non-zero when written. A file that does not read as a whole trace is left as it is.
int SetTraceInfoVehicule(const std::string& p_sFile, const std::string& p_sDam, const std::string& p_sVin,
                         const std::string& p_sKm);
// Vehicle of the running trace (recorded in it when one is open).
void SetTraceCouranteInfoVehicule(const std::string& p_sType, const std::string& p_sDam, const std::string& p_sVin,
                                  const std::string& p_sKm);
void SetDAM(const std::string& p_sDam);

// Heading codes.
enum E_TrHeading {
    TRH_DATE = 1,
    TRH_TIME = 2,
    TRH_VERSION = 3,
    TRH_TYPE = 10,
    TRH_VIN = 11,
    TRH_KM = 12,
    TRH_DAM = 13,
    TRH_LANGUE = 14,     // the dictionary the trace prints in ("THESAUGB"): the interface's when it began, or the one chosen for it
    TRH_LANGUE_RTL = 15, // "1" when that language reads right to left
    TRH_PDV = 20,        // 20 to 32: the 13 point-of-sale texts
    TRH_CLIENT = 40,     // 40 to 50: the 11 customer texts
};

namespace rt::tracelib {

// The running trace's Windows path (folder of the setup, then "TraceCourante.xml").
std::string RunningTracePath();

struct TraceRecord {
    int level = 0;
    int code = 0;
    std::string text; // Windows-1252
    std::string type; // context records only
    bool operator==(const TraceRecord&) const = default;
};

struct TraceFile {
    std::vector<TraceRecord> records;
    std::map<int, std::string> heading;
    bool ended = false; // an end code was recorded
    int endCode = 0;
};

// Reads a trace document. False, with what was read so far, when the text is not one.
bool ParseTrace(std::string_view xml, TraceFile& out);
// Reads the trace file at that Windows path.
bool ReadTraceFile(std::string_view winPath, TraceFile& out);
// Writes a trace document (as the running trace is written).
std::string WriteTrace(const TraceFile& trace);
// The Windows path of memorised slot n ("TraceS<n>.xml").
std::string MemorisedTracePath(int slot);

// The values of field `field` of the cards or elements of code `code` in a trace, in order (a
// card or element opened inside another holds its own fields).
std::vector<std::string> ItemFieldValues(const TraceFile& trace, int code, int field);
// The fault-journal files a trace file (a Windows path) names: files of the traces' folder, a copy
// of each journal read, which go with the trace. Empty when the file does not read.
std::vector<std::string> JournalFiles(std::string_view winPath);
// Removes from the traces' folder those of the journal files that no kept trace names any more:
// the running trace, the memorised slots 0 to 10. None is removed while a kept trace does not read
// whole.
void RemoveUnnamedJournals(const std::vector<std::string>& names);
// The folder of "PathTraceMemorise=", ending with a backslash when not empty.
std::string TraceFolder();

// Joins the values of a repeated field: '#' between them, and in each value '#' and the escape
// character are preceded by the escape character. A single value without either is unchanged.
constexpr char kFieldEscape = '\x1B';
std::string JoinFieldValues(const std::vector<std::string>& values);
// One value of a joined field back as it was stored (escapes removed).
std::string UnescapeFieldValue(std::string_view value);

} // namespace rt::tracelib
