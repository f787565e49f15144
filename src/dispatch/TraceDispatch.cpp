// The dispatcher's session-trace writers: which card is written, and the block of records of
// each request code.
#include "dispatch/VOQ_Manager.h"

#include "runtime/debug.h"
#include "tree/Tree.h"

#include <cassert>

// Filters each card through TraceTakesCard, then hands an accepted one to WriteCard, which picks a
// writer by request code. The writers frame their records with TraceCardBegin and TraceCardEnd.
// Three globals carry state from one card to the next: the tree name last written, so that a menu
// names its tree only when it changes, the outcome of the last communication answer, and the
// suspension of the trace.
std::string g_sLastTracedTree;
// Set by TraceTakesCard, consumed by WriteUsualCellsBlock, which resets it once it has written the
// failure phrase for a display answered with a key.
int g_bLastComFailed = 0;
// Goes with Dispatch_Mark: WriteCard sets both, and TraceTakesCard clears both when the marked
// cell is current again.
int g_bTraceSuspended = 0;

namespace {
DebugStream& Out() { return DebugStream::acqFlux("VOQ_Manager"); }
} // namespace

int VOQ_Manager::trace_load(IdCard*, int p_iMode) {
    Out() << "VOQ_Manager::trace_load " << p_iMode << "\n";
    return 1;
}

// Level 1 records frame the kind, level 2 the element. For kind 3 and element 102, "DEBUT" goes
// under 1/3, then 2/102. Without a request or an answer, the matching fields are left out.
void VOQ_Manager::TraceCardBegin(IdCard* p_pCard, int p_iKind, int p_iElement) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    m_pTrace->TStore(1, p_iKind, "DEBUT");
    m_pTrace->TStore(2, p_iElement, "DEBUT");
    if (p_pCard->request) {
        m_pTrace->TStore(2, 1, p_pCard->caller);
        m_pTrace->TStore(2, 2, p_pCard->addressee);
    }
    if (p_pCard->answer) {
        m_pTrace->TStore(2, 3, p_pCard->answer->status_1);
        m_pTrace->TStore(2, 4, p_pCard->answer->status_2);
    }
}

// Closes in reverse order, element before kind, so both numbers must be those given to
// TraceCardBegin.
void VOQ_Manager::TraceCardEnd(int p_iKind, int p_iElement) {
    m_pTrace->TStore(2, p_iElement, "FIN");
    m_pTrace->TStore(1, p_iKind, "FIN");
}

void VOQ_Manager::trace_param_returned(IdCard* p_pCard) {
    if (TraceTakesCard(p_pCard)) WriteCard(p_pCard);
}

bool VOQ_Manager::TraceTakesCard(IdCard* p_pCard) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    // Comes first, so a loaded trace leaves the mark and both flags untouched.
    if (m_pTrace->TraceIsLoaded()) return false;
    TreeCell* l_pCell = m_oMoteurSGML.Current_Cell;
    // Must precede the suspension test: the card that finds the marked cell current ends the
    // suspension and can itself be written.
    if (l_pCell && l_pCell->Dispatch_Mark == 1) {
        l_pCell->Dispatch_Mark = 0;
        g_bTraceSuspended = 0;
    }
    if (g_bTraceSuspended == 1) return false;
    if (!p_pCard) return false;
    // Done before the request test, so an answer without a request still counts. Other addressees
    // leave the flag alone; a communication answer with any other status clears it.
    if (p_pCard->answer && p_pCard->addressee == IdCard::COMMUNICATION)
        g_bLastComFailed = p_pCard->answer->status_1 == Status::_MISFUNCTION ? 1 : 0;
    // WriteCard reads the request's code without testing the pointer, so it relies on this result.
    return p_pCard->request != nullptr;
}

