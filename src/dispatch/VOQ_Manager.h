#pragma once
// The request dispatcher, spine of the main loop. It owns the card list through which every
// request travels, the action engine, the ZAVUZEV module and the session-trace manager, and
// holds the one communication manager. On every tick of the main window's engine clock, OneRun
// traces the new cards into the session trace, makes one engine step, hands the list to the
// screens (window message 0x7E8), lets the communication manager serve the communication cards
// and the ZAVUZEV module its own. Answers given during a run are seen by the next engine step.
#include "cards/List_IdCard.h"
#include "com/ModuleMDiag.h"
#include "dispatch/CTraceManager.h"
#include "engine/MoteurSGML.h"

#include <memory>
#include <string>

class CalculoFlaws;
class COM_Manager;
class IdCard;
class TWindow;

// The message that hands the card list to the main window (lParam: the list).
inline constexpr unsigned int WM_VOQ_LISTE = 0x7E8;

// 1 while a trace pass is in progress.
extern int g_bTraceRunning;
// 1 from the moment the dispatcher started a session trace until it, or anybody else, ended it.
extern int g_bSessionTraceStarted;
// The tree last recorded by the menu writer.
extern std::string g_sLastTracedTree;
// 1 when the last traced answered card of the communication manager carried -1.
extern int g_bLastComFailed;
// 1 while tracing is suspended after a web-browser launch (request 44).
extern int g_bTraceSuspended;

class VOQ_Manager {
public:
    VOQ_Manager();
    ~VOQ_Manager();
    VOQ_Manager(const VOQ_Manager&) = delete;
    VOQ_Manager& operator=(const VOQ_Manager&) = delete;

    // 1 ready, -1 the communication manager cannot be initialised, -2 the root tree cannot be
    // loaded. What was done before a failure stays.
    int Init();
    // One dispatch cycle; the main window receives 0x7E8.
    void OneRun(TWindow* p_pMainWindow);
    // Writes every card of the list not traced yet into the session trace, once. 1. A usual cell
    // answered by a key is held back, with the cards after it, until the engine has taken its key
    // (WriteHeldUsualAnswer).
    int trace(List_IdCard* p_pList);

    // Once the program's loops ended (a stop, the quit), no pass comes any more: when a write to
    // the vehicle began since the last pass (EcrituresCommencees), the cards answered since are
    // written as that pass would have written them, the write's with its result, whether it ended
    // before or after the stop. With `p_bTerminer` (an end by a stop signal) the trace is then
    // ended, after the last write's end.
    void TraceFinProgramme(bool p_bTerminer);

    // Writes one card into the session trace when one is recorded.
    void trace_param_returned(IdCard* p_pCard);
    // The hook of a trace replay: writes its line to the debug stream. 1.
    int trace_load(IdCard* p_pCard, int p_iMode);

    // The writers of the cards, one per request code. Each writes the card's block: its
    // brackets, the common fields, and its own fields between them.
    void traceDisplayMenu(IdCard* p_pCard);
    void traceDisplayUsualCells(IdCard* p_pCard);
    void traceSaisie(IdCard* p_pCard);
    void traceLectureZI(IdCard* p_pCard);
    void traceLectureDef(IdCard* p_pCard);
    // The faults the cell on show documents for those read, as its fault screen will show them.
    CalculoFlaws FaultsAsShown(const CalculoFlaws& p_Read);
    void traceEffDef(IdCard* p_pCard);
    void traceContexteItem(IdCard* p_pCard);
    void traceLectureParam(IdCard* p_pCard);
    void traceLectureZiFlash(IdCard* p_pCard);
    void traceTestGlobal(IdCard* p_pCard);
    void traceChoixPays(IdCard* p_pCard);
    void traceHTMLFile(IdCard* p_pCard);
    void traceIfcNotification(IdCard* p_pCard);
    void traceIdentification(IdCard* p_pCard);
    void traceSaisieCodesPR(IdCard* p_pCard);
    void traceTelecodageConfig(IdCard* p_pCard);
    void traceEcranBranchement(IdCard* p_pCard);
    void traceAccesInternet(IdCard* p_pCard);
    void traceLancerTchgtCalc(IdCard* p_pCard);
    void traceCalcGetInfo(IdCard* p_pCard);
    void traceLancerGestComp(IdCard* p_pCard);
    void traceLancerTchgtCalcMultiple(IdCard* p_pCard);
    void traceTchgtFileDownload(IdCard* p_pCard);
    void traceTchgtCalc(IdCard* p_pCard);
    void traceGetRefHardSoft(IdCard* p_pCard);
    void traceLancePVN(IdCard* p_pCard);
    void traceLanceTelecodage(IdCard* p_pCard);
    void traceLancerTchgtCalcFiat(IdCard* p_pCard);
    void traceCalcGetInfoFiat(IdCard* p_pCard);
    void tracePVNTestBatterie(IdCard* p_pCard);
    void traceCalcGetInfoMMC(IdCard* p_pCard);
    void traceLancerTchgtCalcMMC(IdCard* p_pCard);
    void traceGetRefHardSoftMMC(IdCard* p_pCard);
    void traceExecFuncAppli(IdCard* p_pCard);
    void traceTestGlobalPVN(IdCard* p_pCard);

