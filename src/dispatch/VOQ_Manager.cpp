#include "dispatch/VOQ_Manager.h"

#include "cards/Answers.h"
#include "cards/ScreenAnswers.h"
#include "cards/VehicleAnswers.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "forms/dialogs.h"
#include "framework/application.h"
#include "framework/window.h"
#include "managers/COM_Manager_SIMU.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "tree/Tree.h"
#include "win/modal_wait.h"

#include <cassert>
#include <memory>
#include <optional>

int g_bTraceRunning = 0;
int g_bSessionTraceStarted = 0;

namespace {

DebugStream& Out() { return DebugStream::acqFlux("VOQ_Manager"); }

// The request codes served by the communication manager, in the order they are looked for.
constexpr int kComRequests[] = {
    IdCard::_LECTUREZI,
    IdCard::_LECTUREZIFLASH,
    IdCard::_LECTUREDEF,
    IdCard::_LIRE_JDD,
    IdCard::_EFFDEF,
    IdCard::_LECTPAR,
    IdCard::_TESTACT,
    IdCard::_EXEC_FUNC_APPLI,
    IdCard::_CHGT_VEHICULE,
    IdCard::_FERMER_CALCULO,
    IdCard::_IDENTIFICATION,
    IdCard::_CALCGETINFO,
    IdCard::_CALCGETINFO_MMC,
    IdCard::_CALCGETINFO_FIAT,
    IdCard::_LANCER_TCHGTCALC_MULTIPLE,
    IdCard::_LANCER_MAJNOMINTERNE_COM,
    IdCard::_LANCER_TCHGTCALC,
    IdCard::_LANCER_TCHGTCALC_FIAT,
    IdCard::_LANCER_TCHGTCALC_MMC,
    IdCard::_TCHGT_CALC,
    IdCard::_LANCER_GEST_COMP,
    IdCard::_GETREFHARD_SOFT,
    IdCard::_GETREFHARD_SOFT_MMC,
    IdCard::_TELECODAGEPR,
    IdCard::_TELECODAGEPR_MMC,
    IdCard::_SESSION_VCI,
    IdCard::_LANCE_TELECODAGE,
    IdCard::_LANCE_MPM_GRAPHIQUES,
    IdCard::_LANCE_PVN,
};
static_assert(sizeof kComRequests / sizeof kComRequests[0] == 29);

bool HasComCard(const List_IdCard& p_oList) {
    for (int code : kComRequests)
        if (p_oList.Given_Card_Inside(code, 0)) return true;
    return false;
}

// A usual cell answered by a key the technician pressed (a keyless cell is answered at once with
// none), or a menu of the engine's cell answered.
bool IsCellAnsweredByKey(const IdCard& p_oCard, const TreeCell* p_pCell) {
    if (!p_oCard.request) return false;
    if (p_oCard.request->code == IdCard::_DISPLAYMENU)
        return p_pCell && AnswerAs<StatusDisplayMenu>(p_oCard) != nullptr;
    if (p_oCard.request->code != IdCard::_DISPLAYUSUALCELLS) return false;
    const auto* l_pAnswer = AnswerAs<StatusDisplayUsualCells>(p_oCard);
    return l_pAnswer && l_pAnswer->GetHitKey().code != Key::_UNDEFINED;
}

// A request for the external measuring tool is answered here, both status fields -2, while the
// first card of its code has no answer.
void AnswerMeasuringTool(List_IdCard& p_oList, int p_iCode) {
    IdCard* l_pCard = p_oList.Get_Card(p_iCode);
    if (!l_pCard || l_pCard->addressee != IdCard::MEASURING_TOOL || l_pCard->answer) return;
    std::unique_ptr<Status> l_pAnswer;
    if (p_iCode == IdCard::_LECTPAR)
        l_pAnswer = std::make_unique<StatusFloat>();
    else
        l_pAnswer = std::make_unique<StatusTestActionneurs>();
    l_pAnswer->status_1 = -2;
    l_pAnswer->status_2 = -2;
    l_pCard->answer = std::move(l_pAnswer);
}

void HandToMainWindow(TWindow* p_pMainWindow, List_IdCard& p_oList) {
    if (p_pMainWindow) p_pMainWindow->SendMessageA(WM_VOQ_LISTE, 0, reinterpret_cast<LPARAM>(&p_oList));
    TApplication::Current()->PumpWaitingMessages();
}

} // namespace

VOQ_Manager::VOQ_Manager() : m_pTrace(new CTraceManager()) { Out() << "VOQ_Manager::VOQ_Manager => Begin\n"; }

