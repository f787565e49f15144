/*
 * Writes session records and drives replay by forwarding to the trace library. The typed store
 * calls turn their value into text and end in the one that takes a C string, so logging and the
 * library call sit in one place. The play calls let only the texts DEBUT and FIN through to the
 * library. A playback sets a static flag, and its query function is handed to DispatcherLink
 * during static initialisation, so other code can ask without holding a manager. Trace texts that
 * pack several values are cut up again by the splitter at the end.
 */
#include "dispatch/CTraceManager.h"

#include "cards/DispatcherLink.h"
#include "com/ComDllHandler.h"
#include "pvn/CFacadePVN.h"
#include "runtime/debug.h"

#include <cassert>
#include <cstdio>
#include <cstring>

int CTraceManager::m_bSimulating = 0;
int CTraceManager::m_iToucheJDD = 0;

namespace {
DebugStream& Out() { return DebugStream::acqFlux("CTraceManager"); }

// Exact match only: a null pointer, an empty text or 'debut' in lower case is no bracket.
bool IsBracket(const char* p_pText) {
    return p_pText && (std::strcmp(p_pText, "DEBUT") == 0 || std::strcmp(p_pText, "FIN") == 0);
}
} // namespace

CTraceManager::CTraceManager() { Out() << "CTraceManager::CTraceManager => Begin\n"; }

CTraceManager::~CTraceManager() {
    Out() << "CTraceManager::~CTraceManager => Begin\n";
    m_WaitingCards.Flush(TShouldDelete::Delete);
}

int CTraceManager::OpenTraceDialog(int p_iMode, char* p_pName) {
    Out() << "CTraceManager::OpenTraceDialog => Begin\n";
    m_iMode = p_iMode;
    // One byte is written, which is enough to leave the caller an empty string.
    if (p_pName) p_pName[0] = '\0';
    m_FileName.clear();
    return 0;
}

int CTraceManager::NotOpenTraceDialog(int p_iMode, char* p_pName) { return OpenTraceDialog(p_iMode, p_pName); }

void CTraceManager::EndTraceDialog() { m_FileName.clear(); }

int CTraceManager::TraceIsLoaded() const { return m_FileName.empty() ? 0 : 1; }

void CTraceManager::TNewTrace() {
    Out() << "CTraceManager::TNewTrace => Begin\n";
    NewTrace();
    m_bRecording = 1;
}

int CTraceManager::TStore(int p_iLevel, int p_iCode, const char* p_Info) {
    assert(p_Info != nullptr && "p_Info != NULL");
    // The line is put together only when the debug stream is active, as this runs once per stored
    // record.
    if (DebugStream::IsActive())
        Out() << "CTraceManager::TStore " << p_iLevel << " " << p_iCode << " " << p_Info << "\n";
    return Store(p_iLevel, p_iCode, p_Info, -1);
}

int CTraceManager::TStore(int p_iLevel, int p_iCode, int p_iValue) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d", p_iValue);
    return TStore(p_iLevel, p_iCode, static_cast<const char*>(buffer));
}

int CTraceManager::TStore(int p_iLevel, int p_iCode, float p_fValue) {
    char buffer[64];
    // Decimals are rounded away, 2.6 being stored as '3'; the largest float has 39 digits before
    // the point, so the buffer holds it.
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(p_fValue));
    return TStore(p_iLevel, p_iCode, static_cast<const char*>(buffer));
}

int CTraceManager::TStore(int p_iLevel, int p_iCode, unsigned long p_ulValue) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lu", p_ulValue);
    return TStore(p_iLevel, p_iCode, static_cast<const char*>(buffer));
}

int CTraceManager::TStore(int p_iLevel, int p_iCode, const std::string& p_sValue) {
    return TStore(p_iLevel, p_iCode, p_sValue.c_str());
}

int CTraceManager::TStoreContexte(const char* p_DataType, const char* p_Data) {
    assert(p_DataType != nullptr && "p_DataType != NULL");
    assert(p_Data != nullptr && "p_Data != NULL");
    Out() << "CTraceManager::TStoreContexte " << p_DataType << " " << p_Data << "\n";
    return StoreContexte(p_DataType, p_Data);
}

void CTraceManager::TEndTrace(int p_iCode) {
    Out() << "CTraceManager::TEndTrace " << p_iCode << "\n";
    m_bRecording = 0;
    TracerProcedureInterrompue();
    EndTrace(p_iCode);
    CFacadePVN l_oFacade;
    l_oFacade.cancelTrace();
}