    // The cards that the dispatcher writes itself (requests 13, 18, 24, 43, 48, 49 and 55).
    void traceTestAct(IdCard* p_pCard);
    void traceAffLectureDef(IdCard* p_pCard);
    void traceVariableAssociee(IdCard* p_pCard);
    void traceOptionsAuxiliaires(IdCard* p_pCard);
    void traceLireJDD(IdCard* p_pCard);
    void traceAfficherJDD(IdCard* p_pCard);
    void traceInfoIdClient(IdCard* p_pCard);

    // The writers of the new-vehicle actions of request 65, chosen by the action of the answer,
    // and the oil-change and maintenance-reset results (report elements only).
    void tracePVNIdentification(IdCard* p_pCard);
    void tracePVNStop(IdCard* p_pCard);
    void tracePVNGestCR(IdCard* p_pCard);
    void tracePVNDemandeCampagne(IdCard* p_pCard);
    void tracePVNPreparationManuelle(IdCard* p_pCard);
    void tracePVNTestRoutier(IdCard* p_pCard);
    void tracePVNReprise(IdCard* p_pCard);
    void tracePVNKilometrage(IdCard* p_pCard);
    void tracePVNDommages(IdCard* p_pCard);
    void traceDCU_Vidange(IdCard* p_pCard);
    void traceDCU_RAZ(IdCard* p_pCard);

    // The frame of a card block: (1, kind, "DEBUT"), (2, element, "DEBUT"), then caller and
    // addressee when the card has a request, and both status fields when it has an answer;
    // TraceCardEnd closes it with (2, element, "FIN") and (1, kind, "FIN").
    void TraceCardBegin(IdCard* p_pCard, int p_iKind, int p_iElement);
    void TraceCardEnd(int p_iKind, int p_iElement);

    // Whether the session trace takes the card now (no replay, not suspended by a web page), with
    // what taking it notes first (a communication failure).
    bool TraceTakesCard(IdCard* p_pCard);
    // The card's block, by the writer of its request code.
    void WriteCard(IdCard* p_pCard);
    // The usual cell's block without the tree it notes (traceDisplayUsualCells notes it first).
    void WriteUsualCellsBlock(IdCard* p_pCard);
    // The menu's block, noting the tree when one is named.
    void WriteMenuBlock(IdCard* p_pCard, const std::string& p_sTree);
    // Once the engine took the held usual cell's or menu's key: its block is written when the key
    // moved the road; a key after which the same cell stands is not kept, that cell being shown
    // again and recorded with the key that leaves it. An answer the engine did not take yet is
    // traced again by the next pass.
    void WriteHeldUsualAnswer(int p_iAnswersTakenBefore);

    // The vehicle type and the identification the session's trace holds: the same ones met again
    // in mid-session (a road that takes the vehicle in hand once more) are not recorded twice.
    std::string m_sTypeTrace;
    std::string m_sIdentificationTrace;

    List_IdCard m_oListIdCard;
    MoteurSGML m_oMoteurSGML;
    COM_Manager* m_pCom = nullptr;
    ModuleMDiag m_oModuleMDiag;
    CTraceManager* m_pTrace = nullptr;

private:
    // The usual cell or menu answered by a key that the trace pass holds back: a copy of its
    // card, sharing the request, and for a menu the tree its block notes ("": none).
    std::unique_ptr<IdCard> m_pHeldUsualAnswer;
    std::string m_sHeldTree;
    // The writes to the vehicle begun when the last trace pass began.
    unsigned long m_ulEcrituresAuPassage = 0;
};