void VOQ_Manager::WriteCard(IdCard* p_pCard) {
    TreeCell* l_pCell = m_oMoteurSGML.Current_Cell;
    const int l_iCode = p_pCard->request->code;
    using Writer = void (VOQ_Manager::*)(IdCard*);
    struct Row {
        int code;
        Writer writer;
    };
    static const Row l_Writers[] = {
        {IdCard::_DISPLAYMENU, &VOQ_Manager::traceDisplayMenu},
        {IdCard::_DISPLAYUSUALCELLS, &VOQ_Manager::traceDisplayUsualCells},
        {IdCard::_SAISIE, &VOQ_Manager::traceSaisie},
        {IdCard::_LECTUREZI, &VOQ_Manager::traceLectureZI},
        {IdCard::_LECTUREDEF, &VOQ_Manager::traceLectureDef},
        {IdCard::_EFFDEF, &VOQ_Manager::traceEffDef},
        {IdCard::_CONTEXTEITEM, &VOQ_Manager::traceContexteItem},
        {IdCard::_LECTPAR, &VOQ_Manager::traceLectureParam},
        {IdCard::_LECTUREZIFLASH, &VOQ_Manager::traceLectureZiFlash},
        {IdCard::_TESTGLOBAL, &VOQ_Manager::traceTestGlobal},
        {IdCard::_CHOIX_PAYS, &VOQ_Manager::traceChoixPays},
        {IdCard::_HTML_FILE, &VOQ_Manager::traceHTMLFile},
        {IdCard::_IFC_NOTIFICATION, &VOQ_Manager::traceIfcNotification},
        {IdCard::_IDENTIFICATION, &VOQ_Manager::traceIdentification},
        {IdCard::_SAISIECODESPR, &VOQ_Manager::traceSaisieCodesPR},
        {IdCard::_TELECODAGECONFIG, &VOQ_Manager::traceTelecodageConfig},
        {IdCard::_ECRAN_BRANCHEMENT, &VOQ_Manager::traceEcranBranchement},
        {IdCard::_ACCES_INTERNET, &VOQ_Manager::traceAccesInternet},
        {IdCard::_LANCER_TCHGTCALC, &VOQ_Manager::traceLancerTchgtCalc},
        {IdCard::_CALCGETINFO, &VOQ_Manager::traceCalcGetInfo},
        {IdCard::_LANCER_GEST_COMP, &VOQ_Manager::traceLancerGestComp},
        {IdCard::_LANCER_TCHGTCALC_MULTIPLE, &VOQ_Manager::traceLancerTchgtCalcMultiple},
        {IdCard::_TCHGT_FILEDOWNLOAD, &VOQ_Manager::traceTchgtFileDownload},
        {IdCard::_TCHGT_CALC, &VOQ_Manager::traceTchgtCalc},
        {IdCard::_GETREFHARD_SOFT, &VOQ_Manager::traceGetRefHardSoft},
        {IdCard::_LANCE_PVN, &VOQ_Manager::traceLancePVN},
        {IdCard::_LANCE_TELECODAGE, &VOQ_Manager::traceLanceTelecodage},
        {IdCard::_LANCER_TCHGTCALC_FIAT, &VOQ_Manager::traceLancerTchgtCalcFiat},
        {IdCard::_CALCGETINFO_FIAT, &VOQ_Manager::traceCalcGetInfoFiat},
        {IdCard::_TESTER_BATTERIE, &VOQ_Manager::tracePVNTestBatterie},
        {IdCard::_CALCGETINFO_MMC, &VOQ_Manager::traceCalcGetInfoMMC},
        {IdCard::_LANCER_TCHGTCALC_MMC, &VOQ_Manager::traceLancerTchgtCalcMMC},
        {IdCard::_GETREFHARD_SOFT_MMC, &VOQ_Manager::traceGetRefHardSoftMMC},
        {IdCard::_EXEC_FUNC_APPLI, &VOQ_Manager::traceExecFuncAppli},
        {IdCard::_TESTGLOBALPVN, &VOQ_Manager::traceTestGlobalPVN},
        {IdCard::_TESTACT, &VOQ_Manager::traceTestAct},
        {IdCard::_AFFLECTUREDEF, &VOQ_Manager::traceAffLectureDef},
        {IdCard::_VARIABLE_ASSOCIEE, &VOQ_Manager::traceVariableAssociee},
        {IdCard::_OPTIONS_AUXILIAIRES, &VOQ_Manager::traceOptionsAuxiliaires},
        {IdCard::_LIRE_JDD, &VOQ_Manager::traceLireJDD},
        {IdCard::_AFFICHER_JDD, &VOQ_Manager::traceAfficherJDD},
        {IdCard::_SAISIEINFO_ID_CLIENT, &VOQ_Manager::traceInfoIdClient},
    };
    // Writes no record: it marks the cell and suspends the trace for the cards that follow.
    if (l_iCode == IdCard::_LANCE_INET) {
        assert(l_pCell != nullptr && "SGML_Engine.Current_Cell != NULL");
        // With no cell to mark, suspending would leave TraceTakesCard nothing by which to resume.
        if (!l_pCell) return;
        l_pCell->Dispatch_Mark = 1;
        g_bTraceSuspended = 1;
        return;
    }
    // The first matching row wins; a code with no row writes nothing.
    for (const Row& r : l_Writers) {
        if (r.code != l_iCode) continue;
        (this->*r.writer)(p_pCard);
        return;
    }
}
