/*
 * Passes report calls on to the report writer through a set of function pointers. openTrace fills
 * them through init, and cancelTrace empties them through close once the report is dropped;
 * finishTrace leaves them in place, so the outcome can still be asked and the report reread. A
 * call whose pointer is null does nothing or returns a default, so callers need no test of their
 * own, but a report must be opened before elements are written. The pointers belong to the process
 * and not to the object, which is shared and counted by its users.
 */
#include "pvn/CTracePVN.h"

#include "pvn/TagsCRPVN.h"
#include "report/report.h"
#include "runtime/debug.h"

#include <cstdio>

namespace {

// The binding: process-wide, separate from the instance.
const rt::report::EntryPoints* g_hModule = nullptr;
// When set, replaces the writer's own table at the next init.
const rt::report::EntryPoints* g_pTableForTests = nullptr;

// A null pointer means not bound, and the methods test their own before calling. Signatures must
// match the fields of rt::report::EntryPoints; an int16_t after a text is its length.
void (*g_fnc_CRPVN_open)(int32_t) = nullptr;
void (*g_fnc_CRPVN_finish)(const char*, int16_t, int32_t) = nullptr;
void (*g_fnc_CRPVN_cancel)() = nullptr;
void (*g_fnc_CRPVN_start)(int32_t) = nullptr;
void (*g_fnc_CRPVN_startname)(int32_t, const char*, int16_t) = nullptr;
void (*g_fnc_CRPVN_insert)(int32_t, int32_t, const char*) = nullptr;
void (*g_fnc_CRPVN_store)(int32_t, const char*, int16_t) = nullptr;
void (*g_fnc_CRPVN_end)(int32_t) = nullptr;
void (*g_fnc_CRPVN_restore)(const char*) = nullptr;
void (*g_fnc_CRPVN_getInfosPVN)(int32_t, char*) = nullptr;
void (*g_fnc_CRPVN_copyHtml2Desktop)(const char*) = nullptr;
// This entry and the three below are optional additions: init copies them without a trace line,
// and the methods that use them have an answer ready when they are null.
int (*g_fnc_CRPVN_lastFinishWritten)() = nullptr;
int (*g_fnc_CRPVN_lastRestoreRead)() = nullptr;
int (*g_fnc_CRPVN_getText)(int32_t, int32_t, int32_t, char*) = nullptr;
void (*g_fnc_CRPVN_remove)(int32_t) = nullptr;

// The shared object and the number of getInstance calls not yet released.
CTracePVN* g_pInstance = nullptr;
uint32_t g_ulUsers = 0;

// The length in characters of a text, as the library takes it: its low 16 bits.
int16_t Length16(const std::string& p_sText) { return static_cast<int16_t>(static_cast<uint16_t>(p_sText.size())); }

// Stores the entry even when it is null, so an entry absent from the new table also clears the
// pointer left by an earlier init. Both arguments share the type F, so an entry with another
// signature does not compile.
template <class F> void Bind(F& p_rEntry, F p_Value, const char* p_pName) {
    p_rEntry = p_Value;
    if (!p_Value) return;
    std::string l_sLine = std::string(p_pName) + " OK\n";
    OutputDebugStringA(l_sLine.c_str());
}

} // namespace

// Creates the object on first use and counts one more user on each call, so a caller should keep
// the pointer and not ask again for each operation.
CTracePVN* CTracePVN::getInstance() {
    if (!g_pInstance) g_pInstance = new CTracePVN();
    ++g_ulUsers;
    return g_pInstance;
}

// To be called once for each getInstance, since the count is lowered before it is tested. After
// two getInstance calls the first release leaves the object alive and the second deletes it; a
// later getInstance creates a new one.
void CTracePVN::releaseInstance() {
    --g_ulUsers;
    if (g_ulUsers == 0 && g_pInstance) {
        delete g_pInstance;
        g_pInstance = nullptr;
    }
}

uint32_t CTracePVN::getUserCount() { return g_pInstance ? g_ulUsers : 0; }

// Only the pointer is kept, so the table must live as long as init may read it. Entries already
// bound stay as they are until the next init, and null brings back the writer's own table.
void CTracePVN::setLibraryForTests(const rt::report::EntryPoints* p_pTable) { g_pTableForTests = p_pTable; }