VOQ_Manager::~VOQ_Manager() {
    Out() << "VOQ_Manager::~VOQ_Manager => Begin\n";
    delete m_pTrace;
    m_pTrace = nullptr;
    COM_Manager_Factory::freeInstance();
    m_pCom = nullptr;
}

int VOQ_Manager::Init() {
    Out() << "VOQ_Manager::Init => Begin\n";
    m_pCom = COM_Manager_Factory::createInstance();
    if (!m_pCom || m_pCom->Init() <= 0) return -1;
    if (m_oMoteurSGML.LoadTree("menu0000") < 0) return -2;

    int l_nNominInit = 0, l_nTimeoutInit = 0, l_nNominStep = 0, l_nTimeoutStep = 0, l_nMaxNbIterations = 0;
    LoadSetupVar("NominInit=", 45, l_nNominInit);
    LoadSetupVar("TimeoutInit=", 120, l_nTimeoutInit);
    LoadSetupVar("NominStep=", 5, l_nNominStep);
    LoadSetupVar("TimeoutStep=", 30, l_nTimeoutStep);
    LoadSetupVar("MaxNbIterations=", 13, l_nMaxNbIterations);
    std::string l_sAfficher;
    LoadSetupVar("AfficherCodesZAVUZEV", "non", l_sAfficher);
    const int l_bAfficher = l_sAfficher.find("oui") != std::string::npos ? 1 : 0;
    m_oModuleMDiag.Init(l_nNominInit, l_nTimeoutInit, l_nNominStep, l_nTimeoutStep, l_nMaxNbIterations, l_bAfficher);
    return 1;
}

void VOQ_Manager::OneRun(TWindow* p_pMainWindow) {
    if (g_bSessionTraceStarted == 1 && m_pTrace->m_bRecording == 0) g_bSessionTraceStarted = 0;
    if (g_bTraceRunning == 1) return;

    trace(&m_oListIdCard);

    const int l_iUsualAnswersTaken = m_oMoteurSGML.m_iUsualAnswersTaken;
    SourisAttente();
    m_oMoteurSGML.OneRun(&m_oListIdCard);
    SourisNormale();
    WriteHeldUsualAnswer(l_iUsualAnswersTaken);

    const bool l_bCom = HasComCard(m_oListIdCard);
    HandToMainWindow(p_pMainWindow, m_oListIdCard);
    if (l_bCom) {
        AnswerMeasuringTool(m_oListIdCard, IdCard::_LECTPAR);
        AnswerMeasuringTool(m_oListIdCard, IdCard::_TESTACT);
        if (m_pCom) {
            // The program is busy while the vehicle is worked on: a key typed meanwhile is acted on
            // by the screen on which it was typed or goes nowhere, never to the screen the exchange
            // builds.
            const rt::win::Busy l_Echange;
            // The simulated vehicle answers after a second: the screen says so at once, before
            // a key can go nowhere on a screen that looks ready.
            std::optional<AttenteAnnoncee> l_Annonce;
            if (m_pCom->IsModeSimu()) l_Annonce.emplace(CartesEcrivent(m_oListIdCard));
            m_pCom->Run(&m_oListIdCard);
        }
    }

    IdCard* l_pWait = m_oListIdCard.Get_Card(IdCard::_ZAVUZEV_ATTENTE);
    if (l_pWait && !l_pWait->answer) return;
    SourisAttente();
    m_oModuleMDiag.Treat(&m_oListIdCard);
    SourisNormale();
}

void VOQ_Manager::WriteHeldUsualAnswer(int p_iAnswersTakenBefore) {
    if (!m_pHeldUsualAnswer) return;
    std::unique_ptr<IdCard> l_pHeld = std::move(m_pHeldUsualAnswer);
    bool l_bWrite = m_oMoteurSGML.m_bUsualAnswerMoved == 1;
    if (m_oMoteurSGML.m_iUsualAnswersTaken == p_iAnswersTakenBefore) {
        // Not taken by the usual cells' reaction. A card still in the list (the step did not come
        // to it) is traced again by the next pass; one that another reaction took is written.
        // The held copy keeps the request alive: the card that holds it is that card.
        l_bWrite = true;
        for (int i = 0; i < m_oListIdCard.GetItemsInContainer(); ++i) {
            IdCard* l_pCard = m_oListIdCard[i];
            if (l_pCard && l_pCard->request == l_pHeld->request) {
                l_pCard->traced = 0;
                l_bWrite = false;
            }
        }
    }
    if (!l_bWrite || g_bSessionTraceStarted != 1 || m_pTrace->TraceIsLoaded()) return;
    if (l_pHeld->request->code == IdCard::_DISPLAYMENU)
        WriteMenuBlock(l_pHeld.get(), m_sHeldTree);
    else
        WriteUsualCellsBlock(l_pHeld.get());
}

