#pragma once
// The session-trace manager: the one gateway to the session-trace library for writing. It
// starts and ends the session trace, stores its (level, code, text) records, keeps the trace
// cards that wait to be stored, and wraps the library's replay calls (nothing starts a replay).
#include "framework/containers.h"
#include "tracelib/tracelib.h"

#include <string>
#include <vector>

// The common part of a trace card: an answer copied out of a card of its own list, waiting in
// the manager to be stored. Destroyed through this base by the manager that owns it.
class CTraceZiDef {
public:
    CTraceZiDef() = default;
    CTraceZiDef(const CTraceZiDef&) = delete;
    CTraceZiDef& operator=(const CTraceZiDef&) = delete;
    virtual ~CTraceZiDef() = default;

    int GetIsZi() const { return m_bZi; }
    int GetIsDef() const { return m_bDef; }
    int GetIsVA() const { return m_bVA; }
    const std::string& GetAppelant() const { return m_sAppelant; }
    void SetAppelant(const std::string& p_sValue) { m_sAppelant = p_sValue; }
    const std::string& GetAppele() const { return m_sAppele; }
    void SetAppele(const std::string& p_sValue) { m_sAppele = p_sValue; }
    const std::string& GetStatus1() const { return m_sStatus1; }
    void SetStatus1(const std::string& p_sValue) { m_sStatus1 = p_sValue; }
    const std::string& GetStatus2() const { return m_sStatus2; }
    void SetStatus2(const std::string& p_sValue) { m_sStatus2 = p_sValue; }

protected:
    int m_bZi = 0;
    int m_bDef = 0;
    int m_bVA = 0;
    std::string m_sAppelant;
    std::string m_sAppele;
    std::string m_sStatus1;
    std::string m_sStatus2;
};

class CTraceZi;
class CTraceDef;
class CTraceVA;
class IdCard;

class CTraceManager {
public:
    CTraceManager();
    CTraceManager(const CTraceManager&) = delete;
    CTraceManager& operator=(const CTraceManager&) = delete;
    // Destroys the cards still waiting.
    ~CTraceManager();

    // No dialog: the mode is kept, the caller's name buffer (when given) and the loaded name are
    // emptied. 0.
    int OpenTraceDialog(int p_iMode, char* p_pName);
    int NotOpenTraceDialog(int p_iMode, char* p_pName);
    void EndTraceDialog();
    // 1 while a recorded trace is loaded for replay.
    int TraceIsLoaded() const;

    void TNewTrace();
    // One record; each answers the library's result.
    int TStore(int p_iLevel, int p_iCode, const char* p_Info);
    int TStore(int p_iLevel, int p_iCode, int p_iValue);
    int TStore(int p_iLevel, int p_iCode, float p_fValue);
    int TStore(int p_iLevel, int p_iCode, unsigned long p_ulValue);
    int TStore(int p_iLevel, int p_iCode, const std::string& p_sValue);
    int TStoreContexte(const char* p_DataType, const char* p_Data);
    // Ends the session trace (open or not) and cancels the new-vehicle report in progress.
    void TEndTrace(int p_iCode);

    int TSimulate(const char* p_pPath);
    int TPlay(E_TrElement p_eElement, int p_iValue, int* p_pOut);
    int TPlay(E_TrElement p_eElement, int* p_pValue, const char* p_pText);
    int TPlay(E_TrElement p_eElement, int p_iValue, const char* p_pText);
    int TPlay(E_TrElement p_eElement, int p_iValue, char** p_ppText);
    int TEndSimulate();

    // The manager owns the card from now on.
    void AddCard(CTraceZiDef* p_Card);
    int InstallHook();

    // Copies an answered identification-zone, fault or associated-variable card into a trace
    // card that waits in the list; other cards, and cards without answer, are ignored.
    void AddWaitingCard(IdCard* pFiche);
    // Stores and destroys every waiting card, oldest first, then stores empty identification
    // cards up to `expected` identification cards (-1: none added).
    void StoreWaitingCards(int expected);
    // The records of one trace card; the identification and associated-variable forms answer
    // the result of their last store.
    int StoreCard(CTraceZi* p_Card);
    void StoreCard(CTraceDef* p_Card);
    int StoreCard(CTraceVA* p_Card);

    static void SetToucheJDD(int p_iKey);
    static int GetToucheJDD();
    static int IsSimulating();

    std::string m_FileName;
    int m_iMode = 0;
    int m_bRecording = 0;
    TIArrayAsVector<CTraceZiDef> m_WaitingCards{11, 0, 10};

private:
    static int m_bSimulating;
    static int m_iToucheJDD;
};

// Splits a text at each "#" and appends the fields: the values of a field stored several times,
// as the trace library joins them, each empty value included ("a#" gives "a" and an empty field,
// "#" two empty fields); an empty text gives none.
// A '#' or an escape character preceded by the escape character belongs to its field (see
// rt::tracelib::JoinFieldValues) and comes back without the escape.
void SplitTraceFields(std::vector<std::string>& p_Fields, const char* p_pText);