void CTracePVN::init() {
    OutputDebugStringA("CTracePVN::init\n");
    OutputDebugStringA("       Loading report writer\n");
    // Each init counts one load of the writer, as a library load would.
    const rt::report::EntryPoints* l_pTable = rt::report::LoadReportWriter(g_tabTagsCRPVN, kNbTagsCRPVN);
    // The test table is put in after the real load, so the load count moves in the same way with
    // or without it and close stays balanced.
    if (g_pTableForTests) l_pTable = g_pTableForTests;
    g_hModule = l_pTable;
    // Without a table nothing is bound, and pointers set earlier are left as they were.
    if (!g_hModule) return;
    OutputDebugStringA("       Loading functions\n");
    Bind(g_fnc_CRPVN_open, l_pTable->open, "g_fnc_CRPVN_open");
    Bind(g_fnc_CRPVN_finish, l_pTable->finish, "g_fnc_CRPVN_finish");
    Bind(g_fnc_CRPVN_cancel, l_pTable->cancel, "g_fnc_CRPVN_cancel");
    Bind(g_fnc_CRPVN_start, l_pTable->start, "g_fnc_CRPVN_start");
    Bind(g_fnc_CRPVN_startname, l_pTable->startName, "g_fnc_CRPVN_startname");
    Bind(g_fnc_CRPVN_insert, l_pTable->insert, "g_fnc_CRPVN_insert");
    Bind(g_fnc_CRPVN_store, l_pTable->store, "g_fnc_CRPVN_store");
    Bind(g_fnc_CRPVN_end, l_pTable->end, "g_fnc_CRPVN_end");
    Bind(g_fnc_CRPVN_restore, l_pTable->restore, "g_fnc_CRPVN_restore");
    Bind(g_fnc_CRPVN_getInfosPVN, l_pTable->getInfosPVN, "g_fnc_CRPVN_getInfosPVN");
    Bind(g_fnc_CRPVN_copyHtml2Desktop, l_pTable->copyHtml2Desktop, "g_fnc_CRPVN_copyHtml2Desktop");
    g_fnc_CRPVN_lastFinishWritten = l_pTable->lastFinishWritten;
    g_fnc_CRPVN_lastRestoreRead = l_pTable->lastRestoreRead;
    g_fnc_CRPVN_getText = l_pTable->getText;
    g_fnc_CRPVN_remove = l_pTable->remove;
}

// Emptying the pointers first turns later calls into no-ops, so none can reach the writer after
// its unloading. It may be called with nothing bound: the load count is tested before a load is
// freed.
void CTracePVN::close() {
    OutputDebugStringA("CTracePVN::close\n");
    g_fnc_CRPVN_open = nullptr;
    g_fnc_CRPVN_finish = nullptr;
    g_fnc_CRPVN_cancel = nullptr;
    g_fnc_CRPVN_start = nullptr;
    g_fnc_CRPVN_startname = nullptr;
    g_fnc_CRPVN_insert = nullptr;
    g_fnc_CRPVN_store = nullptr;
    g_fnc_CRPVN_end = nullptr;
    g_fnc_CRPVN_restore = nullptr;
    g_fnc_CRPVN_getInfosPVN = nullptr;
    g_fnc_CRPVN_copyHtml2Desktop = nullptr;
    g_fnc_CRPVN_lastFinishWritten = nullptr;
    g_fnc_CRPVN_lastRestoreRead = nullptr;
    g_fnc_CRPVN_getText = nullptr;
    g_fnc_CRPVN_remove = nullptr;
    if (g_hModule) {
        OutputDebugStringA("       Unloading report writer\n");
        g_hModule = nullptr;
    }
    // Frees one load: the writer counts every init, as the system counts library loads.
    if (rt::report::ReportWriterLoads() > 0) rt::report::UnloadReportWriter();
}

// Binds anew at each opening, so a report can be opened again after a cancelTrace, which has
// emptied the pointers.
void CTracePVN::openTrace(int32_t p_lFlag) {
    OutputDebugStringA("CTracePVN::openTrace\n");
    init();
    if (!g_fnc_CRPVN_open) return;
    OutputDebugStringA("      g_fnc_CRPVN_open\n");
    g_fnc_CRPVN_open(p_lFlag);
}

// The binding is kept on return: lastFinishWritten can then tell whether the file was written, and
// the report can be finished again under another path.
void CTracePVN::finishTrace(const std::string& p_sPath, int32_t p_lCodePage) {
    OutputDebugStringA("CTracePVN::finishTrace\n");
    if (!g_fnc_CRPVN_finish) return;
    OutputDebugStringA("      g_fnc_CRPVN_finish\n");
    g_fnc_CRPVN_finish(p_sPath.c_str(), Length16(p_sPath), p_lCodePage);
}

// The writer must drop its report before close, which clears the very pointer used here. close
// runs even when there was no cancel entry to call.
void CTracePVN::cancelTrace() {
    OutputDebugStringA("CTracePVN::cancelTrace\n");
    if (g_fnc_CRPVN_cancel) {
        OutputDebugStringA("      g_fnc_CRPVN_cancel\n");
        g_fnc_CRPVN_cancel();
    }
    close();
}

// Opens the block p_lId, to be closed by end with the same identifier; the manager nests blocks
// and closes the inner one first.
void CTracePVN::start(int32_t p_lId) {
    OutputDebugStringA("CTracePVN::start\n");
    if (!g_fnc_CRPVN_start) return;
    OutputDebugStringA("      g_fnc_CRPVN_start\n");
    g_fnc_CRPVN_start(p_lId);
}

