// The dispatcher's session-trace writers: which card is written, and the block of records of
// each request code.
#include "dispatch/VOQ_Manager.h"

#include "runtime/debug.h"
#include "tree/Tree.h"

#include <cassert>

std::string g_sLastTracedTree;
int g_bLastComFailed = 0;
int g_bTraceSuspended = 0;

namespace {
DebugStream& Out() { return DebugStream::acqFlux("VOQ_Manager"); }
} // namespace

int VOQ_Manager::trace_load(IdCard*, int p_iMode) {
    Out() << "VOQ_Manager::trace_load " << p_iMode << "\n";
    return 1;
}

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

void VOQ_Manager::TraceCardEnd(int p_iKind, int p_iElement) {
    m_pTrace->TStore(2, p_iElement, "FIN");
    m_pTrace->TStore(1, p_iKind, "FIN");
}

void VOQ_Manager::trace_param_returned(IdCard* p_pCard) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    if (m_pTrace->TraceIsLoaded()) return;
    TreeCell* l_pCell = m_oMoteurSGML.Current_Cell;
    if (l_pCell && l_pCell->Dispatch_Mark == 1) {
        l_pCell->Dispatch_Mark = 0;
        g_bTraceSuspended = 0;
    }
    if (g_bTraceSuspended == 1) return;
    if (!p_pCard) return;
    if (p_pCard->answer && p_pCard->addressee == IdCard::COMMUNICATION)
        g_bLastComFailed = p_pCard->answer->status_1 == Status::_MISFUNCTION ? 1 : 0;
    if (!p_pCard->request) return;

    // The cards that the dispatcher writes itself: kind and element of each.
    struct Own {
        int code, kind, element;
    };
    static const Own l_Own[] = {
        {IdCard::_TESTACT, 5, 104},
        {IdCard::_AFFLECTUREDEF, 11, 7},
        {IdCard::_VARIABLE_ASSOCIEE, 25, 107},
        {IdCard::_OPTIONS_AUXILIAIRES, 24, 17},
        {IdCard::_LIRE_JDD, 7, 106},
        {IdCard::_AFFICHER_JDD, 12, 8},
        {IdCard::_SAISIEINFO_ID_CLIENT, 17, 10},
    };
    const int l_iCode = p_pCard->request->code;
    for (const Own& o : l_Own) {
        if (o.code != l_iCode) continue;
        TraceCardBegin(p_pCard, o.kind, o.element);
        TraceCardEnd(o.kind, o.element);
        return;
    }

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
    };
    if (l_iCode == IdCard::_LANCE_INET) {
        assert(l_pCell != nullptr && "SGML_Engine.Current_Cell != NULL");
        if (!l_pCell) return;
        l_pCell->Dispatch_Mark = 1;
        g_bTraceSuspended = 1;
        return;
    }
    for (const Row& r : l_Writers) {
        if (r.code != l_iCode) continue;
        (this->*r.writer)(p_pCard);
        return;
    }
}

// The writers. Each writes its card block with the kind and element of its request code; the
// fields of each request and answer go between the brackets.

void VOQ_Manager::traceDisplayMenu(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 9, 1);
    TraceCardEnd(9, 1);
}

void VOQ_Manager::traceDisplayUsualCells(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 10, 2);
    TraceCardEnd(10, 2);
}

void VOQ_Manager::traceSaisie(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 13, 4);
    TraceCardEnd(13, 4);
}

void VOQ_Manager::traceLectureZI(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 1, 100);
    TraceCardEnd(1, 100);
}

void VOQ_Manager::traceLectureDef(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 3, 102);
    TraceCardEnd(3, 102);
}

void VOQ_Manager::traceEffDef(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 4, 103);
    TraceCardEnd(4, 103);
}

void VOQ_Manager::traceContexteItem(IdCard* p_pCard) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    TraceCardBegin(p_pCard, 14, 3);
    TraceCardEnd(14, 3);
}

// Only the readings of a local download are written; the writer of the parameter readings
// tells them apart.
void VOQ_Manager::traceLectureParam(IdCard*) {}

void VOQ_Manager::traceLectureZiFlash(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 2, 101);
    TraceCardEnd(2, 101);
}

void VOQ_Manager::traceTestGlobal(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 8, 6);
    TraceCardEnd(8, 6);
}

void VOQ_Manager::traceChoixPays(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 42, 123);
    TraceCardEnd(42, 123);
}

void VOQ_Manager::traceHTMLFile(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 43, 124);
    TraceCardEnd(43, 124);
}

void VOQ_Manager::traceIfcNotification(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 33, 114);
    TraceCardEnd(33, 114);
}

void VOQ_Manager::traceIdentification(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 26, 18);
    TraceCardEnd(26, 18);
}

void VOQ_Manager::traceSaisieCodesPR(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 29, 110);
    TraceCardEnd(29, 110);
}

void VOQ_Manager::traceTelecodageConfig(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 34, 115);
    TraceCardEnd(34, 115);
}

void VOQ_Manager::traceEcranBranchement(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 30, 111);
    TraceCardEnd(30, 111);
}

void VOQ_Manager::traceAccesInternet(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 31, 112);
    TraceCardEnd(31, 112);
}

void VOQ_Manager::traceLancerTchgtCalc(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 36, 117);
    TraceCardEnd(36, 117);
}

void VOQ_Manager::traceCalcGetInfo(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 35, 116);
    TraceCardEnd(35, 116);
}

void VOQ_Manager::traceLancerGestComp(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 37, 118);
    TraceCardEnd(37, 118);
}

void VOQ_Manager::traceLancerTchgtCalcMultiple(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 38, 119);
    TraceCardEnd(38, 119);
}

void VOQ_Manager::traceTchgtFileDownload(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 41, 122);
    TraceCardEnd(41, 122);
}

void VOQ_Manager::traceTchgtCalc(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 39, 120);
    TraceCardEnd(39, 120);
}

void VOQ_Manager::traceGetRefHardSoft(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 40, 121);
    TraceCardEnd(40, 121);
}

// Answered cards only; the kind and element follow the new-vehicle action of the answer, which
// its writer reads.
void VOQ_Manager::traceLancePVN(IdCard*) {}

void VOQ_Manager::traceLanceTelecodage(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 45, 20);
    TraceCardEnd(45, 20);
}

void VOQ_Manager::traceLancerTchgtCalcFiat(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 46, 125);
    TraceCardEnd(46, 125);
}

void VOQ_Manager::traceCalcGetInfoFiat(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 47, 126);
    TraceCardEnd(47, 126);
}

// Answered cards only; the kind and element follow the battery test's answer.
void VOQ_Manager::tracePVNTestBatterie(IdCard*) {}

void VOQ_Manager::traceCalcGetInfoMMC(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 50, 135);
    TraceCardEnd(50, 135);
}

void VOQ_Manager::traceLancerTchgtCalcMMC(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 36, 117);
    TraceCardEnd(36, 117);
}

void VOQ_Manager::traceGetRefHardSoftMMC(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 51, 136);
    TraceCardEnd(51, 136);
}

// The element (137, 138 or 139) follows the application function run; its writer chooses it.
void VOQ_Manager::traceExecFuncAppli(IdCard*) {}

void VOQ_Manager::traceTestGlobalPVN(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 49, 140);
    TraceCardEnd(49, 140);
}
