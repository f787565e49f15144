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
// Replay is not available: Simulate, Play and EndSimulate answer 0 and hand back no text.
#include <string>
#include <string_view>
#include <vector>

// The selector of a replayed record.
enum E_TrElement { TR_CARTE = 1, TR_ELEMENT = 2, TR_PARAMETRE = 3 };

// Starts a new running trace in place of the previous one. 1, or 0 when the file cannot be made.
int NewTrace();
// Appends one record to the running trace: 1, or 0 with no trace open or when the file cannot
// be written. The last argument is kept for the callers' sake and means nothing here.
int Store(int p_iLevel, int p_iCode, const char* p_pText, int p_iReserved);
// Appends a context record (level 0, code 0) of that type: 1, or 0 as Store.
int StoreContexte(const char* p_pType, const char* p_pData);
// Records the end code and closes the running trace. 1, or 0 with no trace open.
int EndTrace(int p_iCode);

int Simulate(const char* p_pName, const char* p_pFolder);
int Play(E_TrElement p_eElement, int& p_riValue, char* p_pText);
int EndSimulate();

namespace rt::tracelib {

// The running trace's Windows path (folder of the setup, then "TraceCourante.xml").
std::string RunningTracePath();

struct Record {
    int level = 0;
    int code = 0;
    std::string text; // Windows-1252
    std::string type; // context records only
    bool operator==(const Record&) const = default;
};

struct TraceFile {
    std::vector<Record> records;
    bool ended = false; // an end code was recorded
    int endCode = 0;
};

// Reads a trace document. False, with what was read so far, when the text is not one.
bool ParseTrace(std::string_view xml, TraceFile& out);
// Reads the trace file at that Windows path.
bool ReadTraceFile(std::string_view winPath, TraceFile& out);

} // namespace rt::tracelib