void CTracePVN::start(int32_t p_lId, const std::string& p_sName) {
    OutputDebugStringA("CTracePVN::start\n");
    if (!g_fnc_CRPVN_startname) return;
    OutputDebugStringA("      g_fnc_CRPVN_startname\n");
    g_fnc_CRPVN_startname(p_lId, p_sName.c_str(), Length16(p_sName));
}

void CTracePVN::insert(int32_t p_lParent, int32_t p_lId, const std::string& p_sText) {
    // The line is built only while tracing is on, to spare the formatting. The text is added
    // outside the fixed buffer, which holds just the two numbers.
    if (DebugStream::IsActive()) {
        char l_sIds[64];
        std::snprintf(l_sIds, sizeof l_sIds, "%ld, %ld, ", static_cast<long>(p_lParent), static_cast<long>(p_lId));
        const std::string l_sLine = std::string("CTracePVN::insert (") + l_sIds + p_sText + ")\n";
        OutputDebugStringA(l_sLine.c_str());
    }
    if (!g_fnc_CRPVN_insert) return;
    OutputDebugStringA("      g_fnc_CRPVN_insert\n");
    // Unlike store, this entry takes no length, so the text ends at its first zero character.
    g_fnc_CRPVN_insert(p_lParent, p_lId, p_sText.c_str());
}

// The length keeps only 16 bits: a text of 40000 characters is announced as -25536, the same bits
// read as a signed number.
void CTracePVN::store(int32_t p_lId, const std::string& p_sText) {
    OutputDebugStringA("CTracePVN::store\n");
    if (!g_fnc_CRPVN_store) return;
    OutputDebugStringA("      g_fnc_CRPVN_store\n");
    g_fnc_CRPVN_store(p_lId, p_sText.c_str(), Length16(p_sText));
}

void CTracePVN::end(int32_t p_lId) {
    OutputDebugStringA("CTracePVN::end\n");
    if (!g_fnc_CRPVN_end) return;
    OutputDebugStringA("      g_fnc_CRPVN_end\n");
    g_fnc_CRPVN_end(p_lId);
}

// False when nothing is bound or when the writer says it read nothing; repriseTrace then keeps the
// stored file. The outcome is asked right after the restoring, as it concerns the last one.
bool CTracePVN::restoreTrace(const std::string& p_sPath) {
    OutputDebugStringA("CTracePVN::restoreTrace\n");
    if (!g_fnc_CRPVN_restore) return false;
    OutputDebugStringA("      g_fnc_CRPVN_restore\n");
    g_fnc_CRPVN_restore(p_sPath.c_str());
    // A writer that does not tell is taken at its word.
    return !g_fnc_CRPVN_lastRestoreRead || g_fnc_CRPVN_lastRestoreRead() != 0;
}

// Leaves the buffer untouched when the entry is not bound, so the caller must clear it beforehand.
// No size is passed: the caller provides the room, 1024 characters in the manager.
void CTracePVN::getInfosPVN(int32_t p_lId, char* p_pBuffer) {
    OutputDebugStringA("CTracePVN::getInfosPVN\n");
    if (!g_fnc_CRPVN_getInfosPVN || !p_pBuffer) return;
    OutputDebugStringA("      g_fnc_CRPVN_getInfosPVN\n");
    g_fnc_CRPVN_getInfosPVN(p_lId, p_pBuffer);
}

void CTracePVN::copyHtml2Desktop(const char* p_pPath) {
    OutputDebugStringA("CTracePVN::copyHtml2Desktop\n");
    if (!g_fnc_CRPVN_copyHtml2Desktop || !p_pPath) return;
    OutputDebugStringA("      g_fnc_CRPVN_copyHtml2Desktop\n");
    g_fnc_CRPVN_copyHtml2Desktop(p_pPath);
}

// Answers true when no finish entry is bound or when the writer cannot tell, so false is a failure
// reported by the writer itself.
bool CTracePVN::lastFinishWritten() {
    if (!g_fnc_CRPVN_finish || !g_fnc_CRPVN_lastFinishWritten) return true;
    return g_fnc_CRPVN_lastFinishWritten() != 0;
}

// Asks for the texts by rising index from 0 until the writer answers something other than 1. The
// list is empty when the entry is not bound or the first index has no text.
std::vector<std::string> CTracePVN::getTexts(int32_t p_lParent, int32_t p_lId) {
    std::vector<std::string> l_tabTextes;
    if (!g_fnc_CRPVN_getText) return l_tabTextes;
    char l_sBuffer[1024];
    for (int32_t i = 0; g_fnc_CRPVN_getText(p_lParent, p_lId, i, l_sBuffer) == 1; ++i) {
        // Ends the text inside the buffer, so at most 1023 characters are copied.
        l_sBuffer[sizeof l_sBuffer - 1] = '\0';
        l_tabTextes.emplace_back(l_sBuffer);
    }
    return l_tabTextes;
}

// Without the entry the block simply stays in the report, and the caller is not told.
void CTracePVN::remove(int32_t p_lId) {
    OutputDebugStringA("CTracePVN::remove\n");
    if (g_fnc_CRPVN_remove) g_fnc_CRPVN_remove(p_lId);
}
