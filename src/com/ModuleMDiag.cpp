/*
 * Runs one ZAVUZEV step over a shared card list and looks up ECU family codes in the MDiag
 * database. Treat drives the step: it first reacts to requests that still wait for an answer, then
 * to screens that have been answered, and turns a failed reaction into the code paired with it in
 * its tables. The three ZAVUZEV requests are answered through Action_FinOperation, the reset
 * directly. Treat keeps no state of its own between calls; what has been done can be read only
 * from the cards.
 */
#include "com/ModuleMDiag.h"

#include "base/Key.h"
#include "cards/List_IdCard.h"
#include "cards/MDiagAnswers.h"
#include "runtime/debug.h"
#include "runtime/setup.h"

namespace {
DebugStream& Out() { return DebugStream::acqFlux("ModuleMDiag"); }
} // namespace

MDiagBasedeDonnees::MDiagBasedeDonnees() : m_oBaseMDiag("", nullptr, nullptr) {
    Path_File l_oFolders;
    m_oBaseMDiag.SetChemin(Path_File::PATH_BD_MDIAG);
}

MDiagBasedeDonnees::~MDiagBasedeDonnees() = default;

std::string MDiagBasedeDonnees::NomFamilleGetCode(const std::string& p_sNomFamille) {
    Out() << "MDiagBasedeDonnees::NomFamilleGetCode => Begin\n";
    CTable_48F l_oTable(&m_oBaseMDiag, "");
    // The name travels as a parameter and is not pasted into the SQL text, so a quote in it cannot
    // break the statement. A failed query and an unknown family look the same to the caller, and
    // of several rows only the first counts.
    if (!l_oTable.ExecQuery("SELECT CODEFAMILLE FROM FAMCODE WHERE NOMFAMILLE = ?", {p_sNomFamille})) return "";
    if (l_oTable.GetRecordCount() < 1) return "";
    l_oTable.MoveFirst();
    return l_oTable.GetStringValueAt(0);
}

int ModuleMDiag::Init(int, int, int, int, int, int) { return 0; }

int ModuleMDiag::Treat(List_IdCard* p_pList) {
    if (!p_pList) return 1;
    struct Request {
        int code;
        int (ModuleMDiag::*reaction)(List_IdCard*);
        int failure;
    };
    static const Request l_Requests[] = {
        {IdCard::_RESET_MDIAG, &ModuleMDiag::Reaction_ResetMDiag, -101},
        {IdCard::_LANCE_ZAVUZEV, &ModuleMDiag::Reaction_LanceZAVUZEV, -103},
        {IdCard::_ETAT_SYMPTOME_ZAVUZEV, &ModuleMDiag::Reaction_EtatSymptomeZAVUZEV, -104},
        {IdCard::_FIN_ARBRE_ZAVUZEV, &ModuleMDiag::Reaction_FinArbreZAVUZEV, -105},
    };
    for (const Request& r : l_Requests) {
        const bool l_bPending = p_pList->Given_Card_Inside(r.code, 0) && !p_pList->Given_Card_Inside(r.code, 1);
        // Only a negative result is a failure here. It ends the step at once, leaving the later
        // requests and the screen answers unhandled: a reset reaction that returns -1 makes Treat
        // return -101.
        if (l_bPending && (this->*r.reaction)(p_pList) < 0) return r.failure;
    }

    // The answers of the screens. Each reaction runs at most once in a step: an answered wait
    // card stays in the list and would otherwise be reacted to for ever.
    struct Answer {
        int code;
        int (ModuleMDiag::*reaction)(List_IdCard*);
        int failure;
        bool ran;
    };
    // Not static, unlike the request table: the ran marks must start at false on each call.
    Answer l_Answers[] = {
        {IdCard::_ZAVUZEV_ATTENTE, &ModuleMDiag::Reaction_Attente, -204, false},
        {IdCard::_IFC_NOTIFICATION, &ModuleMDiag::Reaction_Notification, -203, false},
        {IdCard::_ZAVUZEV_SYMPTOMES, &ModuleMDiag::Reaction_ListeSymptomes, -205, false},
        {IdCard::_ZAVUZEV_FAMILLE_TROUVEE, &ModuleMDiag::Reaction_FamilleTrouvee, -206, false},
    };
    // Passes repeat while one of them ran a reaction, so an answer that turns up meanwhile is
    // still seen for a screen earlier in the table. The ran marks bound this to four reactions and
    // five passes.
    for (bool l_bAgain = true; l_bAgain;) {
        l_bAgain = false;
        for (Answer& a : l_Answers) {
            if (a.ran || !p_pList->Given_Card_Inside(a.code, 1)) continue;
            a.ran = true;
            const int l_iResult = (this->*a.reaction)(p_pList);
            // Stricter than for the requests: 0 fails as well, and so does the positive value 999.
            if (l_iResult <= 0 || l_iResult == 999) return a.failure;
            l_bAgain = true;
        }
    }
    return 1;
}