int CTraceManager::TSimulate(const char* p_pPath) {
    Out() << "CTraceManager::TSimulate => Begin\n";
    const std::string l_sPath = p_pPath ? p_pPath : "";
    const size_t l_iSlash = l_sPath.find_last_of("\\/");
    // The folder keeps its last separator: 'a/b.trc' gives 'a/' and 'b.trc'. Without a separator
    // the folder is empty and the whole path is the name.
    const std::string l_sFolder = l_iSlash == std::string::npos ? std::string() : l_sPath.substr(0, l_iSlash + 1);
    const std::string l_sName = l_iSlash == std::string::npos ? l_sPath : l_sPath.substr(l_iSlash + 1);
    const int l_iResult = Simulate(l_sName.c_str(), l_sFolder.c_str());
    m_bSimulating = 1;
    return l_iResult;
}

int CTraceManager::TPlay(E_TrElement p_eElement, int p_iValue, int* p_pOut) {
    const int l_iResult = Play(p_eElement, p_iValue, static_cast<char*>(nullptr));
    if (p_pOut) *p_pOut = -1;
    return l_iResult;
}

int CTraceManager::TPlay(E_TrElement p_eElement, int* p_pValue, const char* p_pText) {
    // Unlike the char** form, which then plays without a text, a missing value or a text that is
    // no bracket ends here with 0 and the library is not called.
    if (!p_pValue || !IsBracket(p_pText)) return 0;
    // Play takes a writable char pointer, so the constant text is copied; eight bytes hold 'DEBUT'
    // with its terminator.
    char l_sText[8];
    std::snprintf(l_sText, sizeof l_sText, "%s", p_pText);
    return Play(p_eElement, *p_pValue, l_sText);
}

int CTraceManager::TPlay(E_TrElement p_eElement, int p_iValue, const char* p_pText) {
    return TPlay(p_eElement, &p_iValue, p_pText);
}

int CTraceManager::TPlay(E_TrElement p_eElement, int p_iValue, char** p_ppText) {
    if (p_ppText && IsBracket(*p_ppText)) return Play(p_eElement, p_iValue, *p_ppText);
    return Play(p_eElement, p_iValue, static_cast<char*>(nullptr));
}

int CTraceManager::TEndSimulate() {
    m_bSimulating = 0;
    return EndSimulate();
}

void CTraceManager::AddCard(CTraceZiDef* p_Card) {
    assert(p_Card != nullptr && "p_Card != NULL");
    // A card the list refuses is deleted at once, so the caller must not count on the card after
    // this call.
    if (!m_WaitingCards.Add(p_Card)) delete p_Card;
}

int CTraceManager::InstallHook() { return 0; }

void CTraceManager::SetToucheJDD(int p_iKey) { m_iToucheJDD = p_iKey; }

int CTraceManager::GetToucheJDD() { return m_iToucheJDD; }

int CTraceManager::IsSimulating() { return m_bSimulating; }

namespace {
// The engine and the automata ask through their link whether a recorded session is being played.
// Only this file starts and stops a playback, so every program that can play one links this file
// and holds the link; a program without it plays nothing, and the link's answer, 0, is right.
[[maybe_unused]] const bool g_bTraceSimulatingQuerySet = (DispatcherLink::SetTraceSimulatingQuery(&CTraceManager::IsSimulating), true);
} // namespace

namespace {
// The first '#' of the text that no escape character precedes; npos when none.
size_t FindSeparator(const std::string& p_s) {
    for (size_t i = 0; i < p_s.size(); ++i) {
        // The character after an escape is stepped over, so an escaped '#' cannot end the field;
        // an escape at the very end just ends the loop.
        if (p_s[i] == rt::tracelib::kFieldEscape)
            ++i;
        else if (p_s[i] == '#')
            return i;
    }
    return std::string::npos;
}
} // namespace

void SplitTraceFields(std::vector<std::string>& p_Fields, const char* p_pText) {
    // Every '#' stands between two fields, as the trace library joins a field stored several times:
    // n separators give n + 1 fields, empty ones included wherever they stand.
    std::string l_s = p_pText ? p_pText : "";
    if (l_s.empty()) return;
    for (;;) {
        const size_t l_iSep = FindSeparator(l_s);
        if (l_iSep == std::string::npos) {
            p_Fields.push_back(rt::tracelib::UnescapeFieldValue(l_s));
            return;
        }
        // Cutting comes before unescaping, since an unescaped '#' could no longer be told from a
        // separator. 'a##b' gives 'a', an empty field and 'b'.
        p_Fields.push_back(rt::tracelib::UnescapeFieldValue(l_s.substr(0, l_iSep)));
        l_s.erase(0, l_iSep + 1);
    }
}