int VOQ_Manager::trace(List_IdCard* p_pList) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    g_bTraceRunning = 1;
    m_ulEcrituresAuPassage = EcrituresCommencees();
    const int l_nSlots = p_pList->GetItemsInContainer();
    for (int i = 0; i < l_nSlots && i < p_pList->GetItemsInContainer(); ++i) {
        IdCard* l_pCard = (*p_pList)[i];
        if (!l_pCard) continue;
        COM_Manager* l_pCom = COM_Manager_Factory::getInstance();
        if (l_pCom && l_pCom->IsModeSimu()) trace_load(l_pCard, 2);
        if (l_pCard->traced) continue;
        if (g_bSessionTraceStarted == 0 && !m_pTrace->TraceIsLoaded() && l_pCard->request &&
            l_pCard->request->code == IdCard::_CONTEXTEITEM) {
            m_sTypeTrace.clear();
            m_sIdentificationTrace.clear();
            m_pTrace->TNewTrace();
            g_bSessionTraceStarted = 1;
        }
        bool l_bHeld = false;
        if (g_bSessionTraceStarted == 1) {
            if (TraceTakesCard(l_pCard)) {
                if (IsCellAnsweredByKey(*l_pCard, m_oMoteurSGML.Current_Cell)) {
                    // What the key does is known once the engine took it: the block waits until
                    // then, and the cards after it with it, so that the trace keeps their order.
                    // A menu notes its tree when another tree was traced last.
                    m_sHeldTree =
                        g_sLastTracedTree != m_oMoteurSGML.Last_Tree_Name ? m_oMoteurSGML.Last_Tree_Name : "";
                    g_sLastTracedTree = m_oMoteurSGML.Last_Tree_Name;
                    m_pHeldUsualAnswer = std::make_unique<IdCard>(*l_pCard);
                    l_bHeld = true;
                } else {
                    WriteCard(l_pCard);
                }
            }
            const TreeCell* l_pCell = m_oMoteurSGML.Current_Cell;
            if (!m_pTrace->TraceIsLoaded() && l_pCell && l_pCell->Type_Of_Cell == PrimitivCell::CteTypeMULTI &&
                l_pCell->Owner_Tree && rt::EqualNoCase(l_pCell->Owner_Tree->Name, "MENU0000")) {
                m_pTrace->TEndTrace(0);
                g_bSessionTraceStarted = 0;
            }
        } else if (l_pCard->request && (l_pCard->request->code == IdCard::_LANCE_PVN ||
                                        l_pCard->request->code == IdCard::_TESTER_BATTERIE)) {
            // A new-vehicle report opened before any vehicle type (from the welcome cell's
            // complementary menu) is written by the same writers, though no session trace runs
            // to take their records.
            if (TraceTakesCard(l_pCard)) WriteCard(l_pCard);
        }
        l_pCard->traced = 1;
        if (l_bHeld) break;
    }
    g_bTraceRunning = 0;
    return 1;
}

void VOQ_Manager::TraceFinProgramme(bool p_bTerminer) {
    assert(m_pTrace != nullptr && "m_pTrace != NULL");
    if (m_pTrace->TraceIsLoaded() || !m_pTrace->m_bRecording) return;
    if (g_bSessionTraceStarted == 1 && g_bTraceRunning == 0 && EcrituresCommencees() != m_ulEcrituresAuPassage) {
        Out() << "VOQ_Manager::TraceFinProgramme : cartes repondues depuis une ecriture\n";
        g_bTraceRunning = 1;
        m_ulEcrituresAuPassage = EcrituresCommencees();
        for (int i = 0; i < m_oListIdCard.GetItemsInContainer(); ++i) {
            IdCard* l_pCard = m_oListIdCard[i];
            // A card never answered was never done; a key that the engine never took moved nothing.
            if (!l_pCard || l_pCard->traced || !l_pCard->answer ||
                IsCellAnsweredByKey(*l_pCard, m_oMoteurSGML.Current_Cell))
                continue;
            if (TraceTakesCard(l_pCard)) WriteCard(l_pCard);
            l_pCard->traced = 1;
        }
        g_bTraceRunning = 0;
    }
    if (p_bTerminer) m_pTrace->TEndTrace(0);
}