int ModuleMDiag::Reaction_ResetMDiag(List_IdCard* p_pList) {
    IdCard* l_pCard = p_pList->Get_Card(IdCard::_RESET_MDIAG);
    if (!l_pCard) return -1;
    l_pCard->answer = std::make_unique<Status>();
    return 1;
}

int ModuleMDiag::Reaction_LanceZAVUZEV(List_IdCard* p_pList) {
    Out() << "ModuleMDiag::Reaction_LanceZAVUZEV NON IMPLEMENTE !!!!!\n";
    IdCard* l_pCard = p_pList->Get_Card(IdCard::_LANCE_ZAVUZEV);
    if (!l_pCard) return -1;
    return Action_FinOperation(l_pCard, 1, 0, Key(Key::_UNDEFINED));
}

int ModuleMDiag::Reaction_EtatSymptomeZAVUZEV(List_IdCard* p_pList) {
    Out() << "ModuleMDiag::Reaction_EtatSymptomeZAVUZEV NON IMPLEMENTE !!!!!\n";
    IdCard* l_pCard = p_pList->Get_Card(IdCard::_ETAT_SYMPTOME_ZAVUZEV);
    if (!l_pCard) return -1;
    return Action_FinOperation(l_pCard, 1, 0, Key(Key::_UNDEFINED));
}

int ModuleMDiag::Reaction_FinArbreZAVUZEV(List_IdCard* p_pList) {
    Out() << "ModuleMDiag::Reaction_FinArbreZAVUZEV NON IMPLEMENTE !!!!!\n";
    IdCard* l_pCard = p_pList->Get_Card(IdCard::_FIN_ARBRE_ZAVUZEV);
    if (!l_pCard) return -1;
    return Action_FinOperation(l_pCard, 0, 0, Key(Key::_PREV));
}

int ModuleMDiag::Reaction_Attente(List_IdCard*) { return 1; }

int ModuleMDiag::Reaction_Notification(List_IdCard* p_pList) {
    Out() << "ModuleMDiag::Reaction_Notification NON IMPLEMENTE !!!!!\n";
    IdCard* l_pCard = p_pList->Get_Card(IdCard::_IFC_NOTIFICATION);
    if (!l_pCard) return -1;
    // A notification that belongs to another caller gives 999, which Treat turns into -203.
    if (l_pCard->caller != IdCard::MDIAG) return 999;
    return 1;
}

int ModuleMDiag::Reaction_ListeSymptomes(List_IdCard*) {
    Out() << "ModuleMDiag::Reaction_ListeSymptomes NON IMPLEMENTE !!!!!\n";
    return -1;
}

int ModuleMDiag::Reaction_FamilleTrouvee(List_IdCard*) {
    Out() << "ModuleMDiag::Reaction_FamilleTrouvee NON IMPLEMENTE !!!!!\n";
    return -1;
}

// The flag is inverted on its way into the answer: the launch passes 1 and gets ZAVUZEV_disponible
// 0, the end of the tree passes 0 and gets 1. The card is used without a test, so callers must
// have checked it for null.
int ModuleMDiag::Action_FinOperation(IdCard* p_pCard, int p_bFlag, int p_iNext, const Key& p_oKey) {
    auto l_pAnswer = std::make_unique<StatusZAVUZEV>();
    l_pAnswer->arbre_symptome.clear();
    l_pAnswer->ZAVUZEV_disponible = p_bFlag == 0 ? 1 : 0;
    l_pAnswer->aller_cellule_suivante = p_iNext;
    l_pAnswer->touche_appuyee = p_oKey;
    p_pCard->answer = std::move(l_pAnswer);
    return 1;
}
